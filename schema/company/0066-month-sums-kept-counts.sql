-- A month sums row (Sefer_Ay_Yd) read its first trip (Ilk) and its largest
-- distance again from every kept trip of its vehicle and month when the trip
-- that held them left it: a trip whose route line moves (each new line longer
-- and to another country or goods) left and entered a row at every line, and
-- every such line read the whole month of its vehicle (thousands of trips on
-- a busy one). The row now keeps what those reads need, so that a trip moving
-- in or out reads one entry of an index:
--   Sefer_Ay_Uye     the trips of each sums row (Ilk is the lowest of them);
--   Sefer_Ay_Mesafe  per sums row, how many of its whole trips have each
--                    distance (Mesafe_En is the largest, Mesafe_En_Sefer its
--                    count), as the country sums keep a count per distance.
-- Both are kept by the trigger that keeps the sums rows, from the same shares
-- (Sefer_Ay_Pay); the repair compares and rebuilds them with the sums.
--
-- The step may run again: both are filled afresh from the kept trips.

CREATE TABLE IF NOT EXISTS Sefer_Ay_Uye (
  Ay       TEXT NOT NULL,
  Anahtar  TEXT NOT NULL,
  Sefer_No INTEGER NOT NULL,
  PRIMARY KEY (Ay, Anahtar, Sefer_No)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS Sefer_Ay_Mesafe (
  Ay       TEXT NOT NULL,
  Anahtar  TEXT NOT NULL,
  Mesafe   NOT NULL,
  Sefer    INTEGER NOT NULL,
  PRIMARY KEY (Ay, Anahtar, Mesafe)
) WITHOUT ROWID;

DELETE FROM Sefer_Ay_Uye;
INSERT INTO Sefer_Ay_Uye (Ay, Anahtar, Sefer_No) SELECT Ay, Anahtar, Sefer_No FROM Sefer_Ay_Pay;
DELETE FROM Sefer_Ay_Mesafe;
INSERT INTO Sefer_Ay_Mesafe (Ay, Anahtar, Mesafe, Sefer)
SELECT Ay, Anahtar, Mesafe, COUNT(*) FROM Sefer_Ay_Pay WHERE Mesafe IS NOT NULL GROUP BY Ay, Anahtar, Mesafe;

-- One trip's share moved in (Yon 1) or out (Yon -1) of its sums row, as in
-- the step before; Kalir says that the trip comes back into the same row at
-- once (a changed trip that keeps its month and key), so it stays among the
-- row's trips. The row's trips and distance counts are written first; a row
-- whose first trip left, or whose largest distance no trip holds any more,
-- then reads it from them.
DROP TRIGGER IF EXISTS Sefer_Ay_Degisim_Insert;
CREATE TRIGGER Sefer_Ay_Degisim_Insert INSTEAD OF INSERT ON Sefer_Ay_Degisim BEGIN
  INSERT INTO Sefer_Ay_Uye (Ay, Anahtar, Sefer_No) SELECT NEW.Ay, NEW.Anahtar, NEW.Sefer_No WHERE NEW.Yon > 0
  ON CONFLICT (Ay, Anahtar, Sefer_No) DO NOTHING;
  DELETE FROM Sefer_Ay_Uye
    WHERE NEW.Yon < 0 AND NOT NEW.Kalir AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar AND Sefer_No = NEW.Sefer_No;
  INSERT INTO Sefer_Ay_Mesafe (Ay, Anahtar, Mesafe, Sefer) SELECT NEW.Ay, NEW.Anahtar, NEW.Mesafe, 1
    WHERE NEW.Yon > 0 AND NEW.Mesafe IS NOT NULL
  ON CONFLICT (Ay, Anahtar, Mesafe) DO UPDATE SET Sefer = Sefer + 1;
  UPDATE Sefer_Ay_Mesafe SET Sefer = Sefer - 1
    WHERE NEW.Yon < 0 AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar AND Mesafe = NEW.Mesafe;
  DELETE FROM Sefer_Ay_Mesafe
    WHERE NEW.Yon < 0 AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar AND Mesafe = NEW.Mesafe AND Sefer <= 0;

  INSERT INTO Sefer_Ay_Yd (Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce,
                           Sefer, Ilk, Kirik, Mesafe_Top, Mesafe_En, Mesafe_En_Sefer, Kg_Top, Ytl_Kurus, Usd_Kurus)
  SELECT NEW.Ay, NEW.Anahtar, NEW.Grupaj, NEW.Arac_No, NEW.Tasima_Tur, NEW.Mal_Kodu, NEW.Yuk_Yeri, NEW.Bos_Yeri,
         NEW.Yuk_ilce, NEW.Bos_ilce, 1, CASE WHEN NEW.Ay = '' THEN 0 ELSE NEW.Sefer_No END, NEW.Kirik, NEW.Mesafe_Tam,
         NEW.Mesafe, NEW.Mesafe IS NOT NULL, NEW.Kg, NEW.Ytl, NEW.Usd
  WHERE NEW.Yon > 0
  ON CONFLICT (Ay, Anahtar) DO UPDATE SET
    Sefer = Sefer + 1, Ilk = MIN(Ilk, excluded.Ilk), Kirik = Kirik + excluded.Kirik,
    Mesafe_Top = Mesafe_Top + excluded.Mesafe_Top,
    Mesafe_En = CASE WHEN excluded.Mesafe_En IS NULL THEN Mesafe_En
                     WHEN Mesafe_En IS NULL OR excluded.Mesafe_En > Mesafe_En THEN excluded.Mesafe_En ELSE Mesafe_En END,
    Mesafe_En_Sefer = CASE WHEN excluded.Mesafe_En IS NULL THEN Mesafe_En_Sefer
                           WHEN Mesafe_En IS NULL OR excluded.Mesafe_En > Mesafe_En THEN 1
                           WHEN excluded.Mesafe_En = Mesafe_En THEN Mesafe_En_Sefer + 1 ELSE Mesafe_En_Sefer END,
    Kg_Top = Kg_Top + excluded.Kg_Top, Ytl_Kurus = Ytl_Kurus + excluded.Ytl_Kurus,
    Usd_Kurus = Usd_Kurus + excluded.Usd_Kurus;
  UPDATE Sefer_Ay_Yd SET
    Sefer = Sefer - 1, Kirik = Kirik - NEW.Kirik, Mesafe_Top = Mesafe_Top - NEW.Mesafe_Tam,
    Mesafe_En_Sefer = Mesafe_En_Sefer - (NEW.Mesafe IS NOT NULL AND NEW.Mesafe = Mesafe_En),
    Kg_Top = Kg_Top - NEW.Kg, Ytl_Kurus = Ytl_Kurus - NEW.Ytl, Usd_Kurus = Usd_Kurus - NEW.Usd
  WHERE NEW.Yon < 0 AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar;
  DELETE FROM Sefer_Ay_Yd WHERE NEW.Yon < 0 AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar AND Sefer = 0;
  UPDATE Sefer_Ay_Yd SET Ilk = (SELECT MIN(u.Sefer_No) FROM Sefer_Ay_Uye u WHERE u.Ay = NEW.Ay AND u.Anahtar = NEW.Anahtar)
    WHERE NEW.Yon < 0 AND NOT NEW.Kalir AND NEW.Ay <> '' AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar
      AND Ilk = NEW.Sefer_No;
  UPDATE Sefer_Ay_Yd SET
    Mesafe_En = (SELECT MAX(m.Mesafe) FROM Sefer_Ay_Mesafe m WHERE m.Ay = NEW.Ay AND m.Anahtar = NEW.Anahtar),
    Mesafe_En_Sefer = IFNULL((SELECT m.Sefer FROM Sefer_Ay_Mesafe m WHERE m.Ay = NEW.Ay AND m.Anahtar = NEW.Anahtar
                              ORDER BY m.Mesafe DESC LIMIT 1), 0)
    WHERE (NEW.Yon > 0 OR NOT NEW.Kalir) AND NEW.Ay <> '' AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar
      AND Mesafe_En IS NOT NULL AND Mesafe_En_Sefer = 0;
END;
