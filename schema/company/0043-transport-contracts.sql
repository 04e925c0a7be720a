-- International transport contracts: the letter confirming a transport order,
-- kept as the texts typed (no key of an account, a vehicle or goods). A new
-- contract's document number is tested against the stored ones inside the
-- save's transaction, so Dok_No is indexed; the list shows the issue date.
CREATE TABLE Tasima_Soz1 (
  ID          INTEGER PRIMARY KEY,
  Dok_No      TEXT COLLATE TURKCE,   -- up to 25
  Rev_No      TEXT COLLATE TURKCE,   -- up to 25
  tarih       DATE,                  -- issue date
  Rev_Tarih   DATE,
  "To"        TEXT COLLATE TURKCE,   -- addressee
  Attn        TEXT COLLATE TURKCE,
  Fax         TEXT COLLATE TURKCE,
  Subj        TEXT COLLATE TURKCE,
  YETKILI     TEXT COLLATE TURKCE,
  From_       TEXT COLLATE TURKCE,   -- sender
  "Page"      TEXT COLLATE TURKCE,
  DateRefNo   TEXT COLLATE TURKCE,
  Ara_Not1    TEXT COLLATE TURKCE,   -- the three letter lines
  Ara_Not2    TEXT COLLATE TURKCE,
  Ara_Not3    TEXT COLLATE TURKCE,
  Malzeme     TEXT COLLATE TURKCE,
  Plaka       TEXT COLLATE TURKCE,
  Yuk_Yeri    TEXT COLLATE TURKCE,
  Yuk_Tarihi  DATE,
  Tes_Tarihi  DATE,
  BrutAgr     TEXT COLLATE TURKCE,
  Ebat        TEXT COLLATE TURKCE,
  Gmrk        TEXT COLLATE TURKCE,
  Bos_Yeri    TEXT COLLATE TURKCE,
  Odeme       TEXT COLLATE TURKCE,
  Navlun      TEXT COLLATE TURKCE
);
CREATE INDEX Tasima_Soz1_Dok_No ON Tasima_Soz1 (Dok_No);
