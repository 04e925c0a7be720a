// A file being repaired at another workstation, a file replaced under a
// connection, a compaction held against writers, a write inside a read
// snapshot, a read kept waiting and a file the user may not open: refused or
// carried out, never lost, and told in Turkish.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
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
                p->waitForFinished(-1);
            }
        DbTest::TearDown();
    }

    // Another workstation (the lock probe) in one of its modes; returned once it said `ready`.
    QProcess* elsewhere(const QStringList& args, const char* ready) {
        processes_.push_back(std::make_unique<QProcess>());
        QProcess* p = processes_.back().get();
        p->start(DRAVONIK_LOCK_PROBE, args);
        while (!p->canReadLine())
            if (!p->waitForReadyRead(-1)) break;
        EXPECT_EQ(p->readLine().trimmed().toStdString(), ready) << p->readAllStandardError().toStdString();
        return p;
    }
    // The next line a process says (empty when it ends without one).
    static std::string nextLine(QProcess* p) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(-1)) break;
        return p->readLine().trimmed().toStdString();
    }
    static void letGo(QProcess* p, const char* line = "go\n") {
        p->write(line);
        p->closeWriteChannel();
        p->waitForFinished(-1);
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
        second.waitForFinished(-1);
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains("BEN tarafından onarılıyor"));
    }
    EXPECT_FALSE(QFileInfo::exists(file + "-onarim")) << "the mark goes with the repair";
}

// A writer that finds the repair before it in the writers' line (where the
// repair keeps its place while it writes its copy into the file) is refused
// at once, naming who repairs, without standing in line; nothing is written.
TEST_F(RepairHoldTest, AWriterInLineBehindARepairIsRefusedWithoutWaiting) {
    db::setWriteLockWait(8000);
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    // The line's file is made by a writer that finds the lock taken.
    {
        auto other = db::Connection::openSeparate(file);
        other->begin();
        db::setWriteLockWait(1);
        if (c.tryBegin(1)) c.rollback();
        other->rollback();
        db::setWriteLockWait(8000);
    }
    ASSERT_TRUE(QFileInfo::exists(file + "-sira"));
    QProcess* repair = elsewhere({file, "--repair", "AYŞE", "--in-line"}, "marked");
    bool queued = false;
    db::setWriteQueuedHook([&] { queued = true; });
    const QString said = refusal([&] {
        db::Transaction t(c);
        c.execute("INSERT INTO T VALUES (1)");
        t.commit();
    });
    db::setWriteQueuedHook({});
    EXPECT_TRUE(said.startsWith("3218 Veritabanı şu anda AYŞE tarafından onarılıyor")) << said.toStdString();
    EXPECT_FALSE(queued) << "it stood in line behind the repair";
    EXPECT_FALSE(c.inTransaction());
    letGo(repair);
    EXPECT_EQ(count(file), 0);
}

