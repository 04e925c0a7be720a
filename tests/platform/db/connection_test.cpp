// Opening files, kept connections, transactions and the error numbers.
#include <QFileInfo>
#include <functional>

#include "dbfixture.h"
#include "platform/db/openaside.h"
#include "platform/db/sqlite_glue.h"

namespace {

// Each constraint here feeds one of the error numbers tested below: the primary key gives
// DuplicateKey, NOT NULL gives FieldCannotBeNull, the CHECK gives ValidationRule and the
// REFERENCES gives IntegrityViolation. The tests also name these tables and columns literally, so
// a change here must be carried into them.
const char* kTables = R"(
CREATE TABLE Hesap (Kod TEXT COLLATE NOCASE PRIMARY KEY, Ad TEXT COLLATE NOCASE NOT NULL,
                    Bakiye REAL DEFAULT 0 CHECK (Bakiye >= 0));
CREATE TABLE Hareket (No INTEGER PRIMARY KEY, Kod TEXT COLLATE NOCASE REFERENCES Hesap (Kod), Tutar REAL);
)";

using ConnectionTest = DbTest;

TEST_F(ConnectionTest, MissingFileRaisesFileNotFoundAndCreatesNothing) {
    // SQLite's plain open creates a missing file, so besides the error number the test checks at
    // the end that neither path came into being.
    const QString missing = path("yok/config.mdb");
    const QString cs = db::connectionString(missing);
    EXPECT_EQ(errorOf([&] { db::Connection::open(cs); }), err::DatabaseFileNotFound);
    EXPECT_EQ(errorOf([&] { db::Connection::open(path("yok.mdb")); }), err::DatabaseFileNotFound);
    // A recordset given a connection string opens the file itself, and must fail with the same
    // number as a direct open.
    EXPECT_EQ(errorOf([&] { db::Recordset(cs, "SELECT 1"); }), err::DatabaseFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(path("yok.mdb")));
}

