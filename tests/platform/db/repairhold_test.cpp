// A file being repaired at another workstation, a file replaced under a
// connection, a compaction held against writers, a write inside a read
// snapshot, a read kept waiting and a file the user may not open: refused or
// carried out, never lost, and told in Turkish.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbfixture.h"
#include "platform/db/maintenance.h"
#include "platform/db/readtransaction.h"

namespace {

class RepairHoldTest : public DbTest {
protected:
    void SetUp() override { wait_ = db::writeLockWait(); }
    void TearDown() override {
        db::setWriteLockWait(wait_);
        db::setCompactHook({});
        for (auto& p : processes_)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(60000);
            }
        DbTest::TearDown();
    }

    // Another workstation (the lock probe) in one of its modes; returned once it said `ready`.
    QProcess* elsewhere(const QStringList& args, const char* ready) {
        processes_.push_back(std::make_unique<QProcess>());
        QProcess* p = processes_.back().get();
        p->start(DRAVONIK_LOCK_PROBE, args);
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000)) break;
        EXPECT_EQ(p->readLine().trimmed().toStdString(), ready) << p->readAllStandardError().toStdString();
        return p;
    }
    static void letGo(QProcess* p, const char* line = "go\n") {
        p->write(line);
        p->closeWriteChannel();
        p->waitForFinished(60000);
    }
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const AppError& e) {
            return QString::number(e.number) + ' ' + e.text;
        }
        return {};
    }
    static int count(const QString& file) {
        return db::Connection::openAsIs(file)->scalar("SELECT COUNT(*) FROM T").toInt();
    }

    int wait_ = 0;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace

// While another workstation repairs the file, every way of writing to it is
// refused at once, naming who repairs, and writes nothing; this process's own
// mark refuses nothing; once the repair ends, writes go through.
TEST_F(RepairHoldTest, WritesWhileAnotherWorkstationRepairsAreRefusedNamingIt) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* repair = elsewhere({file, "--repair", "AYŞE (iş istasyonu MASA-A)"}, "marked");
    ASSERT_EQ(db::repairUnderWay(file), std::optional<QString>("AYŞE (iş istasyonu MASA-A)"));
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"a save", [&] {
             db::Transaction t(c);
             c.execute("INSERT INTO T VALUES (1)");
             t.commit();
         }},
        {"a lone statement", [&] { c.execute("INSERT INTO T VALUES (2)"); }},
        {"a lone statement by scalar", [&] { c.scalar("INSERT INTO T VALUES (3) RETURNING N"); }},
        {"a save waiting briefly", [&] {
             ASSERT_TRUE(c.tryBegin(10));
             c.rollback();
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        const QString said = refusal(w.write);
        EXPECT_TRUE(said.startsWith("3218 Veritabanı şu anda AYŞE (iş istasyonu MASA-A) tarafından onarılıyor"))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(file))) << said.toStdString();
        EXPECT_FALSE(c.inTransaction());
    }
    EXPECT_EQ(count(file), 0);
    letGo(repair);
    EXPECT_EQ(db::repairUnderWay(file), std::nullopt);
    for (const auto& w : writes) EXPECT_EQ(refusal(w.write), "") << w.what;

    // This process's own mark: its repair writes the kept sums itself.
    {
        db::RepairMark mine({file}, "BEN");
        EXPECT_EQ(db::repairUnderWay(file), std::nullopt);
        EXPECT_EQ(refusal(writes[0].write), "");
        // A second repair of the same file is refused while the first runs, naming it.
        QProcess second;
        second.start(DRAVONIK_LOCK_PROBE, {file, "--repair", "İKİNCİ"});
        second.waitForFinished(60000);
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains("BEN tarafından onarılıyor"));
    }
    EXPECT_FALSE(QFileInfo::exists(file + "-onarim")) << "the mark goes with the repair";
}

// Another workstation's repair renamed its compacted copy over the file this
// connection has open: the next save or lone write opens the new file and
// lands there (never "salt okunur"); a save already begun on the old file is
// refused in Turkish, saying what to do.
TEST_F(RepairHoldTest, AFileReplacedUnderTheConnectionIsOpenedAnew) {
    const QString file = path("a.mdb");
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const auto replace = [&] {
        const QString copy = path("copy.mdb");
        QFile::remove(copy);
        db::Connection::openAsIs(file)->execute("VACUUM INTO ?", {copy});
        ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
    };
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"a save", [&] {
             db::Transaction t(c);
             c.execute("INSERT INTO T VALUES (1)");
             t.commit();
         }},
        {"a lone statement", [&] { c.execute("INSERT INTO T VALUES (2)"); }},
    };
    int expected = 0;
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        c.scalar("SELECT COUNT(*) FROM T");
        replace();
        EXPECT_EQ(refusal(w.write), "");
        EXPECT_EQ(count(file), ++expected) << "the row is in the file now in place";
    }

    c.begin();
    c.execute("INSERT INTO T VALUES (3)");
    replace();
    const QString said = refusal([&] {
        c.execute("INSERT INTO T VALUES (4)");
        c.commit();
    });
    c.rollback();
    EXPECT_FALSE(said.contains("salt okunur")) << said.toStdString();
    if (!said.isEmpty()) {
        EXPECT_TRUE(said.contains("yenisiyle değiştirildi")) << said.toStdString();
        EXPECT_EQ(count(file), expected) << "nothing of the refused save";
    }
    EXPECT_EQ(refusal(writes[0].write), "");
    EXPECT_EQ(count(file), expected + 1);
}

