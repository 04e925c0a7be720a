-- The cover summary sums the load lines per unloading country: every column
-- it reads in one index, so a year's lines are read without their rows.
CREATE INDEX Sefer_H_Yd_Country_Sums ON Sefer_H_Yd (Bos_Yeri, MiktarKG, MESAFE, Tutar_Ytl, Tutar_Usd);
