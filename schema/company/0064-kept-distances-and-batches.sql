-- Two reads that walked a company's history on a write, made to read one row.
--
-- The cover summary's largest distance per day and country: a line that left
-- its sums row holding the row's largest distance had the distance read again
-- from every ledger header of that day, which on a day of a million headers
-- took seconds per cancelled load line. Ulke_Mesafe_Yd keeps, per header date
-- and unloading country, how many counted lines (live, dated header; a
-- country; a distance) have each distance, kept by the one trigger every
-- change of the sums goes through (Ulke_Toplam_Degisim, step 0063): the
-- largest distance is then the last key of the day and country. Distances are
-- kept as the lines hold them and ordered as MAX orders them (numbers, then
-- texts). A line written again now takes its old distance out whatever its new
-- one is, so that its count goes with it.
--
-- A trip's removal: a line removed from a trip wrote the trip's row
-- (Sefer_Ozet_Yd) again from the lines that remain, so removing a trip of n
-- lines read n * n / 2 lines. A trip with lines always has its row; a removal
-- whose trip has none writes nothing, and the shipment's deletion takes the
-- trip's row away before its lines. Any other removal writes the row again.
--
-- The next batch number (one above the highest numeric batch of the goods
-- lines of live purchases, document type 2): the read walked the batches down
-- from the highest through every goods line of later issues (which take the
-- batch after the last purchase's) until it met a purchase. Alis_Lot counts
-- the goods lines of live purchases per numeric batch, kept by triggers on the
-- goods lines and the headers; the highest batch is its last key. Batches
-- kept as text are read from their lines as before.
--
-- The step may run again: the counts are filled afresh from the lines.

-- ---- the largest distance of a day and country ----
CREATE TABLE IF NOT EXISTS Ulke_Mesafe_Yd (
  Tarih     TEXT NOT NULL,
  Bos_Yeri  TEXT NOT NULL,
  Mesafe    NOT NULL,
  Satir     INTEGER NOT NULL,
  PRIMARY KEY (Tarih, Bos_Yeri, Mesafe)
) WITHOUT ROWID;
DELETE FROM Ulke_Mesafe_Yd;
INSERT INTO Ulke_Mesafe_Yd (Tarih, Bos_Yeri, Mesafe, Satir)
SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE, COUNT(*)
FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No
WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL AND h.MESAFE IS NOT NULL
GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE;

-- One line's values moved in (Yon 1) or out (Yon -1) of its day and country:
-- its distance counted in or out first, so that a row that loses its largest
-- distance reads the next from the counts.
DROP TRIGGER IF EXISTS Ulke_Toplam_Degisim_Insert;
CREATE TRIGGER Ulke_Toplam_Degisim_Insert INSTEAD OF INSERT ON Ulke_Toplam_Degisim BEGIN
  INSERT INTO Ulke_Mesafe_Yd (Tarih, Bos_Yeri, Mesafe, Satir)
  SELECT NEW.Tarih, NEW.Bos_Yeri, NEW.Mesafe, 1 WHERE NEW.Yon > 0 AND NEW.Mesafe IS NOT NULL
  ON CONFLICT (Tarih, Bos_Yeri, Mesafe) DO UPDATE SET Satir = Satir + 1;
  UPDATE Ulke_Mesafe_Yd SET Satir = Satir - 1
    WHERE NEW.Yon < 0 AND Tarih = NEW.Tarih AND Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY AND Mesafe = NEW.Mesafe;
  DELETE FROM Ulke_Mesafe_Yd
    WHERE NEW.Yon < 0 AND Tarih = NEW.Tarih AND Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY AND Mesafe = NEW.Mesafe
      AND Satir <= 0;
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
  UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(m.Mesafe) FROM Ulke_Mesafe_Yd m
      WHERE m.Tarih = NEW.Tarih AND m.Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY)
    WHERE NEW.Yon < 0 AND NEW.Mesafe IS NOT NULL AND Tarih = NEW.Tarih AND Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY
      AND Mesafe <= NEW.Mesafe;
END;

