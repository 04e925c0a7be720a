// A save while another workstation holds the write lock: the begin waits for
// the lock up to the write-lock wait (set short here), then the save fails with
// 3218 naming the file and has written nothing; once the lock is let go the
// next save goes through.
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
            probe_.waitForFinished(60000);
        }
        DbTest::TearDown();
    }

    // The second workstation takes the lock; true once it holds it.
    bool lockedElsewhere(const QString& file) {
        probe_.start(DRAVONIK_LOCK_PROBE, {file});
        if (!probe_.waitForStarted(60000)) return false;
        while (!probe_.canReadLine())
            if (!probe_.waitForReadyRead(60000)) return false;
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
    ASSERT_TRUE(probe_.waitForFinished(60000));
    EXPECT_EQ(probe_.exitCode(), 0) << probe_.readAllStandardError().toStdString();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toInt(), 0) << "nothing of either workstation was written";

    save(c);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T").toInt(), 2);
    EXPECT_EQ(hook_.size(), 2) << "a begin that gets the lock at once shows no hourglass";
}

}  // namespace
