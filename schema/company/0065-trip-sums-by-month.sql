-- The summary table's year read every kept trip row of the year
-- (Sefer_Ozet_Yd) before it could show a row, since a row merges trips from
-- every month. Sefer_Ay_Yd keeps the uniform trips' rows summed per month of
-- their date and per everything a trip's table row is chosen by: the pass
-- (Grupaj), vehicle and transport type the filter asks about, and the route
-- line's goods code and places as stored. A year then reads at most twelve
-- sums rows per vehicle, type and route.
--
-- A sums row holds: how many trips it counts (Sefer) and the lowest trip
-- number (Ilk: the table's rows stand in the order of their first trip), and
-- per summed value the sum as a whole number: distances (whole km), weights
-- (whole kg) and amounts in hundredths. A trip whose values are not all such
-- whole numbers (a Null, a fraction, an amount below the hundredth, a value
-- too large to add exactly), or whose date is a text that is not a date, is
-- counted in Kirik and adds 0 to the sums: the read takes the trips' own rows
-- whenever a counted trip is Kirik, so the sums never stand for rounding they
-- cannot reproduce. The largest distance (Mesafe_En) comes with how many
-- trips have it, so that a trip leaving it reads the next largest only when
-- it was the last one there; likewise Ilk is read again only when its trip
-- leaves. Those reads go through the kept trips of one vehicle in one month
-- (the index Sefer_Ozet_Yd_Arac).
--
-- Kept by triggers on Sefer_Ozet_Yd, whose rows triggers on the lines keep
-- (steps 0062-0064): a trip row removed or changed takes its old share out
-- before the change (BEFORE, while the row still holds it), a trip row
-- written or changed adds its new share after it. A trip that stays in its
-- sums row (a line added to it) reads nothing of other trips. Sefer_Ay_Pay is
-- each kept trip's share, Sefer_Ay_Hesap the sums as the trips give them (the
-- repair compares and rebuilds with it). Months are the first seven
-- characters of the date text ("2009-07"); a trip dated with another type
-- than text is never in a range and is not counted.
--
-- The step may run again: the sums are filled afresh from the trips.

CREATE INDEX IF NOT EXISTS Sefer_Ozet_Yd_Arac ON Sefer_Ozet_Yd (Arac_No, tarih);

CREATE TABLE IF NOT EXISTS Sefer_Ay_Yd (
  Ay              TEXT NOT NULL,
  Anahtar         TEXT NOT NULL,
  Grupaj,
  Arac_No,
  Tasima_Tur,
  Mal_Kodu,
  Yuk_Yeri,
  Bos_Yeri,
  Yuk_ilce,
  Bos_ilce,
  Sefer           INTEGER NOT NULL,
  Ilk             INTEGER NOT NULL,
  Kirik           INTEGER NOT NULL,
  Mesafe_Top      INTEGER NOT NULL,
  Mesafe_En,
  Mesafe_En_Sefer INTEGER NOT NULL,
  Kg_Top          INTEGER NOT NULL,
  Ytl_Kurus       INTEGER NOT NULL,
  Usd_Kurus       INTEGER NOT NULL,
  PRIMARY KEY (Ay, Anahtar)
) WITHOUT ROWID;

DROP TRIGGER IF EXISTS Sefer_Ozet_Yd_Ay_Insert;
DROP TRIGGER IF EXISTS Sefer_Ozet_Yd_Ay_Delete;
DROP TRIGGER IF EXISTS Sefer_Ozet_Yd_Ay_Update_Out;
DROP TRIGGER IF EXISTS Sefer_Ozet_Yd_Ay_Update_In;
DROP TRIGGER IF EXISTS Sefer_Ay_Degisim_Insert;
DROP VIEW IF EXISTS Sefer_Ay_Degisim;
DROP VIEW IF EXISTS Sefer_Ay_Hesap;
DROP VIEW IF EXISTS Sefer_Ay_Pay;

