-- Sums the cover summary reads instead of every load line of a range: the
-- international load lines (Sefer_H_Yd) whose ledger header (Kayit) is live,
-- per header date as stored (Tarih) and unloading country as written
-- (Bos_Yeri). Kept by triggers, so that every writer keeps them: the shipment
-- save, cancels (Sil), removals, rewritten headers and plain SQL. The triggers
-- use nothing but SQLite's own SQL, and the country is kept in its exact text
-- (no Turkish collation is needed to write it): the read joins it to its
-- Plk_Kod row under the column's letter rules, as the lines themselves join.
--
-- A sums row holds the count of its lines (Satir), their largest distance
-- (Mesafe) and, per summed column, the count of its values that are not Null
-- (a country whose lines have none sums to Null, as a grouped read does) and
-- the sum in millionths as a whole number, which adds and subtracts exactly
-- however often a line is written again. A row whose count falls to 0 is
-- removed. A line that leaves a row while holding its largest distance has
-- the row's distance read again from the lines of that day and country (the
-- day's headers by date, each line by key). Lines without a country, or whose
-- header has no date, count in no range and are not kept.
--
-- The step may run again on a file that took it before: the sums are then
-- filled afresh. A tool that replaces rows (INSERT OR REPLACE) without
-- recursive triggers removes the old row unseen by these triggers.

CREATE TABLE IF NOT EXISTS Ulke_Toplam_Yd (
  Tarih       TEXT NOT NULL,
  Bos_Yeri    TEXT NOT NULL,
  Satir       INTEGER NOT NULL,
  Mesafe,
  Kg_Satir    INTEGER NOT NULL,
  Kg_Mikro    INTEGER NOT NULL,
  Ytl_Satir   INTEGER NOT NULL,
  Ytl_Mikro   INTEGER NOT NULL,
  Usd_Satir   INTEGER NOT NULL,
  Usd_Mikro   INTEGER NOT NULL,
  PRIMARY KEY (Tarih, Bos_Yeri)
) WITHOUT ROWID;
DELETE FROM Ulke_Toplam_Yd;
INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, COUNT(*), MAX(h.MESAFE),
       COUNT(h.MiktarKG), CAST(TOTAL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)) AS INTEGER),
       COUNT(h.Tutar_Ytl), CAST(TOTAL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)) AS INTEGER),
       COUNT(h.Tutar_Usd), CAST(TOTAL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)) AS INTEGER)
FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No
WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL
GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY;

CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Country_Insert AFTER INSERT ON Sefer_H_Yd WHEN NEW.Bos_Yeri IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, NEW.Bos_Yeri, 1, NEW.MESAFE,
         (NEW.MiktarKG IS NOT NULL), IFNULL(CAST(ROUND(NEW.MiktarKG * 1000000) AS INTEGER), 0),
         (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0),
         (NEW.Tutar_Usd IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = NEW.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Country_Delete AFTER DELETE ON Sefer_H_Yd WHEN OLD.Bos_Yeri IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, OLD.Bos_Yeri, -1, NULL,
         -(OLD.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(OLD.MiktarKG * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = OLD.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Tarih = (SELECT Tarih FROM Kayit WHERE Kayit_No = OLD.Kayit_No) AND Bos_Yeri = OLD.Bos_Yeri COLLATE BINARY AND Satir = 0;
  UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(h2.MESAFE) FROM Kayit k2 CROSS JOIN Sefer_H_Yd h2 ON h2.Kayit_No = k2.Kayit_No
      WHERE k2.Tarih = Ulke_Toplam_Yd.Tarih AND k2.Sil = 0 AND h2.Bos_Yeri = Ulke_Toplam_Yd.Bos_Yeri COLLATE BINARY)
    WHERE Tarih = (SELECT Tarih FROM Kayit WHERE Kayit_No = OLD.Kayit_No) AND Bos_Yeri = OLD.Bos_Yeri COLLATE BINARY AND OLD.MESAFE IS NOT NULL AND Mesafe <= OLD.MESAFE;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Country_Update
AFTER UPDATE OF Kayit_No, Bos_Yeri, MESAFE, MiktarKG, Tutar_Ytl, Tutar_Usd ON Sefer_H_Yd
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Bos_Yeri IS NOT NEW.Bos_Yeri COLLATE BINARY
  OR OLD.MESAFE IS NOT NEW.MESAFE OR OLD.MiktarKG IS NOT NEW.MiktarKG OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl
  OR OLD.Tutar_Usd IS NOT NEW.Tutar_Usd BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, NEW.Bos_Yeri, 1, NEW.MESAFE,
         (NEW.MiktarKG IS NOT NULL), IFNULL(CAST(ROUND(NEW.MiktarKG * 1000000) AS INTEGER), 0),
         (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0),
         (NEW.Tutar_Usd IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = NEW.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND NEW.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, OLD.Bos_Yeri, -1, NULL,
         -(OLD.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(OLD.MiktarKG * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = OLD.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND OLD.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Tarih = (SELECT Tarih FROM Kayit WHERE Kayit_No = OLD.Kayit_No) AND Bos_Yeri = OLD.Bos_Yeri COLLATE BINARY AND Satir = 0;
  UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(h2.MESAFE) FROM Kayit k2 CROSS JOIN Sefer_H_Yd h2 ON h2.Kayit_No = k2.Kayit_No
      WHERE k2.Tarih = Ulke_Toplam_Yd.Tarih AND k2.Sil = 0 AND h2.Bos_Yeri = Ulke_Toplam_Yd.Bos_Yeri COLLATE BINARY)
    WHERE Tarih = (SELECT Tarih FROM Kayit WHERE Kayit_No = OLD.Kayit_No) AND Bos_Yeri = OLD.Bos_Yeri COLLATE BINARY AND OLD.MESAFE IS NOT NULL AND Mesafe <= OLD.MESAFE
      AND NOT (OLD.Kayit_No IS NEW.Kayit_No AND OLD.Bos_Yeri IS NEW.Bos_Yeri COLLATE BINARY AND NEW.MESAFE >= OLD.MESAFE);
END;

-- A header's line counts while the header is live and dated: a header
-- written after its line, cancelled, restored, redated, renumbered or removed
-- moves its line's values in or out (a load line has one header, by key).
CREATE TRIGGER IF NOT EXISTS Kayit_Country_Insert AFTER INSERT ON Kayit
WHEN NEW.Sil = 0 AND NEW.Tarih IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT NEW.Tarih, h.Bos_Yeri, 1, h.MESAFE,
         (h.MiktarKG IS NOT NULL), IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         (h.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         (h.Tutar_Usd IS NOT NULL), IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = NEW.Kayit_No AND h.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Kayit_Country_Delete AFTER DELETE ON Kayit
WHEN OLD.Sil = 0 AND OLD.Tarih IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT OLD.Tarih, h.Bos_Yeri, -1, NULL,
         -(h.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         -(h.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(h.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = OLD.Kayit_No AND h.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Tarih = OLD.Tarih AND Bos_Yeri = (SELECT Bos_Yeri FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No) COLLATE BINARY AND Satir = 0;
  UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(h2.MESAFE) FROM Kayit k2 CROSS JOIN Sefer_H_Yd h2 ON h2.Kayit_No = k2.Kayit_No
      WHERE k2.Tarih = Ulke_Toplam_Yd.Tarih AND k2.Sil = 0 AND h2.Bos_Yeri = Ulke_Toplam_Yd.Bos_Yeri COLLATE BINARY)
    WHERE Tarih = OLD.Tarih AND Bos_Yeri = (SELECT Bos_Yeri FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No) COLLATE BINARY AND (SELECT MESAFE FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No) IS NOT NULL AND Mesafe <= (SELECT MESAFE FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No);
END;
CREATE TRIGGER IF NOT EXISTS Kayit_Country_Update AFTER UPDATE OF Kayit_No, Tarih, Sil ON Kayit
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Tarih IS NOT NEW.Tarih OR (OLD.Sil = 0) IS NOT (NEW.Sil = 0) BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT OLD.Tarih, h.Bos_Yeri, -1, NULL,
         -(h.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         -(h.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(h.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = OLD.Kayit_No AND h.Bos_Yeri IS NOT NULL AND OLD.Sil = 0 AND OLD.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Tarih = OLD.Tarih AND Bos_Yeri = (SELECT Bos_Yeri FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No) COLLATE BINARY AND Satir = 0;
  UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(h2.MESAFE) FROM Kayit k2 CROSS JOIN Sefer_H_Yd h2 ON h2.Kayit_No = k2.Kayit_No
      WHERE k2.Tarih = Ulke_Toplam_Yd.Tarih AND k2.Sil = 0 AND h2.Bos_Yeri = Ulke_Toplam_Yd.Bos_Yeri COLLATE BINARY)
    WHERE Tarih = OLD.Tarih AND Bos_Yeri = (SELECT Bos_Yeri FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No) COLLATE BINARY AND (SELECT MESAFE FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No) IS NOT NULL AND Mesafe <= (SELECT MESAFE FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT NEW.Tarih, h.Bos_Yeri, 1, h.MESAFE,
         (h.MiktarKG IS NOT NULL), IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         (h.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         (h.Tutar_Usd IS NOT NULL), IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = NEW.Kayit_No AND h.Bos_Yeri IS NOT NULL AND NEW.Sil = 0 AND NEW.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET
    Satir = Satir + excluded.Satir,
    Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END,
    Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
END;

-- ---- the summary table: one row per trip ----
-- What the summary table reads of a trip whose lines agree on what it
-- filters on (Tekduze 1: the same Grupaj, tarih, Arac_No and Tasima_Tur on
-- every line, every summed value a number or Null): those values, the largest
-- distance with the number of lines that have it (Esit) and the first of them
-- (Rota, its Kayit_No, with the goods code and places the row is keyed by),
-- and the sums of weight and amounts over the trip's lines, added in the order
-- the lines were written as the table adds them, with the count of the values
-- that are not Null. A trip whose lines differ (Tekduze 0) is read from its
-- lines. Kept by triggers that write a trip's row again from its lines
-- whenever one of them is written with a value the row depends on, so every
-- writer keeps it (a re-save that writes the same values writes nothing here).
CREATE TABLE IF NOT EXISTS Sefer_Ozet_Yd (
  Sefer_No    INTEGER PRIMARY KEY,
  Tekduze     INTEGER NOT NULL,
  Grupaj,
  tarih,
  Arac_No,
  Tasima_Tur,
  Mesafe,
  Esit        INTEGER NOT NULL,
  Rota        INTEGER,
  Kg,
  Kg_Satir    INTEGER NOT NULL,
  Ytl,
  Ytl_Satir   INTEGER NOT NULL,
  Usd,
  Usd_Satir   INTEGER NOT NULL,
  Mal_Kodu,
  Yuk_Yeri,
  Bos_Yeri,
  Yuk_ilce,
  Bos_ilce
);
CREATE INDEX IF NOT EXISTS Sefer_Ozet_Yd_Filter ON Sefer_Ozet_Yd (Tekduze, Grupaj, tarih);
DELETE FROM Sefer_Ozet_Yd;
INSERT INTO Sefer_Ozet_Yd
SELECT g.*, r.Mal_Kodu COLLATE BINARY AS Mal_Kodu, r.Yuk_Yeri COLLATE BINARY AS Yuk_Yeri,
  r.Bos_Yeri COLLATE BINARY AS Bos_Yeri, r.Yuk_ilce COLLATE BINARY AS Yuk_ilce, r.Bos_ilce COLLATE BINARY AS Bos_ilce
FROM (SELECT s.Sefer_No,
  (COUNT(DISTINCT quote(s.Grupaj) || '|' || quote(s.tarih) || '|' || quote(s.Arac_No) || '|' || quote(s.Tasima_Tur)) = 1
   AND SUM(typeof(s.MESAFE) NOT IN ('real', 'integer', 'null') OR typeof(s.MiktarKG) NOT IN ('real', 'integer', 'null')
       OR typeof(s.Tutar_Ytl) NOT IN ('real', 'integer', 'null') OR typeof(s.Tutar_Usd) NOT IN ('real', 'integer', 'null')) = 0) AS Tekduze,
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
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Trip_Insert AFTER INSERT ON Sefer_H_Yd BEGIN
  DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = NEW.Sefer_No;
  INSERT INTO Sefer_Ozet_Yd
SELECT g.*, r.Mal_Kodu COLLATE BINARY AS Mal_Kodu, r.Yuk_Yeri COLLATE BINARY AS Yuk_Yeri,
  r.Bos_Yeri COLLATE BINARY AS Bos_Yeri, r.Yuk_ilce COLLATE BINARY AS Yuk_ilce, r.Bos_ilce COLLATE BINARY AS Bos_ilce
FROM (SELECT s.Sefer_No,
  (COUNT(DISTINCT quote(s.Grupaj) || '|' || quote(s.tarih) || '|' || quote(s.Arac_No) || '|' || quote(s.Tasima_Tur)) = 1
   AND SUM(typeof(s.MESAFE) NOT IN ('real', 'integer', 'null') OR typeof(s.MiktarKG) NOT IN ('real', 'integer', 'null')
       OR typeof(s.Tutar_Ytl) NOT IN ('real', 'integer', 'null') OR typeof(s.Tutar_Usd) NOT IN ('real', 'integer', 'null')) = 0) AS Tekduze,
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
  FROM Sefer_H_Yd s WHERE s.Sefer_No = NEW.Sefer_No GROUP BY s.Sefer_No) g
LEFT JOIN Sefer_H_Yd r ON r.Kayit_No = g.Rota;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Trip_Delete AFTER DELETE ON Sefer_H_Yd BEGIN
  DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = OLD.Sefer_No;
  INSERT INTO Sefer_Ozet_Yd
SELECT g.*, r.Mal_Kodu COLLATE BINARY AS Mal_Kodu, r.Yuk_Yeri COLLATE BINARY AS Yuk_Yeri,
  r.Bos_Yeri COLLATE BINARY AS Bos_Yeri, r.Yuk_ilce COLLATE BINARY AS Yuk_ilce, r.Bos_ilce COLLATE BINARY AS Bos_ilce
FROM (SELECT s.Sefer_No,
  (COUNT(DISTINCT quote(s.Grupaj) || '|' || quote(s.tarih) || '|' || quote(s.Arac_No) || '|' || quote(s.Tasima_Tur)) = 1
   AND SUM(typeof(s.MESAFE) NOT IN ('real', 'integer', 'null') OR typeof(s.MiktarKG) NOT IN ('real', 'integer', 'null')
       OR typeof(s.Tutar_Ytl) NOT IN ('real', 'integer', 'null') OR typeof(s.Tutar_Usd) NOT IN ('real', 'integer', 'null')) = 0) AS Tekduze,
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
  FROM Sefer_H_Yd s WHERE s.Sefer_No = OLD.Sefer_No GROUP BY s.Sefer_No) g
LEFT JOIN Sefer_H_Yd r ON r.Kayit_No = g.Rota;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Trip_Update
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
  INSERT INTO Sefer_Ozet_Yd
SELECT g.*, r.Mal_Kodu COLLATE BINARY AS Mal_Kodu, r.Yuk_Yeri COLLATE BINARY AS Yuk_Yeri,
  r.Bos_Yeri COLLATE BINARY AS Bos_Yeri, r.Yuk_ilce COLLATE BINARY AS Yuk_ilce, r.Bos_ilce COLLATE BINARY AS Bos_ilce
FROM (SELECT s.Sefer_No,
  (COUNT(DISTINCT quote(s.Grupaj) || '|' || quote(s.tarih) || '|' || quote(s.Arac_No) || '|' || quote(s.Tasima_Tur)) = 1
   AND SUM(typeof(s.MESAFE) NOT IN ('real', 'integer', 'null') OR typeof(s.MiktarKG) NOT IN ('real', 'integer', 'null')
       OR typeof(s.Tutar_Ytl) NOT IN ('real', 'integer', 'null') OR typeof(s.Tutar_Usd) NOT IN ('real', 'integer', 'null')) = 0) AS Tekduze,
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
  FROM Sefer_H_Yd s WHERE s.Sefer_No IN (OLD.Sefer_No, NEW.Sefer_No) GROUP BY s.Sefer_No) g
LEFT JOIN Sefer_H_Yd r ON r.Kayit_No = g.Rota;
END;
