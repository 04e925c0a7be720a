// Typed reads, the streaming read and the keyed write of one row.
#include <optional>

#include "dbfixture.h"
#include "platform/db/observers.h"

namespace {

class RowsTest : public DbTest {
protected:
    void SetUp() override {
        c_ = &makeDb("a.mdb", R"(
            CREATE TABLE Cari (Kod TEXT COLLATE NOCASE, Yil INTEGER, Ad TEXT, Tutar REAL, Metin TEXT,
                               Tarih DATE, Adet INTEGER, PRIMARY KEY (Kod, Yil));
            INSERT INTO Cari VALUES
                ('A', 2008, 'Bir', 12.5, '1.234,50', '2008-03-01', 3),
                ('B', 2008, NULL, NULL, '', '01.04.2008', NULL),
                ('C', 2008, '', 7, 'abc', 'dün', 2),
                ('D', 2008, 'Dört', 2, '38,5', '2008-05-06 10:20:00', 4);
        )");
    }
    db::Connection& c() { return *c_; }

private:
    db::Connection* c_ = nullptr;
};

// The same typed reads through a Recordset and a Row of each(), on each kind of value.
TEST_F(RowsTest, TypedReadsAgreeOnRecordsetAndStreamingRow) {
    struct Case {
        QString kod, field;
        QString text;
        std::optional<double> number;   // nullopt: the read throws TypeMismatch
        std::optional<QDate> date;
        bool dateFails;
    };
    const QList<Case> cases = {
        {"A", "Ad", "Bir", std::nullopt, std::nullopt, true},
        {"A", "Tutar", "12.5", 12.5, std::nullopt, true},
        {"A", "Metin", "1.234,50", 1234.5, std::nullopt, true},
        {"A", "Tarih", "2008-03-01", std::nullopt, QDate(2008, 3, 1), false},
        {"B", "Ad", "", 0, std::nullopt, false},                // Null
        {"B", "Tutar", "", 0, std::nullopt, false},             // Null
        {"B", "Metin", "", 0, std::nullopt, false},             // blank text
        {"B", "Tarih", "01.04.2008", std::nullopt, QDate(2008, 4, 1), false},
        {"C", "Ad", "", 0, std::nullopt, false},                // Empty text
        {"C", "Metin", "abc", std::nullopt, std::nullopt, true},
        {"C", "Tarih", "dün", std::nullopt, std::nullopt, true},
        {"D", "Metin", "38,5", 38.5, std::nullopt, true},
        {"D", "Tarih", "2008-05-06 10:20:00", std::nullopt, QDate(2008, 5, 6), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.kod + "." + k.field).toStdString());
        auto check = [&](const auto& r) {
            EXPECT_EQ(r.text(k.field), k.text);
            if (k.number) EXPECT_DOUBLE_EQ(r.number(k.field), *k.number);
            else EXPECT_EQ(errorOf([&] { r.number(k.field); }), err::TypeMismatch);
            if (k.dateFails) EXPECT_EQ(errorOf([&] { r.date(k.field); }), err::TypeMismatch);
            else EXPECT_EQ(r.date(k.field), k.date);
        };
        db::Recordset rs(c(), "SELECT * FROM Cari WHERE Kod = ?", {k.kod});
        check(rs);
        int rows = 0;
        c().each("SELECT * FROM Cari WHERE Kod = ?", {k.kod}, [&](const db::Row& r) {
            check(r);
            ++rows;
        });
        EXPECT_EQ(rows, 1);
    }
}

TEST_F(RowsTest, IntegerRequiredAndMissingFields) {
    db::Recordset rs(c(), "SELECT Kod, Adet, Tutar, Metin FROM Cari WHERE Kod = 'B'");
    EXPECT_EQ(rs.integer("Adet"), 0);
    EXPECT_EQ(rs.required("Kod").toString(), "B");
    try {
        rs.required("Adet");
        ADD_FAILURE() << "Null passed as a value";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::InvalidUseOfNull);
        EXPECT_TRUE(e.text.contains("Cari.Adet")) << e.text.toStdString();
    }
    EXPECT_EQ(errorOf([&] { rs.text("Yok"); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.number("Yok"); }), err::ItemNotFound);

    // A joined query still names the table a field comes from.
    c().each("SELECT a.Kod, b.Adet FROM Cari a JOIN Cari b ON b.Kod = 'B' WHERE a.Kod = 'A'", {},
             [&](const db::Row& r) {
                 try {
                     r.required("Adet");
                     ADD_FAILURE() << "Null passed as a value";
                 } catch (const AppError& e) {
                     EXPECT_EQ(e.number, err::InvalidUseOfNull);
                     EXPECT_TRUE(e.text.contains("Cari.Adet")) << e.text.toStdString();
                 }
                 EXPECT_EQ(errorOf([&] { r.integer("Yok"); }), err::ItemNotFound);
             });

    QList<qint64> counts;
    c().each("SELECT Adet, Metin FROM Cari ORDER BY Kod", {}, [&](const db::Row& r) {
        counts << r.integer("Adet");
    });
    EXPECT_EQ(counts, (QList<qint64>{3, 0, 2, 4}));
    // Text that rounds: "38,5" is 39 as the runtime's rounding gives it, half away from zero.
    c().each("SELECT Metin FROM Cari WHERE Kod = 'D'", {}, [&](const db::Row& r) { EXPECT_EQ(r.integer(0), 39); });
}

