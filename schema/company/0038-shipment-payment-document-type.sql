-- The document type of the payments a shipment save posts for its trip
-- expenses (paid from the cash box or the driver's advance). Lists that join
-- the document types show those payments only when the type has its row.
INSERT OR IGNORE INTO Evrak_Turu (Evrak_Kodu, Aciklama) VALUES (10, 'Tediye Fişi');
