-- Sums the income/expense table reads instead of every line and expense row
-- of a range: per set (Yd international, Yi domestic) the income of the load
-- lines by vehicle and day, and the expense of the expense rows by vehicle,
-- day and type, both of rows whose ledger header (Kayit) is live. Kept by
-- triggers, so that every writer keeps them: the postings, re-saves, cancels
-- (Sil), removals and tools that open the file by themselves. The triggers use
-- nothing but SQLite's own SQL.
--
-- A sums row holds the count of its rows (Satir), the count of their amounts
-- that are not Null (Tutarli: a vehicle whose rows have no amount sums to Null,
-- as a grouped read does), and the amount in millionths as a whole number
-- (Tutar_Mikro): whole numbers add and subtract exactly, so the sums never
-- drift from what the rows hold however often a row is written again, and a
-- row whose count falls to 0 is removed. An expense row's amount is that of
-- its header's money lines (Cari_H), each counted (Cari_Satir) as a LEFT JOIN
-- counts it. Rows without a vehicle or a date count in no range and are not
-- kept; an expense row without a type is kept under the empty blob, which
-- matches no type, as Null does not.
--
-- The step may run again on a file that took it under another number: the
-- sums are then filled afresh and the rest is kept.
--
-- A tool that replaces rows (INSERT OR REPLACE) without recursive triggers
-- removes the old row unseen by these triggers.

-- ---- set Yd ----
CREATE TABLE IF NOT EXISTS Gelir_Toplam_Yd (
  Arac_No      INTEGER NOT NULL,
  tarih        DATE NOT NULL,
  Satir        INTEGER NOT NULL,
  Tutarli      INTEGER NOT NULL,
  Tutar_Mikro  INTEGER NOT NULL,
  PRIMARY KEY (Arac_No, tarih)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS Gider_Toplam_Yd (
  Arac_No      INTEGER NOT NULL,
  tarih        DATE NOT NULL,
  Masraf_Kod   INTEGER NOT NULL,
  Satir        INTEGER NOT NULL,
  Cari_Satir   INTEGER NOT NULL,
  Tutarli      INTEGER NOT NULL,
  Tutar_Mikro  INTEGER NOT NULL,
  PRIMARY KEY (Arac_No, tarih, Masraf_Kod)
) WITHOUT ROWID;
DELETE FROM Gelir_Toplam_Yd;
DELETE FROM Gider_Toplam_Yd;
INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
SELECT s.Arac_No, s.tarih, COUNT(*), COUNT(s.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0)
FROM Sefer_H_Yd s JOIN Kayit k ON k.Kayit_No = s.Kayit_No
WHERE k.Sil = 0 AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL
GROUP BY s.Arac_No, s.tarih;
INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), COUNT(DISTINCT m.Kayit_No), COUNT(c.Kayit_No),
       COUNT(c.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(c.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0)
FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No LEFT JOIN Cari_H c ON c.Kayit_No = m.Kayit_No
WHERE k.Sil = 0 AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
GROUP BY m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X'');

CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Sums_Insert AFTER INSERT ON Sefer_H_Yd BEGIN
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Sums_Delete AFTER DELETE ON Sefer_H_Yd BEGIN
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yd WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Satir = 0;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yd_Sums_Update AFTER UPDATE OF Kayit_No, tarih, Arac_No, Tutar_Ytl ON Sefer_H_Yd
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.tarih IS NOT NEW.tarih OR OLD.Arac_No IS NOT NEW.Arac_No
  OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl BEGIN
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yd WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Satir = 0;
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Masraf_H_Yd_Sums_Insert AFTER INSERT ON Masraf_H_Yd BEGIN
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, IFNULL(NEW.Masraf_Kod, X''), 1, c.n, c.v, c.u FROM (SELECT COUNT(*) AS n, COUNT(Tutar_Ytl) AS v, IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = NEW.Kayit_No) c
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Masraf_H_Yd_Sums_Delete AFTER DELETE ON Masraf_H_Yd BEGIN
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, IFNULL(OLD.Masraf_Kod, X''), -1, c.n, c.v, c.u FROM (SELECT -COUNT(*) AS n, -COUNT(Tutar_Ytl) AS v, -IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = OLD.Kayit_No) c
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yd WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Masraf_Kod = IFNULL(OLD.Masraf_Kod, X'') AND Satir = 0;
END;
CREATE TRIGGER IF NOT EXISTS Masraf_H_Yd_Sums_Update AFTER UPDATE OF Kayit_No, tarih, Arac_No, Masraf_Kod ON Masraf_H_Yd
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.tarih IS NOT NEW.tarih OR OLD.Arac_No IS NOT NEW.Arac_No
  OR OLD.Masraf_Kod IS NOT NEW.Masraf_Kod BEGIN
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, IFNULL(OLD.Masraf_Kod, X''), -1, c.n, c.v, c.u FROM (SELECT -COUNT(*) AS n, -COUNT(Tutar_Ytl) AS v, -IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = OLD.Kayit_No) c
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yd WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Masraf_Kod = IFNULL(OLD.Masraf_Kod, X'') AND Satir = 0;
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, IFNULL(NEW.Masraf_Kod, X''), 1, c.n, c.v, c.u FROM (SELECT COUNT(*) AS n, COUNT(Tutar_Ytl) AS v, IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = NEW.Kayit_No) c
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;

