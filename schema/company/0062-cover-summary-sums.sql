-- Sums the cover summary reads instead of every load line of a range: the
-- international load lines (Sefer_H_Yd) whose ledger header (Kayit) is live,
-- per header date as stored (Tarih), unloading country as written (Bos_Yeri)
-- and distance (Mesafe; X'' for Null). Kept by triggers, so that every writer
-- keeps them: the shipment save, cancels (Sil), removals, rewritten headers
-- and tools that open the file by themselves. The triggers use nothing but
-- SQLite's own SQL, and the country is kept in its exact text (no Turkish
-- collation is needed to write it): the read joins it to its Plk_Kod row
-- under the column's letter rules, as the lines themselves join.
--
-- The distance is part of the key so that the largest distance of a range is
-- a plain MAX over the sums, exact after any removal; routes have few
-- distances, so a day and country hold few sums rows.
--
-- A sums row holds the count of its lines (Satir) and, per summed column, the
-- count of its values that are not Null (a country whose lines have none sums
-- to Null, as a grouped read does) and the sum in millionths as a whole
-- number, which adds and subtracts exactly however often a line is written
-- again. A row whose count falls to 0 is removed. Lines without a country, or
-- whose header has no date, count in no range and are not kept.
--
-- The step may run again on a file that took it before: the sums are then
-- filled afresh. A tool that replaces rows (INSERT OR REPLACE) without
-- recursive triggers removes the old row unseen by these triggers.

CREATE TABLE IF NOT EXISTS Ulke_Toplam_Yd (
  Tarih       TEXT NOT NULL,
  Bos_Yeri    TEXT NOT NULL,
  Mesafe      NOT NULL,
  Satir       INTEGER NOT NULL,
  Kg_Satir    INTEGER NOT NULL,
  Kg_Mikro    INTEGER NOT NULL,
  Ytl_Satir   INTEGER NOT NULL,
  Ytl_Mikro   INTEGER NOT NULL,
  Usd_Satir   INTEGER NOT NULL,
  Usd_Mikro   INTEGER NOT NULL,
  PRIMARY KEY (Tarih, Bos_Yeri, Mesafe)
) WITHOUT ROWID;
DELETE FROM Ulke_Toplam_Yd;
INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, IFNULL(h.MESAFE, X''), COUNT(*),
       COUNT(h.MiktarKG), CAST(TOTAL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)) AS INTEGER),
       COUNT(h.Tutar_Ytl), CAST(TOTAL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)) AS INTEGER),
       COUNT(h.Tutar_Usd), CAST(TOTAL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)) AS INTEGER)
FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No
WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL
GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY, IFNULL(h.MESAFE, X'');

CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Country_Insert AFTER INSERT ON Sefer_H_Yd WHEN NEW.Bos_Yeri IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, NEW.Bos_Yeri, IFNULL(NEW.MESAFE, X''), 1,
         NEW.MiktarKG IS NOT NULL, IFNULL(CAST(ROUND(NEW.MiktarKG * 1000000) AS INTEGER), 0),
         NEW.Tutar_Ytl IS NOT NULL, IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0),
         NEW.Tutar_Usd IS NOT NULL, IFNULL(CAST(ROUND(NEW.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = NEW.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Country_Delete AFTER DELETE ON Sefer_H_Yd WHEN OLD.Bos_Yeri IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, OLD.Bos_Yeri, IFNULL(OLD.MESAFE, X''), -1,
         -(OLD.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(OLD.MiktarKG * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = OLD.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Satir = 0 AND Tarih = (SELECT Tarih FROM Kayit WHERE Kayit_No = OLD.Kayit_No)
    AND Bos_Yeri = OLD.Bos_Yeri COLLATE BINARY AND Mesafe = IFNULL(OLD.MESAFE, X'');
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Country_Update
AFTER UPDATE OF Kayit_No, Bos_Yeri, MESAFE, MiktarKG, Tutar_Ytl, Tutar_Usd ON Sefer_H_Yd
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Bos_Yeri IS NOT NEW.Bos_Yeri COLLATE BINARY
  OR OLD.MESAFE IS NOT NEW.MESAFE OR OLD.MiktarKG IS NOT NEW.MiktarKG OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl
  OR OLD.Tutar_Usd IS NOT NEW.Tutar_Usd BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, OLD.Bos_Yeri, IFNULL(OLD.MESAFE, X''), -1,
         -(OLD.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(OLD.MiktarKG * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(OLD.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = OLD.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND OLD.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Satir = 0 AND Tarih = (SELECT Tarih FROM Kayit WHERE Kayit_No = OLD.Kayit_No)
    AND Bos_Yeri = OLD.Bos_Yeri COLLATE BINARY AND Mesafe = IFNULL(OLD.MESAFE, X'');
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT k.Tarih, NEW.Bos_Yeri, IFNULL(NEW.MESAFE, X''), 1,
         NEW.MiktarKG IS NOT NULL, IFNULL(CAST(ROUND(NEW.MiktarKG * 1000000) AS INTEGER), 0),
         NEW.Tutar_Ytl IS NOT NULL, IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0),
         NEW.Tutar_Usd IS NOT NULL, IFNULL(CAST(ROUND(NEW.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Kayit k WHERE k.Kayit_No = NEW.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND NEW.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
END;

-- A header's line counts while the header is live and dated: a header
-- written after its line, cancelled, restored, redated, renumbered or removed
-- moves its line's values in or out (a load line has one header, by key).
CREATE TRIGGER IF NOT EXISTS Kayit_Country_Insert AFTER INSERT ON Kayit
WHEN NEW.Sil = 0 AND NEW.Tarih IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT NEW.Tarih, h.Bos_Yeri, IFNULL(h.MESAFE, X''), 1,
         h.MiktarKG IS NOT NULL, IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         h.Tutar_Ytl IS NOT NULL, IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         h.Tutar_Usd IS NOT NULL, IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = NEW.Kayit_No AND h.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Kayit_Country_Delete AFTER DELETE ON Kayit
WHEN OLD.Sil = 0 AND OLD.Tarih IS NOT NULL BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT OLD.Tarih, h.Bos_Yeri, IFNULL(h.MESAFE, X''), -1,
         -(h.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         -(h.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(h.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = OLD.Kayit_No AND h.Bos_Yeri IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Satir = 0 AND Tarih = OLD.Tarih AND (Bos_Yeri, Mesafe) IN
    (SELECT Bos_Yeri COLLATE BINARY, IFNULL(MESAFE, X'') FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No);
END;
CREATE TRIGGER IF NOT EXISTS Kayit_Country_Update AFTER UPDATE OF Kayit_No, Tarih, Sil ON Kayit
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Tarih IS NOT NEW.Tarih OR (OLD.Sil = 0) IS NOT (NEW.Sil = 0) BEGIN
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT OLD.Tarih, h.Bos_Yeri, IFNULL(h.MESAFE, X''), -1,
         -(h.MiktarKG IS NOT NULL), -IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         -(h.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         -(h.Tutar_Usd IS NOT NULL), -IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = OLD.Kayit_No AND h.Bos_Yeri IS NOT NULL AND OLD.Sil = 0 AND OLD.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
  DELETE FROM Ulke_Toplam_Yd WHERE Satir = 0 AND Tarih = OLD.Tarih AND (Bos_Yeri, Mesafe) IN
    (SELECT Bos_Yeri COLLATE BINARY, IFNULL(MESAFE, X'') FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Mesafe, Satir, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro)
  SELECT NEW.Tarih, h.Bos_Yeri, IFNULL(h.MESAFE, X''), 1,
         h.MiktarKG IS NOT NULL, IFNULL(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER), 0),
         h.Tutar_Ytl IS NOT NULL, IFNULL(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER), 0),
         h.Tutar_Usd IS NOT NULL, IFNULL(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd h WHERE h.Kayit_No = NEW.Kayit_No AND h.Bos_Yeri IS NOT NULL AND NEW.Sil = 0 AND NEW.Tarih IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET
    Satir = Satir + excluded.Satir, Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro,
    Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro,
    Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro;
END;
