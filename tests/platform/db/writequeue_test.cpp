// Writers of one file take the write lock in the order they asked for it, each
// workstation a process of its own: one holds the lock, others line up behind
// it one after the other (each says when it waits in line before the next is
// started), and the rows they commit show the order in which they got it. A
// holder or a waiter that is killed, and a waiter that gives up, never stops
// the line; where the line's lock file cannot be used, writers wait as before.
// A waiter stopped in line is passed over and saves when it continues; a
// stopped holder makes the others fail after the wait, as it always did. A
// read outside a transaction waits in line while another workstation saves
// back to back, and the lock file is made for the database's group whoever
// meets the lock first. A writer that a loaded computer held up long enough to
// lose its place says so ("requeued"), and only such a writer may save out of
// the order asked: the tests go by what the writers say, not by time.
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dbfixture.h"
#include "support/platform/childprocess.h"

namespace {

// The wait of a writer that is to save: longer than any run takes, so that
// only the order of the line, never a loaded machine, decides.
constexpr int kNoLimitMs = 24 * 3600 * 1000;

class WriteQueueTest : public DbTest {
protected:
    void SetUp() override {
        wait_ = db::writeLockWait();
        db::setWriteLockWaitingHook([this](bool waiting) { hook_ << waiting; });
    }
    void TearDown() override {
        db::setWriteLockWait(wait_);
        db::setWriteLockWaitingHook(nullptr);
        for (auto& p : processes_)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                ended(p.get());
            }
        DbTest::TearDown();
    }

    // A user of the office: its own primary group, the office's as another.
    struct User {
        uid_t uid;
        gid_t primary;
        gid_t office;
    };

    // Ended with this test's process (a test ended by CTest's time-out leaves
    // no workstation holding the file's locks).
    QProcess* start(const QString& program, const QStringList& args, std::optional<User> as = {}) {
        processes_.push_back(std::make_unique<QProcess>());
        processes_.back()->setChildProcessModifier([as] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!as) return;
            const gid_t groups[] = {as->office};
            if (::setgroups(1, groups) != 0 || ::setgid(as->primary) != 0 || ::setuid(as->uid) != 0) ::_exit(126);
        });
        processes_.back()->start(program, args);
        return processes_.back().get();
    }

    // Stops or continues a workstation's program, as a suspended laptop or a stopped process.
    static void signal(QProcess* p, int sig) { ASSERT_EQ(::kill(pid_t(p->processId()), sig), 0); }

    // The workstation's next line, waited for until it says it or ends, however
    // long a loaded machine takes: never for a time.
    static std::string nextLine(QProcess* p) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(-1)) return "(no line: " + p->readAllStandardError().toStdString() + ")";
        return p->readLine().trimmed().toStdString();
    }
    static bool ended(QProcess* p) { return childprocess::waitForEnd(*p); }

    // Another workstation that holds the write lock until told to let go.
    QProcess* holder(const QString& file, std::optional<User> as = {}) {
        QProcess* p = start(DRAVONIK_LOCK_PROBE, {file}, as);
        EXPECT_EQ(nextLine(p), "locked");
        return p;
    }

    // A workstation that saves `value` in its turn; returned once it waits in
    // line. Held up between taking its ticket and its first look (a loaded
    // machine), it may take a new one at the back before it says it waits:
    // still behind everyone started before it and ahead of everyone after.
    QProcess* inLine(const QString& file, int value, int waitMs = kNoLimitMs, std::optional<User> as = {}) {
        QProcess* p = start(DRAVONIK_QUEUE_PROBE, {file, QString::number(value), QString::number(waitMs)}, as);
        std::string said = nextLine(p);
        while (said == "requeued") said = nextLine(p);
        EXPECT_EQ(said, "queued") << "writer " << value;
        return p;
    }

    static void letGo(QProcess* holder, const char* line = "go\n") {
        holder->write(line);
        holder->waitForBytesWritten(-1);
    }

    // What a writer said last and how it ended; `requeued` set when it said
    // it lost its place in line on the way (it stood still long enough to be
    // passed over, as a process of a loaded computer can).
    static std::string outcome(QProcess* p, bool* requeued = nullptr) {
        std::string said = nextLine(p);
        for (; said == "requeued"; said = nextLine(p))
            if (requeued) *requeued = true;
        ended(p);
        return said + (p->exitStatus() == QProcess::NormalExit ? " " + std::to_string(p->exitCode()) : " killed");
    }

    // The rows saved are those asked, in the order asked, but for the writers
    // that said they lost their place in line (they save at the back).
    static void expectInOrder(const QList<int>& saved, const QList<int>& asked, const QList<int>& requeued) {
        QList<int> kept;
        for (int n : saved)
            if (!requeued.contains(n)) kept << n;
        QList<int> expected;
        for (int n : asked)
            if (!requeued.contains(n)) expected << n;
        EXPECT_EQ(kept, expected) << "granted in the order asked";
        QList<int> all = saved, allAsked = asked;
        std::sort(all.begin(), all.end());
        std::sort(allAsked.begin(), allAsked.end());
        EXPECT_EQ(all, allAsked) << "every row saved once";
    }

    static QList<int> rows(db::Connection& c) {
        QList<int> out;
        c.each("SELECT N FROM T ORDER BY rowid", {}, [&](const db::Row& r) { out << int(r.integer(0)); });
        return out;
    }

    void save(db::Connection& c, int value) {
        db::Transaction t(c);
        c.execute("INSERT INTO T VALUES (?)", {value});
        t.commit();
    }

    std::vector<std::unique_ptr<QProcess>> processes_;
    QList<bool> hook_;
    int wait_ = 0;
};

