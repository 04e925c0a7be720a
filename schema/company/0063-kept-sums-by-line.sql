-- The kept sums of step 0062 (Ulke_Toplam_Yd per header date and unloading
-- country, Sefer_Ozet_Yd per trip) kept by what each written line adds and
-- takes away, with each way of writing them said once.
--
-- Country sums: every trigger hands its lines' values, signed (Yon +1 adds,
-- -1 takes away), to the view Ulke_Toplam_Degisim, whose one INSTEAD OF
-- trigger applies them to the sums row. A line written again is taken away
-- before it is added, so a sum never holds both its old and its new value:
-- within the amounts the program accepts no sum of a day and country passes
-- 64 bits on its way.
--
-- Trip rows: Sefer_Ozet_Hesap is a trip's row as its lines give it. A line
-- written after every line of its trip (the shipment save's new lines) whose
-- distance, weight and amounts are numbers or Null adds to its trip's row
-- without reading the trip: the largest distance, its count and first line,
-- whether the lines still agree, and the sums, which the grouped read adds in
-- line order, so adding the new last value gives the same double. Every other
-- write (a line before others of its trip, a removal, a changed value, a
-- renumbering) writes the trip's row again from the view, once per line.
--
-- A tool that replaces rows (INSERT OR REPLACE) without recursive triggers
-- removes the old line unseen here too: the line that replaces the last of
-- its trip is then added on top of it until the trip's row is next written
-- again from its lines.
--
-- Tables and rows are those of step 0062, so a file that took it keeps its
-- rows but for the pass, date, vehicle and type of mixed trips (see
-- Sefer_Ozet_Hesap), set to Null at the end; the step may run again.

DROP TRIGGER IF EXISTS Sefer_H_Yd_Country_Insert;
DROP TRIGGER IF EXISTS Sefer_H_Yd_Country_Delete;
DROP TRIGGER IF EXISTS Sefer_H_Yd_Country_Update;
DROP TRIGGER IF EXISTS Kayit_Country_Insert;
DROP TRIGGER IF EXISTS Kayit_Country_Delete;
DROP TRIGGER IF EXISTS Kayit_Country_Update;
DROP TRIGGER IF EXISTS Sefer_H_Yd_Trip_Insert;
DROP TRIGGER IF EXISTS Sefer_H_Yd_Trip_Delete;
DROP TRIGGER IF EXISTS Sefer_H_Yd_Trip_Update;
DROP VIEW IF EXISTS Ulke_Toplam_Degisim;
DROP VIEW IF EXISTS Sefer_Ozet_Hesap;
DROP VIEW IF EXISTS Sefer_H_Yd_Sonda;

-- ---- the cover summary's sums ----
-- One line's values moved in (Yon 1) or out (Yon -1) of its day and country.
-- A row whose count falls to 0 goes; when a line leaves holding the row's
-- largest distance, the distance is read again from the lines of that day and
-- country (the day's headers by date, each line by key), which by then hold
-- what the write left.
CREATE VIEW Ulke_Toplam_Degisim (Tarih, Bos_Yeri, Yon, Mesafe, Kg, Ytl, Usd) AS
  SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL WHERE 0;
CREATE TRIGGER Ulke_Toplam_Degisim_Insert INSTEAD OF INSERT ON Ulke_Toplam_Degisim BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  VALUES (NEW.Tarih, NEW.Bos_Yeri, NEW.Yon, CASE WHEN NEW.Yon > 0 THEN NEW.Mesafe END,
          NEW.Yon * (NEW.Kg IS NOT NULL), NEW.Yon * IFNULL(CAST(ROUND(NEW.Kg * 1000000) AS INTEGER), 0),
          NEW.Yon * (NEW.Ytl IS NOT NULL), NEW.Yon * IFNULL(CAST(ROUND(NEW.Ytl * 1000000) AS INTEGER), 0),
          NEW.Yon * (NEW.Usd IS NOT NULL), NEW.Yon * IFNULL(CAST(ROUND(NEW.Usd * 1000000) AS INTEGER), 0))
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd
    WHERE NEW.Yon < 0 AND Tarih = NEW.Tarih AND Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY AND Satir = 0;
  UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(h2.MESAFE) FROM Kayit k2 CROSS JOIN Sefer_H_Yd h2 ON h2.Kayit_No = k2.Kayit_No
      WHERE k2.Tarih = Ulke_Toplam_Yd.Tarih AND k2.Sil = 0 AND h2.Bos_Yeri = Ulke_Toplam_Yd.Bos_Yeri COLLATE BINARY)
    WHERE NEW.Yon < 0 AND NEW.Mesafe IS NOT NULL AND Tarih = NEW.Tarih AND Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY
      AND Mesafe <= NEW.Mesafe;
END;

-- A line counts while its header is live and dated.
CREATE TRIGGER Sefer_H_Yd_Country_Insert AFTER INSERT ON Sefer_H_Yd WHEN NEW.Bos_Yeri IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Degisim
  SELECT k.Tarih, NEW.Bos_Yeri, 1, NEW.MESAFE, NEW.MiktarKG, NEW.Tutar_Ytl, NEW.Tutar_Usd
  FROM Kayit k WHERE k.Kayit_No = NEW.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL;
END;
CREATE TRIGGER Sefer_H_Yd_Country_Delete AFTER DELETE ON Sefer_H_Yd WHEN OLD.Bos_Yeri IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Degisim
  SELECT k.Tarih, OLD.Bos_Yeri, -1, OLD.MESAFE, OLD.MiktarKG, OLD.Tutar_Ytl, OLD.Tutar_Usd
  FROM Kayit k WHERE k.Kayit_No = OLD.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL;
END;
-- The old values go first. A line that stays in its row with no shorter a
-- distance takes its distance out unseen (Null): the row's largest cannot
-- fall, and no read of the day is needed.
CREATE TRIGGER Sefer_H_Yd_Country_Update
AFTER UPDATE OF Kayit_No, Bos_Yeri, MESAFE, MiktarKG, Tutar_Ytl, Tutar_Usd ON Sefer_H_Yd
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Bos_Yeri IS NOT NEW.Bos_Yeri COLLATE BINARY
  OR OLD.MESAFE IS NOT NEW.MESAFE OR OLD.MiktarKG IS NOT NEW.MiktarKG OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl
  OR OLD.Tutar_Usd IS NOT NEW.Tutar_Usd BEGIN
  INSERT INTO Ulke_Toplam_Degisim
  SELECT k.Tarih, OLD.Bos_Yeri, -1,
         CASE WHEN OLD.Kayit_No IS NEW.Kayit_No AND OLD.Bos_Yeri IS NEW.Bos_Yeri COLLATE BINARY
                   AND NEW.MESAFE >= OLD.MESAFE THEN NULL ELSE OLD.MESAFE END,
         OLD.MiktarKG, OLD.Tutar_Ytl, OLD.Tutar_Usd
  FROM Kayit k WHERE k.Kayit_No = OLD.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND OLD.Bos_Yeri IS NOT NULL;
  INSERT INTO Ulke_Toplam_Degisim
  SELECT k.Tarih, NEW.Bos_Yeri, 1, NEW.MESAFE, NEW.MiktarKG, NEW.Tutar_Ytl, NEW.Tutar_Usd
  FROM Kayit k WHERE k.Kayit_No = NEW.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND NEW.Bos_Yeri IS NOT NULL;
END;

-- A header written after its line, cancelled, restored, redated, renumbered
-- or removed moves its line's values in or out (a load line has one header,
-- by key).
CREATE TRIGGER Kayit_Country_Insert AFTER INSERT ON Kayit WHEN NEW.Sil = 0 AND NEW.Tarih IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Degisim
  SELECT NEW.Tarih, h.Bos_Yeri, 1, h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd
  FROM Sefer_H_Yd h WHERE h.Kayit_No = NEW.Kayit_No AND h.Bos_Yeri IS NOT NULL;