TEST_F(ConnectionTest, AFileThatIsNotADatabaseIsRefused) {
    // The second content is a file of no bytes, which SQLite by itself would accept as a new,
    // empty database. Here it has to be refused just like the foreign text.
    for (const QByteArray& content : {QByteArray("Standard Jet DB, but not really a database file at all....."),
                                      QByteArray()}) {
        QFile f(path("bozuk.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_EQ(errorOf([&] { db::Connection::open(path("bozuk.mdb")); }), err::DatabaseCorrupt);
        EXPECT_EQ(QFileInfo(path("bozuk.mdb")).size(), content.size());   // left as it was
    }
}

TEST_F(ConnectionTest, ConnectionStringsKeepTheSystemsShape) {
    const QString cs = db::connectionString("/srv/yd/config.mdb");
    // Only the part up to the password's opening quote and the closing quote are pinned; what
    // stands between them is not compared.
    EXPECT_TRUE(cs.startsWith("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/yd/config.mdb;"
                              "Persist Security Info=false;Jet OLEDB:Database Password='"));
    EXPECT_TRUE(cs.endsWith("'"));
    EXPECT_EQ(db::dataSource(cs), "/srv/yd/config.mdb");
    // The path ends at the next semicolon and its backslashes come out as slashes. A string
    // without a "Data Source=" part, as in the last check, is taken as the path itself.
    EXPECT_EQ(db::dataSource("Provider=x;Data Source=/srv/yd\\MUHASEBE\\ABC.MDB;Persist Security Info=false"),
              "/srv/yd/MUHASEBE/ABC.MDB");
    EXPECT_EQ(db::dataSource("/srv/yd/Temp.mdb"), "/srv/yd/Temp.mdb");
}

TEST_F(ConnectionTest, OneKeptConnectionPerFileWithItsPragmas) {
    makeDb("a.mdb", kTables);
    db::Connection& byPath = db::Connection::open(path("a.mdb"));
    // The same file is named in another way twice over, by a connection string and with "./" in
    // the path. Comparing addresses shows that both spellings lead to one object.
    db::Connection& byString = db::Connection::open(db::connectionString(path("./a.mdb")));
    EXPECT_EQ(&byPath, &byString);
    EXPECT_EQ(byPath.scalar("PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(db::detail::busyWait(db::detail::handleOf(byPath.sql())), 5000);
    // "delete" is SQLite's rollback journal, whose file is removed when a transaction ends. In
    // this mode an exclusive lock also keeps readers out, which the last test relies on.
    EXPECT_EQ(byPath.scalar("PRAGMA journal_mode").toString(), "delete");
    // The table names come back sorted, not in the order of creation (Hesap is created first),
    // while the columns keep the order of their declaration.
    EXPECT_EQ(byPath.tables(), (QStringList{"Hareket", "Hesap"}));
    EXPECT_EQ(byPath.columns("Hesap"), (QStringList{"Kod", "Ad", "Bakiye"}));

    // A closed kept connection is opened again by the next use, same object.
    db::Connection::close(path("a.mdb"));
    EXPECT_FALSE(byPath.isOpen());
    EXPECT_EQ(&db::Connection::open(path("a.mdb")), &byPath);
    EXPECT_TRUE(byPath.isOpen());
}

TEST_F(ConnectionTest, AClosedConnectionRunsNothingAndAReopenedOneRunsOnItsNewHandle) {
    makeDb("a.mdb", kTables);
    db::Connection& c = db::Connection::open(path("a.mdb"));
    c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('1', 'bir')");
    db::Connection::close(path("a.mdb"));
    for (const auto& use : std::initializer_list<std::function<void()>>{
             [&] { c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('2', 'iki')"); },
             [&] { c.scalar("SELECT count(*) FROM Hesap"); },
             [&] { db::Transaction t(c); }})
        EXPECT_EQ(errorOf(use), err::ObjectRequired) << "the handle is not kept past the close";
    // The result can be dropped because the reopened connection is the same object as c. The count
    // of 1 is the row written before the close; the refused insert of '2' left nothing, so the
    // same key can be inserted below.
    db::Connection::open(path("a.mdb"));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 1);
    db::Transaction t(c);
    c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('2', 'iki')");
    t.commit();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 2);
}

TEST_F(ConnectionTest, ParametersAreBoundNotPasted) {
    db::Connection& c = makeDb("a.mdb", kTables);
    // The quote would end a pasted literal early and let the rest run as SQL. Bound, the whole
    // text must come back letter for letter.
    const QString name = "O'Brien'); DROP TABLE Hesap; --";
    c.execute("INSERT INTO Hesap (Kod, Ad) VALUES (?, ?)", {"001", name});
    EXPECT_EQ(c.scalar("SELECT Ad FROM Hesap WHERE Kod = ?", {"001"}).toString(), name);
    // Jet's "DELETE * FROM" is understood.
    EXPECT_EQ(c.execute("DELETE * FROM Hesap WHERE Kod = ?", {"001"}), 1);
}

TEST_F(ConnectionTest, FailuresCarryTheRuntimesNumbers) {
    db::Connection& c = makeDb("a.mdb", kTables);
    // The first case needs this row to collide with. The DELETE case expects 0, which stands for
    // no error: its "AND 0" matches no row, so the statement runs and removes nothing.
    c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'Kasa')");
    const struct { const char* sql; int number; } cases[] = {
        {"INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'İkinci')", err::DuplicateKey},
        {"INSERT INTO Hesap (Kod) VALUES ('002')", err::FieldCannotBeNull},
        {"INSERT INTO Hareket (Kod, Tutar) VALUES ('999', 5)", err::IntegrityViolation},
        {"DELETE FROM Hesap WHERE Kod = '001' AND 0", 0},
        {"INSERT INTO Hesap (Kod, Ad, Bakiye) VALUES ('003', 'x', -1)", err::ValidationRule},
        {"SELECT Yok FROM Hesap", err::SyntaxError},
        {"SELEC * FROM Hesap", err::SyntaxError},
        {"SELECT * FROM Yok", err::TableNotFound},
        {"INSERT INTO Hareket (No, Kod) VALUES ('abc', '001')", err::TypeMismatch},
    };
    // SQLite reports an unknown column, a misspelt keyword and an unknown table with one general
    // result code, yet the missing table must get its own number. The 'abc' case fails only
    // because No is an INTEGER PRIMARY KEY; an ordinary INTEGER column would store the text.
    for (const auto& k : cases) EXPECT_EQ(errorOf([&] { c.execute(k.sql); }), k.number) << k.sql;

    // A referenced account cannot be deleted.
    c.execute("INSERT INTO Hareket (Kod, Tutar) VALUES ('001', 5)");
    EXPECT_EQ(errorOf([&] { c.execute("DELETE FROM Hesap WHERE Kod = '001'"); }), err::IntegrityViolation);
}

// A file that cannot be written is a permission failure (70), with a text that
// says the database is read-only and names the file.
TEST_F(ConnectionTest, AReadOnlyDatabaseSaysSoAndNamesTheFile) {
    db::Connection& c = makeDb("a.mdb", kTables);
    // query_only makes SQLite refuse writes on this connection while reads go on, so a read-only
    // database is had without touching the file's permissions.
    c.execute("PRAGMA query_only = 1");
    auto readOnlyWrite = [](db::Connection& conn) {
        try {
            conn.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'Kasa')");
        } catch (const AppError& e) {
            return e;
        }
        // Reached only if the insert went through; the number 0 then fails the check on
        // PermissionDenied. The whole error is returned, not just its number, because its text is
        // checked too.
        return AppError(0, QString());
    };
    const AppError e = readOnlyWrite(c);
    EXPECT_EQ(e.number, err::PermissionDenied);
    EXPECT_TRUE(e.text.contains(QStringLiteral("salt okunur"))) << e.text.toStdString();
    EXPECT_TRUE(e.text.contains(path("a.mdb"))) << e.text.toStdString();
    c.execute("PRAGMA query_only = 0");

    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 0);
    c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'Kasa')");   // writable again
}

