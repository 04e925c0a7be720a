-- Delivery addresses of the account cards: any number per card (MID1). Load
-- lines name their loading and unloading address by its ID. ID is a counter
-- that never hands out a number again, so a line that held a deleted
-- address's number never shows another address in its place.
CREATE TABLE Adr (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  MID1    TEXT COLLATE NOCASE,   -- Hesaplar.MID1
  Adr_Kd  TEXT COLLATE NOCASE,   -- "ADRES-1", "ADRES-2", ... or typed
  Adres   TEXT COLLATE NOCASE,
  Ulke    TEXT COLLATE NOCASE,   -- Plk_Kod.Plaka_Kod
  il      TEXT COLLATE NOCASE    -- Plk_Kod_Yi.Plaka_Kod
);
CREATE INDEX Adr_MID1 ON Adr (MID1);

-- A load line's address numbers: 0 when none was chosen, Null when the line
-- never received one (the first address made for an account fills those).
-- The columns were NOT NULL; they are made again without that rule, with
-- their values and default kept.
ALTER TABLE Sefer_H_Yd ADD COLUMN Yuk_Adr_Yeni INTEGER DEFAULT 0;
ALTER TABLE Sefer_H_Yd ADD COLUMN Bos_Adr_Yeni INTEGER DEFAULT 0;
UPDATE Sefer_H_Yd SET Yuk_Adr_Yeni = Yuk_Adr, Bos_Adr_Yeni = Bos_Adr;
ALTER TABLE Sefer_H_Yd DROP COLUMN Yuk_Adr;
ALTER TABLE Sefer_H_Yd DROP COLUMN Bos_Adr;
ALTER TABLE Sefer_H_Yd RENAME COLUMN Yuk_Adr_Yeni TO Yuk_Adr;
ALTER TABLE Sefer_H_Yd RENAME COLUMN Bos_Adr_Yeni TO Bos_Adr;

-- The first address of an account reaches its lines as sender and receiver.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Gond ON Sefer_H_Yd (Gond);
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Alici ON Sefer_H_Yd (Alici);
