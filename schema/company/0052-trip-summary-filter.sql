-- The summary table finds a month's trips of one kind (single goods or
-- groupage) by date with their vehicle and transport type: every column it
-- filters on in one index, so the month's lines are picked without their rows.
CREATE INDEX Sefer_H_Yd_Trip_Filter ON Sefer_H_Yd (Grupaj, tarih, Arac_No, Tasima_Tur, Sefer_No);
