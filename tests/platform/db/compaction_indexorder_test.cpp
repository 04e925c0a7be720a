// The compaction's copy holds every index in our collation's order, those a
// SQLite tool with its own NOCASE wrote out of it too (the copy inserts each
// entry of a collated index where our rules put it), with no REINDEX after
// it; the compacted file is sound and its Turkish look-ups find their rows.
#include <sqlite3.h>

#include <QRegularExpression>
#include <mutex>

#include "dbfixture.h"
#include "support/othertool.h"

namespace {

// Every REINDEX any connection of this process runs while one lives, by the
// index it names (a trace put on each connection as SQLite opens it).
class ReindexesSeen {
public:
    ReindexesSeen() {
        seen().clear();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ~ReindexesSeen() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    QStringList names() const {
        std::lock_guard lock(mutex());
        QStringList sorted = seen();
        sorted.sort();
        return sorted;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList& seen() {
        static QStringList s;
        return s;
    }
    static int traced(unsigned, void*, void*, void* text) {
        static const QRegularExpression reindex(QStringLiteral("^\\s*REINDEX\\s+\"?([^\"]+)\"?"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = reindex.match(QString::fromUtf8(static_cast<const char*>(text)));
        if (m.hasMatch()) {
            std::lock_guard lock(mutex());
            seen() << m.captured(1);
        }
        return 0;
    }
    static int install(sqlite3* h, const char**, const void*) {
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &traced, nullptr);
        return SQLITE_OK;
    }
};

const char* const kCities[] = {"İZMİR", "istanbul", "Iğdır", "ığdır köyü", "ANKARA", "çorum", "Çankırı", "şile",
                               "Şanlıurfa", "ırmak", "İnegöl", "iğneada", "Zonguldak", "ödemiş", "Ordu", "izmir",
                               "IĞDIR", "Ümraniye", "umut", "Ilgaz", "ilgın"};

class CompactionIndexOrderTest : public DbTest {
protected:
    int count(db::Connection& c, const QString& sql) { return c.scalar(sql).toInt(); }

    // The entries of an index as it holds them (read through it alone), and
    // the rows sorted by our rules in the index's order (`order`, naming the
    // collation), each as its key and the row it stands for (`last`: the
    // rowid, or a table's primary key).
    struct Entries {
        QStringList held, sorted;
    };
    static Entries entries(db::Connection& c, const QString& table, const QString& index, const QString& keys,
                           const QString& order, const QString& last = "rowid", const QString& where = {}) {
        const QString filter = where.isEmpty() ? QString() : " WHERE " + where;
        Entries e;
        c.each(QStringLiteral("SELECT quote(%1) || ' #' || %2 FROM %3 INDEXED BY %4%5").arg(keys, last, table, index, filter),
               {}, [&](const db::Row& r) { e.held << r.text(0); });
        // Sorted apart from any index (a table without rowid is itself one).
        c.each(QStringLiteral("SELECT quote(%1) || ' #' || last_ FROM (SELECT %2 AS last_, * FROM %3%4 LIMIT -1) "
                              "ORDER BY %5, last_")
                   .arg(keys, last, table, filter, order),
               {}, [&](const db::Row& r) { e.sorted << r.text(0); });
        EXPECT_FALSE(e.held.isEmpty());
        return e;
    }
    static void inOurOrder(db::Connection& c, const QString& table, const QString& index, const QString& keys,
                           const QString& order, const QString& last = "rowid", const QString& where = {}) {
        const Entries e = entries(c, table, index, keys, order, last, where);
        EXPECT_EQ(e.held, e.sorted) << index.toStdString() << " is not in our order";
    }
};

}  // namespace

// Written by the program (TURKCE), the city indexes are in our order; the
// other tool adds a table of its own and rows to a table of ours, both with
// its NOCASE, which puts their indexes out of our order. After the
// compaction, the repair's way (progress shown), every index is in our
// order, none was built again by a REINDEX, and each Turkish look-up finds
// its rows.
TEST_F(CompactionIndexOrderTest, IndexesOutOfOrderComeOutInOurOrderWithoutAReindex) {
    db::Connection& c = makeDb("a.mdb",
                               "CREATE TABLE Il (Ad TEXT COLLATE TURKCE, Grup INTEGER);"
                               "CREATE INDEX Il_Ad ON Il (Ad);"
                               "CREATE INDEX Il_Grup_Ad ON Il (Grup, Ad DESC);"
                               "CREATE TABLE Ilce (Ad TEXT COLLATE NOCASE, Grup INTEGER);"
                               "CREATE INDEX Ilce_Grup_Ad ON Ilce (Grup, Ad);");
    {
        db::Transaction t(c);
        int i = 0;
        for (const char* city : kCities) {
            c.execute("INSERT INTO Il (Ad, Grup) VALUES (?, ?)", {QString::fromUtf8(city), i++ % 3});
            c.execute("INSERT INTO Ilce (Ad, Grup) VALUES (?, 1)", {QString::fromUtf8(city)});
        }
        t.commit();
    }
    db::Connection::close(path("a.mdb"));
    othertool::use(path("a.mdb"), [](QSqlQuery& q) {
        ASSERT_TRUE(q.exec("CREATE TABLE Sehir (Ad TEXT COLLATE NOCASE)"));
        ASSERT_TRUE(q.exec("CREATE INDEX Sehir_Ad ON Sehir (Ad)"));
        for (const char* city : kCities) {
            ASSERT_TRUE(q.exec(QString("INSERT INTO Sehir VALUES ('%1')").arg(QString::fromUtf8(city))));
            // Into our table, under the other tool's letter rules.
            ASSERT_TRUE(q.exec(QString("INSERT INTO Ilce (Ad, Grup) VALUES ('%1 köyü', 1)").arg(QString::fromUtf8(city))));
        }
    });
    ASSERT_NE(db::Connection::open(path("a.mdb")).scalar("PRAGMA integrity_check").toString(), "ok")
        << "the other tool's rows disagree with our letter rules";
    db::Connection::close(path("a.mdb"));

    const ReindexesSeen reindexes;
    QList<db::CompactStage> stages;
    db::compact(path("a.mdb"), path("Temp.mdb"), [&](db::CompactStage s, double) { stages << s; });
    EXPECT_EQ(reindexes.names(), QStringList());
    EXPECT_EQ(stages.last(), db::CompactStage::Writing);

    db::Connection& after = db::Connection::open(path("a.mdb"));
    EXPECT_EQ(after.scalar("PRAGMA integrity_check").toString(), "ok");
    inOurOrder(after, "Sehir", "Sehir_Ad", "Ad", "Ad COLLATE TURKCE");
    inOurOrder(after, "Ilce", "Ilce_Grup_Ad", "Grup || '/' || Ad", "Grup, Ad COLLATE TURKCE");
    inOurOrder(after, "Il", "Il_Ad", "Ad", "Ad COLLATE TURKCE");
    inOurOrder(after, "Il", "Il_Grup_Ad", "Grup || '/' || Ad", "Grup, Ad COLLATE TURKCE DESC");
    EXPECT_EQ(count(after, "SELECT COUNT(*) FROM Sehir WHERE Ad = 'İSTANBUL'"), 1);
    EXPECT_EQ(count(after, "SELECT COUNT(*) FROM Sehir WHERE Ad = 'IZMIR'"), 0);
    EXPECT_EQ(count(after, "SELECT COUNT(*) FROM Sehir WHERE Ad = 'İzmir'"), 2);
    EXPECT_EQ(count(after, "SELECT COUNT(*) FROM Ilce WHERE Grup = 1 AND Ad = 'ŞİLE KÖYÜ'"), 1);
    EXPECT_EQ(count(after, "SELECT COUNT(*) FROM Ilce WHERE Grup = 1 AND Ad = 'ığdır'"), 2);
    EXPECT_EQ(count(after, "SELECT COUNT(*) FROM Il WHERE Ad = 'ILGAZ'"), 1);
    EXPECT_EQ(count(after, "SELECT COUNT(*) FROM Il WHERE Grup = 0 AND Ad = 'İZMİR'"), 2);
}

// Out of our order in each way an index can be: in a second column, a
// descending one, a unique index, a partial one, an index of a table without
// rowid and that table's own primary key. Each comes out in our order, with
// no REINDEX, and its Turkish look-ups find their rows.
TEST_F(CompactionIndexOrderTest, EachKindOfIndexComesOutInOurOrder) {
    struct Case {
        const char* index;
        const char* definition;
        const char* table;
        const char* keys;
        const char* order;
        const char* last;
        const char* where;
    };
    const Case cases[] = {
        {"K_Grup_Ad", "CREATE INDEX K_Grup_Ad ON K (Grup, Ad)", "K", "Grup || '/' || Ad", "Grup, Ad COLLATE TURKCE", "rowid", ""},
        {"K_Ad_Desc", "CREATE INDEX K_Ad_Desc ON K (Ad DESC)", "K", "Ad", "Ad COLLATE TURKCE DESC", "rowid", ""},
        {"K_Ad_Unique", "CREATE UNIQUE INDEX K_Ad_Unique ON K (Ad, Sira)", "K", "Ad || '/' || Sira", "Ad COLLATE TURKCE, Sira",
         "rowid", ""},
        {"K_Ad_Partial", "CREATE INDEX K_Ad_Partial ON K (Ad) WHERE Grup = 1", "K", "Ad", "Ad COLLATE TURKCE", "rowid", "Grup = 1"},
        {"W_Ad", "CREATE INDEX W_Ad ON W (Ad)", "W", "Ad", "Ad COLLATE TURKCE", "Kod", ""},
        {"sqlite_autoindex_P_1", "", "P", "Ad", "Ad COLLATE TURKCE", "Yil", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        const QString file = QStringLiteral("%1.mdb").arg(k.index);
        makeDb(file, QStringLiteral("CREATE TABLE K (Ad TEXT COLLATE NOCASE, Grup INTEGER, Sira INTEGER);"
                                    "CREATE TABLE W (Kod INTEGER PRIMARY KEY, Ad TEXT COLLATE NOCASE) WITHOUT ROWID;"
                                    "CREATE TABLE P (Ad TEXT COLLATE NOCASE, Yil INTEGER, PRIMARY KEY (Ad, Yil)) "
                                    "WITHOUT ROWID;%1")
                         .arg(*k.definition ? QStringLiteral("%1;").arg(k.definition) : QString()));
        db::Connection::close(path(file));
        othertool::use(path(file), [](QSqlQuery& q) {
            int i = 0;
            for (const char* city : kCities) {
                const QString name = QString::fromUtf8(city);
                ASSERT_TRUE(q.exec(QString("INSERT INTO K VALUES ('%1', 1, %2)").arg(name).arg(i)));
                ASSERT_TRUE(q.exec(QString("INSERT INTO W VALUES (%2, '%1')").arg(name).arg(i)));
                ASSERT_TRUE(q.exec(QString("INSERT INTO P VALUES ('%1', %2)").arg(name).arg(i++)));
            }
        });
        {
            const Entries before =
                entries(db::Connection::open(path(file)), k.table, k.index, k.keys, k.order, k.last, k.where);
            EXPECT_NE(before.held, before.sorted) << "the other tool's order is ours";
            db::Connection::close(path(file));
        }
        const ReindexesSeen reindexes;
        db::compact(path(file), path("Temp.mdb"));
        EXPECT_EQ(reindexes.names(), QStringList());
        db::Connection& after = db::Connection::open(path(file));
        EXPECT_EQ(after.scalar("PRAGMA integrity_check").toString(), "ok");
        inOurOrder(after, k.table, k.index, k.keys, k.order, k.last, k.where);
        EXPECT_EQ(count(after, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Ad = 'İSTANBUL'").arg(k.table)), 1);
        EXPECT_EQ(count(after, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Ad = 'IZMIR'").arg(k.table)), 0);
        EXPECT_EQ(count(after, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Ad = 'izmir'").arg(k.table)), 2);
        db::Connection::close(path(file));
    }
}