// The refusals while a repair runs say who repairs in a sentence that reads
// whether or not the repair gave a name, and what to do if it never ends; the
// login's names no file and speaks of no change, since the clerk only logged in.
TEST_F(RepairHoldTest, TheRepairsRefusalsReadWellAndSayWhatToDoIfItNeverEnds) {
    const QString file = QDir::toNativeSeparators(path("a.mdb"));
    const struct {
        const char* what;
        QString said;
        const char* repairer;
    } texts[] = {
        {"a save, named", db::repairUnderWayText(path("a.mdb"), "AYŞE (iş istasyonu MASA-A)"),
         "AYŞE (iş istasyonu MASA-A) tarafından onarılıyor"},
        {"a save, unnamed", db::repairUnderWayText(path("a.mdb"), ""), "başka bir iş istasyonunda onarılıyor"},
        {"a login, named", db::repairUnderWayLoginText("AYŞE (iş istasyonu MASA-A)"),
         "AYŞE (iş istasyonu MASA-A) tarafından onarılıyor"},
        {"a login, unnamed", db::repairUnderWayLoginText(""), "başka bir iş istasyonunda onarılıyor"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        EXPECT_TRUE(t.said.startsWith(QString("Veritabanı şu anda ") + t.repairer)) << t.said.toStdString();
        EXPECT_FALSE(t.said.contains("iş istasyonunda tarafından")) << t.said.toStdString();
        EXPECT_TRUE(t.said.contains("Onarım uzun süre bitmezse")) << t.said.toStdString();
        EXPECT_TRUE(t.said.contains("program kapatılınca")) << t.said.toStdString();
    }
    EXPECT_TRUE(texts[0].said.contains(file));
    EXPECT_TRUE(texts[0].said.contains("değişiklik yazılmadı"));
    for (const auto& login : {texts[2].said, texts[3].said}) {
        EXPECT_FALSE(login.contains(file)) << login.toStdString();
        EXPECT_FALSE(login.contains("config.mdb")) << login.toStdString();
        EXPECT_FALSE(login.contains("yazılmadı")) << login.toStdString();
        EXPECT_TRUE(login.contains("giriş yapınız")) << login.toStdString();
    }
}

// A repair killed while it runs leaves its mark file, which shuts nobody out
// (the lock died with it); the leftover is removed, while the mark of a repair
// that still runs stays and still refuses.
TEST_F(RepairHoldTest, AKilledRepairsMarkIsRemovedAndALiveOneStays) {
    makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* repair = elsewhere({file, "--repair", "AYŞE"}, "marked");
    EXPECT_FALSE(db::removeLeftoverRepairMark(file));
    EXPECT_TRUE(QFileInfo::exists(file + "-onarim"));
    EXPECT_EQ(db::repairUnderWay(file), std::optional<QString>("AYŞE"));
    repair->kill();
    repair->waitForFinished(-1);
    ASSERT_TRUE(QFileInfo::exists(file + "-onarim")) << "a killed repair leaves its mark file";
    EXPECT_EQ(db::repairUnderWay(file), std::nullopt);
    EXPECT_TRUE(db::removeLeftoverRepairMark(file));
    EXPECT_FALSE(QFileInfo::exists(file + "-onarim"));
    // The next repair marks afresh.
    QProcess* next = elsewhere({file, "--repair", "MEHMET"}, "marked");
    EXPECT_EQ(db::repairUnderWay(file), std::optional<QString>("MEHMET"));
    letGo(next);
}

// A compaction on a file nobody else writes never says it waits for another
// workstation: its first stage told is the copy.
TEST_F(RepairHoldTest, ACompactionAloneTellsNoWait) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    c.execute("INSERT INTO T VALUES (1)");
    QList<db::CompactStage> stages;
    db::compact(path("a.mdb"), path("Temp.mdb"), [&](db::CompactStage s, double) { stages << s; });
    ASSERT_FALSE(stages.isEmpty());
    EXPECT_EQ(stages.first(), db::CompactStage::Copying);
    EXPECT_FALSE(stages.contains(db::CompactStage::Waiting));
    EXPECT_EQ(stages.last(), db::CompactStage::Writing);
    EXPECT_EQ(count(path("a.mdb")), 1);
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

// A program left open on the file across the compaction (its session ended by
// the administrator, its connection kept) reads after it while another
// workstation's save stands: the compaction kept the file, so that reader is on
// the same file as the save, finds the save's journal held and leaves it; the
// save is stored and told so, and the reader then reads it. (A copy renamed over
// the file left the reader on the old one: it took the new file's journal,
// found beside its path, for a hot journal of its own, played it into the old
// file and removed it under the save.)
TEST_F(RepairHoldTest, AReaderOpenAcrossTheCompactionLeavesASaveElsewhereWhole) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER); CREATE TABLE B (X BLOB);");
    c.execute("INSERT INTO T VALUES (1)");
    // Free pages, so that the compacted copy is smaller than the file.
    c.execute("INSERT INTO B VALUES (zeroblob(400000))");
    c.execute("DELETE FROM B");
    const QString file = path("a.mdb");
    const qint64 before = QFileInfo(file).size();
    QProcess* reader = elsewhere({file, "--reader"}, "read 1");
    db::compact(file, path("Temp.mdb"));
    EXPECT_LT(QFileInfo(file).size(), before) << "compacted";

    QProcess* save = elsewhere({file}, "locked");
    reader->write("read\n");
    EXPECT_EQ(nextLine(reader), "read 1") << "the save elsewhere is not committed yet";
    EXPECT_TRUE(QFileInfo::exists(file + "-journal")) << "the save's journal is left where it is";
    letGo(save, "commit\n");
    EXPECT_EQ(save->exitCode(), 0) << save->readAllStandardError().toStdString();
    EXPECT_EQ(count(file), 2) << "the save is in the file";
    reader->write("read\n");
    EXPECT_EQ(nextLine(reader), "read 2") << "the reader reads the file the save went to";
    reader->closeWriteChannel();
    reader->waitForFinished(-1);
    EXPECT_EQ(db::Connection::openAsIs(file)->scalar("PRAGMA integrity_check").toString(), "ok");
}

