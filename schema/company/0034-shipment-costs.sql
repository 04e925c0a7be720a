-- What a shipment save writes besides its own tables: the driver advances of a
-- shipment (one row per advance posting), the invoice extras of each document
-- number (the fuel documents of a shipment among them) and the TIR carnet
-- register that a shipment hands its carnet out of.

CREATE TABLE Avans_YD (
  ID        INTEGER PRIMARY KEY,
  Sefer_No  INTEGER NOT NULL DEFAULT 0,
  Tutar     REAL,                        -- the line's amount in YTL
  P_Birim   TEXT COLLATE NOCASE,         -- YTL, USD, EURO
  Durum     TEXT COLLATE NOCASE,         -- B given, A returned
  Kayit_No  INTEGER NOT NULL             -- the advance posting in Kayit
);
CREATE INDEX Avans_YD_Sefer_No ON Avans_YD (Sefer_No);
CREATE UNIQUE INDEX Avans_YD_Kayit_No ON Avans_YD (Kayit_No);

CREATE TABLE Fatura (
  ID                INTEGER PRIMARY KEY,
  Evrak_No          TEXT NOT NULL COLLATE NOCASE,
  Kdv_Dahil         INTEGER NOT NULL DEFAULT 0,  -- the amounts include VAT
  Genel_Toplam_Isk  INTEGER NOT NULL DEFAULT 0,
  Toplam_Isk        INTEGER NOT NULL DEFAULT 0,
  Isk_BrmFyt        INTEGER NOT NULL DEFAULT 0,
  Kdv_Var           INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Fatura_Evrak_No ON Fatura (Evrak_No);

CREATE TABLE Karne_Tanim (
  ID           INTEGER PRIMARY KEY,
  Karne_No     TEXT COLLATE NOCASE,        -- up to 20 characters
  Bas_Trh      DATE,
  Bit_Trh      DATE,
  Ver_Trh      DATE,                       -- handed out
  iade_Trh     DATE,                       -- returned; Null until then
  Plaka        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Dorse_Plaka  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Teslim       INTEGER DEFAULT 0,          -- 1 returned; Null reads as 0
  SOFOR        TEXT COLLATE NOCASE,
  Gidis        INTEGER DEFAULT 1           -- 1 outbound; anything else a return
);
CREATE INDEX Karne_Tanim_Karne_No ON Karne_Tanim (Karne_No);
CREATE INDEX Karne_Tanim_Bit_Trh ON Karne_Tanim (Bit_Trh);

-- The save looks senders and receivers up by either title, fuel items by name.
CREATE INDEX Hesaplar_TAMUNVAN ON Hesaplar (TAMUNVAN);
CREATE INDEX Stok_Tanim_Stok_Adi ON Stok_Tanim (Stok_Adi);

-- The goods posting numbers a batch after the highest one of the live
-- purchases (document type 2): found through their headers, not by reading
-- every header.
CREATE INDEX Kayit_Evrak_Kodu ON Kayit (Evrak_Kodu, Sil);
