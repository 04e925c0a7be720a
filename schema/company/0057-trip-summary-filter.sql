-- The summary table finds a month's trips of one kind (single goods or
-- groupage) by date with their vehicle and transport type: every column it
-- filters on in one index, so the month's lines are picked without their rows.
-- A file that took this step under an earlier number (0050 to 0052) has this index already.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Trip_Filter ON Sefer_H_Yd (Grupaj, tarih, Arac_No, Tasima_Tur, Sefer_No);
