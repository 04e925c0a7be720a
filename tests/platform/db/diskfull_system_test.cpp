// A full disk as SQLite's own unix VFS meets it: the C library's calls fail
// with ENOSPC (interposed for the test executables: support/platform/filecalls), and the VFS goes on
// as it does on a real full disk, retrying a journal it could not create as a
// read-only open, which leaves another system error behind. The journal's
// creation and a sync are still error 61, "Disk dolu".
#include "dbfixture.h"
#include "support/platform/filecalls.h"

using filecalls::NoSpace;

namespace {
class SystemDiskFullTest : public DbTest {
protected:
    void TearDown() override {
        filecalls::failWithNoSpace(NoSpace::Nowhere);
        DbTest::TearDown();
    }
};
}  // namespace

TEST_F(SystemDiskFullTest, AJournalOrSyncThatFindsNoSpaceIsErrorSixtyOne) {
    makeDb("a.mdb", "CREATE TABLE t (a TEXT);");
    db::Connection::closeAll();
    db::Connection& c = db::Connection::open(path("a.mdb"));
    for (const NoSpace where : {NoSpace::JournalCreation, NoSpace::Sync}) {
        SCOPED_TRACE(where == NoSpace::JournalCreation ? "journal" : "sync");
        filecalls::failWithNoSpace(where);
        try {
            db::Transaction t(c);
            c.execute("INSERT INTO t VALUES ('x')");
            t.commit();
            ADD_FAILURE() << "the write went through";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::DiskFull) << e.text.toStdString();
            EXPECT_TRUE(e.text.startsWith("Disk dolu")) << e.text.toStdString();
        }
        filecalls::failWithNoSpace(NoSpace::Nowhere);
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    }
    // Another failure to open is not a full disk.
    c.execute("INSERT INTO t VALUES ('y')");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 1);
    EXPECT_EQ(errorOf([] { db::Connection::open("/yok/boyle/bir/klasor/a.mdb"); }), err::DatabaseFileNotFound);
}
