-- The company's own settings beside the ledger: VAT rates, units, print
-- layouts with their templates, the firm identity record; and the first rows
-- every new company starts from (currency decimals, the empty company record).

-- VAT rates offered by the item card and kept by the company settings.
CREATE TABLE KDVTANIM (
  ORAN  REAL
);

-- Units of measure, in this column order: the unit window reads them by position.
CREATE TABLE BRM (
  ID      INTEGER PRIMARY KEY,
  Birim   TEXT COLLATE NOCASE,
  CARPAN  REAL                            -- kilograms per unit; may be empty
);

-- The Excel template of a print layout, without ".xls".
CREATE TABLE Sablonlar (
  Dzyn_Adi  TEXT COLLATE NOCASE,
  Sablon    TEXT COLLATE NOCASE
);

-- Print layouts: one row per field, the cell in A1 notation and a print flag.
CREATE TABLE Dzyn (
  ID        INTEGER PRIMARY KEY,
  Dzyn_Adi  TEXT COLLATE NOCASE,
  Alan_Adi  TEXT COLLATE NOCASE,
  Konum     TEXT COLLATE NOCASE,
  Durum     INTEGER
);
CREATE INDEX Dzyn_Dzyn_Adi ON Dzyn (Dzyn_Adi);

-- The firm identity record (one row), kept by its own window only.
CREATE TABLE Firma_Bilgileri (
  UNVAN           TEXT COLLATE NOCASE,
  TAMUNVAN        TEXT COLLATE NOCASE,
  Vergi_No        TEXT COLLATE NOCASE,
  Vergi_D         TEXT COLLATE NOCASE,
  Adres           TEXT COLLATE NOCASE,
  U_Net           TEXT COLLATE NOCASE,
  icmal_Belge_No  TEXT COLLATE NOCASE,
  Tel1            TEXT COLLATE NOCASE,
  Tel2            TEXT COLLATE NOCASE,
  Fax             TEXT COLLATE NOCASE,
  Yetki_Belgesi   TEXT COLLATE NOCASE,
  Yetki_No        TEXT COLLATE NOCASE,
  Yetki_Tarihi    TEXT,                   -- ISO date
  icmal_Belge     TEXT COLLATE NOCASE,
  Gen_Mud         TEXT COLLATE NOCASE,
  Sevkiyat_Sor    TEXT COLLATE NOCASE
);

-- Shipped rows.

INSERT INTO KDVTANIM (ORAN) VALUES (0), (1), (8), (18);

INSERT INTO BRM (Birim, CARPAN) VALUES
  ('KG', 1), ('TON', 1000), ('ADET', NULL), ('PALET', NULL), ('KOLİ', NULL), ('M3', NULL);

-- Two decimals everywhere until the company's settings say otherwise.
INSERT INTO PARATANIM (TUTARKURUS, FIYATKURUS, DVZ1TUTARKURUS, DVZ1FIYATKURUS, DVZ2TUTARKURUS,
                       DVZ2FIYATKURUS, MIKTARKSR, PARABIRIM, DVZ1BIRIM, DVZ2BIRIM)
VALUES (2, 2, 2, 2, 2, 2, 2, 'YTL', 'USD', 'EURO');

-- The company record the company window fills at creation. The certificate
-- date stays empty until the user sets one: the document watch reports dates.
INSERT INTO SIRKET (SIRKETCODE, SIRKETAD, AKTIVE, LOGO, Ftr_Bas, Fis_Bas, icmal_Tur)
VALUES ('', '', 1, '', 1, 1, 0);

INSERT INTO Firma_Bilgileri (UNVAN) VALUES ('');

INSERT INTO Sablonlar (Dzyn_Adi, Sablon) VALUES ('FATURA', 'FATURA');