END;
CREATE TRIGGER Kayit_Country_Delete AFTER DELETE ON Kayit WHEN OLD.Sil = 0 AND OLD.Tarih IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Degisim
  SELECT OLD.Tarih, h.Bos_Yeri, -1, h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd
  FROM Sefer_H_Yd h WHERE h.Kayit_No = OLD.Kayit_No AND h.Bos_Yeri IS NOT NULL;
END;
CREATE TRIGGER Kayit_Country_Update AFTER UPDATE OF Kayit_No, Tarih, Sil ON Kayit
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Tarih IS NOT NEW.Tarih OR (OLD.Sil = 0) IS NOT (NEW.Sil = 0) BEGIN
  INSERT INTO Ulke_Toplam_Degisim
  SELECT OLD.Tarih, h.Bos_Yeri, -1, h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd
  FROM Sefer_H_Yd h WHERE h.Kayit_No = OLD.Kayit_No AND h.Bos_Yeri IS NOT NULL AND OLD.Sil = 0 AND OLD.Tarih IS NOT NULL;
  INSERT INTO Ulke_Toplam_Degisim
  SELECT NEW.Tarih, h.Bos_Yeri, 1, h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd
  FROM Sefer_H_Yd h WHERE h.Kayit_No = NEW.Kayit_No AND h.Bos_Yeri IS NOT NULL AND NEW.Sil = 0 AND NEW.Tarih IS NOT NULL;
