-- Drivers and the accounts that are not customer or supplier cards.
--
-- Sofor_Yd: one row per driver, ID the key that shipment lines (Sofor_Kod) and
-- vehicles keep. Drivers are only marked deleted (Sil 1); every reader selects
-- Sil = 0. Document dates are ISO text; a document without a date has Null.
--
-- Diger_Hs: accounts without a card (class, group and code within the group).
-- A driver's personnel account is a row of class 791, group "01", named like
-- the driver (Hesap_Adi = Ad_Soyad). Rows 1 to 3 are the cash accounts of YTL,
-- USD and EURO, which the cash window and the expense vouchers use.

CREATE TABLE Sofor_Yd (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  Ad_Soyad       TEXT COLLATE NOCASE,
  Adres          TEXT COLLATE NOCASE,
  Ev_Tel         TEXT COLLATE NOCASE,
  Cep_Tel        TEXT COLLATE NOCASE,
  NOTLAR         TEXT COLLATE NOCASE,
  Adr_Ehliyet    TEXT COLLATE NOCASE,
  Adr_Trh        DATE,
  Foto_Path      TEXT COLLATE NOCASE,
  Pasaport_No    TEXT COLLATE NOCASE,
  Pasaport_Trh   DATE,
  Vize1          TEXT COLLATE NOCASE,
  Vize2          TEXT COLLATE NOCASE,
  Vize3          TEXT COLLATE NOCASE,
  Vize4          TEXT COLLATE NOCASE,
  Vize5          TEXT COLLATE NOCASE,
  Vize1_Ulke     TEXT COLLATE NOCASE,
  Vize2_Ulke     TEXT COLLATE NOCASE,
  Vize3_Ulke     TEXT COLLATE NOCASE,
  Vize4_Ulke     TEXT COLLATE NOCASE,
  Vize5_Ulke     TEXT COLLATE NOCASE,
  Vize1_Tarihi   DATE,
  Vize2_Tarihi   DATE,
  Vize3_Tarihi   DATE,
  Vize4_Tarihi   DATE,
  Vize5_Tarihi   DATE,
  Sag_Sigorta    TEXT COLLATE NOCASE,
  Sag_Tarihi     DATE,
  Beynelmilel    TEXT COLLATE NOCASE,
  B_Tarihi       DATE,
  PskDeg_No      TEXT COLLATE NOCASE,
  PskDeg_Tarihi  DATE,
  Prim_Oran      REAL,
  Sil            INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Sofor_Yd_Ad_Soyad ON Sofor_Yd (Ad_Soyad);

CREATE TABLE Diger_Hs (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  Ana_Hs      INTEGER,
  Grup_Kodu   TEXT COLLATE NOCASE,
  Hesap_Kodu  TEXT COLLATE NOCASE,
  Hesap_Adi   TEXT COLLATE NOCASE,
  Hesap_Tur   TEXT COLLATE NOCASE
);
-- An account is its class, group and code: a posting names it by these three.
CREATE UNIQUE INDEX Diger_Hs_Hesap ON Diger_Hs (Ana_Hs, Grup_Kodu, Hesap_Kodu);
CREATE INDEX Diger_Hs_Hesap_Kodu ON Diger_Hs (Hesap_Kodu);
-- The personnel code follows the last row of its class (MAX(ID) of class 791).
CREATE INDEX Diger_Hs_Ana_Hs ON Diger_Hs (Ana_Hs, ID);
CREATE INDEX Diger_Hs_Hesap_Adi ON Diger_Hs (Hesap_Adi);

INSERT INTO Diger_Hs (ID, Ana_Hs, Grup_Kodu, Hesap_Kodu, Hesap_Adi, Hesap_Tur) VALUES
  (1, 100, '01', '001', 'YTL KASA', 'K'),
  (2, 100, '01', '002', 'USD KASA', 'K'),
  (3, 100, '01', '003', 'EURO KASA', 'K');
