-- Shipments: one Sefer_H_Yd row per load line (the shipment is the rows of one
-- Sefer_No, the header repeated on each), the rates a shipment was saved with,
-- and the descriptive part of trip expenses (their amounts live in the money
-- line of the expense posting of the same Kayit_No).

CREATE TABLE Sefer_H_Yd (
  Kayit_No     INTEGER PRIMARY KEY,        -- the line's revenue header in Kayit
  Grupaj       INTEGER NOT NULL DEFAULT 0,
  tarih        DATE,
  Sefer_No     INTEGER NOT NULL,
  Mal_Kodu     TEXT COLLATE NOCASE,
  Miktar       REAL,
  Brm          TEXT COLLATE NOCASE,
  MiktarKG     REAL,
  B_Fiyat      REAL,
  Tutar_Ytl    REAL,
  Tutar_Usd    REAL,
  Tutar_Euro   REAL,
  islem_Dvz    TEXT COLLATE NOCASE,
  Ftr_MID1     TEXT COLLATE NOCASE,
  Gond         TEXT COLLATE NOCASE,
  Alici        TEXT COLLATE NOCASE,
  Yuk_Yeri     TEXT COLLATE NOCASE,        -- Plk_Kod.Plaka_Kod
  Bos_Yeri     TEXT COLLATE NOCASE,
  Arac_No      INTEGER,
  Arac_No2     INTEGER NOT NULL DEFAULT 0,
  Yuk_ilce     TEXT COLLATE NOCASE,        -- city by name
  Bos_ilce     TEXT COLLATE NOCASE,
  MESAFE       REAL,
  Sofor_Kod    INTEGER,
  BORCLU       TEXT COLLATE NOCASE,        -- G sender, A receiver, R intermediary
  irs_Tarih    DATE,
  irs_No       TEXT COLLATE NOCASE,        -- TIR carnet number
  Tasima_Tur   INTEGER,
  Bos_Tarihi   DATE,
  K_No         TEXT COLLATE NOCASE,
  KS_No        TEXT COLLATE NOCASE,
  K_Bilgisi    TEXT COLLATE NOCASE,
  Poz_No       TEXT COLLATE NOCASE,
  Gmrk1        TEXT COLLATE NOCASE,
  Gmrk1Adr     TEXT COLLATE NOCASE,
  Gmrk1Trh     DATE,
  GMRK2        TEXT COLLATE NOCASE,
  Gmrk2Adr     TEXT COLLATE NOCASE,
  Gmrk2Trh     DATE,
  Yuk_Adr      INTEGER NOT NULL DEFAULT 0, -- Adr.ID, 0 none
  Bos_Adr      INTEGER NOT NULL DEFAULT 0,
  Ftr          INTEGER NOT NULL DEFAULT 0, -- invoiced
  Ftr_No       TEXT COLLATE NOCASE,
  Ftr_Tarih    DATE
);
CREATE INDEX Sefer_H_Yd_Sefer_No ON Sefer_H_Yd (Sefer_No);
CREATE INDEX Sefer_H_Yd_Mal_Kodu ON Sefer_H_Yd (Mal_Kodu);
CREATE INDEX Sefer_H_Yd_Yuk ON Sefer_H_Yd (Yuk_Yeri, Yuk_ilce);
CREATE INDEX Sefer_H_Yd_Bos ON Sefer_H_Yd (Bos_Yeri, Bos_ilce);
CREATE INDEX Sefer_H_Yd_Gmrk1 ON Sefer_H_Yd (Gmrk1);
CREATE INDEX Sefer_H_Yd_Gmrk2 ON Sefer_H_Yd (GMRK2);
CREATE INDEX Sefer_H_Yd_Arac_No ON Sefer_H_Yd (Arac_No);
CREATE INDEX Sefer_H_Yd_Sofor_Kod ON Sefer_H_Yd (Sofor_Kod);
CREATE INDEX Sefer_H_Yd_irs_No ON Sefer_H_Yd (irs_No);

CREATE TABLE Sefer_Kur (
  ID        INTEGER PRIMARY KEY,
  Sefer_No  INTEGER NOT NULL UNIQUE,
  Usd_Kur   REAL,
  Euro_Kur  REAL
);

CREATE TABLE Masraf_H_Yd (
  Kayit_No        INTEGER PRIMARY KEY,     -- the expense posting in Kayit
  Sefer_No        INTEGER NOT NULL DEFAULT 0,
  tarih           DATE,
  Evrak_No        TEXT COLLATE NOCASE,
  Km              REAL,
  Miktar          REAL,
  Alinan_Firma    TEXT COLLATE NOCASE,
  Aciklama        TEXT COLLATE NOCASE,
  Masraf_Kod      INTEGER,
  Arac_No         INTEGER,
  Yer1            TEXT COLLATE NOCASE,
  Yer2            TEXT COLLATE NOCASE,
  Kdv_Kayit_No    INTEGER,                 -- the VAT posting; 0 none, Null not known
  Odeme_Kayit_No  INTEGER                  -- the payment posting; 0 none, Null not known
);
CREATE INDEX Masraf_H_Yd_Sefer_No ON Masraf_H_Yd (Sefer_No);
CREATE INDEX Masraf_H_Yd_Evrak_No ON Masraf_H_Yd (Evrak_No);
CREATE INDEX Masraf_H_Yd_Masraf_Kod ON Masraf_H_Yd (Masraf_Kod);
CREATE INDEX Masraf_H_Yd_Arac_No ON Masraf_H_Yd (Arac_No);
