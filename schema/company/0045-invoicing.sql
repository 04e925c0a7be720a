-- Shipment invoicing: an invoice's load lines are found by its number.
CREATE INDEX Sefer_H_Yd_Ftr_No ON Sefer_H_Yd (Ftr_No);

-- The instalments of an invoice; their rows come from outside this system, the
-- invoice delete only marks them deleted.
CREATE TABLE Taksit_H (
  ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  Evrak_No     TEXT COLLATE TURKCE,
  Sil          INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Taksit_H_Evrak_No ON Taksit_H (Evrak_No);

-- Domestic load lines, made outside this system; the invoicing stamps them.
CREATE TABLE Sefer_H_Yi (
  Kayit_No     INTEGER PRIMARY KEY,
  Sefer_No     INTEGER,
  tarih        DATE,
  irs_No       TEXT COLLATE TURKCE,
  Arac_No      INTEGER,
  Gond         TEXT COLLATE TURKCE,
  Alici        TEXT COLLATE TURKCE,
  Ftr_MID1     TEXT COLLATE TURKCE,
  Yuk_Yeri     TEXT COLLATE TURKCE,
  Yuk_ilce     TEXT COLLATE TURKCE,
  Bos_Yeri     TEXT COLLATE TURKCE,
  Bos_ilce     TEXT COLLATE TURKCE,
  Mal_Kodu     TEXT COLLATE TURKCE,
  Miktar       REAL,
  Brm          TEXT COLLATE TURKCE,
  B_Fiyat      REAL,
  Tutar_Ytl    REAL,
  Tutar_Usd    REAL,
  Tutar_Euro   REAL,
  islem_Dvz    TEXT COLLATE TURKCE,
  Ftr          INTEGER NOT NULL DEFAULT 0,
  Ftr_No       TEXT COLLATE TURKCE,
  Ftr_Tarih    DATE
);
CREATE INDEX Sefer_H_Yi_Ftr_MID1 ON Sefer_H_Yi (Ftr_MID1);
CREATE INDEX Sefer_H_Yi_Ftr_No ON Sefer_H_Yi (Ftr_No);
