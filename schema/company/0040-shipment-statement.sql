-- The shipment statement reads a month of load lines and expense records by
-- date; its tour report sums one vehicle's lines and expenses of that month.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_tarih ON Sefer_H_Yd (tarih);
CREATE INDEX IF NOT EXISTS Masraf_H_Yd_tarih ON Masraf_H_Yd (tarih);
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Arac_No_tarih ON Sefer_H_Yd (Arac_No, tarih);
CREATE INDEX IF NOT EXISTS Masraf_H_Yd_Arac_No_tarih ON Masraf_H_Yd (Arac_No, tarih);
