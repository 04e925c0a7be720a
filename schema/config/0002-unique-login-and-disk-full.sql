-- Login names are unique (compared by the Turkish letter rules of NOCASE, as
-- the login compares them). An older configuration may hold one name twice:
-- only the first of those users could ever log in, so each later one is
-- renamed to the name, "-" and its user code before the index is made.
UPDATE USERS SET USERAD = USERAD || '-' || USERCODE
WHERE EXISTS (SELECT 1 FROM USERS AS earlier
              WHERE earlier.USERAD = USERS.USERAD AND earlier.rowid < USERS.rowid);
DROP INDEX USERS_USERAD;
CREATE UNIQUE INDEX USERS_USERAD ON USERS (USERAD);

-- A full disk has its own error number.
INSERT INTO Hata_Kod (Kod, Hata) VALUES
    ('61', 'Disk dolu. Veriler kaydedilemedi; diskte yer açıp işlemi tekrarlayınız.');
