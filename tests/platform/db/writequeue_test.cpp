// Writers of one file take the write lock in the order they asked for it, each
// workstation a process of its own: one holds the lock, others line up behind
// it one after the other (each says when it waits in line before the next is
// started), and the rows they commit show the order in which they got it. A
// holder or a waiter that is killed, and a waiter that gives up, never stops
// the line; where the line's lock file cannot be used, writers wait as before.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "dbfixture.h"

namespace {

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
                p->waitForFinished(60000);
            }
        DbTest::TearDown();
    }

    QProcess* start(const QString& program, const QStringList& args) {
        processes_.push_back(std::make_unique<QProcess>());
        processes_.back()->start(program, args);
        return processes_.back().get();
    }

    static std::string nextLine(QProcess* p) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000)) return "(no line: " + p->readAllStandardError().toStdString() + ")";
        return p->readLine().trimmed().toStdString();
    }

    // Another workstation that holds the write lock until told to let go.
    QProcess* holder(const QString& file) {
        QProcess* p = start(DRAVONIK_LOCK_PROBE, {file});
        EXPECT_EQ(nextLine(p), "locked");
        return p;
    }

    // A workstation that saves `value` in its turn; returned once it waits in line.
    QProcess* inLine(const QString& file, int value, int waitMs = 60000) {
        QProcess* p = start(DRAVONIK_QUEUE_PROBE, {file, QString::number(value), QString::number(waitMs)});
        EXPECT_EQ(nextLine(p), "queued") << "writer " << value;
        return p;
    }

    static void letGo(QProcess* holder) {
        holder->write("go\n");
        holder->waitForBytesWritten(60000);
    }

    // What a writer said last and how it ended.
    static std::string outcome(QProcess* p) {
        const std::string said = nextLine(p);
        p->waitForFinished(60000);
        return said + (p->exitStatus() == QProcess::NormalExit ? " " + std::to_string(p->exitCode()) : " killed");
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
    for (QProcess* w : writers) EXPECT_EQ(outcome(w), "saved 0");
    EXPECT_EQ(rows(c), (QList<int>{0, 1, 2, 3, 4, 5, 6})) << "granted in the order asked, the holder's row rolled back";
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
    ASSERT_TRUE(second->waitForFinished(60000));
    h->kill();
    ASSERT_TRUE(h->waitForFinished(60000));
    EXPECT_EQ(outcome(first), "saved 0");
    EXPECT_EQ(outcome(third), "saved 0");
    EXPECT_EQ(rows(c), (QList<int>{1, 3}));

    db::setWriteLockWait(300);
    save(c, 4);
    EXPECT_EQ(rows(c), (QList<int>{1, 3, 4})) << "nobody is left in line before a new writer";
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
    EXPECT_EQ(outcome(first), "saved 0");
    EXPECT_EQ(outcome(last), "saved 0");
    EXPECT_EQ(rows(c), (QList<int>{1, 3}));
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
        for (QProcess* w : writers) EXPECT_EQ(outcome(w), "saved 0");
        ASSERT_TRUE(h->waitForFinished(60000));
        save(c, 4);
        EXPECT_EQ(rows(c), tc.ordered ? (QList<int>{0, 1, 2, 3, 4}) : (QList<int>{0, 4}));
        db::Connection::close(file);
    }
}

}  // namespace