TEST_F(RowsTest, StreamingReadNestsReusesAndReportsFailures) {
    // A read inside another's callback, of the same text, steps its own statement.
    QStringList pairs;
    const QString sql = "SELECT Kod FROM Cari WHERE Kod <> ? ORDER BY Kod";
    c().each(sql, {"C"}, [&](const db::Row& outer) {
        const QString first = outer.text(0);
        c().each(sql, {first}, [&](const db::Row& inner) {
            if (inner.text(0) < first) pairs << first + inner.text(0);
        });
    });
    EXPECT_EQ(pairs, (QStringList{"BA", "DA", "DB", "DC"}));

    // A statement left by a failing callback is reset and serves the next read.
    EXPECT_EQ(errorOf([&] {
                  c().each(sql, {"A"}, [&](const db::Row&) { throw AppError(err::Overflow, "dur"); });
              }),
              err::Overflow);
    int n = 0;
    c().each(sql, {"A"}, [&](const db::Row&) { ++n; });
    EXPECT_EQ(n, 3);

    EXPECT_EQ(errorOf([&] { c().each(sql, {}, [](const db::Row&) {}); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { c().each("SELECT * FROM Yok", {}, [](const db::Row&) {}); }), err::TableNotFound);
    EXPECT_EQ(errorOf([&] { c().each("SELEC 1", {}, [](const db::Row&) {}); }), err::SyntaxError);
    EXPECT_EQ(errorOf([&] { c().each("SELECT 1; SELECT 2", {}, [](const db::Row&) {}); }), err::SyntaxError);

    // Values come as the Qt driver gives them: Null for NULL, integers and text.
    c().each("SELECT Ad, Yil, Tarih FROM Cari WHERE Kod = 'B'", {}, [&](const db::Row& r) {
        EXPECT_TRUE(db::isNull(r["ad"]));
        EXPECT_EQ(r["Yil"].typeId(), QMetaType::LongLong);
        EXPECT_EQ(r.fieldName(2), "Tarih");
        EXPECT_EQ(r.fieldCount(), 3);
    });
}

// A kept statement of a table that a schema step changes reads the table as it now is.
TEST_F(RowsTest, KeptStatementFollowsASchemaChange) {
    const QString sql = "SELECT * FROM Cari WHERE Kod = ?";
    auto names = [&] {
        QStringList out;
        c().each(sql, {"A"}, [&](const db::Row& r) {
            for (int i = 0; i < r.fieldCount(); ++i) out << r.fieldName(i);
        });
        return out;
    };
    EXPECT_EQ(names().size(), 7);
    writeStep("a.mdb-schema", "0002-not.sql", "ALTER TABLE Cari ADD COLUMN Notlar TEXT DEFAULT 'yok';");
    c().upgrade(path("a.mdb-schema"));
    EXPECT_EQ(names().last(), "Notlar");
    c().each(sql, {"A"}, [&](const db::Row& r) { EXPECT_EQ(r.text("Notlar"), "yok"); });

    // Another workstation's change is seen the same way.
    auto other = db::Connection::openSeparate(path("a.mdb"));
    other->execute("ALTER TABLE Cari DROP COLUMN Notlar");
    EXPECT_EQ(names().size(), 7);
}

// A write transaction asks the schema's version once; a column this
// connection adds inside it, a step's own or a statement's, is written at once,
// and one a rollback to a savepoint takes away again is not.
TEST_F(RowsTest, KeyedWritesInOneTransactionFollowItsOwnSchemaChanges) {
    const auto notes = [&](const char* kod) {
        return c().scalar("SELECT Notlar FROM Cari WHERE Kod = ? AND Yil = 2008", {kod}).toString();
    };
    db::Transaction t(c());
    db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "A"}, {"Yil", 2008}, {"Ad", "Bir"}});
    c().execute("ALTER TABLE Cari ADD COLUMN Notlar TEXT");
    db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "A"}, {"Yil", 2008}, {"Notlar", "yeni"}});
    EXPECT_EQ(notes("A"), "yeni");

    c().execute("SAVEPOINT sutun");
    c().execute("ALTER TABLE Cari ADD COLUMN Ek TEXT");
    db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "A"}, {"Yil", 2008}, {"Ek", "var"}});
    c().execute("ROLLBACK TO sutun");
    c().execute("RELEASE sutun");
    EXPECT_EQ(errorOf([&] { db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "A"}, {"Yil", 2008}, {"Ek", "yok"}}); }),
              err::ItemNotFound);
    db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "B"}, {"Yil", 2008}, {"Notlar", "iki"}});
    t.commit();
    EXPECT_EQ(notes("A"), "yeni");
    EXPECT_EQ(notes("B"), "iki");
}

