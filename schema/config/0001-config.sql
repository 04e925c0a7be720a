-- The configuration database: users, their rights and companies, sessions,
-- the error texts, the form and city lists and the SQL-dialect flag, with the
-- rows an installation starts with. Flags are small integers holding 0 or 1.

CREATE TABLE USERS (
    USERCODE   VARCHAR(3)  COLLATE NOCASE,   -- "001" .. "999", never reused
    USERAD     VARCHAR(20) COLLATE NOCASE,   -- login name
    ADISOYADI  VARCHAR(30) COLLATE NOCASE,
    Password   VARCHAR(20) COLLATE NOCASE,
    ADM        SMALLINT DEFAULT 0,
    AKTIVE     SMALLINT DEFAULT 1,
    LOCK       SMALLINT DEFAULT 1,
    email      VARCHAR(30) COLLATE NOCASE,
    Departman  VARCHAR(15) COLLATE NOCASE,
    CONNECTED  SMALLINT DEFAULT 0,
    Csifre     VARCHAR(100) COLLATE NOCASE   -- workstation of the last login
);
-- Two administrators saving a new user at the same moment take the same code;
-- the second save fails instead of leaving two users under one code.
CREATE UNIQUE INDEX USERS_USERCODE ON USERS (USERCODE);
CREATE INDEX USERS_USERAD ON USERS (USERAD);

CREATE TABLE SECRET (
    USERCODE  VARCHAR(3)  COLLATE NOCASE,
    FORMADI   VARCHAR(50) COLLATE NOCASE,    -- module code
    OKUMA     SMALLINT DEFAULT 0,
    YAZMA     SMALLINT DEFAULT 0
);
CREATE UNIQUE INDEX SECRET_USER_MODULE ON SECRET (USERCODE, FORMADI);