TEST_F(WriteQueueTest, WritersTakeTheLockInTheOrderTheyAskedForIt) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    save(c, 0);
    EXPECT_FALSE(QFileInfo::exists(file + "-sira")) << "a writer that met nobody makes no line";

    QProcess* h = holder(file);
    std::vector<QProcess*> writers;
    for (int n = 1; n <= 6; ++n) writers.push_back(inLine(file, n));
    letGo(h);
    // A writer that said it lost its place (held up past the time a live one
    // shows life, on a loaded computer) saves at the back; every other keeps
    // the order it asked in. What decides is what each said, not how long it took.
    QList<int> requeued;
    for (int n = 1; n <= 6; ++n) {
        bool lost = false;
        EXPECT_EQ(outcome(writers[size_t(n - 1)], &lost), "saved 0") << "writer " << n;
        if (lost) requeued << n;
    }
    // The holder's row rolled back.
    expectInOrder(rows(c), {0, 1, 2, 3, 4, 5, 6}, requeued);
    if (!requeued.isEmpty()) std::printf("writers that lost their place under load: %d\n", int(requeued.size()));
    EXPECT_TRUE(hook_.isEmpty()) << "this process never waited";
}

TEST_F(WriteQueueTest, AKilledHolderOrWaiterDoesNotStopTheLine) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* h = holder(file);
    QProcess* first = inLine(file, 1);
    QProcess* second = inLine(file, 2);
    QProcess* third = inLine(file, 3);

    second->kill();
    ASSERT_TRUE(ended(second));
    h->kill();
    ASSERT_TRUE(ended(h));
    QList<int> requeued;
    bool lost = false;
    EXPECT_EQ(outcome(first, &lost), "saved 0");
    if (lost) requeued << 1;
    lost = false;
    EXPECT_EQ(outcome(third, &lost), "saved 0");
    if (lost) requeued << 3;
    const QList<int> saved = rows(c);
    expectInOrder(saved, {1, 3}, requeued);

    db::setWriteLockWait(300);
    save(c, 4);
    EXPECT_EQ(rows(c), saved + QList<int>{4}) << "nobody is left in line before a new writer";
    EXPECT_TRUE(hook_.isEmpty());
}

