-- The account statement and its carry-over read one account's postings of a
-- range of dates on either side; the account indexes alone made them step
-- through every posting the account ever had. The deleted mark and the
-- document type ride along, so the carry-over sums read no header.
CREATE INDEX IF NOT EXISTS Kayit_A_Hesap_Tarih ON Kayit (A_Hs, A_Gr, A_MID, Tarih, Sil, Evrak_Kodu);
CREATE INDEX IF NOT EXISTS Kayit_B_Hesap_Tarih ON Kayit (B_Hs, B_Gr, B_MID, Tarih, Sil, Evrak_Kodu);
