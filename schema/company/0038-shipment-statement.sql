-- The shipment statement and its tour report read a month of load lines and
-- expense records by date, each joined to its ledger header by number.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_tarih ON Sefer_H_Yd (tarih);
CREATE INDEX IF NOT EXISTS Masraf_H_Yd_tarih ON Masraf_H_Yd (tarih);