-- The old values go first, the old distance with them.
DROP TRIGGER IF EXISTS Sefer_H_Yd_Country_Update;
CREATE TRIGGER Sefer_H_Yd_Country_Update
AFTER UPDATE OF Kayit_No, Bos_Yeri, MESAFE, MiktarKG, Tutar_Ytl, Tutar_Usd ON Sefer_H_Yd
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Bos_Yeri IS NOT NEW.Bos_Yeri COLLATE BINARY
  OR OLD.MESAFE IS NOT NEW.MESAFE OR OLD.MiktarKG IS NOT NEW.MiktarKG OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl
  OR OLD.Tutar_Usd IS NOT NEW.Tutar_Usd BEGIN
  INSERT INTO Ulke_Toplam_Degisim
  SELECT k.Tarih, OLD.Bos_Yeri, -1, OLD.MESAFE, OLD.MiktarKG, OLD.Tutar_Ytl, OLD.Tutar_Usd
  FROM Kayit k WHERE k.Kayit_No = OLD.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND OLD.Bos_Yeri IS NOT NULL;
  INSERT INTO Ulke_Toplam_Degisim
  SELECT k.Tarih, NEW.Bos_Yeri, 1, NEW.MESAFE, NEW.MiktarKG, NEW.Tutar_Ytl, NEW.Tutar_Usd
  FROM Kayit k WHERE k.Kayit_No = NEW.Kayit_No AND k.Sil = 0 AND k.Tarih IS NOT NULL AND NEW.Bos_Yeri IS NOT NULL;
END;

-- ---- a trip's removal ----
DROP TRIGGER IF EXISTS Sefer_H_Yd_Trip_Delete;
CREATE TRIGGER Sefer_H_Yd_Trip_Delete AFTER DELETE ON Sefer_H_Yd
WHEN EXISTS (SELECT 1 FROM Sefer_Ozet_Yd WHERE Sefer_No = OLD.Sefer_No) BEGIN
  DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = OLD.Sefer_No;
  INSERT INTO Sefer_Ozet_Yd SELECT * FROM Sefer_Ozet_Hesap WHERE Sefer_No = OLD.Sefer_No;
END;

-- ---- the batches of live purchases ----
CREATE TABLE IF NOT EXISTS Alis_Lot (
  Lot_No  NOT NULL PRIMARY KEY,
  Satir   INTEGER NOT NULL
) WITHOUT ROWID;
DELETE FROM Alis_Lot;
INSERT INTO Alis_Lot (Lot_No, Satir)
SELECT S.Lot_No, COUNT(*) FROM Stok_H S JOIN Kayit K ON K.Kayit_No = S.Kayit_No
WHERE S.Lot_No < '' AND K.Sil = 0 AND K.Evrak_Kodu = 2
GROUP BY S.Lot_No;

-- A goods line counts while its batch is a number and its header a live purchase.
DROP TRIGGER IF EXISTS Stok_H_Lot_Insert;
CREATE TRIGGER Stok_H_Lot_Insert AFTER INSERT ON Stok_H WHEN NEW.Lot_No < '' BEGIN
  INSERT INTO Alis_Lot (Lot_No, Satir)
  SELECT NEW.Lot_No, 1 WHERE EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0 AND Evrak_Kodu = 2)
  ON CONFLICT (Lot_No) DO UPDATE SET Satir = Satir + 1;
END;
DROP TRIGGER IF EXISTS Stok_H_Lot_Delete;
CREATE TRIGGER Stok_H_Lot_Delete AFTER DELETE ON Stok_H WHEN OLD.Lot_No < '' BEGIN
  UPDATE Alis_Lot SET Satir = Satir - 1
    WHERE Lot_No = OLD.Lot_No
      AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0 AND Evrak_Kodu = 2);
  DELETE FROM Alis_Lot WHERE Lot_No = OLD.Lot_No AND Satir <= 0;