TEST_F(ConnectionTest, AWriterLockedOutByAnotherWorkstationGetsRecordLocked) {
    db::Connection& c = makeDb("a.mdb", kTables);
    // Connection::open would hand back the kept connection c, and a connection does not lock
    // itself out. A separate one plays the other workstation.
    auto other = db::Connection::openSeparate(path("a.mdb"));
    other->begin();
    other->execute("INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'Kasa')");
    c.execute("PRAGMA busy_timeout = 0");   // fail at once instead of waiting five seconds
    // The begin waits for the write lock on its own clock (30 s), whatever the time-out.
    const int wait = db::writeLockWait();
    // The wait is set by a free function and not on c, so it is put back straight after the one
    // call that needs it to be zero.
    db::setWriteLockWait(0);
    const int error = errorOf([&] { c.begin(); });
    db::setWriteLockWait(wait);
    EXPECT_EQ(error, err::RecordLocked);
    // A begin that failed must not count as an open transaction, or the begin after the other
    // side's commit would start from a wrong state.
    EXPECT_FALSE(c.inTransaction());
    other->commit();
    c.begin();
    c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('002', 'Banka')");
    c.commit();
    EXPECT_EQ(other->scalar("SELECT count(*) FROM Hesap").toInt(), 2);
}

TEST_F(ConnectionTest, AFailedWriteInsideATransactionLeavesNoRow) {
    db::Connection& c = makeDb("a.mdb", kTables);
    // The third insert throws, so the commit is never reached and the Transaction's destructor
    // rolls back on the way out. The two good inserts before it must vanish as well, hence zero
    // rows in both tables.
    EXPECT_EQ(errorOf([&] {
                  db::Transaction t(c);
                  c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'Kasa')");
                  c.execute("INSERT INTO Hareket (Kod, Tutar) VALUES ('001', 10)");
                  c.execute("INSERT INTO Hareket (Kod, Tutar) VALUES ('999', 10)");   // no such account
                  t.commit();
              }),
              err::IntegrityViolation);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hareket").toInt(), 0);
}

TEST_F(ConnectionTest, AFailedInnerTransactionDoomsTheOuterOne) {
    db::Connection& c = makeDb("a.mdb", kTables);
    db::Transaction outer(c);
    c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'Kasa')");
    {
        db::Transaction inner(c);
        c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('002', 'Banka')");
        // left without commit: a posting that failed
    }
    // The inner transaction only joined the outer one, so leaving it uncommitted ends nothing yet.
    // It marks the whole as failed, and the outer commit then throws and rolls back both rows.
    EXPECT_TRUE(c.inTransaction());
    EXPECT_EQ(errorOf([&] { outer.commit(); }), err::InvalidProcedureCall);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 0);

    // Joined transactions that all commit write once, at the outermost commit.
    db::Transaction again(c);
    {
        // The earlier failure must not carry over: this pair starts a new transaction, although
        // the object outer is still in scope. Only '003' is there at the end, so the count is 1.
        db::Transaction inner(c);
        c.execute("INSERT INTO Hesap (Kod, Ad) VALUES ('003', 'Çek')");
        inner.commit();
    }
    EXPECT_TRUE(c.inTransaction());
    again.commit();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Hesap").toInt(), 1);
}

