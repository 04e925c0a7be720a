-- The account statement.
-- Its document key (the newest live posting of a document number and type) is
-- read per document: this index answers it from its own entries, so a
-- statement never groups the whole ledger.
CREATE INDEX Kayit_Evrak_No_Kodu ON Kayit (Evrak_No, Evrak_Kodu, Sil, Kayit_No);

-- The printer each user last chose in a window that prints, by the window's key.
CREATE TABLE Yzc (
  Form       TEXT NOT NULL COLLATE TURKCE,
  User_Code  TEXT NOT NULL COLLATE TURKCE,
  Yazici     TEXT COLLATE TURKCE
);
CREATE UNIQUE INDEX Yzc_Form_User ON Yzc (Form, User_Code);