END;
DROP TRIGGER IF EXISTS Stok_H_Lot_Update;
CREATE TRIGGER Stok_H_Lot_Update AFTER UPDATE OF Kayit_No, Lot_No ON Stok_H
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Lot_No IS NOT NEW.Lot_No OR typeof(OLD.Lot_No) IS NOT typeof(NEW.Lot_No) BEGIN
  UPDATE Alis_Lot SET Satir = Satir - 1
    WHERE OLD.Lot_No < '' AND Lot_No = OLD.Lot_No
      AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0 AND Evrak_Kodu = 2);
  DELETE FROM Alis_Lot WHERE OLD.Lot_No < '' AND Lot_No = OLD.Lot_No AND Satir <= 0;
  INSERT INTO Alis_Lot (Lot_No, Satir)
  SELECT NEW.Lot_No, 1
  WHERE NEW.Lot_No < '' AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0 AND Evrak_Kodu = 2)
  ON CONFLICT (Lot_No) DO UPDATE SET Satir = Satir + 1;
END;

-- A header that becomes, or stops being, a live purchase moves its goods lines
-- in or out (through the goods lines' index by header).
DROP TRIGGER IF EXISTS Kayit_Lot_Insert;
CREATE TRIGGER Kayit_Lot_Insert AFTER INSERT ON Kayit WHEN NEW.Sil = 0 AND NEW.Evrak_Kodu = 2 BEGIN
  INSERT INTO Alis_Lot (Lot_No, Satir)
  SELECT Lot_No, COUNT(*) FROM Stok_H WHERE Kayit_No = NEW.Kayit_No AND Lot_No < '' GROUP BY Lot_No
  ON CONFLICT (Lot_No) DO UPDATE SET Satir = Satir + excluded.Satir;
END;
DROP TRIGGER IF EXISTS Kayit_Lot_Delete;
CREATE TRIGGER Kayit_Lot_Delete AFTER DELETE ON Kayit WHEN OLD.Sil = 0 AND OLD.Evrak_Kodu = 2 BEGIN
  UPDATE Alis_Lot SET Satir = Satir - (SELECT COUNT(*) FROM Stok_H s WHERE s.Kayit_No = OLD.Kayit_No AND s.Lot_No = Alis_Lot.Lot_No)
    WHERE Lot_No IN (SELECT Lot_No FROM Stok_H WHERE Kayit_No = OLD.Kayit_No AND Lot_No < '');
  DELETE FROM Alis_Lot WHERE Satir <= 0 AND Lot_No IN (SELECT Lot_No FROM Stok_H WHERE Kayit_No = OLD.Kayit_No AND Lot_No < '');
END;
DROP TRIGGER IF EXISTS Kayit_Lot_Update;
CREATE TRIGGER Kayit_Lot_Update AFTER UPDATE OF Kayit_No, Sil, Evrak_Kodu ON Kayit
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No
  OR (OLD.Sil = 0 AND OLD.Evrak_Kodu = 2) IS NOT (NEW.Sil = 0 AND NEW.Evrak_Kodu = 2) BEGIN
  UPDATE Alis_Lot SET Satir = Satir - (SELECT COUNT(*) FROM Stok_H s WHERE s.Kayit_No = OLD.Kayit_No AND s.Lot_No = Alis_Lot.Lot_No)
    WHERE OLD.Sil = 0 AND OLD.Evrak_Kodu = 2
      AND Lot_No IN (SELECT Lot_No FROM Stok_H WHERE Kayit_No = OLD.Kayit_No AND Lot_No < '');
  DELETE FROM Alis_Lot WHERE Satir <= 0 AND OLD.Sil = 0 AND OLD.Evrak_Kodu = 2
    AND Lot_No IN (SELECT Lot_No FROM Stok_H WHERE Kayit_No = OLD.Kayit_No AND Lot_No < '');
  INSERT INTO Alis_Lot (Lot_No, Satir)
  SELECT Lot_No, COUNT(*) FROM Stok_H WHERE NEW.Sil = 0 AND NEW.Evrak_Kodu = 2 AND Kayit_No = NEW.Kayit_No AND Lot_No < ''
  GROUP BY Lot_No
  ON CONFLICT (Lot_No) DO UPDATE SET Satir = Satir + excluded.Satir;
END;
