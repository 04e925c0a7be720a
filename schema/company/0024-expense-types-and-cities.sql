-- Expense types (Masraf_Tanim_Yd): the kinds of expense the expense lines of
-- shipments and the expense vouchers refer to by code (Masraf_H_Yd.Masraf_Kod).
-- One row per code: the shipment loader and the expense lists join on it.
CREATE TABLE Masraf_Tanim_Yd (
  Masraf_Kod     INTEGER,
  Masraf_Tanim   TEXT COLLATE NOCASE,
  Gider_Bilgisi  TEXT COLLATE NOCASE    -- Araç Gideri, Personel Gideri, Yakıt Gideri or Ofis Gideri
);
CREATE UNIQUE INDEX Masraf_Tanim_Yd_Masraf_Kod ON Masraf_Tanim_Yd (Masraf_Kod);

INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES
  (1, 'MAZOT', 'Yakıt Gideri'),
  (2, 'MADENİ YAĞ', 'Yakıt Gideri'),
  (3, 'OTOYOL VE KÖPRÜ', 'Araç Gideri'),
  (4, 'BAKIM ONARIM', 'Araç Gideri'),
  (5, 'LASTİK', 'Araç Gideri'),
  (6, 'GÜMRÜK MASRAFI', 'Araç Gideri'),
  (7, 'HARCIRAH', 'Personel Gideri'),
  (8, 'KIRTASİYE', 'Ofis Gideri');

-- Cities (Plk_Kod_Yi): one city per code, so every join by code finds one city.
CREATE UNIQUE INDEX Plk_Kod_Yi_Plaka_Kod ON Plk_Kod_Yi (Plaka_Kod);
-- The codes made only of digits, as numbers: the next code is the highest plus
-- one, found without reading every city.
CREATE INDEX Plk_Kod_Yi_Numeric_Code ON Plk_Kod_Yi (CAST(Plaka_Kod AS INTEGER) COLLATE BINARY)
  WHERE Plaka_Kod NOT GLOB '*[^0-9]*' AND Plaka_Kod <> '';

-- The home country's 81 provinces, coded by their plate numbers.
INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES
  ('0052', 'ADANA', '1'), ('0052', 'ADIYAMAN', '2'), ('0052', 'AFYONKARAHİSAR', '3'), ('0052', 'AĞRI', '4'),
  ('0052', 'AMASYA', '5'), ('0052', 'ANKARA', '6'), ('0052', 'ANTALYA', '7'), ('0052', 'ARTVİN', '8'),
  ('0052', 'AYDIN', '9'), ('0052', 'BALIKESİR', '10'), ('0052', 'BİLECİK', '11'), ('0052', 'BİNGÖL', '12'),
  ('0052', 'BİTLİS', '13'), ('0052', 'BOLU', '14'), ('0052', 'BURDUR', '15'), ('0052', 'BURSA', '16'),
  ('0052', 'ÇANAKKALE', '17'), ('0052', 'ÇANKIRI', '18'), ('0052', 'ÇORUM', '19'), ('0052', 'DENİZLİ', '20'),
  ('0052', 'DİYARBAKIR', '21'), ('0052', 'EDİRNE', '22'), ('0052', 'ELAZIĞ', '23'),
  ('0052', 'ERZİNCAN', '24'), ('0052', 'ERZURUM', '25'), ('0052', 'ESKİŞEHİR', '26'),
  ('0052', 'GAZİANTEP', '27'), ('0052', 'GİRESUN', '28'), ('0052', 'GÜMÜŞHANE', '29'),
  ('0052', 'HAKKARİ', '30'), ('0052', 'HATAY', '31'), ('0052', 'ISPARTA', '32'), ('0052', 'MERSİN', '33'),
  ('0052', 'İSTANBUL', '34'), ('0052', 'İZMİR', '35'), ('0052', 'KARS', '36'), ('0052', 'KASTAMONU', '37'),
  ('0052', 'KAYSERİ', '38'), ('0052', 'KIRKLARELİ', '39'), ('0052', 'KIRŞEHİR', '40'),
  ('0052', 'KOCAELİ', '41'), ('0052', 'KONYA', '42'), ('0052', 'KÜTAHYA', '43'), ('0052', 'MALATYA', '44'),
  ('0052', 'MANİSA', '45'), ('0052', 'KAHRAMANMARAŞ', '46'), ('0052', 'MARDİN', '47'),
  ('0052', 'MUĞLA', '48'), ('0052', 'MUŞ', '49'), ('0052', 'NEVŞEHİR', '50'), ('0052', 'NİĞDE', '51'),
  ('0052', 'ORDU', '52'), ('0052', 'RİZE', '53'), ('0052', 'SAKARYA', '54'), ('0052', 'SAMSUN', '55'),
  ('0052', 'SİİRT', '56'), ('0052', 'SİNOP', '57'), ('0052', 'SİVAS', '58'), ('0052', 'TEKİRDAĞ', '59'),
  ('0052', 'TOKAT', '60'), ('0052', 'TRABZON', '61'), ('0052', 'TUNCELİ', '62'), ('0052', 'ŞANLIURFA', '63'),
  ('0052', 'UŞAK', '64'), ('0052', 'VAN', '65'), ('0052', 'YOZGAT', '66'), ('0052', 'ZONGULDAK', '67'),
  ('0052', 'AKSARAY', '68'), ('0052', 'BAYBURT', '69'), ('0052', 'KARAMAN', '70'),
  ('0052', 'KIRIKKALE', '71'), ('0052', 'BATMAN', '72'), ('0052', 'ŞIRNAK', '73'), ('0052', 'BARTIN', '74'),
  ('0052', 'ARDAHAN', '75'), ('0052', 'IĞDIR', '76'), ('0052', 'YALOVA', '77'), ('0052', 'KARABÜK', '78'),
  ('0052', 'KİLİS', '79'), ('0052', 'OSMANİYE', '80'), ('0052', 'DÜZCE', '81');
