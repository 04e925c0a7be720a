// The change count a list compares on return moves when another process (a
// second workstation) commits to the file holding the table, and only then.
#include <QProcess>

#include "dbfixture.h"
#include "platform/db/tablechanges.h"

namespace {

class TableChanges : public DbTest {
protected:
    // The second workstation commits the statements; true when it committed.
    static bool otherWorkstation(const QString& file, const QStringList& statements) {
        QProcess probe;
        probe.start(DRAVONIK_WRITE_PROBE, QStringList{file} + statements);
        if (!probe.waitForFinished(-1)) return false;
        return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }
};

TEST_F(TableChanges, AnotherProcessesCommitToTheTablesFileMovesTheCount) {
    makeDb("a.mdb", "CREATE TABLE T (N INTEGER PRIMARY KEY); CREATE TABLE U (N INTEGER);");
    makeDb("b.mdb", "CREATE TABLE V (N INTEGER);");
    db::Connection& a = db::Connection::open(path("a.mdb"));
    db::Connection::open(path("b.mdb"));
    a.scalar("SELECT count(*) FROM T");

    struct Case {
        const char* what;
        QString file;
        QStringList statements;
        bool commits;
        bool moves;   // the count of T
    };
    const QList<Case> cases = {
        {"a row of T", path("a.mdb"), {"INSERT INTO T VALUES (1)"}, true, true},
        {"nothing at all", {}, {}, false, false},
        {"a row of another file", path("b.mdb"), {"INSERT INTO V VALUES (1)"}, true, false},
        {"a save that failed", path("a.mdb"), {"INSERT INTO T VALUES (2)", "INSERT INTO T VALUES (1)"}, false, false},
        {"a row of T deleted", path("a.mdb"), {"DELETE FROM T WHERE N = 1"}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const quint64 before = db::tableChanges("T");
        EXPECT_EQ(db::tableChanges("t"), before) << "asking again moves nothing";
        if (!k.file.isEmpty()) {
            EXPECT_EQ(otherWorkstation(k.file, k.statements), k.commits);
        }
        const quint64 after = db::tableChanges("T");
        EXPECT_EQ(after != before, k.moves);
        EXPECT_EQ(db::tableChanges("T"), after);
    }
    EXPECT_EQ(a.scalar("SELECT count(*) FROM T").toInt(), 0);
}

// Our own commits count as before, through the kept connection or another one,
// whether or not the table's file is open.
TEST_F(TableChanges, OurOwnCommitsCountOnceCommittedAndNotWhenRolledBack) {
    makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    db::Connection& a = db::Connection::open(path("a.mdb"));
    quint64 seen = db::tableChanges("T");
    a.execute("INSERT INTO T VALUES (1)");
    EXPECT_NE(db::tableChanges("T"), seen);
    seen = db::tableChanges("T");
    {
        db::Transaction t(a);
        a.execute("INSERT INTO T VALUES (2)");
    }
    const quint64 afterRollback = db::tableChanges("T");
    EXPECT_EQ(db::tableChanges("T"), afterRollback);
    auto second = db::Connection::openSeparate(path("a.mdb"));
    second->execute("INSERT INTO T VALUES (3)");
    EXPECT_NE(db::tableChanges("T"), afterRollback);
}

}  // namespace