// The wait's limit holds in line as it does for the lock itself: 3218 naming
// the file, nothing written, and the hourglass on and off again. One that
// gives up leaves its place, and those behind it go on in order.
TEST_F(WriteQueueTest, AWaiterThatRunsOutOfTimeReports3218AndIsPassedOver) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* h = holder(file);
    QProcess* first = inLine(file, 1);

    db::setWriteLockWait(300);
    try {
        save(c, 9);
        FAIL() << "saved while another workstation held the lock";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::RecordLocked);
        EXPECT_TRUE(e.text.contains("a.mdb")) << e.text.toStdString();
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(hook_, (QList<bool>{true, false}));

    QProcess* givesUp = inLine(file, 2, 3000);
    QProcess* last = inLine(file, 3);
    EXPECT_EQ(outcome(givesUp), "error 3218 1");
    letGo(h);
    QList<int> requeued;
    bool lost = false;
    EXPECT_EQ(outcome(first, &lost), "saved 0");
    if (lost) requeued << 1;
    lost = false;
    EXPECT_EQ(outcome(last, &lost), "saved 0");
    if (lost) requeued << 3;
    expectInOrder(rows(c), {1, 3}, requeued);
}

// A lock file that is no file (so none can be made), or one whose number was
// damaged: saves go through, another workstation's lock is still waited for
// up to the limit and reported as 3218, and a usable file keeps its order.
TEST_F(WriteQueueTest, WhereTheLineCannotBeKeptWritersWaitAsBefore) {
    struct Case {
        const char* name;
        std::function<void(const QString& lockFile)> prepare;
        bool ordered;
    };
    const std::vector<Case> cases = {
        {"a folder in the lock file's place", [](const QString& f) { QDir().mkpath(f); }, false},
        {"a number below zero",
         [](const QString& f) {
             QFile q(f);
             ASSERT_TRUE(q.open(QIODevice::WriteOnly));
             q.write(QByteArray(8, '\xff'));
         },
         true},
        {"a file cut short",
         [](const QString& f) {
             QFile q(f);
             ASSERT_TRUE(q.open(QIODevice::WriteOnly));
             q.write("x");
         },
         true},
    };
    int k = 0;
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const QString name = QStringLiteral("f%1.mdb").arg(++k);
        db::Connection& c = makeDb(name, "CREATE TABLE T (N INTEGER);");
        const QString file = path(name);
        tc.prepare(file + "-sira");
        db::setWriteLockWait(300);
        hook_.clear();
        save(c, 0);

        QProcess* h = holder(file);
        EXPECT_EQ(errorOf([&] { save(c, 9); }), err::RecordLocked);
        EXPECT_EQ(hook_, (QList<bool>{true, false}));
        std::vector<QProcess*> writers;
        if (tc.ordered)
            for (int n = 1; n <= 3; ++n) writers.push_back(inLine(file, n));
        letGo(h);
        QList<int> requeued;
        for (size_t i = 0; i < writers.size(); ++i) {
            bool lost = false;
            EXPECT_EQ(outcome(writers[i], &lost), "saved 0");
            if (lost) requeued << int(i + 1);
        }
        ASSERT_TRUE(ended(h));
        save(c, 4);
        expectInOrder(rows(c), tc.ordered ? (QList<int>{0, 1, 2, 3, 4}) : (QList<int>{0, 4}), requeued);
        db::Connection::close(file);
    }
}