-- A uniform trip's share of its month's sums row: its month and key, whether
-- it is whole (Kirik 0), and what it adds (0 when it is not whole).
CREATE VIEW Sefer_Ay_Pay AS
SELECT q.Sefer_No, q.tarih, q.Ay,
  quote(q.Grupaj) || ',' || quote(q.Arac_No) || ',' || quote(q.Tasima_Tur) || ',' || quote(q.Mal_Kodu) || ',' ||
    quote(q.Yuk_Yeri) || ',' || quote(q.Bos_Yeri) || ',' || quote(q.Yuk_ilce) || ',' || quote(q.Bos_ilce) AS Anahtar,
  q.Grupaj, q.Arac_No, q.Tasima_Tur, q.Mal_Kodu, q.Yuk_Yeri, q.Bos_Yeri, q.Yuk_ilce, q.Bos_ilce,
  q.Kirik,
  CASE WHEN q.Kirik = 0 THEN CAST(q.Mesafe AS INTEGER) ELSE 0 END AS Mesafe_Tam,
  CASE WHEN q.Kirik = 0 THEN q.Mesafe END AS Mesafe,
  CASE WHEN q.Kirik = 0 THEN CAST(q.Kg AS INTEGER) ELSE 0 END AS Kg,
  CASE WHEN q.Kirik = 0 THEN CAST(ROUND(q.Ytl * 100) AS INTEGER) ELSE 0 END AS Ytl,
  CASE WHEN q.Kirik = 0 THEN CAST(ROUND(q.Usd * 100) AS INTEGER) ELSE 0 END AS Usd
FROM (SELECT t.Sefer_No, t.tarih, t.Grupaj, t.Arac_No, t.Tasima_Tur, t.Mal_Kodu, t.Yuk_Yeri, t.Bos_Yeri,
        t.Yuk_ilce, t.Bos_ilce, t.Mesafe, t.Kg, t.Ytl, t.Usd,
        CASE WHEN t.tarih GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]*' AND substr(t.tarih, 6, 2) BETWEEN '01' AND '12'
               AND substr(t.tarih, 9, 2) >= '01' THEN substr(t.tarih, 1, 7) ELSE '' END AS Ay,
        CASE WHEN t.tarih GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]*' AND substr(t.tarih, 6, 2) BETWEEN '01' AND '12'
               AND substr(t.tarih, 9, 2) >= '01'
               AND t.Mesafe IS NOT NULL AND t.Mesafe = ROUND(t.Mesafe) AND abs(t.Mesafe) < 1e12
               AND t.Kg_Satir > 0 AND t.Kg = ROUND(t.Kg) AND abs(t.Kg) < 1e12
               AND t.Ytl_Satir > 0 AND abs(t.Ytl * 100 - ROUND(t.Ytl * 100)) < 1e-4 AND abs(t.Ytl) < 1e11
               AND t.Usd_Satir > 0 AND abs(t.Usd * 100 - ROUND(t.Usd * 100)) < 1e-4 AND abs(t.Usd) < 1e11
             THEN 0 ELSE 1 END AS Kirik
      FROM Sefer_Ozet_Yd t WHERE t.Tekduze = 1 AND typeof(t.tarih) = 'text') q;

-- The sums as the kept trips give them. A month that is no date keeps its
-- counts only (its trips are Kirik): no first trip, no largest distance.
CREATE VIEW Sefer_Ay_Hesap AS
SELECT Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce,
  COUNT(*) AS Sefer, CASE WHEN Ay = '' THEN 0 ELSE MIN(Sefer_No) END AS Ilk, SUM(Kirik) AS Kirik,
  SUM(Mesafe_Tam) AS Mesafe_Top, MAX(Mesafe) AS Mesafe_En, IFNULL(SUM(Mesafe = En), 0) AS Mesafe_En_Sefer,
  SUM(Kg) AS Kg_Top, SUM(Ytl) AS Ytl_Kurus, SUM(Usd) AS Usd_Kurus
