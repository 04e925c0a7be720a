-- CMR consignment notes: one row per note, the texts the CMR window shows (no
-- key of a shipment, account, vehicle or place). No_ is text, so a note without
-- a CMR number can be stored; Duz_Tarihi is ISO date text, so the list orders
-- the notes by date. ID is a counter that never hands out a number again: a
-- note stored again after its delete gets a new one. Columns without a box
-- limit take 255 characters, as every undeclared text column does.
CREATE TABLE CMR (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  No_           TEXT COLLATE TURKCE,   -- up to 10
  Gond_Ad       TEXT COLLATE TURKCE,
  Gond_Adr      TEXT COLLATE TURKCE,
  Gond_Il       TEXT COLLATE TURKCE,
  Gond_Ulke     TEXT COLLATE TURKCE,
  Alc_Ad        TEXT COLLATE TURKCE,
  Alc_Adr       TEXT COLLATE TURKCE,
  Alc_Il        TEXT COLLATE TURKCE,
  Alc_Ulke      TEXT COLLATE TURKCE,
  Yuk_Yeri      TEXT COLLATE TURKCE,
  Bos_Yeri      TEXT COLLATE TURKCE,
  Frm2          TEXT COLLATE TURKCE,
  Frm2Adr       TEXT COLLATE TURKCE,
  Frm2_Ulke     TEXT COLLATE TURKCE,
  Frm2_Il       TEXT COLLATE TURKCE,
  Ek1           TEXT COLLATE TURKCE,   -- up to 50
  Ek2           TEXT COLLATE TURKCE,
  Ek3           TEXT COLLATE TURKCE,
  Yuk1          TEXT COLLATE TURKCE,   -- up to 70
  Yuk2          TEXT COLLATE TURKCE,
  Yuk3          TEXT COLLATE TURKCE,
  Yuk4          TEXT COLLATE TURKCE,
  Yuk5          TEXT COLLATE TURKCE,
  Plaka         TEXT COLLATE TURKCE,
  Yuklu_Agr     TEXT COLLATE TURKCE,
  Yuk_Ist1      TEXT COLLATE TURKCE,   -- up to 50, as the gross weights
  Yuk_Ist2      TEXT COLLATE TURKCE,
  Yuk_Ist3      TEXT COLLATE TURKCE,
  Yuk_Ist4      TEXT COLLATE TURKCE,
  Yuk_Ist5      TEXT COLLATE TURKCE,
  Yuk_Agr1      TEXT COLLATE TURKCE,
  Yuk_Agr2      TEXT COLLATE TURKCE,
  Yuk_Agr3      TEXT COLLATE TURKCE,
  Yuk_Agr4      TEXT COLLATE TURKCE,
  Yuk_Agr5      TEXT COLLATE TURKCE,
  Yuk_Hcm1      TEXT COLLATE TURKCE,
  Yuk_Hcm2      TEXT COLLATE TURKCE,
  Yuk_Hcm3      TEXT COLLATE TURKCE,
  Yuk_Hcm4      TEXT COLLATE TURKCE,
  Yuk_Hcm5      TEXT COLLATE TURKCE,
  Gon_Talimat1  TEXT COLLATE TURKCE,   -- up to 50
  Gon_Talimat2  TEXT COLLATE TURKCE,
  Gon_Talimat3  TEXT COLLATE TURKCE,
  Gon_Talimat4  TEXT COLLATE TURKCE,
  Gon_Talimat5  TEXT COLLATE TURKCE,
  Sts           TEXT COLLATE TURKCE,
  TOPLAM        TEXT COLLATE TURKCE,   -- up to 50
  Duz_Yeri      TEXT COLLATE TURKCE,   -- up to 50
  Duz_Tarihi    DATE,
  Karne_No      TEXT COLLATE TURKCE,   -- up to 10
  Sil           INTEGER DEFAULT 0
);
CREATE INDEX CMR_Duz_Tarihi ON CMR (Duz_Tarihi, ID);
