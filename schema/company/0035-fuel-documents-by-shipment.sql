-- A shipment's fuel documents are numbered "<K number>YD<shipment>". The loader
-- and the shipment deletion find them by the shipment number the document
-- number ends in: the digits after a final "YD" (Null for any other number).
-- The statements repeat this expression word for word, so the index serves them.
-- Partial: only fuel documents are in it, so the other headers' writes never touch it.
CREATE INDEX Kayit_Fuel_Shipment ON Kayit (
  (CASE WHEN substr(rtrim(Evrak_No, '0123456789'), -2) IN ('YD', 'yd', 'Yd', 'yD') THEN substr(Evrak_No, length(rtrim(Evrak_No, '0123456789')) + 1) END)
) WHERE (CASE WHEN substr(rtrim(Evrak_No, '0123456789'), -2) IN ('YD', 'yd', 'Yd', 'yD') THEN substr(Evrak_No, length(rtrim(Evrak_No, '0123456789')) + 1) END) IS NOT NULL;
