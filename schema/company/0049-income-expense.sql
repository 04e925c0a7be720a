-- The income/expense table: the domestic expenses and their types beside the
-- domestic load lines and vehicles. Their rows come from outside this system;
-- the table only reads them. An expense's amount is the money line of its
-- posting (Kayit_No), as for Masraf_H_Yd.
CREATE TABLE Masraf_Tanim_Yi (
  Masraf_Kod    INTEGER PRIMARY KEY,
  Masraf_Tanim  TEXT COLLATE TURKCE
);
CREATE TABLE Masraf_H_Yi (
  Kayit_No      INTEGER PRIMARY KEY,     -- the expense posting in Kayit
  tarih         DATE,
  Masraf_Kod    INTEGER,                 -- Masraf_Tanim_Yi
  Arac_No       INTEGER                  -- Arac_Tanim_Yi.ID, 0 when none
);
-- The table reads a month of domestic lines and expenses by date.
CREATE INDEX Masraf_H_Yi_tarih ON Masraf_H_Yi (tarih);
CREATE INDEX IF NOT EXISTS Sefer_H_Yi_tarih ON Sefer_H_Yi (tarih);
