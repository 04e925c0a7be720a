-- Goods: the kinds of freight that load lines carry (Sefer_H_Yd.Mal_Kodu).
-- One row per code: the code is the key every reader joins load lines on, so a
-- second row with the same code (letter case ignored, Turkish rules) is refused.

CREATE TABLE Mal_Tanim_Yd (
  Mal_Kodu     TEXT COLLATE NOCASE,
  Mal_Bilgisi  TEXT COLLATE NOCASE,
  Grubu        TEXT COLLATE NOCASE,
  Birim        TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX Mal_Tanim_Yd_Mal_Kodu ON Mal_Tanim_Yd (Mal_Kodu);