-- ---- set Yi ----
CREATE TABLE IF NOT EXISTS Gelir_Toplam_Yi (
  Arac_No      INTEGER NOT NULL,
  tarih        DATE NOT NULL,
  Satir        INTEGER NOT NULL,
  Tutarli      INTEGER NOT NULL,
  Tutar_Mikro  INTEGER NOT NULL,
  PRIMARY KEY (Arac_No, tarih)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS Gider_Toplam_Yi (
  Arac_No      INTEGER NOT NULL,
  tarih        DATE NOT NULL,
  Masraf_Kod   INTEGER NOT NULL,
  Satir        INTEGER NOT NULL,
  Cari_Satir   INTEGER NOT NULL,
  Tutarli      INTEGER NOT NULL,
  Tutar_Mikro  INTEGER NOT NULL,
  PRIMARY KEY (Arac_No, tarih, Masraf_Kod)
) WITHOUT ROWID;
DELETE FROM Gelir_Toplam_Yi;
DELETE FROM Gider_Toplam_Yi;
INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
SELECT s.Arac_No, s.tarih, COUNT(*), COUNT(s.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0)
FROM Sefer_H_Yi s JOIN Kayit k ON k.Kayit_No = s.Kayit_No
WHERE k.Sil = 0 AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL
GROUP BY s.Arac_No, s.tarih;
INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), COUNT(DISTINCT m.Kayit_No), COUNT(c.Kayit_No),
       COUNT(c.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(c.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0)
FROM Masraf_H_Yi m JOIN Kayit k ON k.Kayit_No = m.Kayit_No LEFT JOIN Cari_H c ON c.Kayit_No = m.Kayit_No
WHERE k.Sil = 0 AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
GROUP BY m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X'');