END;

-- ---- the summary table's trips ----
-- A trip's row as its lines give it (step 0062 says what each column is).
-- Read by trip number, the number reaches the grouped read of that trip's
-- lines. The pass, date, vehicle and type are those the lines agree on, Null
-- on a row of Tekduze 0 (step 0062 left there whichever line the grouped
-- read met last, which hangs on the index it took; no read uses them).
CREATE VIEW Sefer_Ozet_Hesap AS
SELECT g.Sefer_No, g.Tekduze, CASE WHEN g.Tekduze THEN g.Grupaj END AS Grupaj, CASE WHEN g.Tekduze THEN g.tarih END AS tarih,
  CASE WHEN g.Tekduze THEN g.Arac_No END AS Arac_No, CASE WHEN g.Tekduze THEN g.Tasima_Tur END AS Tasima_Tur,
  g.Mesafe, g.Esit, g.Rota, g.Kg, g.Kg_Satir, g.Ytl, g.Ytl_Satir, g.Usd, g.Usd_Satir, r.Mal_Kodu COLLATE BINARY AS Mal_Kodu, r.Yuk_Yeri COLLATE BINARY AS Yuk_Yeri,
  r.Bos_Yeri COLLATE BINARY AS Bos_Yeri, r.Yuk_ilce COLLATE BINARY AS Yuk_ilce, r.Bos_ilce COLLATE BINARY AS Bos_ilce
FROM (SELECT s.Sefer_No,
  (COUNT(DISTINCT quote(s.Grupaj) || '|' || quote(s.tarih) || '|' || quote(s.Arac_No) || '|' || quote(s.Tasima_Tur)) = 1
   AND SUM(typeof(s.MESAFE) = 'text' OR typeof(s.MESAFE) = 'blob' OR typeof(s.MiktarKG) = 'text' OR typeof(s.MiktarKG) = 'blob'
       OR typeof(s.Tutar_Ytl) = 'text' OR typeof(s.Tutar_Ytl) = 'blob' OR typeof(s.Tutar_Usd) = 'text' OR typeof(s.Tutar_Usd) = 'blob') = 0) AS Tekduze,
  s.Grupaj, s.tarih, s.Arac_No, s.Tasima_Tur,
  MAX(s.MESAFE) AS Mesafe,
  (SELECT COUNT(*) FROM Sefer_H_Yd e WHERE e.Sefer_No = s.Sefer_No AND e.MESAFE = MAX(s.MESAFE)) AS Esit,
  (SELECT MIN(e.Kayit_No) FROM Sefer_H_Yd e WHERE e.Sefer_No = s.Sefer_No AND e.MESAFE = MAX(s.MESAFE)) AS Rota,
  (SELECT SUM(e.MiktarKG) FROM (SELECT MiktarKG FROM Sefer_H_Yd WHERE Sefer_No = s.Sefer_No ORDER BY Kayit_No) e) AS Kg,
  COUNT(s.MiktarKG) AS Kg_Satir,
  (SELECT SUM(e.Tutar_Ytl) FROM (SELECT Tutar_Ytl FROM Sefer_H_Yd WHERE Sefer_No = s.Sefer_No ORDER BY Kayit_No) e) AS Ytl,
  COUNT(s.Tutar_Ytl) AS Ytl_Satir,
  (SELECT SUM(e.Tutar_Usd) FROM (SELECT Tutar_Usd FROM Sefer_H_Yd WHERE Sefer_No = s.Sefer_No ORDER BY Kayit_No) e) AS Usd,
  COUNT(s.Tutar_Usd) AS Usd_Satir
  FROM Sefer_H_Yd s GROUP BY s.Sefer_No) g
LEFT JOIN Sefer_H_Yd r ON r.Kayit_No = g.Rota;

