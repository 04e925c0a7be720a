// One main for every test executable: the program's application object on the
// offscreen platform (set by CTest's environment), then GoogleTest.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/forms/application.h"
#include "platform/forms/picker.h"
#include "support/main/deskbhook.h"
#include "support/main/writecheckhook.h"

int (*testDeskBRunner)() = nullptr;
void (*testWriteCheckInstaller)() = nullptr;

namespace {

// The ordinary run's day: in none of the months the calendar runs try, and
// neither a month's first day nor its last.
constexpr const char* kOrdinaryDay = "2027-05-19";

// A sharded run (the calendar runs) has chosen its tests by the time the
// environments are set up; the processes its tests start (the kill tests'
// children) must run the test they name, not a shard of it. A run of several
// days chooses its tests again for each day, so the shard is given back at
// the end of each.
class ShardsChosen : public ::testing::Environment {
public:
    ShardsChosen() : total_(qgetenv("GTEST_TOTAL_SHARDS")), index_(qgetenv("GTEST_SHARD_INDEX")) {}
    void SetUp() override {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
    void TearDown() override {
        if (!total_.isEmpty()) qputenv("GTEST_TOTAL_SHARDS", total_);
        if (!index_.isEmpty()) qputenv("GTEST_SHARD_INDEX", index_);
    }

private:
    QByteArray total_;
    QByteArray index_;
};

// The tests that read the clock, one empty file each (the test's full name,
// percent-encoded) in a folder beside the executable. The ordinary run writes
// them; the calendar runs, which need the ordinary run first (a CTest
// fixture), run only those tests: a test that never asks the date does the
// same on every day.
QString readersFolder() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("clockreaders/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

std::string fullName(const ::testing::TestInfo& t) {
    return std::string(t.test_suite_name()) + '.' + t.name();
}

// The processes a recording run starts (desk B, a kill test's child, the
// program under another user's uid) read the clock for the test or the set-up
// that started them. Each is told two things in its environment: the test
// running when it was started, and a file of the starting run's own in which
// it notes each of its reads. The starting run counts a note as a read of its
// own at the moment it looks, so a child started by a suite's set-up counts
// for the suite, and a child that may not write the record (another user's:
// the folder is not his) still has its reads counted.
constexpr const char* kStartingTestVariable = "DRAVONIK_STARTING_TEST";
constexpr const char* kClockNotesVariable = "DRAVONIK_CLOCK_NOTES";

// Asked once, at the start: the run names its own notes to its children in
// the same variable.
bool isChildOfRecordingRun() {
    static const bool child = !qEnvironmentVariableIsEmpty(kClockNotesVariable);
    return child;
}

// quietly: a child under another user's uid may not write there; its note
// to the starting run records the read instead.
void recordReader(const std::string& name, bool quietly) {
    const QString folder = readersFolder();
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(QString::fromLatin1(QByteArray::fromStdString(name).toPercentEncoding())));
    if (!f.open(QIODevice::WriteOnly) && !quietly)
        std::fprintf(stderr, "Cannot record a reader of the clock: %s\n", qPrintable(f.fileName()));
}

// Appends a line to the starting run's notes (made there, open to every user:
// a child may run under another uid). Never created here: a missing file is
// said, not made somewhere no run looks.
void noteToStartingRun(const std::string& what) {
    const QByteArray path = qgetenv(kClockNotesVariable);
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const std::string line = what + '\n';
    if (fd < 0 || ::write(fd, line.data(), line.size()) != ssize_t(line.size()))
        std::fprintf(stderr, "Cannot note a read of the clock to the run that started this process: %s\n",
                     path.constData());
    if (fd >= 0) ::close(fd);
}

// A read of the clock in this process, by the test of the given name: in a
// child also noted to the run that started it.
void recordRead(const std::string& name) {
    const bool child = isChildOfRecordingRun();
    if (!name.empty()) recordReader(name, child);
    if (child) noteToStartingRun(name.empty() ? std::string("(no test)") : name);
}

// The notes of this run's children: made by a run that records and is no
// child itself, named to the children in the environment, removed at the end.
class ClockNotes {
public:
    ClockNotes() : file_(QDir(QDir::tempPath()).filePath(QStringLiteral("dravonik-clock-notes-XXXXXX"))) {
        if (!file_.open() || !file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ReadOther | QFileDevice::WriteOther)) {
            std::fprintf(stderr, "Cannot make the file the children note their reads of the clock in: %s\n",
                         qPrintable(file_.fileName()));
            return;
        }
        qputenv(kClockNotesVariable, QFile::encodeName(file_.fileName()));
    }
    QString path() const { return file_.fileName(); }

private:
    QTemporaryFile file_;
};

// Records every test during which the clock was read, here or by a process
// it started (the notes). A read outside a test (a suite's set-up, between its
// tests, its tear-down) is the whole suite's, one outside every suite the
// whole run's: each of their tests that ran is recorded, as the read may
// shape what each of them sees. The children a test starts of this
// executable run that test alone and record it the same way.
class ClockReaders : public ::testing::EmptyTestEventListener {
public:
    // notes: the file this run's children note their reads in, "" in a child
    // (it notes to its own starting run instead).
    explicit ClockReaders(QString notes) : notes_(std::move(notes)) {}
    void OnTestProgramStart(const ::testing::UnitTest&) override { (void)readSinceMark(); }
    void OnTestSuiteStart(const ::testing::TestSuite&) override {
        runRead_ = runRead_ || readSinceMark();
        suiteRead_ = false;
    }
    void OnTestStart(const ::testing::TestInfo& t) override {
        suiteRead_ = suiteRead_ || readSinceMark();
        qputenv(kStartingTestVariable, QByteArray::fromStdString(fullName(t)));
    }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        qunsetenv(kStartingTestVariable);
        if (readSinceMark()) record(fullName(t));
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override {
        suiteRead_ = suiteRead_ || readSinceMark();
        if (suiteRead_) recordSuite(s);
    }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override {
        if (!(runRead_ || readSinceMark())) return;
        for (int i = 0; i < u.total_test_suite_count(); ++i) recordSuite(*u.GetTestSuite(i));
    }

private:
    bool readSinceMark() {
        const quint64 now = sysclock::reads();
        const qint64 noted = notes_.isEmpty() ? 0 : QFileInfo(notes_).size();
        const bool read = now != mark_ || noted != notedMark_;
        mark_ = now;
        notedMark_ = noted;
        return read;
    }
    void recordSuite(const ::testing::TestSuite& s) {
        for (int j = 0; j < s.total_test_count(); ++j)
            if (s.GetTestInfo(j)->should_run()) record(fullName(*s.GetTestInfo(j)));
    }
    static void record(const std::string& name) { recordRead(name); }
    QString notes_;
    quint64 mark_ = 0;
    qint64 notedMark_ = 0;
    bool suiteRead_ = false;
    bool runRead_ = false;
};

// A calendar run narrowed to the tests its ordinary run recorded. A filter
// that already names tests (a child of a kill test, a run by hand) is kept as
// it is; only its exclusions are kept from a filter that names none. Without
// a record (the ordinary run never ran here) every test runs.
void narrowToClockReaders() {
    const QDir folder(readersFolder());
    if (!folder.exists()) return;
    const std::string filter = GTEST_FLAG_GET(filter);
    const std::string::size_type dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    if (!positive.empty() && positive != "*") return;
    QStringList names;
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
        names << QString::fromLatin1(QByteArray::fromPercentEncoding(file.toLatin1()));
    // No reader at all: a name no test has, so that none runs.
    std::string narrowed = names.isEmpty() ? std::string("NoTestReadsTheClock.None") : names.join(u':').toStdString();
    if (dash != std::string::npos) narrowed += filter.substr(dash);
    GTEST_FLAG_SET(filter, narrowed);
}

// Sets the clock to noon of the day and names the day to the processes the
// tests start of this executable (the kill tests' children, desk B), so that
// they run on the same day.
void setTheDay(const QDate& day) {
    sysclock::set(QDateTime(day, QTime(12, 0)));
    qputenv("DRAVONIK_TODAY", day.toString(Qt::ISODate).toLatin1());
}

// The run's days, each from noon, so that the result is the same on every day
// the suite runs and no midnight passes during it: the calendar runs name
// theirs in DRAVONIK_TODAY, the ordinary run uses kOrdinaryDay. Several days,
// separated by commas, run the tests once for each day in one process (see
// EachDayInTurn). Empty when a day is no date.
QList<QDate> theRunsDays() {
    QString days = qEnvironmentVariable("DRAVONIK_TODAY");
    // Set but naming no day (a list that came out empty) is no ordinary run:
    // the run would pass on the ordinary day in place of the days it was for.
    if (days.trimmed().isEmpty() && qEnvironmentVariableIsSet("DRAVONIK_TODAY")) {
        std::fprintf(stderr, "DRAVONIK_TODAY is set but names no day\n");
        return {};
    }
    if (days.isEmpty()) days = QString::fromLatin1(kOrdinaryDay);
    QList<QDate> out;
    for (const QString& day : days.split(u',', Qt::SkipEmptyParts)) {
        const QDate d = QDate::fromString(day.trimmed(), Qt::ISODate);
        if (!d.isValid()) {
            std::fprintf(stderr, "DRAVONIK_TODAY is no date: %s\n", qPrintable(day));
            return {};
        }
        out << d;
    }
    if (out.isEmpty()) std::fprintf(stderr, "DRAVONIK_TODAY names no day: %s\n", qPrintable(days));
    return out;
}

// A run of several days: GoogleTest repeats the chosen tests once per day,
// and each repetition begins on its day, said in the output so that a failure
// is read with its day. A day's run starts no process of its own: the
// executable's start, its application and its first windows are paid once
// for all the days.
class EachDayInTurn : public ::testing::EmptyTestEventListener {
public:
    explicit EachDayInTurn(QList<QDate> days) : days_(std::move(days)) {}
    void OnTestIterationStart(const ::testing::UnitTest&, int iteration) override {
        const QDate day = days_.value(iteration % days_.size());
        setTheDay(day);
        std::printf("[   DAY    ] %s\n", qPrintable(day.toString(Qt::ISODate)));
        std::fflush(stdout);
    }

private:
    QList<QDate> days_;
};

}  // namespace