CREATE TRIGGER IF NOT EXISTS Sefer_H_Yi_Sums_Insert AFTER INSERT ON Sefer_H_Yi BEGIN
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yi_Sums_Delete AFTER DELETE ON Sefer_H_Yi BEGIN
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yi WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Satir = 0;
END;
CREATE TRIGGER IF NOT EXISTS Sefer_H_Yi_Sums_Update AFTER UPDATE OF Kayit_No, tarih, Arac_No, Tutar_Ytl ON Sefer_H_Yi
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.tarih IS NOT NEW.tarih OR OLD.Arac_No IS NOT NEW.Arac_No
  OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl BEGIN
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yi WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Satir = 0;
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Masraf_H_Yi_Sums_Insert AFTER INSERT ON Masraf_H_Yi BEGIN
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, IFNULL(NEW.Masraf_Kod, X''), 1, c.n, c.v, c.u FROM (SELECT COUNT(*) AS n, COUNT(Tutar_Ytl) AS v, IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = NEW.Kayit_No) c
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Masraf_H_Yi_Sums_Delete AFTER DELETE ON Masraf_H_Yi BEGIN
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, IFNULL(OLD.Masraf_Kod, X''), -1, c.n, c.v, c.u FROM (SELECT -COUNT(*) AS n, -COUNT(Tutar_Ytl) AS v, -IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = OLD.Kayit_No) c
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yi WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Masraf_Kod = IFNULL(OLD.Masraf_Kod, X'') AND Satir = 0;
END;
CREATE TRIGGER IF NOT EXISTS Masraf_H_Yi_Sums_Update AFTER UPDATE OF Kayit_No, tarih, Arac_No, Masraf_Kod ON Masraf_H_Yi
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.tarih IS NOT NEW.tarih OR OLD.Arac_No IS NOT NEW.Arac_No
  OR OLD.Masraf_Kod IS NOT NEW.Masraf_Kod BEGIN
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT OLD.Arac_No, OLD.tarih, IFNULL(OLD.Masraf_Kod, X''), -1, c.n, c.v, c.u FROM (SELECT -COUNT(*) AS n, -COUNT(Tutar_Ytl) AS v, -IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = OLD.Kayit_No) c
  WHERE OLD.Arac_No IS NOT NULL AND OLD.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = OLD.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yi WHERE Arac_No = OLD.Arac_No AND tarih = OLD.tarih AND Masraf_Kod = IFNULL(OLD.Masraf_Kod, X'') AND Satir = 0;
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT NEW.Arac_No, NEW.tarih, IFNULL(NEW.Masraf_Kod, X''), 1, c.n, c.v, c.u FROM (SELECT COUNT(*) AS n, COUNT(Tutar_Ytl) AS v, IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) AS u FROM Cari_H WHERE Kayit_No = NEW.Kayit_No) c
  WHERE NEW.Arac_No IS NOT NULL AND NEW.tarih IS NOT NULL AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = NEW.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;

