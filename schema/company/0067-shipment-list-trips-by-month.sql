-- The shipment list reads its lines in trip order between the range's lowest
-- and highest trip, and took those two from the date index one stored date at
-- a time: two leaf pages of that index per day, some 750 pages of the file for
-- a year, all read before the first row (on a file the system had not cached,
-- longer than the whole first screen). This index gives them a month at a
-- time: the first and last entry of each whole month of the range, the month
-- being the first seven characters of the date text; the date beside the trip
-- lets the range be checked in the index itself. The days of a month the range
-- covers only in part still come from the date index.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Ay_Sefer_No ON Sefer_H_Yd (substr(tarih, 1, 7), Sefer_No, tarih);
