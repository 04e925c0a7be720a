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