-- The lines a trip's row can take by adding: the last of their trip, their
-- distance, weight and amounts numbers or Null (typeof compared value by
-- value: four lists after IN made this check some 50 us a line). Later lines
-- are looked for through the index in trip, date and line order: on the
-- line's date, and on either side of it unless the trip's row says that every
-- line has that date.
CREATE VIEW Sefer_H_Yd_Sonda AS
SELECT h.Kayit_No FROM Sefer_H_Yd h
WHERE typeof(h.MESAFE) <> 'text' AND typeof(h.MESAFE) <> 'blob' AND typeof(h.MiktarKG) <> 'text' AND typeof(h.MiktarKG) <> 'blob'
  AND typeof(h.Tutar_Ytl) <> 'text' AND typeof(h.Tutar_Ytl) <> 'blob' AND typeof(h.Tutar_Usd) <> 'text' AND typeof(h.Tutar_Usd) <> 'blob'
  AND NOT EXISTS (SELECT 1 FROM Sefer_H_Yd l WHERE l.Sefer_No = h.Sefer_No AND l.tarih IS h.tarih AND l.Kayit_No > h.Kayit_No)
  AND (EXISTS (SELECT 1 FROM Sefer_Ozet_Yd o WHERE o.Sefer_No = h.Sefer_No AND o.Tekduze = 1 AND o.tarih IS h.tarih)
    OR NOT EXISTS (SELECT 1 FROM Sefer_H_Yd l WHERE l.Sefer_No = h.Sefer_No AND l.tarih < h.tarih AND l.Kayit_No > h.Kayit_No)
       AND NOT EXISTS (SELECT 1 FROM Sefer_H_Yd l WHERE l.Sefer_No = h.Sefer_No AND l.tarih > h.tarih AND l.Kayit_No > h.Kayit_No)
       AND NOT EXISTS (SELECT 1 FROM Sefer_H_Yd l WHERE l.Sefer_No = h.Sefer_No AND l.tarih IS NULL AND l.Kayit_No > h.Kayit_No));