// A waiter stopped while it waits (the program stopped, a laptop suspended)
// holds its place but moves no mark: the writer behind it passes it over, and
// so does everyone after; continued, it queues again at the back and saves.
TEST_F(WriteQueueTest, AWaiterStoppedInLineIsPassedOverAndSavesWhenItContinues) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* h = holder(file);
    QProcess* stopped = inLine(file, 1);
    signal(stopped, SIGSTOP);
    QProcess* behind = inLine(file, 2);
    letGo(h);
    EXPECT_EQ(outcome(behind), "saved 0");
    save(c, 3);
    save(c, 4);
    EXPECT_EQ(rows(c), (QList<int>{2, 3, 4})) << "the stopped waiter saved nothing yet";

    signal(stopped, SIGCONT);
    EXPECT_EQ(outcome(stopped), "saved 0");
    EXPECT_EQ(rows(c), (QList<int>{2, 3, 4, 1}));
    save(c, 5);
    EXPECT_EQ(rows(c), (QList<int>{2, 3, 4, 1, 5}));
}

// A writer held up after its turn came and before it took the lock (stopped
// there, as a loaded computer can hold it) is passed over by the writers behind
// it; continued, it says it lost its place and saves at the back, never as if
// its turn had stood.
TEST_F(WriteQueueTest, AWriterStoppedAsItsTurnComesSavesAtTheBackAndSaysSo) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* h = holder(file);
    // First in line (the holder does not queue), its turn comes at once.
    QProcess* first = start(DRAVONIK_QUEUE_PROBE, {file, QStringLiteral("1"), QString::number(kNoLimitMs),
                                                   QStringLiteral("stop")});
    std::string said = nextLine(first);
    while (said == "requeued") said = nextLine(first);
    ASSERT_EQ(said, "turn") << "the first writer's turn came and it stopped there";
    QProcess* behind = inLine(file, 2);
    letGo(h);
    EXPECT_EQ(outcome(behind), "saved 0");
    save(c, 3);

    signal(first, SIGCONT);
    bool lost = false;
    EXPECT_EQ(outcome(first, &lost), "saved 0");
    EXPECT_TRUE(lost) << "passed over while stopped, it took the lock as if its turn had stood";
    EXPECT_EQ(rows(c), (QList<int>{2, 3, 1}));
}

// A holder stopped inside its save keeps SQLite's lock: nobody can save, each
// waits the whole wait and gets 3218 naming the file, and nothing of the
// stopped save is seen. Continued, it commits, and the others save again.
TEST_F(WriteQueueTest, AStoppedHolderMakesTheOthersFailAfterTheWaitUntilItContinues) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER);");
    const QString file = path("a.mdb");
    QProcess* h = holder(file);
    signal(h, SIGSTOP);
    db::setWriteLockWait(300);
    try {
        save(c, 9);
        FAIL() << "saved while a stopped workstation held the lock";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::RecordLocked);
        EXPECT_TRUE(e.text.startsWith("Veritabanı başka bir kullanıcının kaydı sürdüğü için kilitli")) << e.text.toStdString();
        EXPECT_TRUE(e.text.contains("a.mdb")) << e.text.toStdString();
    }
    EXPECT_FALSE(c.inTransaction());
    QProcess* other = inLine(file, 2, 300);
    EXPECT_EQ(outcome(other), "error 3218 1");
    EXPECT_TRUE(rows(c).isEmpty()) << "nothing of the stopped save is seen";

    signal(h, SIGCONT);
    letGo(h, "commit\n");
    ASSERT_TRUE(ended(h));
    EXPECT_EQ(h->exitCode(), 0);
    save(c, 3);
    EXPECT_EQ(rows(c), (QList<int>{77, 3}));
}

