-- Account cards of customers and suppliers, and the chart classes and groups
-- they are filed under.

-- The classes of the chart of accounts a card may take (AKTIVE 1: offered on
-- the card). Read-only for the program.
CREATE TABLE Ana_Hesaplar (
  Ana_Hs     INTEGER NOT NULL,
  Hesap_Adi  TEXT COLLATE NOCASE,
  AKTIVE     INTEGER NOT NULL DEFAULT 0
);

-- Groups within a class; group "01" is every card's default. The same table
-- holds the groups of other classes (stock item groups). Read-only for the program.
CREATE TABLE Gruplar (
  Ana_Hs     INTEGER NOT NULL,
  Grup       TEXT COLLATE NOCASE,
  Grupadi    TEXT COLLATE NOCASE
);
CREATE INDEX Gruplar_Ana_Hs ON Gruplar (Ana_Hs);

-- One row per account card. MID1 is the internal id every posting, load line
-- and address refers to ("0001" on; "000" the retail-sales account); MID2 the
-- code the user knows. Sil 1 marks a deleted card. "Not" is a reserved word:
-- every statement quotes it.
CREATE TABLE Hesaplar (
  Sira_No     INTEGER,
  MID1        TEXT NOT NULL COLLATE NOCASE,
  MID2        TEXT COLLATE NOCASE,
  UNVAN       TEXT COLLATE NOCASE,
  TAMUNVAN    TEXT COLLATE NOCASE,
  YETKILI     TEXT COLLATE NOCASE,
  Ulke        TEXT COLLATE NOCASE,
  Adres       TEXT COLLATE NOCASE,
  Sehir       TEXT COLLATE NOCASE,
  Ilce        TEXT COLLATE NOCASE,
  Tel1        TEXT COLLATE NOCASE,
  Tel2        TEXT COLLATE NOCASE,
  Fax         TEXT COLLATE NOCASE,
  Gsm         TEXT COLLATE NOCASE,
  email       TEXT COLLATE NOCASE,
  Ana_Hs      INTEGER,
  Vergi_D     TEXT COLLATE NOCASE,
  Vergi_No    TEXT COLLATE NOCASE,
  "Not"       TEXT COLLATE NOCASE,
  KDV         INTEGER NOT NULL DEFAULT 0,
  isk1        REAL NOT NULL DEFAULT 0,
  isk2        REAL NOT NULL DEFAULT 0,
  isk3        REAL NOT NULL DEFAULT 0,
  Grupkod     TEXT COLLATE NOCASE,
  Para_Birim  TEXT COLLATE NOCASE,
  Sil         INTEGER NOT NULL DEFAULT 0,
  Web         TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX Hesaplar_MID1 ON Hesaplar (MID1);
CREATE INDEX Hesaplar_MID2 ON Hesaplar (MID2);
CREATE INDEX Hesaplar_UNVAN ON Hesaplar (UNVAN);

-- Shipped rows.
INSERT INTO Ana_Hesaplar (Ana_Hs, Hesap_Adi, AKTIVE) VALUES
  (120, 'ALICILAR', 1),
  (320, 'SATICILAR', 1);

INSERT INTO Gruplar (Ana_Hs, Grup, Grupadi) VALUES
  (120, '01', 'Genel'),
  (320, '01', 'Genel');

-- The retail-sales account: sales over the counter post to it; no card window edits it.
INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, KDV, Sil) VALUES
  (0, '000', '000', 'PERAKENDE SATIŞLAR', 'PERAKENDE SATIŞLAR', 120, '01', 'YTL', 1, 0);
