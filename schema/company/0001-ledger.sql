-- The company database's ground floor: the general ledger and the tables the
-- shared procedures read (transaction types, document types, number series,
-- currency decimals, company record, rates, places, warehouses).
-- Kayit_No is a plain INTEGER PRIMARY KEY (no AUTOINCREMENT): the posting code
-- takes max + 1 inside its write transaction and inserts that number itself.

CREATE TABLE Kayit (
  Kayit_No    INTEGER PRIMARY KEY,
  Tarih       TEXT,                       -- ISO date
  B_Hs        INTEGER,
  B_Gr        TEXT COLLATE NOCASE,
  B_MID       TEXT COLLATE NOCASE,
  A_Hs        INTEGER,
  A_Gr        TEXT COLLATE NOCASE,
  A_MID       TEXT COLLATE NOCASE,
  Evrak_Kodu  INTEGER,
  Evrak_No    TEXT COLLATE NOCASE,
  islem_Kod   INTEGER,
  User_Code   TEXT COLLATE NOCASE,
  Sil         INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Kayit_Evrak_No ON Kayit (Evrak_No);
CREATE INDEX Kayit_Tarih ON Kayit (Tarih);
CREATE INDEX Kayit_B ON Kayit (B_Hs, B_Gr, B_MID);
CREATE INDEX Kayit_A ON Kayit (A_Hs, A_Gr, A_MID);

CREATE TABLE Cari_H (
  ID             INTEGER PRIMARY KEY,
  Kayit_No       INTEGER NOT NULL,
  Aciklama       TEXT COLLATE NOCASE,
  islem_Dvz      TEXT COLLATE NOCASE,
  Doviz_Kuru     REAL,
  iskonto_Oran   REAL,
  iskonto        REAL,
  Plasiyer_Kodu  TEXT COLLATE NOCASE,
  Vade           TEXT,                    -- ISO date
  Tutar_Ytl      REAL,
  B_Fiyat        REAL,
  Tutar_Dvz1     REAL,
  Tutar_Dvz2     REAL,
  Alis_Kyt_No    INTEGER,
  KDV            REAL
);
CREATE INDEX Cari_H_Kayit_No ON Cari_H (Kayit_No);

CREATE TABLE Stok_H (
  ID          INTEGER PRIMARY KEY,
  Kayit_No    INTEGER NOT NULL,
  Lot_No      INTEGER,
  Stok_Kodu   TEXT COLLATE NOCASE,
  Giren1      REAL,
  Cikan1      REAL,
  Birim1      TEXT COLLATE NOCASE,
  Giren2      REAL,
  Cikan2      REAL,
  Birim2      TEXT COLLATE NOCASE,
  Aciklama1   TEXT COLLATE NOCASE,
  Aciklama2   TEXT COLLATE NOCASE,
  Depo_Kodu   TEXT COLLATE NOCASE,
  KDV         REAL
);
CREATE INDEX Stok_H_Kayit_No ON Stok_H (Kayit_No);
CREATE INDEX Stok_H_Stok_Kodu ON Stok_H (Stok_Kodu);

CREATE TABLE Cari_Sip (
  ID             INTEGER PRIMARY KEY,
  Kayit_No       INTEGER NOT NULL,
  Aciklama       TEXT COLLATE NOCASE,
  islem_Dvz      TEXT COLLATE NOCASE,
  Doviz_Kuru     REAL,
  iskonto_Oran   REAL,
  iskonto        REAL,
  Sip_Veren      TEXT COLLATE NOCASE,
  Evrak_No       TEXT COLLATE NOCASE,
  Vade           TEXT,
  Tutar_Ytl      REAL,
  B_Fiyat        REAL,
  Tutar_Dvz1     REAL,
  Tutar_Dvz2     REAL,
  Alis_Kyt_No    INTEGER,
  Ftr            INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Cari_Sip_Kayit_No ON Cari_Sip (Kayit_No);

CREATE TABLE Stok_Sip (
  ID          INTEGER PRIMARY KEY,
  Kayit_No    INTEGER NOT NULL,
  Lot_No      INTEGER,
  Stok_Kodu   TEXT COLLATE NOCASE,
  Giren1      REAL,
  Cikan1      REAL,
  Birim1      TEXT COLLATE NOCASE,
  Giren2      REAL,
  Cikan2      REAL,
  Birim2      TEXT COLLATE NOCASE,
  Aciklama1   TEXT COLLATE NOCASE,
  Aciklama2   TEXT COLLATE NOCASE,
  Depo_Kodu   TEXT COLLATE NOCASE,
  KDV         REAL
);
CREATE INDEX Stok_Sip_Kayit_No ON Stok_Sip (Kayit_No);

-- Document number series: the number the next document of the series gets.
CREATE TABLE Evr (
  On_Taki  TEXT NOT NULL UNIQUE COLLATE NOCASE,
  Evr_No   INTEGER
);

CREATE TABLE islem (
  islem_Kod   INTEGER PRIMARY KEY,
  islem       TEXT COLLATE NOCASE,
  B_Ana_Hs    TEXT COLLATE NOCASE,
  A_Ana_Hs    TEXT COLLATE NOCASE,
  Hesap_Tur   TEXT COLLATE NOCASE,
  Evrak_Kodu  INTEGER,
  Msj1        TEXT COLLATE NOCASE,
  Msj2        TEXT COLLATE NOCASE
);

CREATE TABLE Evrak_Turu (
  Evrak_Kodu  INTEGER PRIMARY KEY,
  Aciklama    TEXT COLLATE NOCASE
);

-- Currency settings: one row, written by the company-settings window.
CREATE TABLE PARATANIM (
  TUTARKURUS      INTEGER,
  FIYATKURUS      INTEGER,
  DVZ1TUTARKURUS  INTEGER,
  DVZ1FIYATKURUS  INTEGER,
  DVZ2TUTARKURUS  INTEGER,
  DVZ2FIYATKURUS  INTEGER,
  MIKTARKSR       INTEGER,
  PARABIRIM       TEXT COLLATE NOCASE,
  DVZ1BIRIM       TEXT COLLATE NOCASE,
  DVZ2BIRIM       TEXT COLLATE NOCASE,
  Shw_Dvz1        INTEGER,
  Shw_Dvz2        INTEGER
);

-- The company record: one row, written by the company window.
CREATE TABLE SIRKET (
  SIRKETCODE      TEXT COLLATE NOCASE,
  SIRKETAD        TEXT COLLATE NOCASE,
  Adres           TEXT COLLATE NOCASE,
  il              TEXT COLLATE NOCASE,
  VD              TEXT COLLATE NOCASE,
  VN              TEXT COLLATE NOCASE,
  DONEM           TEXT COLLATE NOCASE,
  AKTIVE          INTEGER,
  Tel1            TEXT COLLATE NOCASE,
  Fax             TEXT COLLATE NOCASE,
  Web             TEXT COLLATE NOCASE,
  email           TEXT COLLATE NOCASE,
  LOGO            TEXT COLLATE NOCASE,
  Ftr_Bas         INTEGER,
  Fis_Bas         INTEGER,
  U_Net           TEXT COLLATE NOCASE,
  icmal_Belge     TEXT COLLATE NOCASE,
  icmal_Belge_No  TEXT COLLATE NOCASE,
  icmal_Tur       INTEGER,
  Yetki_Belgesi   TEXT COLLATE NOCASE,
  Yetki_No        TEXT COLLATE NOCASE,
  Yetki_Tarihi    TEXT                    -- ISO date
);

-- Exchange rates: one row per day and currency.
CREATE TABLE Kurlar (
  ID          INTEGER PRIMARY KEY,
  Tarih       TEXT,                       -- ISO date
  Doviz_Kodu  TEXT COLLATE NOCASE,
  D_Alis      REAL,
  D_Satis     REAL
);
CREATE INDEX Kurlar_Tarih ON Kurlar (Tarih, Doviz_Kodu);

-- Countries and customs areas.
CREATE TABLE Plk_Kod (
  Plaka_Kod  TEXT NOT NULL UNIQUE COLLATE NOCASE,
  il         TEXT COLLATE NOCASE,
  Gumruk     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Plk_Kod_il ON Plk_Kod (il);

-- Cities, of every country.
CREATE TABLE Plk_Kod_Yi (
  ID         INTEGER PRIMARY KEY,
  Ulke_Kod   TEXT COLLATE NOCASE,
  il         TEXT COLLATE NOCASE,
  Plaka_Kod  TEXT COLLATE NOCASE
);
CREATE INDEX Plk_Kod_Yi_Ulke_Kod ON Plk_Kod_Yi (Ulke_Kod);

-- Warehouses.
CREATE TABLE Depo (
  ID         INTEGER PRIMARY KEY,
  Depo_Kodu  TEXT COLLATE NOCASE,
  Depo_Adi   TEXT COLLATE NOCASE,
  Ana_Hs     INTEGER,
  Tur        INTEGER NOT NULL DEFAULT 0,
  Sil        INTEGER NOT NULL DEFAULT 0
);

-- Shipped rows.

-- Transaction types the program reads by code before the catalogue can be
-- fetched: 7 names the deductible-VAT account (class 191 packed with group and
-- id), 19 and 20 are the collection and payment of the cash window.
INSERT INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, Evrak_Kodu, Msj1, Msj2) VALUES
  (7,  'İndirilecek KDV', '19101001', '100', '',  22, NULL, NULL),
  (19, 'Tahsilat',        '100',      '120', 'K', 9,  NULL, NULL),
  (20, 'Tediye',          '320',      '100', 'K', 9,  NULL, NULL);

INSERT INTO Evrak_Turu (Evrak_Kodu, Aciklama) VALUES
  (0,  'Açılış'),
  (1,  'Satış Faturası'),
  (2,  'Alış Faturası'),
  (3,  'Satış İade Faturası'),
  (4,  'Alış İade Faturası'),
  (5,  'Satış İrsaliyesi'),
  (6,  'Alış İrsaliyesi'),
  (8,  'Yakıt Alış Fişi'),
  (9,  'Kasa Fişi'),
  (16, 'Yakıt Veriş Fişi'),
  (22, 'Gider Faturası'),
  (23, 'Avans Fişi'),
  (30, 'Sefer Yakıt Fişi');

-- The seven series start at 1 (a missing series is also created at 1 on first use).
INSERT INTO Evr (On_Taki, Evr_No) VALUES
  ('F', 1), ('I', 1), ('P', 1), ('K', 1), ('S', 1), ('A', 1), ('C', 1);

INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('0052', 'TÜRKİYE', 0);