TEST_F(RowsTest, UpsertUpdatesTheKeyedRowOrInsertsIt) {
    auto row = [&](const QString& kod, int yil) {
        QString out = "-";
        c().each("SELECT Ad, Tutar, Tarih FROM Cari WHERE Kod = ? AND Yil = ?", {kod, yil}, [&](const db::Row& r) {
            out = r.text(0) + "|" + r.text(1) + "|" + r.text(2);
        });
        return out;
    };
    // Key matched by the column's own rules (NOCASE), values converted as a Recordset writes them.
    EXPECT_FALSE(db::upsert(c(), "cari", {"KOD", "Yil"},
                            {{"kod", "a"}, {"Yil", 2008}, {"Tutar", "1.250,75"}, {"Tarih", QDate(2009, 1, 2)}}));
    EXPECT_EQ(row("A", 2008), "Bir|1250.75|2009-01-02");
    EXPECT_TRUE(db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "A"}, {"Yil", 2009}, {"Ad", "Yeni"}}));
    EXPECT_EQ(row("A", 2009), "Yeni||");
    EXPECT_EQ(row("A", 2008), "Bir|1250.75|2009-01-02");
    // Only key values: an existing row is left as it is.
    EXPECT_FALSE(db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "A"}, {"Yil", 2009}}));
    EXPECT_TRUE(db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "E"}, {"Yil", 2009}}));
    EXPECT_EQ(c().scalar("SELECT count(*) FROM Cari").toInt(), 6);

    EXPECT_EQ(errorOf([&] { db::upsert(c(), "Cari", {"Kod"}, {{"Kod", "A"}, {"Yok", 1}}); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { db::upsert(c(), "Cari", {"Kod"}, {{"Yil", 1}}); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { db::upsert(c(), "Cari", {"Kod"}, {{"Kod", "A"}, {"Tutar", "abc"}}); }),
              err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { db::upsert(c(), "Yok", {"Kod"}, {{"Kod", "A"}}); }), err::TableNotFound);

    // Inside a caller's transaction it joins it and goes with its rollback.
    {
        db::Transaction t(c());
        db::upsert(c(), "Cari", {"Kod", "Yil"}, {{"Kod", "F"}, {"Yil", 2009}});
    }
    EXPECT_EQ(row("F", 2009), "-");
}

}  // namespace

