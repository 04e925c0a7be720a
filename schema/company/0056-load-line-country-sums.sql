-- The cover summary sums the load lines per unloading country: every column
-- it reads in one index, so a year's lines are read without their rows.
-- A file that took this step under an earlier number (0050 to 0052) has this index already.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Country_Sums ON Sefer_H_Yd (Bos_Yeri, MiktarKG, MESAFE, Tutar_Ytl, Tutar_Usd);
