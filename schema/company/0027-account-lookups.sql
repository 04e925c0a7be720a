-- Look-ups of the account card: the next card number is the highest Sira_No
-- plus one, read inside every new card's write transaction; a card is refused
-- deletion while a load line names it as sender, receiver or debtor.
CREATE INDEX Hesaplar_Sira_No ON Hesaplar (Sira_No);
CREATE INDEX Sefer_H_Yd_Gond ON Sefer_H_Yd (Gond);
CREATE INDEX Sefer_H_Yd_Alici ON Sefer_H_Yd (Alici);
CREATE INDEX Sefer_H_Yd_Ftr_MID1 ON Sefer_H_Yd (Ftr_MID1);