// A save whose journal something outside it removed before its end (a
// connection of another program on a file renamed away takes it by its name):
// the save's pages are in the file when it ends, so it is stored and told so,
// never "disk I/O error" for a save that stands.
TEST_F(RepairHoldTest, ASaveWhoseJournalWasTakenAwayIsStoredAndToldSo) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    c.begin();
    c.execute("INSERT INTO T VALUES (1)");
    ASSERT_TRUE(QFileInfo::exists(file + "-journal"));
    ASSERT_TRUE(QFile::remove(file + "-journal"));
    EXPECT_EQ(refusal([&] { c.commit(); }), "");
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count(file), 1);
}

// The session's check runs before a save's begin and before a kept
// connection is handed out: once it throws (the administrator ended this
// program's login), the save is refused with its text and nothing is begun or
// written, and so is the next window's read; the check's own reads are not
// checked again.
TEST_F(RepairHoldTest, AnEndedSessionIsToldAtItsNextAction) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    bool ended = false;
    int checks = 0;
    struct Removed {
        ~Removed() { db::setSessionCheck({}); }
    } removed;
    db::setSessionCheck([&] {
        ++checks;
        db::Connection::open(file).scalar("SELECT COUNT(*) FROM T");
        if (ended) throw AppError(err::RecordLocked, "Oturumunuz yönetici tarafından kapatıldı.");
    });
    const auto save = [&] {
        db::Transaction t(c);
        c.execute("INSERT INTO T VALUES (1)");
        t.commit();
    };
    EXPECT_EQ(refusal(save), "");
    EXPECT_EQ(checks, 1);
    ended = true;
    EXPECT_EQ(refusal(save), "3218 Oturumunuz yönetici tarafından kapatıldı.");
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(refusal([&] { db::Connection::open(file); }), "3218 Oturumunuz yönetici tarafından kapatıldı.");
    db::setSessionCheck({});
    EXPECT_EQ(count(file), 1) << "nothing of the refused save";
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

    // Told as it waits: the stage before the copy. The events go through from
    // the first try on (as the copy's start, nothing copied), the wait itself
    // told once it has lasted a quarter of the wait.
    save = elsewhere({file}, "locked");
    QList<db::CompactStage> stages;
    QList<double> dones;
    refusal([&] {
        db::compact(file, path("Temp.mdb"), [&](db::CompactStage s, double done) {
            stages << s;
            dones << done;
        });
    });
    letGo(save, "commit\n");
    ASSERT_TRUE(stages.contains(db::CompactStage::Waiting));
    EXPECT_EQ(stages.first(), db::CompactStage::Copying) << "the window answers before the wait is told";
    for (qsizetype i = 0; i < stages.size(); ++i) {
        if (stages[i] == db::CompactStage::Copying) {
            EXPECT_EQ(dones[i], 0.0);
            EXPECT_LT(i, stages.indexOf(db::CompactStage::Waiting)) << "nothing of the copy once the wait is told";
        } else {
            EXPECT_EQ(stages[i], db::CompactStage::Waiting);
        }
    }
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
        p.waitForFinished(-1);
        said = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    });
    db::compact(file, path("Temp.mdb"));
    if (said.endsWith("saved"))
        EXPECT_EQ(count(file), 1) << "a save told done during the compaction is in the compacted file";
    else
        EXPECT_TRUE(said.endsWith("error 3218")) << said.toStdString();
}