TEST_F(ConnectionTest, EmptyAndNullStayApart) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE t (a TEXT COLLATE NOCASE, b INTEGER DEFAULT 5);");
    EXPECT_TRUE(db::isEmpty(c.scalar("SELECT a FROM t")));   // no row at all
    EXPECT_FALSE(db::isNull(c.scalar("SELECT a FROM t")));
    // Column b has a default of 5, so reading Null back shows that a bound Null is written as such
    // and does not fall back to the default. The Empty value bound to a is also stored as Null.
    c.execute("INSERT INTO t (a, b) VALUES (?, ?)", {QVariant(), db::Null()});
    const QVariant a = c.scalar("SELECT a FROM t");
    EXPECT_TRUE(db::isNull(a));
    EXPECT_FALSE(db::isEmpty(a));
    EXPECT_TRUE(db::isNull(c.scalar("SELECT b FROM t")));
    EXPECT_TRUE(db::isNull(db::Null()));
    EXPECT_FALSE(db::isEmpty(db::Null()));
    EXPECT_TRUE(db::isEmpty(QVariant()));
    EXPECT_FALSE(db::isNull(QVariant()));
    EXPECT_FALSE(db::isNull(QVariant(QString())));   // the empty text is a value
}

TEST_F(ConnectionTest, TextIsStoredAsTextEvenWhenNullOnlyNullAndEmptyWriteNull) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE t (k INTEGER, a TEXT COLLATE NOCASE);"
                                        "CREATE TABLE n (a TEXT COLLATE NOCASE NOT NULL);");
    // Each expected text is the stored type, a colon and the value, so "text:" is an empty text
    // and "null:" a Null. The whole number is 2^53 + 1, which a double cannot hold: passed through
    // one, it would end in 992 instead of 993.
    const struct { const char* name; QVariant value; const char* stored; } cases[] = {
        {"null QString", QVariant(QString()), "text:"},   // what an empty box's text() often is
        {"empty text", QVariant(QStringLiteral("")), "text:"},
        {"text", QVariant(QStringLiteral("Ağrı")), "text:Ağrı"},
        {"Null", db::Null(), "null:"},
        {"Empty", QVariant(), "null:"},
        {"invalid date", QVariant(QDate()), "null:"},
        {"invalid date-time", QVariant(QDateTime()), "null:"},
        {"a whole number", QVariant(qlonglong(9007199254740993)), "text:9007199254740993"},
        {"a whole number without a value", QVariant(QMetaType::fromType<qlonglong>()), "null:"},
        {"an int without a value", QVariant(QMetaType::fromType<int>()), "null:"},
    };
    int k = 0;
    for (const auto& t : cases) {
        c.execute("INSERT INTO t VALUES (?, ?)", {++k, t.value});
        EXPECT_EQ(c.scalar("SELECT typeof(a) || ':' || ifnull(a, '') FROM t WHERE k = ?", {k}).toString(),
                  QString::fromUtf8(t.stored))
            << t.name;
    }
    // Bound in a condition, a null QString finds the empty text.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE a = ?", {QString()}).toInt(), 2);
    // The two rows are the null QString and the empty text. The Null rows stay out, since in SQL a
    // comparison with Null is never true.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE a = ''").toInt(), 2);

    // A NOT NULL text column takes an empty box, through a statement and a recordset.
    c.execute("INSERT INTO n VALUES (?)", {QString()});
    db::Recordset rs(c, "SELECT * FROM n");
    rs.AddNew();
    rs.set("a", QString());
    rs.Update();
    // One row came through the statement and one through the recordset.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM n WHERE a = ''").toInt(), 2);
    EXPECT_EQ(errorOf([&] { c.execute("INSERT INTO n VALUES (?)", {db::Null()}); }), err::FieldCannotBeNull);
}

