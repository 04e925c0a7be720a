-- The shipment list reads its lines in the order it shows them (trip, date,
-- entry), so its first rows come without sorting the range first; the range's
-- lowest and highest trip numbers come from the date index alone.
-- A file that took this step under an earlier number (0050 to 0052) has these indexes already.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Sefer_No_tarih ON Sefer_H_Yd (Sefer_No, tarih, Kayit_No);
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_tarih_Sefer_No ON Sefer_H_Yd (tarih, Sefer_No);