-- The two layouts the outputs read: the invoice and the CMR consignment note.
-- "Kalemler" holds the first sheet row of the invoice lines; the line fields
-- are read for their column letter.
INSERT INTO Dzyn (Dzyn_Adi, Alan_Adi, Konum, Durum) VALUES
  ('FATURA', 'TAMUNVAN', 'B8', 1),
  ('FATURA', 'Adres', 'B9', 1),
  ('FATURA', 'İlçe', 'B10', 1),
  ('FATURA', 'V_Dairesi', 'B11', 1),
  ('FATURA', 'V_No', 'E11', 1),
  ('FATURA', 'Plaka', 'G8', 1),
  ('FATURA', 'Ftr_Tarihi', 'G6', 1),
  ('FATURA', 'Kalemler', '16', 1),
  ('FATURA', 'Stok_Kodu', 'A16', 1),
  ('FATURA', 'Stok_Adi', 'B16', 1),
  ('FATURA', 'Miktar', 'C16', 1),
  ('FATURA', 'Birim', 'D16', 1),
  ('FATURA', 'Birim_Fiyat', 'E16', 1),
  ('FATURA', 'Kdv', 'F16', 1),
  ('FATURA', 'Isk_Oran', 'G16', 1),
  ('FATURA', 'Isk', 'H16', 1),
  ('FATURA', 'Tutar', 'I16', 1),
  ('FATURA', 'Toplam', 'I40', 1),
  ('FATURA', 'Kdv_Toplam', 'I41', 1),
  ('FATURA', 'Genel_Toplam', 'I42', 1),
  ('FATURA', 'ToplamMetni', 'B40', 1);

INSERT INTO Dzyn (Dzyn_Adi, Alan_Adi, Konum, Durum) VALUES
  ('CMR', 'Cmr_No', 'H2', 1),
  ('CMR', 'Gonderen', 'B4', 1),
  ('CMR', 'Gonderen_Adr', 'B5', 1),
  ('CMR', 'Gonderen_Sehir', 'B6', 1),
  ('CMR', 'Gonderen_Ulke', 'B7', 1),
  ('CMR', 'Alici', 'B9', 1),
  ('CMR', 'Alici_Adr', 'B10', 1),
  ('CMR', 'Alici_Sehir', 'B11', 1),
  ('CMR', 'Alici_Ulke', 'B12', 1),
  ('CMR', 'Frm2', 'F4', 1),
  ('CMR', 'Frm2Adres', 'F5', 1),
  ('CMR', 'Frm2Sehir', 'F6', 1),
  ('CMR', 'Frm2Ulke', 'F7', 1),
  ('CMR', 'Yuk_Adr', 'B14', 1),
  ('CMR', 'Bos_Adr', 'B16', 1),
  ('CMR', 'Ek_Bel1', 'B18', 1),
  ('CMR', 'Ek_Bel2', 'B19', 1),
  ('CMR', 'Ek_Bel3', 'B20', 1),
  ('CMR', 'Plaka', 'F14', 1),
  ('CMR', 'Yuk_Agr', 'G22', 1),
  ('CMR', 'Yuk1', 'B22', 1),
  ('CMR', 'Yuk1_Ist', 'C22', 1),
  ('CMR', 'Yuk1_Brt', 'D22', 1),
  ('CMR', 'Yuk1_Hcm', 'E22', 1),
  ('CMR', 'Tal1', 'B29', 1),
  ('CMR', 'Yuk2', 'B23', 1),
  ('CMR', 'Yuk2_Ist', 'C23', 1),
  ('CMR', 'Yuk2_Brt', 'D23', 1),
  ('CMR', 'Yuk2_Hcm', 'E23', 1),
  ('CMR', 'Tal2', 'B30', 1),
  ('CMR', 'Yuk3', 'B24', 1),
  ('CMR', 'Yuk3_Ist', 'C24', 1),
  ('CMR', 'Yuk3_Brt', 'D24', 1),
  ('CMR', 'Yuk3_Hcm', 'E24', 1),
  ('CMR', 'Tal3', 'B31', 1),
  ('CMR', 'Yuk4', 'B25', 1),
  ('CMR', 'Yuk4_Ist', 'C25', 1),
  ('CMR', 'Yuk4_Brt', 'D25', 1),
  ('CMR', 'Yuk4_Hcm', 'E25', 1),
  ('CMR', 'Tal4', 'B32', 1),
  ('CMR', 'Yuk5', 'B26', 1),
  ('CMR', 'Yuk5_Ist', 'C26', 1),
  ('CMR', 'Yuk5_Brt', 'D26', 1),
  ('CMR', 'Yuk5_Hcm', 'E26', 1),
  ('CMR', 'Tal5', 'B33', 1),
  ('CMR', 'Duz_Trh', 'C36', 1),
  ('CMR', 'Duz_Yer', 'B36', 1),
  ('CMR', 'Sts', 'F36', 1),
  ('CMR', 'Karne_No', 'H3', 1);