FROM (SELECT p.*, MAX(p.Mesafe) OVER (PARTITION BY p.Ay, p.Anahtar) AS En FROM Sefer_Ay_Pay p)
GROUP BY Ay, Anahtar;

DELETE FROM Sefer_Ay_Yd;
INSERT INTO Sefer_Ay_Yd (Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce,
                         Sefer, Ilk, Kirik, Mesafe_Top, Mesafe_En, Mesafe_En_Sefer, Kg_Top, Ytl_Kurus, Usd_Kurus)
SELECT Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce,
       Sefer, Ilk, Kirik, Mesafe_Top, Mesafe_En, Mesafe_En_Sefer, Kg_Top, Ytl_Kurus, Usd_Kurus
FROM Sefer_Ay_Hesap;

-- One trip's share moved in (Yon 1) or out (Yon -1) of its sums row. Going
-- out, Haric is the trip whose row still stands in Sefer_Ozet_Yd (the reads
-- of the first trip and the largest distance pass it by), and Kalir says that
-- the trip comes back into the same sums row at once (a changed trip that
-- keeps its month and key): its first trip and largest distance are then
-- left for its return. Coming in, a row whose largest distance no trip holds
-- any more (left so by such a trip) reads it again.
CREATE VIEW Sefer_Ay_Degisim (Yon, Haric, Kalir, Sefer_No, Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri,
                              Bos_Yeri, Yuk_ilce, Bos_ilce, Kirik, Mesafe_Tam, Mesafe, Kg, Ytl, Usd) AS
  SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
         NULL, NULL WHERE 0;
CREATE TRIGGER Sefer_Ay_Degisim_Insert INSTEAD OF INSERT ON Sefer_Ay_Degisim BEGIN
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
  UPDATE Sefer_Ay_Yd SET Ilk = (SELECT MIN(p.Sefer_No) FROM Sefer_Ay_Pay p
      WHERE p.Arac_No IS NEW.Arac_No AND p.tarih >= NEW.Ay || '-' AND p.tarih < NEW.Ay || '.' AND p.Ay = NEW.Ay
        AND p.Anahtar = NEW.Anahtar AND p.Sefer_No IS NOT NEW.Haric)
    WHERE NEW.Yon < 0 AND NOT NEW.Kalir AND NEW.Ay <> '' AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar
      AND Ilk = NEW.Sefer_No;
  UPDATE Sefer_Ay_Yd SET (Mesafe_En, Mesafe_En_Sefer) = (SELECT MAX(p.Mesafe), COUNT(*) FROM Sefer_Ay_Pay p
      WHERE p.Arac_No IS NEW.Arac_No AND p.tarih >= NEW.Ay || '-' AND p.tarih < NEW.Ay || '.' AND p.Ay = NEW.Ay
        AND p.Anahtar = NEW.Anahtar AND p.Sefer_No IS NOT NEW.Haric
        AND p.Mesafe = (SELECT MAX(p2.Mesafe) FROM Sefer_Ay_Pay p2
            WHERE p2.Arac_No IS NEW.Arac_No AND p2.tarih >= NEW.Ay || '-' AND p2.tarih < NEW.Ay || '.'
              AND p2.Ay = NEW.Ay AND p2.Anahtar = NEW.Anahtar AND p2.Sefer_No IS NOT NEW.Haric))
    WHERE (NEW.Yon > 0 OR NOT NEW.Kalir) AND NEW.Ay <> '' AND Ay = NEW.Ay AND Anahtar = NEW.Anahtar
      AND Mesafe_En IS NOT NULL AND Mesafe_En_Sefer = 0;
END;