// Reads and a write outside a transaction, while another workstation saves
// back to back holding the file's exclusive lock from its first statement to
// its commit: each waits in line for the moment between two saves instead of
// failing with 3218 once SQLite's busy time-out has passed.
TEST_F(WriteQueueTest, AStatementOutsideATransactionWaitsInLineWhileAnotherSavesBackToBack) {
    db::Connection& c = makeDb("a.mdb", "CREATE TABLE T (N INTEGER); CREATE TABLE B (X BLOB); INSERT INTO B VALUES (1);");
    const QString file = path("a.mdb");
    QProcess* writer = start(DRAVONIK_LOCK_PROBE, {file, "--never-pause"});
    ASSERT_EQ(nextLine(writer), "writing");
    // SQLite's own wait made short: without the line, its few tries all meet a save.
    c.execute("PRAGMA busy_timeout = 100");
    const std::vector<std::pair<const char*, std::function<void()>>> statements = {
        {"scalar", [&] { c.scalar("SELECT COUNT(*) FROM T"); }},
        {"each", [&] { c.each("SELECT N FROM T", {}, [](const db::Row&) {}); }},
        {"recordset", [&] { db::Recordset r(c, "SELECT N FROM T"); }},
        {"a write outside a transaction", [&] { c.execute("INSERT INTO T VALUES (1)"); }},
    };
    for (int round = 0; round < 3; ++round)
        for (const auto& [name, run] : statements) {
            SCOPED_TRACE(name);
            EXPECT_EQ(errorOf(run), 0);
        }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").toInt(), 3);
    EXPECT_EQ(writer->state(), QProcess::Running);
}

// In a folder without the set-group bit, the user who first meets the lock
// makes the lock file; it gets the database's group and mode, so users of
// another primary group queue too instead of waiting in no order.
TEST_F(WriteQueueTest, TheLockFileIsTheDatabasesGroupsWhoeverMakesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run workstations as users of other groups";
    const gid_t office = 47110;
    const User first{47121, 47111, office}, other{47122, 47112, office};
    const QString folder = path("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0711), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, office), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    const QString file = folder + "/a.mdb";
    db::Connection::create(file, writeStep("a-schema", "0001-tables.sql", "CREATE TABLE T (N INTEGER);"));
    db::Connection::close(file);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, office), 0);

    QProcess* h = holder(file, first);
    std::vector<QProcess*> writers{inLine(file, 1, kNoLimitMs, first)};
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file + "-sira").constData(), &st), 0);
    EXPECT_EQ(st.st_gid, office);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    for (int n = 2; n <= 3; ++n) writers.push_back(inLine(file, n, kNoLimitMs, other));
    letGo(h);
    QList<int> requeued;
    for (int n = 1; n <= 3; ++n) {
        bool lost = false;
        EXPECT_EQ(outcome(writers[size_t(n - 1)], &lost), "saved 0") << "writer " << n;
        if (lost) requeued << n;
    }
    db::Connection& c = db::Connection::open(file);
    expectInOrder(rows(c), {1, 2, 3}, requeued);
}