-- ---- the ledger: a header written, removed or its Sil flipped; a money line ----
CREATE TRIGGER IF NOT EXISTS Kayit_Sums_Insert AFTER INSERT ON Kayit WHEN NEW.Sil = 0 BEGIN
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, 1, (s.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd s WHERE s.Kayit_No = NEW.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, 1, (s.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yi s WHERE s.Kayit_No = NEW.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 1,
    (SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No), (SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No),
    (SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No)
  FROM Masraf_H_Yd m
  WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 1,
    (SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No), (SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No),
    (SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No)
  FROM Masraf_H_Yi m
  WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Kayit_Sums_Delete AFTER DELETE ON Kayit WHEN OLD.Sil = 0 BEGIN
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, -1, -(s.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd s WHERE s.Kayit_No = OLD.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yd WHERE Satir = 0 AND (Arac_No, tarih) IN (SELECT Arac_No, tarih FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, -1, -(s.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yi s WHERE s.Kayit_No = OLD.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yi WHERE Satir = 0 AND (Arac_No, tarih) IN (SELECT Arac_No, tarih FROM Sefer_H_Yi WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), -1,
    -(SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No), -(SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No),
    -(SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No)
  FROM Masraf_H_Yd m
  WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yd WHERE Satir = 0 AND (Arac_No, tarih, Masraf_Kod) IN (SELECT Arac_No, tarih, IFNULL(Masraf_Kod, X'') FROM Masraf_H_Yd WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), -1,
    -(SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No), -(SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No),
    -(SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No)
  FROM Masraf_H_Yi m
  WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yi WHERE Satir = 0 AND (Arac_No, tarih, Masraf_Kod) IN (SELECT Arac_No, tarih, IFNULL(Masraf_Kod, X'') FROM Masraf_H_Yi WHERE Kayit_No = OLD.Kayit_No);
END;
CREATE TRIGGER IF NOT EXISTS Kayit_Sums_Update AFTER UPDATE OF Kayit_No, Sil ON Kayit
WHEN (OLD.Sil = 0) IS NOT (NEW.Sil = 0) OR OLD.Kayit_No IS NOT NEW.Kayit_No BEGIN
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, -1, -(s.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd s WHERE s.Kayit_No = OLD.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL AND OLD.Sil = 0
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yd WHERE Satir = 0 AND (Arac_No, tarih) IN (SELECT Arac_No, tarih FROM Sefer_H_Yd WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, -1, -(s.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yi s WHERE s.Kayit_No = OLD.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL AND OLD.Sil = 0
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gelir_Toplam_Yi WHERE Satir = 0 AND (Arac_No, tarih) IN (SELECT Arac_No, tarih FROM Sefer_H_Yi WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), -1,
    -(SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No), -(SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No),
    -(SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No)
  FROM Masraf_H_Yd m
  WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL AND OLD.Sil = 0
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yd WHERE Satir = 0 AND (Arac_No, tarih, Masraf_Kod) IN (SELECT Arac_No, tarih, IFNULL(Masraf_Kod, X'') FROM Masraf_H_Yd WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), -1,
    -(SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No), -(SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No),
    -(SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = OLD.Kayit_No)
  FROM Masraf_H_Yi m
  WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL AND OLD.Sil = 0
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  DELETE FROM Gider_Toplam_Yi WHERE Satir = 0 AND (Arac_No, tarih, Masraf_Kod) IN (SELECT Arac_No, tarih, IFNULL(Masraf_Kod, X'') FROM Masraf_H_Yi WHERE Kayit_No = OLD.Kayit_No);
  INSERT INTO Gelir_Toplam_Yd (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, 1, (s.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yd s WHERE s.Kayit_No = NEW.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL AND NEW.Sil = 0
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gelir_Toplam_Yi (Arac_No, tarih, Satir, Tutarli, Tutar_Mikro)
  SELECT s.Arac_No, s.tarih, 1, (s.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Sefer_H_Yi s WHERE s.Kayit_No = NEW.Kayit_No AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL AND NEW.Sil = 0
  ON CONFLICT (Arac_No, tarih) DO UPDATE SET
    Satir = Satir + excluded.Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 1,
    (SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No), (SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No),
    (SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No)
  FROM Masraf_H_Yd m
  WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL AND NEW.Sil = 0
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 1,
    (SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No), (SELECT COUNT(Tutar_Ytl) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No),
    (SELECT IFNULL(SUM(IFNULL(CAST(ROUND(Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Cari_H WHERE Kayit_No = NEW.Kayit_No)
  FROM Masraf_H_Yi m
  WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL AND NEW.Sil = 0
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Cari_H_Sums_Insert AFTER INSERT ON Cari_H BEGIN
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yd m WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yi m WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Cari_H_Sums_Delete AFTER DELETE ON Cari_H BEGIN
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yd m WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yi m WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;
CREATE TRIGGER IF NOT EXISTS Cari_H_Sums_Update AFTER UPDATE OF Kayit_No, Tutar_Ytl ON Cari_H
WHEN OLD.Kayit_No IS NOT NEW.Kayit_No OR OLD.Tutar_Ytl IS NOT NEW.Tutar_Ytl BEGIN
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yd m WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, -1, -(OLD.Tutar_Ytl IS NOT NULL), -IFNULL(CAST(ROUND(OLD.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yi m WHERE m.Kayit_No = OLD.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yd (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yd m WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
  INSERT INTO Gider_Toplam_Yi (Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro)
  SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), 0, 1, (NEW.Tutar_Ytl IS NOT NULL), IFNULL(CAST(ROUND(NEW.Tutar_Ytl * 1000000) AS INTEGER), 0)
  FROM Masraf_H_Yi m WHERE m.Kayit_No = NEW.Kayit_No AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL
  AND EXISTS (SELECT 1 FROM Kayit WHERE Kayit_No = m.Kayit_No AND Sil = 0)
  ON CONFLICT (Arac_No, tarih, Masraf_Kod) DO UPDATE SET
    Satir = Satir + excluded.Satir, Cari_Satir = Cari_Satir + excluded.Cari_Satir, Tutarli = Tutarli + excluded.Tutarli, Tutar_Mikro = Tutar_Mikro + excluded.Tutar_Mikro;
END;

-- The table reads the sums now: the indexes in date and posting order that
-- its read of every row took are no longer read, and cost every posting a write.
DROP INDEX IF EXISTS Sefer_H_Yd_Income_By_Posting;
DROP INDEX IF EXISTS Sefer_H_Yi_Income_By_Posting;
DROP INDEX IF EXISTS Masraf_H_Yd_Expense_By_Posting;
DROP INDEX IF EXISTS Masraf_H_Yi_Expense_By_Posting;
