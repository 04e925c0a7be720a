-- Stock and service items: one row per item, stock items and services alike.
-- SID2 is the item's id in postings (goods lines name the item by it in
-- Stok_H.Stok_Kodu, the ledger by class A_Hs, group Stok_Grubu and id SID2);
-- Stok_Kodu is the code the user sees. Sil 1 marks a deleted item; rows are
-- never removed, so a deleted item's number is never given again.

CREATE TABLE Stok_Tanim (
  SID1          INTEGER,
  SID2          TEXT COLLATE NOCASE,
  Stok_Kodu     TEXT COLLATE NOCASE,
  Stok_Adi      TEXT COLLATE NOCASE,
  Aciklama      TEXT COLLATE NOCASE,
  Stok_Grubu    TEXT COLLATE NOCASE,
  Fiyat1        REAL,
  Fiyat2        REAL,
  Fiyat3        REAL,
  Fyt1_Birim    TEXT COLLATE NOCASE,
  Fyt2_Birim    TEXT COLLATE NOCASE,
  Fyt3_Birim    TEXT COLLATE NOCASE,
  Birim1        TEXT COLLATE NOCASE,
  Birim2        TEXT COLLATE NOCASE,
  Birim_Carpan  REAL,
  Barkod        TEXT COLLATE NOCASE,
  Stok_Kodu2    TEXT COLLATE NOCASE,
  En            REAL,
  Boy           REAL,
  Yukseklik     REAL,
  Depo_Kodu     TEXT COLLATE NOCASE,
  Min_St        REAL,
  Max_St        REAL,
  A_Hs          INTEGER,
  KDV           REAL,
  IMAGE_PATH    TEXT,
  Sil           INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Stok_Tanim_SID2 ON Stok_Tanim (SID2);
CREATE INDEX Stok_Tanim_Stok_Kodu ON Stok_Tanim (Stok_Kodu);

-- Shipped rows.

-- Item groups: the card offers the groups of the stock classes 150 (raw
-- materials), 152 (products), 153 (trade goods) and 157 (other stocks); a
-- company adds its own. Their codes differ from the cards' "01", since an
-- item's group is looked up by its code alone.
INSERT INTO Gruplar (Ana_Hs, Grup, Grupadi) VALUES
  (152, '20', 'MAMULLER'),
  (153, '30', 'TİCARİ MALLAR'),
  (153, '31', 'HİZMETLER'),
  (157, '40', 'DİĞER STOKLAR');

-- One listed (Tur 0), live warehouse of trade goods.
INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs, Tur, Sil) VALUES ('01', 'MERKEZ DEPO', 153, 0, 0);
