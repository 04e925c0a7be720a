-- The shipment list: the waybill lines that come from outside the system (only
-- their places and cities are read, for the list's city fields) and the index
-- its date range runs on.
CREATE TABLE Irsaliye_Yd (
  ID        INTEGER PRIMARY KEY,
  Yuk_Yeri  TEXT COLLATE TURKCE,   -- Plk_Kod.Plaka_Kod of the loading place
  Bos_Yeri  TEXT COLLATE TURKCE,
  Yuk_ilce  TEXT COLLATE TURKCE,   -- city by name
  Bos_ilce  TEXT COLLATE TURKCE,
  Sil       INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Irsaliye_Yd_Yuk ON Irsaliye_Yd (Yuk_Yeri, Yuk_ilce);
CREATE INDEX Irsaliye_Yd_Bos ON Irsaliye_Yd (Bos_Yeri, Bos_ilce);
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_tarih ON Sefer_H_Yd (tarih);   -- the statement step made it too
-- The per-trip summary finds a trip's longest line by trip and distance; the
-- trip-only index is a prefix of it.
CREATE INDEX Sefer_H_Yd_Sefer_No_Mesafe ON Sefer_H_Yd (Sefer_No, MESAFE);
DROP INDEX Sefer_H_Yd_Sefer_No;