TEST_F(ConnectionTest, TextComesBackAsBoundWhateverItsLettersAndLength) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE t (k INTEGER, a TEXT COLLATE NOCASE);");
    // The zero character in the middle would cut the text to "a" if its length were taken from a
    // terminator. The musical sign below takes two QChars and four bytes in UTF-8.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const QString cases[] = {QStringLiteral("İSTANBUL ığüşöç"), QStringLiteral("Ağrı ").repeated(200),
                             QStringLiteral("𝄞 nota"), nul, QStringLiteral("x")};
    int k = 0;
    for (const QString& text : cases) {
        c.execute("INSERT INTO t VALUES (?, ?)", {++k, text});
        EXPECT_EQ(c.scalar("SELECT a FROM t WHERE k = ?", {k}).toString(), text) << k;
        // Stored as text of as many letters, and found by itself under the collation.
        EXPECT_EQ(c.scalar("SELECT length(CAST(a AS BLOB)) FROM t WHERE k = ?", {k}).toInt(),
                  text.toUtf8().size()) << k;
        EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE a = ?", {text}).toInt(), 1) << k;
    }
    EXPECT_EQ(c.scalar("SELECT k FROM t WHERE a = ?", {QStringLiteral("istanbul IĞÜŞÖÇ")}).toInt(), 1);
}

TEST_F(ConnectionTest, DatesAndFlagsAreStoredInTheirTextAndNumberForms) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE t (d DATE, f INTEGER);");
    c.execute("INSERT INTO t VALUES (?, ?)", {QDate(2008, 3, 5), true});
    c.execute("INSERT INTO t VALUES (?, ?)", {QDateTime(QDate(2008, 3, 5), QTime(0, 0)), false});
    c.execute("INSERT INTO t VALUES (?, ?)", {QDateTime(QDate(2008, 3, 5), QTime(14, 30, 5)), 1});
    db::Recordset rs(c, "SELECT d, f FROM t");
    QStringList seen;
    for (; !rs.Eof(); rs.MoveNext()) seen << rs["d"].toString() + "/" + rs["f"].toString();
    // A date-time at midnight is stored without its time and so equals the plain date; the one at
    // 14:30:05 keeps it. That is why the search for the date below finds two rows, not three.
    EXPECT_EQ(seen, (QStringList{"2008-03-05/1", "2008-03-05/0", "2008-03-05 14:30:05/1"}));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE d = ?", {QDate(2008, 3, 5)}).toInt(), 2);
}

}  // namespace

// Opening a file parses its whole schema; inside a StepAside, with an
// OpenAside (the login's opening of the company), that read runs off the
// thread while the scope breathes. Another workstation holding the file locked keeps the read
// waiting: a breath releases it, and the opening then ends as usual. Opened
// on the thread, the read would wait out its time-out with nothing breathing.
TEST_F(ConnectionTest, OpeningInsideAStepAsideReadsTheSchemaWhileTheScopeBreathes) {
    makeDb("a.mdb", kTables).execute("INSERT INTO Hesap (Kod, Ad) VALUES ('001', 'Kasa')");
    // A kept connection that is still open would be handed back without reading the schema again,
    // so all are closed first.
    db::Connection::closeAll();
    auto other = db::Connection::openSeparate(path("a.mdb"));
    // EXCLUSIVE is needed because in this journal mode a mere write lock still lets others read,
    // and the opening would not have to wait.
    other->execute("BEGIN EXCLUSIVE");
    const int wait = db::writeLockWait();
    db::setWriteLockWait(0);
    int breaths = 0;
    int error = 0;
    {
        db::StepAside aside([&] {
            // Only the first breath rolls back; a second ROLLBACK would fail with no transaction
            // open.
            if (++breaths == 1) other->execute("ROLLBACK");
        });
        const db::OpenAside opening;
        error = errorOf([&] {
            EXPECT_EQ(db::Connection::open(path("a.mdb")).scalar("SELECT Ad FROM Hesap").toString(), "Kasa");
        });
    }
    db::setWriteLockWait(wait);
    // If the scope never breathed, the lock is still held. It is released here so that the last
    // opening can read the file and the test fails on its checks alone.
    if (breaths == 0) other->execute("ROLLBACK");
    EXPECT_EQ(error, 0);
    EXPECT_GE(breaths, 1);
    // The connection opened inside the scope must stay usable, with its schema, after the scope
    // has ended.
    EXPECT_TRUE(db::Connection::open(path("a.mdb")).tables().contains("Hareket"));
}