// A statement that writes, run inside a load's read snapshot, is refused as a
// write transaction is there, whichever way it is run: it would take the write
// lock outside the line and hold it until the snapshot ends, then be committed
// with it. While the snapshot still stands, another workstation takes the
// write lock at once; once it ends, nothing was written.
TEST_F(RepairHoldTest, ALoneWriteInsideAReadSnapshotIsRefused) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    db::setWriteLockWait(200);
    auto other = db::Connection::openSeparate(path("a.mdb"));
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"execute", [&] { c.execute("INSERT INTO T VALUES (1)"); }},
        {"execute update", [&] { c.execute("UPDATE T SET N = 2"); }},
        {"scalar", [&] { c.scalar("INSERT INTO T VALUES (3) RETURNING N"); }},
        {"each", [&] { c.each("INSERT INTO T VALUES (4) RETURNING N", {}, [](const db::Row&) {}); }},
        {"a recordset", [&] { db::Recordset rs(c, "INSERT INTO T VALUES (5)"); }},
    };
    c.execute("INSERT INTO T VALUES (0)");
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        QString said;
        bool lockFree = false;
        {
            db::ReadTransaction snapshot(c);
            c.scalar("SELECT COUNT(*) FROM T");
            said = refusal(w.write);
            lockFree = other->tryBegin(0);
            if (lockFree) other->rollback();
        }
        EXPECT_TRUE(said.startsWith("5 Okuma işlemi sürerken yazma işlemi başlatılamaz")) << said.toStdString();
        EXPECT_TRUE(lockFree) << "the refused write holds no lock while the snapshot stands";
        EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM T WHERE N <> 0").toInt(), 0) << "nothing committed with the snapshot";
        EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM T").toInt(), 1);
    }
}

// A read that another workstation keeps waiting (stopped in its commit) waits
// no longer than a save would: the wait its first step spent in SQLite's own
// busy handler counts, so once that has used the whole write-lock wait it
// fails at once and takes no place in the writers' line for another whole
// wait (a list waited 35 s where a save waits 30). Seen by what it left, not
// by a clock: the line's file is made only by one that queues.
TEST_F(RepairHoldTest, AReadWaitsNoLongerThanASave) {
    db::setWriteLockWait(300);
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    c.execute("PRAGMA busy_timeout = 400");
    QProcess* commit = elsewhere({path("a.mdb"), "--exclusive"}, "locked");
    const QString said = refusal([&] { c.scalar("SELECT COUNT(*) FROM T"); });
    letGo(commit);
    EXPECT_TRUE(said.startsWith("3218 ")) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("a.mdb") + "-sira")) << "the read queued for another wait";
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

// The ways a window reads, each failing with what it met.
const struct {
    const char* what;
    std::function<void(db::Connection&)> read;
} kReads[] = {
    {"scalar", [](db::Connection& c) { c.scalar("SELECT COUNT(*) FROM T"); }},
    {"each", [](db::Connection& c) { c.each("SELECT N FROM T", {}, [](const db::Row&) {}); }},
    {"a recordset", [](db::Connection& c) { db::Recordset rs(c, "SELECT N FROM T"); }},
};

// A read behind a save stopped in its commit (its place in the writers' line
// and the file's exclusive lock held) waits in line, and when the wait runs
// out it is told in Turkish what could not be done, the file and what to do,
// never SQLite's "not an error" under the number of a syntax error.
TEST_F(RepairHoldTest, AReadBehindASaveStoppedInItsCommitIsToldInTurkish) {
    db::setWriteLockWait(300);
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    QProcess* commit = elsewhere({path("a.mdb"), "--in-commit"}, "locked");
    ASSERT_TRUE(QFileInfo::exists(path("a.mdb") + "-sira")) << "the save waits in a line";
    for (const auto& r : kReads) {
        SCOPED_TRACE(r.what);
        c.execute("PRAGMA busy_timeout = 100");
        const QString said = refusal([&] { r.read(c); });
        EXPECT_TRUE(said.startsWith("3218 Başka bir iş istasyonunda süren bir kayıt ya da okuma veritabanını kilitli "
                                    "tutuyor; beklendi, bilgiler okunamadı: " + path("a.mdb")))
            << said.toStdString();
        EXPECT_TRUE(said.contains("Lütfen biraz sonra tekrar deneyiniz")) << said.toStdString();
        EXPECT_FALSE(said.contains("not an error")) << said.toStdString();
    }
    letGo(commit);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").toInt(), 0) << "read once the save is rolled back";
}

