-- The income/expense sums read a range's load lines and expense rows with,
-- within a day, the postings in number order: each row then meets its ledger
-- header and money line just after the row before's, on the same pages,
-- rather than wherever its vehicle's place in the day put it. Every column
-- the sums need is in the index.
CREATE INDEX IF NOT EXISTS Sefer_H_Yd_Income_By_Posting ON Sefer_H_Yd (tarih, Kayit_No, Arac_No, Tutar_Ytl);
CREATE INDEX IF NOT EXISTS Sefer_H_Yi_Income_By_Posting ON Sefer_H_Yi (tarih, Kayit_No, Arac_No, Tutar_Ytl);
CREATE INDEX IF NOT EXISTS Masraf_H_Yd_Expense_By_Posting ON Masraf_H_Yd (tarih, Kayit_No, Arac_No, Masraf_Kod);
CREATE INDEX IF NOT EXISTS Masraf_H_Yi_Expense_By_Posting ON Masraf_H_Yi (tarih, Kayit_No, Arac_No, Masraf_Kod);