-- A new line is added to its trip's row as if it came after every line of
-- the trip with numbers or Null for distance, weight and amounts (the row is
-- the line's own when the trip had none): a longer distance than the row's,
-- or none on any line yet, makes it the route line; a line that differs in
-- pass, date, vehicle or type makes the trip mixed. Whether it matches the
-- kept row's pass and date does not depend on the order, so the check that
-- follows may read it. When the line is not such a line, the row is written
-- again from the lines.
CREATE TRIGGER Sefer_H_Yd_Trip_Insert AFTER INSERT ON Sefer_H_Yd BEGIN
  INSERT INTO Sefer_Ozet_Yd (Sefer_No, Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, Esit, Rota,
                             Kg, Kg_Satir, Ytl, Ytl_Satir, Usd, Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce)
  SELECT NEW.Sefer_No, 1, NEW.Grupaj, NEW.tarih, NEW.Arac_No, NEW.Tasima_Tur,
         NEW.MESAFE, NEW.MESAFE IS NOT NULL, CASE WHEN NEW.MESAFE IS NOT NULL THEN NEW.Kayit_No END,
         0.0 + NEW.MiktarKG, NEW.MiktarKG IS NOT NULL, 0.0 + NEW.Tutar_Ytl, NEW.Tutar_Ytl IS NOT NULL,
         0.0 + NEW.Tutar_Usd, NEW.Tutar_Usd IS NOT NULL,
         CASE WHEN NEW.MESAFE IS NOT NULL THEN NEW.Mal_Kodu END, CASE WHEN NEW.MESAFE IS NOT NULL THEN NEW.Yuk_Yeri END,
         CASE WHEN NEW.MESAFE IS NOT NULL THEN NEW.Bos_Yeri END, CASE WHEN NEW.MESAFE IS NOT NULL THEN NEW.Yuk_ilce END,
         CASE WHEN NEW.MESAFE IS NOT NULL THEN NEW.Bos_ilce END
  WHERE true
  ON CONFLICT (Sefer_No) DO UPDATE SET
    Tekduze = Tekduze AND quote(Grupaj) || '|' || quote(tarih) || '|' || quote(Arac_No) || '|' || quote(Tasima_Tur)
      = quote(excluded.Grupaj) || '|' || quote(excluded.tarih) || '|' || quote(excluded.Arac_No) || '|' || quote(excluded.Tasima_Tur),
    Mesafe = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Esit = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Esit
                WHEN excluded.Mesafe = Mesafe THEN Esit + 1 ELSE Esit END,
    Rota = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Rota ELSE Rota END,
    Mal_Kodu = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mal_Kodu ELSE Mal_Kodu END,
    Yuk_Yeri = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Yuk_Yeri ELSE Yuk_Yeri END,
    Bos_Yeri = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Bos_Yeri ELSE Bos_Yeri END,
    Yuk_ilce = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Yuk_ilce ELSE Yuk_ilce END,
    Bos_ilce = CASE WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Bos_ilce ELSE Bos_ilce END,
    Kg = CASE WHEN excluded.Kg IS NULL THEN Kg ELSE IFNULL(Kg, 0.0) + excluded.Kg END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir,
    Ytl = CASE WHEN excluded.Ytl IS NULL THEN Ytl ELSE IFNULL(Ytl, 0.0) + excluded.Ytl END,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir,
    Usd = CASE WHEN excluded.Usd IS NULL THEN Usd ELSE IFNULL(Usd, 0.0) + excluded.Usd END,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir;
  UPDATE Sefer_Ozet_Yd SET Grupaj = NULL, tarih = NULL, Arac_No = NULL, Tasima_Tur = NULL
    WHERE Sefer_No = NEW.Sefer_No AND Tekduze = 0
      AND (Grupaj IS NOT NULL OR tarih IS NOT NULL OR Arac_No IS NOT NULL OR Tasima_Tur IS NOT NULL);
  UPDATE Sefer_Ozet_Yd SET (Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, Esit, Rota, Kg, Kg_Satir, Ytl, Ytl_Satir,
                            Usd, Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce) =
      (SELECT Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, Esit, Rota, Kg, Kg_Satir, Ytl, Ytl_Satir,
              Usd, Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce FROM Sefer_Ozet_Hesap WHERE Sefer_No = NEW.Sefer_No)
    WHERE Sefer_No = NEW.Sefer_No AND NOT EXISTS (SELECT 1 FROM Sefer_H_Yd_Sonda WHERE Kayit_No = NEW.Kayit_No);
END;
CREATE TRIGGER Sefer_H_Yd_Trip_Delete AFTER DELETE ON Sefer_H_Yd BEGIN
  DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = OLD.Sefer_No;
  INSERT INTO Sefer_Ozet_Yd SELECT * FROM Sefer_Ozet_Hesap WHERE Sefer_No = OLD.Sefer_No;
END;
CREATE TRIGGER Sefer_H_Yd_Trip_Update
AFTER UPDATE OF Kayit_No, Sefer_No, Grupaj, tarih, Arac_No, Tasima_Tur, MESAFE, MiktarKG, Tutar_Ytl, Tutar_Usd,
  Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce ON Sefer_H_Yd
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Sefer_No IS NOT NEW.Sefer_No OR OLD.Grupaj IS NOT NEW.Grupaj
  OR OLD.tarih IS NOT NEW.tarih OR OLD.Arac_No IS NOT NEW.Arac_No OR OLD.Tasima_Tur IS NOT NEW.Tasima_Tur
  OR OLD.MESAFE IS NOT NEW.MESAFE OR OLD.MiktarKG IS NOT NEW.MiktarKG OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl
  OR OLD.Tutar_Usd IS NOT NEW.Tutar_Usd OR OLD.Mal_Kodu IS NOT NEW.Mal_Kodu COLLATE BINARY
  OR OLD.Yuk_Yeri IS NOT NEW.Yuk_Yeri COLLATE BINARY OR OLD.Bos_Yeri IS NOT NEW.Bos_Yeri COLLATE BINARY
  OR OLD.Yuk_ilce IS NOT NEW.Yuk_ilce COLLATE BINARY OR OLD.Bos_ilce IS NOT NEW.Bos_ilce COLLATE BINARY
  OR typeof(OLD.tarih) IS NOT typeof(NEW.tarih) OR typeof(OLD.MESAFE) IS NOT typeof(NEW.MESAFE) BEGIN
  DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No IN (OLD.Sefer_No, NEW.Sefer_No);
  INSERT INTO Sefer_Ozet_Yd SELECT * FROM Sefer_Ozet_Hesap WHERE Sefer_No IN (OLD.Sefer_No, NEW.Sefer_No);
END;

UPDATE Sefer_Ozet_Yd SET Grupaj = NULL, tarih = NULL, Arac_No = NULL, Tasima_Tur = NULL
WHERE Tekduze = 0 AND (Grupaj IS NOT NULL OR tarih IS NOT NULL OR Arac_No IS NOT NULL OR Tasima_Tur IS NOT NULL);
