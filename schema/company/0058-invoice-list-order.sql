-- The invoice list reads the headers of the customers' and suppliers' classes
-- (120, 320) over a date range in the order it shows them, date then number
-- (the number in its column's collation, as the list's order compares it), so
-- its first rows come without sorting the range first. Only the live headers of
-- those classes are kept, each with every column the list reads of it, so no
-- header is looked up in the table.
CREATE INDEX IF NOT EXISTS Kayit_Invoice_List ON Kayit (Tarih, Evrak_No, B_Hs, Sil, B_MID, B_Gr, Evrak_Kodu)
  WHERE B_Hs IN (120, 320) AND Sil = 0;
-- Each listed header needs the live VAT header of its number: found among
-- those alone, without reading any header's row.
CREATE INDEX IF NOT EXISTS Kayit_Vat_Evrak_No ON Kayit (Evrak_No) WHERE islem_Kod = 3 AND Sil = 0;
