-- Vehicles: one Arac_Tanim_Yd row per tractor or trailer, ID the key that
-- shipment lines (Sefer_H_Yd.Arac_No for the tractor, Arac_No2 for the trailer),
-- expense rows (Masraf_H_Yd.Arac_No), carnets and reports keep. Vehicles are
-- only marked deleted (Sil 1); every reader selects Sil = 0.
--
-- Sirket_Araci (company vehicle) and Dorse (0 tractor, 1 trailer) are written
-- as 0 or 1 by the vehicle card; no check rule holds them there, since rows of
-- older databases carry other values and the readers know what those mean.
-- Document dates are ISO text, Null while the document has no number. The four
-- carnet columns are written by the carnet windows only.

CREATE TABLE Arac_Tanim_Yd (
  ID                INTEGER PRIMARY KEY AUTOINCREMENT,
  Plaka             TEXT COLLATE NOCASE,
  Marka             TEXT COLLATE NOCASE,
  Model             TEXT COLLATE NOCASE,
  Tonaj             REAL,
  Sahibi            TEXT COLLATE NOCASE,
  Sofor_No          INTEGER,                 -- Sofor_Yd.ID of the regular driver
  Sirket_Araci      INTEGER,
  Uyg_No            TEXT COLLATE NOCASE,
  Uyg_Tarihi        DATE,
  Vize              TEXT COLLATE NOCASE,
  Vize_Tarihi       DATE,
  Trf_Sigorta       TEXT COLLATE NOCASE,
  Trf_Tarihi        DATE,
  Kasko             TEXT COLLATE NOCASE,
  Kasko_Tarihi      DATE,
  Yesil_Kart        TEXT COLLATE NOCASE,
  Ykart_Tarihi      DATE,
  roder             TEXT COLLATE NOCASE,
  Roder_Tarihi      DATE,
  LMotor            TEXT COLLATE NOCASE,
  LMotor_Tarihi     DATE,
  Tako_Tuv          TEXT COLLATE NOCASE,
  Tako_Tarihi       DATE,
  Tescil_Tarihi     DATE,
  Dorse             INTEGER,
  Sil               INTEGER NOT NULL DEFAULT 0,
  Karne_No          TEXT COLLATE NOCASE,
  Karne_Tarihi      DATE,
  Don_Karne_No      TEXT COLLATE NOCASE,
  Don_Karne_Tarihi  DATE
);
-- The shipment entry window finds a vehicle by its plate; plates are not unique.
CREATE INDEX Arac_Tanim_Yd_Plaka ON Arac_Tanim_Yd (Plaka);

-- A vehicle is not deleted while a live shipment line carries it as its
-- trailer: that test looks the trailer column up.
CREATE INDEX Sefer_H_Yd_Arac_No2 ON Sefer_H_Yd (Arac_No2);
