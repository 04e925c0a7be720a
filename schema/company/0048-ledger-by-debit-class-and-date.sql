-- The invoice list reads the headers of one debit class (customers 120,
-- suppliers 320) over a date range; the date index alone made it step through
-- every posting of those days.
CREATE INDEX IF NOT EXISTS Kayit_B_Hs_Tarih ON Kayit (B_Hs, Tarih);