CREATE TABLE SRKTUSERS (
    USERCODE    VARCHAR(3)  COLLATE NOCASE,
    SIRKETCODE  VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX SRKTUSERS_USERCODE ON SRKTUSERS (USERCODE);

CREATE TABLE Hata_Kod (
    Kod   VARCHAR(10)  COLLATE NOCASE,
    Hata  VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX Hata_Kod_Kod ON Hata_Kod (Kod);

CREATE TABLE FORMLAR (
    FORMADI  VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE ILKOD (
    il  VARCHAR(30) COLLATE NOCASE
);

CREATE TABLE config (
    Crc  INTEGER DEFAULT 0                   -- 1: server SQL dialect, else Jet
);

INSERT INTO config (Crc) VALUES (0);

-- The first administrator; the README tells to change the password.
INSERT INTO USERS (USERCODE, USERAD, ADISOYADI, Password, ADM, AKTIVE, LOCK, email, Departman, CONNECTED)
VALUES ('001', 'ADMIN', 'SİSTEM YÖNETİCİSİ', 'admin', 1, 1, 1, '', '', 0);

-- Read and write on every module the rights check guards.
INSERT INTO SECRET (USERCODE, FORMADI, OKUMA, YAZMA) VALUES
    ('001', 'IRSALIYE', 1, 1),
    ('001', 'IRSALIYELIST', 1, 1),
    ('001', 'SEFERTANIM', 1, 1),
    ('001', 'SEFERLIST', 1, 1),
    ('001', 'SEVKEKSTRE', 1, 1),
    ('001', 'CARIKART', 1, 1),
    ('001', 'CARIHESAPEKSTRESI', 1, 1),
    ('001', 'CARIEKSTRE', 1, 1),
    ('001', 'CARI', 1, 1),
    ('001', 'MUSTERILIST', 1, 1),
    ('001', 'YAKITALIM', 1, 1),
    ('001', 'ARACGIDER', 1, 1),
    ('001', 'GENELGIDER', 1, 1),
    ('001', 'SIRKETAC', 1, 1),
    ('001', 'SIRKETBILGILERI', 1, 1),
    ('001', 'SOFORTANIM', 1, 1),
    ('001', 'ARACTANIM', 1, 1),
    ('001', 'MALTANIM', 1, 1),
    ('001', 'MASRAFTANIM', 1, 1),
    ('001', 'BRMTANIM', 1, 1),
    ('001', 'HIZMETTANIM', 1, 1),
    ('001', 'KULLANICILAR', 1, 1),
    ('001', 'ICMAL', 1, 1),
    ('001', 'SOFORPRIMLERI', 1, 1),
    ('001', 'GELIRGIDER', 1, 1),
    ('001', 'YITASIMASOZLESMESI', 1, 1),
    ('001', 'BELGEKONTROL', 1, 1),
    ('001', 'FORMDIZAYN', 1, 1),
    ('001', 'SABLONYENILE', 1, 1),
    ('001', 'GUZERGAHTANIM', 1, 1),
    ('001', 'KARNETANIM', 1, 1),
    ('001', 'AVIS', 1, 1),
    ('001', 'CMR', 1, 1),
    ('001', 'YDTASIMASOZLESMESI', 1, 1),
    ('001', 'KASAISLEM', 1, 1);

-- Texts of the error reporter, one for every number the program raises.
INSERT INTO Hata_Kod (Kod, Hata) VALUES
    ('5', 'Geçersiz işlem veya geçersiz değer. İşlem yapılamadı.'),
    ('6', 'Taşma: Değer, alanın alabileceği sınırların dışında.'),
    ('9', 'İstenen öğe listede bulunamadı.'),
    ('13', 'Tür uyuşmazlığı: Girilen değer beklenen türde değil. Lütfen sayı ve tarih alanlarını kontrol ediniz.'),
    ('53', 'Dosya bulunamadı.'),
    ('55', 'Dosya zaten açık. Lütfen dosyayı kullanan işlemi kapatıp tekrar deneyiniz.'),
    ('58', 'Dosya zaten mevcut.'),
    ('70', 'Erişim izni yok. Dosya veya klasöre yazma yetkiniz bulunmuyor.'),
    ('75', 'Dosya veya klasöre erişilemedi. Yolun ve dosyanın erişilebilir olduğunu kontrol ediniz.'),
    ('76', 'Klasör bulunamadı.'),
    ('94', 'Boş (Null) değer kullanılamaz. Gerekli bir bilgi eksik.'),
    ('424', 'Gerekli nesne bulunamadı.'),
    ('429', 'Gerekli program bu bilgisayarda kurulu değil.'),
    ('482', 'Yazıcı hatası: Belirtilen yazıcı bulunamadı veya yazdırma işi kabul edilmedi.'),
    ('1004', 'Excel şablonu açılamadı. Şablon dosyasını kontrol ediniz veya şablonları güncelleyiniz.'),
    ('1005', 'Excel şablonunda belirtilen hücre veya alan bulunamadı.'),
    ('3021', 'Geçerli kayıt yok. Kayıt bulunamadı veya silinmiş.'),
    ('3022', 'Bu kayıt zaten mevcut. Aynı anahtarla ikinci kayıt eklenemez.'),
    ('3024', 'Veritabanı dosyası bulunamadı.'),
    ('3075', 'Sorgu ifadesinde hata var. İşlem yapılamadı.'),
    ('3078', 'Sorgudaki tablo veritabanında bulunamadı.'),
    ('3201', 'İlişkili kayıt bulunmadığı veya kayda bağlı başka kayıtlar olduğu için işlem yapılamadı.'),
    ('3218', 'Kayıt başka bir kullanıcı tarafından kilitlenmiş. Lütfen biraz sonra tekrar deneyiniz.'),
    ('3265', 'İstenen alan kayıtta bulunamadı.'),
    ('3315', 'Zorunlu bir alan boş bırakılamaz.'),
    ('3317', 'Girilen değer alanın kuralına uymuyor.'),
    ('3343', 'Veritabanı dosyası bozuk veya tanınmayan biçimde. Veritabanı onarımını deneyiniz.'),
    ('35761', 'Sunucuya bağlanılamadı veya dosya indirilemedi. İnternet bağlantınızı kontrol ediniz.');

-- The 81 provinces, in the order of their plate numbers.
INSERT INTO ILKOD (il) VALUES
    ('ADANA'), ('ADIYAMAN'), ('AFYONKARAHİSAR'), ('AĞRI'), ('AMASYA'), ('ANKARA'), ('ANTALYA'),
    ('ARTVİN'), ('AYDIN'), ('BALIKESİR'), ('BİLECİK'), ('BİNGÖL'), ('BİTLİS'), ('BOLU'), ('BURDUR'),
    ('BURSA'), ('ÇANAKKALE'), ('ÇANKIRI'), ('ÇORUM'), ('DENİZLİ'), ('DİYARBAKIR'), ('EDİRNE'),
    ('ELAZIĞ'), ('ERZİNCAN'), ('ERZURUM'), ('ESKİŞEHİR'), ('GAZİANTEP'), ('GİRESUN'), ('GÜMÜŞHANE'),
    ('HAKKARİ'), ('HATAY'), ('ISPARTA'), ('MERSİN'), ('İSTANBUL'), ('İZMİR'), ('KARS'), ('KASTAMONU'),
    ('KAYSERİ'), ('KIRKLARELİ'), ('KIRŞEHİR'), ('KOCAELİ'), ('KONYA'), ('KÜTAHYA'), ('MALATYA'),
    ('MANİSA'), ('KAHRAMANMARAŞ'), ('MARDİN'), ('MUĞLA'), ('MUŞ'), ('NEVŞEHİR'), ('NİĞDE'), ('ORDU'),
    ('RİZE'), ('SAKARYA'), ('SAMSUN'), ('SİİRT'), ('SİNOP'), ('SİVAS'), ('TEKİRDAĞ'), ('TOKAT'),
    ('TRABZON'), ('TUNCELİ'), ('ŞANLIURFA'), ('UŞAK'), ('VAN'), ('YOZGAT'), ('ZONGULDAK'), ('AKSARAY'),
    ('BAYBURT'), ('KARAMAN'), ('KIRIKKALE'), ('BATMAN'), ('ŞIRNAK'), ('BARTIN'), ('ARDAHAN'), ('IĞDIR'),
    ('YALOVA'), ('KARABÜK'), ('KİLİS'), ('OSMANİYE'), ('DÜZCE');