// While another workstation's repair writes its checked copy into the file
// (holding the file's exclusive lock for as long as that takes), a read is
// told at once that the file is being repaired, by whom, and to try again
// when the repair ends; a save is refused the same way. Neither waits in the
// writers' line (a read kept waiting there for the write-lock wait ended in
// the text of a save's lock, though the repair goes on for minutes).
TEST_F(RepairHoldTest, AReadWhileTheRepairWritesItsCopyIsToldSoAtOnce) {
    db::setWriteLockWait(8000);
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* repair = elsewhere({file, "--repair", "Ayşe (MASA-2)", "--writing"}, "marked");
    for (const auto& r : kReads) {
        SCOPED_TRACE(r.what);
        const QString said = refusal([&] { r.read(c); });
        EXPECT_TRUE(said.startsWith("3218 Veritabanı şu anda Ayşe (MASA-2) tarafından onarılıyor: " + file))
            << said.toStdString();
        EXPECT_TRUE(said.contains("Onarılan kopya dosyaya yazılırken veritabanı okunamaz; bilgiler okunamadı. "
                                  "Onarım bitince tekrar deneyiniz."))
            << said.toStdString();
    }
    const QString saved = refusal([&] { c.execute("INSERT INTO T VALUES (1)"); });
    EXPECT_TRUE(saved.startsWith("3218 Veritabanı şu anda Ayşe (MASA-2) tarafından onarılıyor: " + file))
        << saved.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file + "-sira")) << "nothing waited in the writers' line";
    letGo(repair);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").toInt(), 0);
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
    p.waitForFinished(-1);
    const QString said = QString::fromUtf8(p.readAllStandardError()).trimmed();
    const QString turkish = said.section(" (SQLite:", 0, 0);
    EXPECT_TRUE(said.startsWith("75 Veritabanı dosyası açılamadı: " + file)) << said.toStdString();
    EXPECT_TRUE(turkish.contains("sahibi: root")) << said.toStdString();
    EXPECT_TRUE(turkish.contains("Yöneticiniz")) << said.toStdString();
    EXPECT_FALSE(turkish.contains("unable to open")) << said.toStdString();
}

// A company file behind a folder this user may not pass (no search right, with
// or without the right to list it): the file is there, so it is not "not
// found"; the failure names the folder, whose it is and what to ask the
// administrator for.
TEST_F(RepairHoldTest, AFileBehindAFolderTheUserMayNotPassIsNamedWithThatFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a workstation as another user";
    const QString folder = path("MUHASEBE");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/ABC.MDB";
    makeDb("MUHASEBE/ABC.MDB", "CREATE TABLE T (N INTEGER);");
    db::Connection::closeAll();
    ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    for (const mode_t mode : {mode_t(0700), mode_t(0766)}) {
        const QString octal = QString::number(mode, 8).rightJustified(4, u'0');
        SCOPED_TRACE(octal.toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        QProcess p;
        p.setChildProcessModifier([] {
            const gid_t groups[] = {47111};
            if (::setgroups(1, groups) != 0 || ::setgid(47111) != 0 || ::setuid(47121) != 0) ::_exit(126);
        });
        p.start(DRAVONIK_WRITE_PROBE, {file, "INSERT INTO T VALUES (1)"});
        p.waitForFinished(-1);
        const QString said = QString::fromUtf8(p.readAllStandardError()).trimmed();
        EXPECT_TRUE(said.startsWith("75 Veritabanı dosyası bu kullanıcıya açılamıyor: " + file)) << said.toStdString();
        EXPECT_TRUE(said.contains("klasöre giremiyor: " + folder + " (sahibi: root, grubu: root, izinleri: " + octal + ")"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("Yöneticinizden bu klasöre programı kullananların grubu için giriş (x) izni"))
            << said.toStdString();
        EXPECT_FALSE(said.contains("bulunamadı")) << said.toStdString();
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
}
