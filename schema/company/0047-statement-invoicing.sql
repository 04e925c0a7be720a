-- Statement invoicing: the domestic vehicles and goods its domestic list joins.
-- Their rows come from outside this system.
CREATE TABLE Arac_Tanim_Yi (
  ID           INTEGER PRIMARY KEY,
  Plaka        TEXT COLLATE TURKCE,
  Sirket_Araci INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Mal_Tanim_Yi (
  Mal_Kodu     TEXT COLLATE TURKCE PRIMARY KEY,
  Mal_Bilgisi  TEXT COLLATE TURKCE
);