// In a folder without the set-group bit, a save's journal is the database's
// group and permissions whoever saves: when the program of a user whose
// primary group is another is killed during a save, the next member of the
// office who opens the database rolls that save back and works on, rather
// than failing to open it (75) at the login, every read and every save until
// that same user opens it again. A journal that cannot be opened (as an
// earlier build left it) is named with whose it is and what to do.
TEST_F(WriteQueueTest, AKilledSavesJournalIsTheDatabasesGroupsWhoeverSaved) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run workstations as users of other groups";
    const gid_t office = 47110;
    const User first{47121, 47111, office}, other{47122, 47112, office};
    const QString folder = path("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0711), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, office), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    const QString file = folder + "/a.mdb";
    const QByteArray journal = QFile::encodeName(file + "-journal");
    db::Connection::create(file, writeStep("a-schema", "0001-tables.sql", "CREATE TABLE T (N INTEGER);"));
    db::Connection::close(file);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, office), 0);
    // A workstation of the other group saves in turn, or says what failed.
    const auto saveAs = [&](const User& u, int value) {
        QProcess* p = start(DRAVONIK_WRITE_PROBE, {file, QStringLiteral("INSERT INTO T VALUES (%1)").arg(value)}, u);
        ended(p);
        return p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0
                   ? std::string("saved")
                   : QString::fromLocal8Bit(p->readAllStandardError()).trimmed().toStdString();
    };
    const auto killedDuringASave = [&] {
        QProcess* h = holder(file, first);
        h->kill();
        ended(h);
    };

    killedDuringASave();
    struct stat st {};
    ASSERT_EQ(::stat(journal.constData(), &st), 0) << "the killed save left its journal";
    EXPECT_EQ(st.st_uid, first.uid);
    EXPECT_EQ(st.st_gid, office);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    EXPECT_EQ(saveAs(other, 1), "saved");
    EXPECT_FALSE(QFileInfo::exists(file + "-journal")) << "rolled back by the next workstation";

    // A journal in the saver's own group, as an earlier build made it: the
    // others are told which file, whose it is and what to do.
    killedDuringASave();
    ASSERT_EQ(::chown(journal.constData(), first.uid, first.primary), 0);
    const std::string refused = saveAs(other, 2);
    EXPECT_EQ(refused.substr(0, 3), "75 ") << refused;
    EXPECT_NE(refused.find(journal.toStdString()), std::string::npos) << refused;
    EXPECT_NE(refused.find("sahibi: 47121, grubu: 47111, izinleri: 0660"), std::string::npos) << refused;
    EXPECT_NE(refused.find("Dosyanın sahibi programa girip bir kayıt yaptığında bu dosya kalkar"), std::string::npos)
        << refused;
    // The user whose save it was rolls it back by opening the file.
    EXPECT_EQ(saveAs(first, 3), "saved");
    EXPECT_EQ(saveAs(other, 4), "saved");

    // A journal whose header its save had already cleared (no save to roll
    // back: reads pass it over, only its owner's next save takes it away):
    // the others are told the same true text.
    {
        QFile zeroed(QFile::decodeName(journal));
        ASSERT_TRUE(zeroed.open(QIODevice::WriteOnly));
        zeroed.write(QByteArray(512, '\0'));
    }
    ASSERT_EQ(::chown(journal.constData(), first.uid, first.primary), 0);
    ASSERT_EQ(::chmod(journal.constData(), 0660), 0);
    const std::string zeroedRefused = saveAs(other, 5);
    EXPECT_EQ(zeroedRefused.substr(0, 3), "75 ") << zeroedRefused;
    EXPECT_NE(zeroedRefused.find("Dosyanın sahibi programa girip bir kayıt yaptığında bu dosya kalkar"),
              std::string::npos)
        << zeroedRefused;
    EXPECT_EQ(saveAs(first, 6), "saved");
    EXPECT_FALSE(QFileInfo::exists(file + "-journal")) << "gone with its owner's save";
    EXPECT_EQ(saveAs(other, 7), "saved");
    db::Connection& c = db::Connection::open(file);
    EXPECT_EQ(rows(c), (QList<int>{1, 3, 4, 6, 7})) << "the killed saves' rows rolled back";
}