// The calendar runs (DRAVONIK_CALENDAR) record nothing; every other run does.
static bool recordingRun() { return qEnvironmentVariableIsEmpty("DRAVONIK_CALENDAR"); }

void noteDeskBClockRead() {
    if (recordingRun()) recordRead(qgetenv(kStartingTestVariable).toStdString());
}

int main(int argc, char** argv) {
    // A read of the clock while the executable loaded (a global's initial
    // value) came before the run's day was set: it saw the machine's day, and
    // no test was there to be recorded for it. Such a run says so and fails.
    if (const quint64 atLoad = sysclock::reads(); atLoad != 0) {
        std::fprintf(stderr,
                     "The clock was read %llu time(s) while the test executable loaded, before the run's day was set:"
                     " those reads saw the machine's day. Read it in the test instead.\n",
                     static_cast<unsigned long long>(atLoad));
        return 2;
    }
    const QList<QDate> days = theRunsDays();
    if (days.isEmpty()) return 2;
    setTheDay(days.first());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // A search typed into a picker runs once the keys' events are handled, not after a pause.
    ui::Picker::setTypingPause(0);
    const bool recording = recordingRun();
    // A process started as another workstation (DeskBProcess) does its desk's
    // work and ends. Outside the calendar runs, a read of the clock there is
    // the starting test's (or its suite's, started from a set-up): desk B
    // says so itself after each piece of work (noteDeskBClockRead).
    if (testDeskBRunner)
        if (const int deskB = testDeskBRunner(); deskB >= 0) return deskB;
    ::testing::InitGoogleTest(&argc, argv);
    // Every row a test writes of a registered kind's table is judged from
    // here on, set-ups and tear-downs included (tests/support/writecheck.h).
    if (testWriteCheckInstaller) testWriteCheckInstaller();
    ::testing::AddGlobalTestEnvironment(new ShardsChosen);
    // DRAVONIK_CALENDAR marks the calendar runs (tests/CMakeLists.txt); every
    // other run records which of its tests read the clock.
    // The record's folder is made even when no test reads the clock: an
    // executable with no reader then runs none on the calendar days, rather
    // than all of its tests as one never run before.
    std::optional<ClockNotes> notes;
    if (recording) {
        QDir().mkpath(readersFolder());
        if (!isChildOfRecordingRun()) notes.emplace();
        ::testing::UnitTest::GetInstance()->listeners().Append(new ClockReaders(notes ? notes->path() : QString()));
    } else
        narrowToClockReaders();
    if (days.size() > 1) {
        GTEST_FLAG_SET(repeat, int(days.size()));
        // Ahead of GoogleTest's printer, so that each repetition's output opens with its day.
        ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
        ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
        listeners.Append(new EachDayInTurn(days));
        if (printer) listeners.Append(printer);
    }
    return RUN_ALL_TESTS();
}
