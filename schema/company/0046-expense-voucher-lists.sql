-- The expense lists read one vehicle's rows of a date range, and find each
-- row's VAT posting by its key; the fallback for rows without one passes over
-- postings another row names as its VAT.
CREATE INDEX IF NOT EXISTS Masraf_H_Yd_Arac_No_tarih ON Masraf_H_Yd (Arac_No, tarih);   -- the statement step made it too
CREATE INDEX Masraf_H_Yd_Kdv_Kayit_No ON Masraf_H_Yd (Kdv_Kayit_No);