// An empty journal of another user, as a program killed in the moment after
// SQLite made it leaves it (0600, in its maker's primary group): it holds no
// save, so it stands in nobody's way. Every other user saves (the save takes
// it away) and reads; where the folder does not let the user remove it, the
// save is refused naming it as an empty journal and what the administrator
// is to do, never as a save its owner must roll back.
TEST_F(WriteQueueTest, AnEmptyJournalOfAnotherUserStandsInNobodysWay) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run workstations as users of other groups";
    const gid_t office = 47110;
    const User first{47121, 47111, office}, other{47122, 47112, office};
    const QString folder = path("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0711), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, office), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    const QString file = folder + "/a.mdb";
    const QByteArray journal = QFile::encodeName(file + "-journal");
    db::Connection::create(file, writeStep("a-schema", "0001-tables.sql", "CREATE TABLE T (N INTEGER);"));
    db::Connection::close(file);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, office), 0);
    const auto leftEmpty = [&] {
        QFile made(QFile::decodeName(journal));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.close();
        ASSERT_EQ(::chown(journal.constData(), first.uid, first.primary), 0);
        ASSERT_EQ(::chmod(journal.constData(), 0600), 0);
    };
    const auto run = [&](const User& u, const QStringList& statements) {
        QProcess* p = start(DRAVONIK_WRITE_PROBE, QStringList{file} + statements, u);
        ended(p);
        return p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0
                   ? std::string("done")
                   : QString::fromLocal8Bit(p->readAllStandardError()).trimmed().toStdString();
    };

    leftEmpty();
    EXPECT_EQ(run(other, {"SELECT COUNT(*) FROM T"}), "done") << "a read passes it over";
    EXPECT_EQ(run(other, {"INSERT INTO T VALUES (1)"}), "done");
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    leftEmpty();
    EXPECT_EQ(run(other, {"INSERT INTO T VALUES (2)", "INSERT INTO T VALUES (3)"}), "done");
    EXPECT_EQ(run(first, {"INSERT INTO T VALUES (4)"}), "done") << "nor is it in its owner's way";

    // A folder whose entries only their owners may remove.
    leftEmpty();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01770), 0);
    const std::string refused = run(other, {"INSERT INTO T VALUES (5)"});
    EXPECT_EQ(refused.substr(0, 3), "75 ") << refused;
    EXPECT_NE(refused.find(journal.toStdString()), std::string::npos) << refused;
    EXPECT_NE(refused.find("boş günlük dosyası bu kullanıcıya açılamıyor ve silinemiyor"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("sahibi: 47121, grubu: 47111, izinleri: 0600"), std::string::npos) << refused;
    EXPECT_NE(refused.find("Dosyada hiçbir kayıt yok; yöneticiniz bu dosyayı silmeli"), std::string::npos) << refused;
    EXPECT_EQ(run(first, {"INSERT INTO T VALUES (6)"}), "done");
    EXPECT_EQ(run(other, {"INSERT INTO T VALUES (7)"}), "done");
    db::Connection& c = db::Connection::open(file);
    EXPECT_EQ(rows(c), (QList<int>{1, 2, 3, 4, 6, 7}));
}

// On a file system with a last free inode, the lock file would take the inode
// the journal of the next save needs, and every save after it would fail with
// 61: it is not made there, and the saves wait as without a line, nothing lost.
TEST_F(WriteQueueTest, NoLockFileTakesTheInodeTheNextSaveNeeds) {
    const QString folder = path("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray at = QFile::encodeName(folder);
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=4m,nr_inodes=40") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    struct Unmount {
        QByteArray at;
        ~Unmount() {
            db::Connection::closeAll();
            ::umount2(at.constData(), MNT_DETACH);
        }
    } unmount{at};
    const QString file = folder + "/a.mdb";
    db::Connection& c = db::Connection::create(file, writeStep("a-schema", "0001-tables.sql", "CREATE TABLE T (N INTEGER);"));
    struct statvfs fs {};
    for (int n = 0; ::statvfs(at.constData(), &fs) == 0 && fs.f_favail > 1; ++n) {
        QFile filler(folder + QStringLiteral("/filler%1").arg(n));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly)) << "inodes left: " << fs.f_favail;
    }
    ASSERT_EQ(fs.f_favail, 1u);

    db::setWriteLockWait(300);
    auto other = db::Connection::openSeparate(file);
    other->begin();   // the lock, no journal yet
    EXPECT_EQ(errorOf([&] { save(c, 1); }), err::RecordLocked);
    EXPECT_FALSE(QFileInfo::exists(file + "-sira"));
    EXPECT_EQ(errorOf([&] {
                  other->execute("INSERT INTO T VALUES (2)");
                  other->commit();
              }),
              0);
    save(c, 3);
    EXPECT_EQ(rows(c), (QList<int>{2, 3}));
}

}  // namespace