-- A kept trip row written, removed, or changed in what its share depends on.
CREATE TRIGGER Sefer_Ozet_Yd_Ay_Insert AFTER INSERT ON Sefer_Ozet_Yd WHEN NEW.Tekduze = 1 BEGIN
  INSERT INTO Sefer_Ay_Degisim SELECT 1, NULL, 0, p.Sefer_No, p.Ay, p.Anahtar, p.Grupaj, p.Arac_No, p.Tasima_Tur,
    p.Mal_Kodu, p.Yuk_Yeri, p.Bos_Yeri, p.Yuk_ilce, p.Bos_ilce, p.Kirik, p.Mesafe_Tam, p.Mesafe, p.Kg, p.Ytl, p.Usd
  FROM Sefer_Ay_Pay p WHERE p.Sefer_No = NEW.Sefer_No;
END;
CREATE TRIGGER Sefer_Ozet_Yd_Ay_Delete BEFORE DELETE ON Sefer_Ozet_Yd WHEN OLD.Tekduze = 1 BEGIN
  INSERT INTO Sefer_Ay_Degisim SELECT -1, OLD.Sefer_No, 0, p.Sefer_No, p.Ay, p.Anahtar, p.Grupaj, p.Arac_No,
    p.Tasima_Tur, p.Mal_Kodu, p.Yuk_Yeri, p.Bos_Yeri, p.Yuk_ilce, p.Bos_ilce, p.Kirik, p.Mesafe_Tam, p.Mesafe, p.Kg,
    p.Ytl, p.Usd
  FROM Sefer_Ay_Pay p WHERE p.Sefer_No = OLD.Sefer_No;
END;
CREATE TRIGGER Sefer_Ozet_Yd_Ay_Update_Out
BEFORE UPDATE OF Sefer_No, Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, Kg, Kg_Satir, Ytl, Ytl_Satir, Usd,
  Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce ON Sefer_Ozet_Yd
WHEN OLD.Tekduze = 1 BEGIN
  INSERT INTO Sefer_Ay_Degisim SELECT -1, OLD.Sefer_No,
    NEW.Tekduze = 1 AND NEW.Sefer_No = OLD.Sefer_No AND quote(NEW.tarih) = quote(OLD.tarih)
      AND quote(NEW.Grupaj) = quote(OLD.Grupaj) AND quote(NEW.Arac_No) = quote(OLD.Arac_No)
      AND quote(NEW.Tasima_Tur) = quote(OLD.Tasima_Tur) AND quote(NEW.Mal_Kodu) = quote(OLD.Mal_Kodu)
      AND quote(NEW.Yuk_Yeri) = quote(OLD.Yuk_Yeri) AND quote(NEW.Bos_Yeri) = quote(OLD.Bos_Yeri)
      AND quote(NEW.Yuk_ilce) = quote(OLD.Yuk_ilce) AND quote(NEW.Bos_ilce) = quote(OLD.Bos_ilce),
    p.Sefer_No, p.Ay, p.Anahtar, p.Grupaj, p.Arac_No, p.Tasima_Tur, p.Mal_Kodu, p.Yuk_Yeri, p.Bos_Yeri, p.Yuk_ilce,
    p.Bos_ilce, p.Kirik, p.Mesafe_Tam, p.Mesafe, p.Kg, p.Ytl, p.Usd
  FROM Sefer_Ay_Pay p WHERE p.Sefer_No = OLD.Sefer_No;
END;
CREATE TRIGGER Sefer_Ozet_Yd_Ay_Update_In
AFTER UPDATE OF Sefer_No, Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, Kg, Kg_Satir, Ytl, Ytl_Satir, Usd,
  Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce ON Sefer_Ozet_Yd
WHEN NEW.Tekduze = 1 BEGIN
  INSERT INTO Sefer_Ay_Degisim SELECT 1, NULL, 0, p.Sefer_No, p.Ay, p.Anahtar, p.Grupaj, p.Arac_No, p.Tasima_Tur,
    p.Mal_Kodu, p.Yuk_Yeri, p.Bos_Yeri, p.Yuk_ilce, p.Bos_ilce, p.Kirik, p.Mesafe_Tam, p.Mesafe, p.Kg, p.Ytl, p.Usd
  FROM Sefer_Ay_Pay p WHERE p.Sefer_No = NEW.Sefer_No;
END;