namespace {

// A connection taken "as is" applies no schema step and closes with its owner.
TEST_F(RowsTest, OpenAsIsLeavesTheFileAtItsStep) {
    const QString folder = writeStep("a.mdb-schema", "0002-not.sql", "ALTER TABLE Cari ADD COLUMN Notlar TEXT;");
    db::registerSchema("a.mdb", folder);
    db::Connection::closeAll();
    {
        auto c = db::Connection::openAsIs(path("a.mdb"));
        EXPECT_EQ(c->schemaVersion(), 1);
        EXPECT_EQ(c->scalar("SELECT count(*) FROM Cari").toInt(), 4);
    }
    EXPECT_EQ(db::Connection::openAsIs(path("a.mdb"))->schemaVersion(), 1);
    EXPECT_EQ(db::Connection::open(path("a.mdb")).schemaVersion(), 2);
}

// A table's version moves with every kind of write to it, ours or another connection's, and not with
// writes to other tables.
TEST_F(RowsTest, TableVersionFollowsWritesToTheTable) {
    auto other = db::Connection::openSeparate(path("a.mdb"));
    other->execute("CREATE TABLE Diger (N INTEGER)");
    db::TableVersion v = c().tableVersion("CARI");
    auto moved = [&] {
        const db::TableVersion now = c().tableVersion("Cari");
        const bool changed = now != v;
        v = now;
        return changed;
    };
    EXPECT_FALSE(moved());
    c().execute("INSERT INTO Diger VALUES (1)");
    EXPECT_FALSE(moved());
    const QStringList writes = {"UPDATE Cari SET Ad = 'x' WHERE Kod = 'A'", "INSERT INTO Cari (Kod, Yil) VALUES ('Z', 1)",
                                "DELETE FROM Cari WHERE Kod = 'Z'", "DELETE * FROM Cari"};
    for (const QString& sql : writes) {
        SCOPED_TRACE(sql.toStdString());
        c().execute(sql);
        EXPECT_TRUE(moved());
    }
    other->execute("INSERT INTO Cari (Kod, Yil) VALUES ('Y', 1)");
    EXPECT_TRUE(moved());
    db::Recordset rs(c(), "SELECT * FROM Cari");
    rs.Delete();
    EXPECT_TRUE(moved());
}

// A rollback takes back what the transaction wrote, so every version read during
// it is stale afterwards: after our ROLLBACK, and after one SQLite makes itself
// (a conflict clause that rolls the whole transaction back).
TEST_F(RowsTest, TableVersionMovesWhenATransactionIsRolledBack) {
    for (const bool sqlitesOwn : {false, true}) {
        SCOPED_TRACE(sqlitesOwn ? "SQLite's own rollback" : "ROLLBACK");
        const db::TableVersion before = c().tableVersion("Cari");
        c().begin();
        c().execute("UPDATE Cari SET Ad = 'geri' WHERE Kod = 'A'");
        const db::TableVersion during = c().tableVersion("Cari");
        EXPECT_NE(during, before);
        if (sqlitesOwn) {
            EXPECT_EQ(errorOf([&] { c().execute("INSERT OR ROLLBACK INTO Cari (Kod, Yil) VALUES ('A', 2008)"); }),
                      err::DuplicateKey);
            EXPECT_EQ(c().tableVersion("Cari") == during, false);
        }
        c().rollback();   // finds SQLite's own rollback done, or makes it
        const db::TableVersion after = c().tableVersion("Cari");
        EXPECT_NE(after, during);
        EXPECT_NE(after, before);
        EXPECT_EQ(c().scalar("SELECT Ad FROM Cari WHERE Kod = 'A'").toString(), "Bir");
    }
}

// Observers are told of rows, commits and rollbacks of every connection, and
// the layer's own bookkeeping (table versions) goes on while they listen.
TEST_F(RowsTest, WriteObserversHearEveryConnectionWithoutStoppingVersions) {
    struct Heard : db::WriteObserver {
        QStringList events;
        void rowWritten(const QString&, const char* table) override { events << QString("row %1").arg(table); }
        void committed(const QString&) override { events << "commit"; }
        void rolledBack(const QString&) override { events << "rollback"; }
    } heard;
    db::addWriteObserver(&heard);
    db::addWriteObserver(&heard);   // once only
    auto other = db::Connection::openSeparate(path("a.mdb"));

    db::TableVersion v = c().tableVersion("Cari");
    c().execute("UPDATE Cari SET Ad = 'x' WHERE Kod = 'A'");
    EXPECT_NE(c().tableVersion("Cari"), v);
    {
        db::Transaction t(c());
        c().execute("DELETE FROM Cari WHERE Kod = 'B'");
    }
    c().scalar("SELECT count(*) FROM Cari");   // a read commits nothing
    other->execute("UPDATE Cari SET Ad = 'y' WHERE Kod = 'C'");
    EXPECT_EQ(heard.events, QStringList({"row Cari", "commit", "row Cari", "rollback", "row Cari", "commit"}));

    db::removeWriteObserver(&heard);
    v = c().tableVersion("Cari");
    c().execute("UPDATE Cari SET Ad = 'z' WHERE Kod = 'A'");
    EXPECT_NE(c().tableVersion("Cari"), v);
    EXPECT_EQ(heard.events.size(), 6);
}

}  // namespace

// A list read a page at a time: the pages, whatever their size, make the whole
// list in its order, each row once; a page that ends exactly at the last row
// says rows may follow and the next one is empty; a page with no limit is all.
TEST_F(RowsTest, PagesOfAListMakeTheWholeList) {
    const QString sql = QStringLiteral(
        "SELECT Kod, rowid FROM Cari WHERE (Ad LIKE ? OR Ad IS NULL OR Tutar > 5) AND rowid > ? ORDER BY rowid LIMIT ?");
    const auto read = [&](int limit, int* pages) {
        QStringList out;
        db::KeyPage page{0, limit};
        bool more = true;
        for (*pages = 0; more; ++*pages) {
            more = db::eachPage(c(), sql, {"D%"}, page, [&](const db::Row& r) { out << r.text(0); });
            if (*pages > 10) break;
        }
        return out;
    };
    int pages = 0;
    EXPECT_EQ(read(-1, &pages), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(read(1, &pages), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(pages, 5) << "four full pages, then an empty one";
    EXPECT_EQ(read(3, &pages), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(pages, 2);
    c().execute("DELETE FROM Cari WHERE Kod = 'B'");
    EXPECT_EQ(read(2, &pages), (QStringList{"A", "C", "D"}));
}
