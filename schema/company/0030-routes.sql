-- Routes (Guzergah): a transport type, a departure country and city, an arrival
-- country and city and the distance between them in kilometres. The four place
-- columns hold codes: the countries' Plk_Kod.Plaka_Kod and the cities'
-- Plk_Kod_Yi.Plaka_Kod, as the shipment entry's load lines record them; the
-- route windows show and take the names and turn them into these codes.
-- No combination is unique: the same places may have several routes.
CREATE TABLE Guzergah (
  ID          INTEGER PRIMARY KEY,
  Tasima_Tur  INTEGER,                 -- 1 to 9, the leading number of the type text
  Yuk_Ulke    TEXT COLLATE NOCASE,
  Yuk_Yeri    TEXT COLLATE NOCASE,
  Bos_Ulke    TEXT COLLATE NOCASE,
  Bos_Yeri    TEXT COLLATE NOCASE,
  MESAFE      REAL
);
-- The route look-up by its four places (the route finder, the load line's check).
CREATE INDEX Guzergah_Places ON Guzergah (Yuk_Ulke, Bos_Ulke, Yuk_Yeri, Bos_Yeri);