// A save held open at another workstation as the compaction starts: the
// compaction waits for it as long as a save waits, then fails in Turkish with
// the file unchanged; the save, committed afterwards, is in the file.
TEST_F(RepairHoldTest, ACompactionWaitsForASaveElsewhereAndNeverSwallowsIt) {
    db::setWriteLockWait(400);
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    c.execute("INSERT INTO T VALUES (1)");
    const QString file = path("a.mdb");
    QProcess* save = elsewhere({file}, "locked");
    const QString said = refusal([&] { db::compact(file, path("Temp.mdb")); });
    EXPECT_TRUE(said.startsWith("3218 Başka bir iş istasyonunun bu dosyaya kaydı")) << said.toStdString();
    EXPECT_TRUE(said.contains("sıkıştırılmadı")) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("Temp.mdb")));
    letGo(save, "commit\n");
    EXPECT_EQ(count(file), 2) << "the save held during the compaction is kept";

    // Told as it waits: the stage before the copy.
    save = elsewhere({file}, "locked");
    QList<db::CompactStage> stages;
    refusal([&] { db::compact(file, path("Temp.mdb"), [&](db::CompactStage s, double) { stages << s; }); });
    letGo(save, "commit\n");
    ASSERT_FALSE(stages.isEmpty());
    EXPECT_EQ(stages.first(), db::CompactStage::Waiting);
    EXPECT_FALSE(stages.contains(db::CompactStage::Copying));
    EXPECT_EQ(count(file), 3);
}

// Between the copy and its replacement the file is held: a save that
// another workstation starts then waits and fails, and is not lost.
TEST_F(RepairHoldTest, ASaveElsewhereDuringTheCompactionIsRefusedNotLost) {
    db::setWriteLockWait(400);
    makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QString said;
    db::setCompactHook([&](db::CompactStep step, const QString&) {
        if (step != db::CompactStep::Copied) return;
        // A workstation that waits for the lock at most 300 ms.
        QProcess p;
        p.start(DRAVONIK_QUEUE_PROBE, {file, "7", "300"});
        p.waitForFinished(60000);
        said = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    });
    db::compact(file, path("Temp.mdb"));
    if (said.endsWith("saved"))
        EXPECT_EQ(count(file), 1) << "a save told done during the compaction is in the compacted file";
    else
        EXPECT_TRUE(said.endsWith("error 3218")) << said.toStdString();
}

// A statement that writes, run inside a load's read snapshot, is refused as a
// write transaction is there: it would take the write lock outside the line
// and hold it until the snapshot ends. Nothing is written, and a save
// elsewhere goes through at once afterwards.
TEST_F(RepairHoldTest, ALoneWriteInsideAReadSnapshotIsRefused) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"execute", [&] { c.execute("INSERT INTO T VALUES (1)"); }},
        {"execute update", [&] { c.execute("UPDATE T SET N = 2"); }},
        {"scalar", [&] { c.scalar("INSERT INTO T VALUES (3) RETURNING N"); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        QString said;
        {
            db::ReadTransaction snapshot(c);
            c.scalar("SELECT COUNT(*) FROM T");
            said = refusal(w.write);
        }
        EXPECT_TRUE(said.startsWith("5 Okuma işlemi sürerken yazma işlemi başlatılamaz")) << said.toStdString();
        db::setWriteLockWait(200);
        auto other = db::Connection::openSeparate(path("a.mdb"));
        EXPECT_EQ(refusal([&] { other->execute("INSERT INTO T VALUES (9)"); }), "");
        other->execute("DELETE FROM T");
    }
}

// A read kept waiting by another workstation's save past the wait fails with
// the Turkish text: what could not be done, the file, what to do.
TEST_F(RepairHoldTest, AReadKeptWaitingIsToldInTurkish) {
    db::setWriteLockWait(300);
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    c.execute("PRAGMA busy_timeout = 100");
    QProcess* save = elsewhere({path("a.mdb"), "--exclusive"}, "locked");
    const QString said = refusal([&] { c.scalar("SELECT COUNT(*) FROM T"); });
    letGo(save);
    EXPECT_TRUE(said.startsWith("3218 ")) << said.toStdString();
    const QString turkish = said.section(" (SQLite:", 0, 0);
    EXPECT_TRUE(turkish.contains("bilgiler okunamadı")) << said.toStdString();
    EXPECT_TRUE(turkish.contains(QDir::toNativeSeparators(path("a.mdb")))) << said.toStdString();
    EXPECT_FALSE(turkish.contains("database is locked")) << said.toStdString();
}

// A database file this user may not open at all (another user's, 0600): the
// failure names the file, whose it is and what to do, in Turkish, not
// SQLite's "unable to open database file".
TEST_F(RepairHoldTest, ADatabaseFileTheUserMayNotOpenIsNamedWithItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a workstation as another user";
    makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    db::Connection::closeAll();
    const QString file = path("a.mdb");
    ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    QProcess p;
    p.setChildProcessModifier([] {
        const gid_t groups[] = {47111};
        if (::setgroups(1, groups) != 0 || ::setgid(47111) != 0 || ::setuid(47121) != 0) ::_exit(126);
    });
    p.start(DRAVONIK_WRITE_PROBE, {file, "INSERT INTO T VALUES (1)"});
    p.waitForFinished(60000);
    const QString said = QString::fromUtf8(p.readAllStandardError()).trimmed();
    const QString turkish = said.section(" (SQLite:", 0, 0);
    EXPECT_TRUE(said.startsWith("75 Veritabanı dosyası açılamadı: " + file)) << said.toStdString();
    EXPECT_TRUE(turkish.contains("sahibi: root")) << said.toStdString();
    EXPECT_TRUE(turkish.contains("Yöneticiniz")) << said.toStdString();
    EXPECT_FALSE(turkish.contains("unable to open")) << said.toStdString();
}
