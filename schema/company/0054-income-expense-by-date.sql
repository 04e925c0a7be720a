-- The income/expense table sums a range's load lines and expense rows by
-- vehicle: each read from an index holding every column it needs in date
-- order (the row's key, Kayit_No, is in every index), and the amount of an
-- expense from its money line without visiting the line itself.
CREATE INDEX Sefer_H_Yd_Income ON Sefer_H_Yd (tarih, Arac_No, Tutar_Ytl);
CREATE INDEX Sefer_H_Yi_Income ON Sefer_H_Yi (tarih, Arac_No, Tutar_Ytl);
CREATE INDEX Masraf_H_Yd_Expense ON Masraf_H_Yd (tarih, Arac_No, Masraf_Kod);
CREATE INDEX Masraf_H_Yi_Expense ON Masraf_H_Yi (tarih, Arac_No, Masraf_Kod);
DROP INDEX IF EXISTS Sefer_H_Yi_tarih;
DROP INDEX IF EXISTS Masraf_H_Yi_tarih;
CREATE INDEX Cari_H_Kayit_No_Ytl ON Cari_H (Kayit_No, Tutar_Ytl);
