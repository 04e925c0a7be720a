// A save while another workstation holds the write lock: the begin waits for
// the lock up to the write-lock wait (set short here), then the save fails with
// 3218 naming the file and has written nothing; once the lock is let go the
// next save goes through.
#include <QFileInfo>
#include <QProcess>

#include "dbfixture.h"

namespace {

class LockTest : public DbTest {
protected:
    void SetUp() override {
        wait_ = db::writeLockWait();
        db::setWriteLockWait(300);
        db::setWriteLockWaitingHook([this](bool waiting) { hook_ << waiting; });
    }
    void TearDown() override {
        db::setWriteLockWait(wait_);
        db::setWriteLockWaitingHook(nullptr);
        if (probe_.state() != QProcess::NotRunning) {
            probe_.write("go\n");
            probe_.waitForFinished(-1);
        }
        DbTest::TearDown();
    }

    // The second workstation takes the lock; true once it holds it.
    bool lockedElsewhere(const QString& file) {
        probe_.start(DRAVONIK_LOCK_PROBE, {file});
        if (!probe_.waitForStarted(-1)) return false;
        while (!probe_.canReadLine())
            if (!probe_.waitForReadyRead(-1)) return false;
        return probe_.readLine().trimmed() == "locked";
    }

    void save(db::Connection& c) {
        db::Transaction t(c);
        c.execute("INSERT INTO T VALUES (1)");
        c.execute("INSERT INTO T VALUES (2)");
        t.commit();
    }

    QProcess probe_;
    QList<bool> hook_;
    int wait_ = 0;
};

TEST_F(LockTest, ASaveWaitsForTheLockThenReports3218AndWritesNothing) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    ASSERT_TRUE(lockedElsewhere(path("a.mdb"))) << probe_.readAllStandardError().toStdString();

    try {
        save(c);
        FAIL() << "the save went through while another workstation held the lock";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::RecordLocked);
        EXPECT_TRUE(e.text.contains("a.mdb")) << e.text.toStdString();
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(hook_, (QList<bool>{true, false})) << "the hourglass while waiting, and off again";

    probe_.write("go\n");
    ASSERT_TRUE(probe_.waitForFinished(-1));
    EXPECT_EQ(probe_.exitCode(), 0) << probe_.readAllStandardError().toStdString();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toInt(), 0) << "nothing of either workstation was written";

    save(c);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toInt(), 2);
    EXPECT_EQ(hook_.size(), 2) << "a begin that gets the lock at once shows no hourglass";
}

// The journal of another workstation's save under way is no leftover, nor is
// one whose writer died before it overwrote anything (SQLite writes the
// journal's magic only then). One that was synced and has no writer is, until
// the next read rolls it back.
TEST_F(LockTest, AJournalIsHotOnlyWhenItsWriterIsGoneAfterTouchingTheFile) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1);");
    const QString journal = path("a.mdb-journal");
    EXPECT_FALSE(db::Connection::hotJournal(path("a.mdb"))) << "no journal at all";
    ASSERT_TRUE(lockedElsewhere(path("a.mdb"))) << probe_.readAllStandardError().toStdString();
    ASSERT_TRUE(QFileInfo(journal).size() > 0);
    EXPECT_FALSE(db::Connection::hotJournal(path("a.mdb"))) << "its writer holds it";
    probe_.kill();
    ASSERT_TRUE(probe_.waitForFinished(-1));
    ASSERT_TRUE(QFileInfo::exists(journal));
    EXPECT_FALSE(db::Connection::hotJournal(path("a.mdb"))) << "the killed writer never overwrote a page";
    {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(512, '\x5a'));
    }
    EXPECT_TRUE(db::Connection::hotJournal(db::connectionString(path("a.mdb"))));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toInt(), 1);
    EXPECT_FALSE(db::Connection::hotJournal(path("a.mdb"))) << "the read took it away";
}

}  // namespace
