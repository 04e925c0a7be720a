// One main for every test executable: the program's application object on the
// offscreen platform (set by CTest's environment), then GoogleTest.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/forms/application.h"
#include "platform/forms/picker.h"
#include "support/main/deskbhook.h"

int (*testDeskBRunner)() = nullptr;

namespace {

// The ordinary run's day: in none of the months the calendar runs try, and
// neither a month's first day nor its last.
constexpr const char* kOrdinaryDay = "2027-05-19";

// A sharded run (the calendar runs) has chosen its tests by the time the
// environments are set up; the processes its tests start (the kill tests'
// children) must run the test they name, not a shard of it.
class ShardsChosen : public ::testing::Environment {
public:
    void SetUp() override {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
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

void recordReader(const std::string& name) {
    const QString folder = readersFolder();
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(QString::fromLatin1(QByteArray::fromStdString(name).toPercentEncoding())));
    if (!f.open(QIODevice::WriteOnly))
        std::fprintf(stderr, "Cannot record a reader of the clock: %s\n", qPrintable(f.fileName()));
}

// Records every test during which the clock was read. A read outside a test
// (a suite's set-up, between its tests, its tear-down) is the whole suite's,
// one outside every suite the whole run's: each of their tests that ran is
// recorded, as the read may shape what each of them sees. The children a test
// starts of this executable run that test alone and record it the same way.
class ClockReaders : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override { mark_ = sysclock::reads(); }
    void OnTestSuiteStart(const ::testing::TestSuite&) override {
        runRead_ = runRead_ || readSinceMark();
        suiteRead_ = false;
    }
    void OnTestStart(const ::testing::TestInfo&) override { suiteRead_ = suiteRead_ || readSinceMark(); }
    void OnTestEnd(const ::testing::TestInfo& t) override {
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
        const bool read = now != mark_;
        mark_ = now;
        return read;
    }
    void recordSuite(const ::testing::TestSuite& s) {
        for (int j = 0; j < s.total_test_count(); ++j)
            if (s.GetTestInfo(j)->should_run()) record(fullName(*s.GetTestInfo(j)));
    }
    static void record(const std::string& name) { recordReader(name); }
    quint64 mark_ = 0;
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // A search typed into a picker runs once the keys' events are handled, not after a pause.
    ui::Picker::setTypingPause(0);
    // Every run on a fixed day from noon, so that its result is the same on
    // every day the suite runs and no midnight passes during it: the calendar
    // runs name theirs in DRAVONIK_TODAY, the ordinary run uses kOrdinaryDay.
    // Kept in the environment, so that the processes a test starts of this
    // executable (the kill tests' children) run on the same day.
    QString day = qEnvironmentVariable("DRAVONIK_TODAY");
    if (day.isEmpty()) {
        day = QString::fromLatin1(kOrdinaryDay);
        qputenv("DRAVONIK_TODAY", kOrdinaryDay);
    }
    const QDate d = QDate::fromString(day, Qt::ISODate);
    if (!d.isValid()) {
        std::fprintf(stderr, "DRAVONIK_TODAY is no date: %s\n", qPrintable(day));
        return 2;
    }
    sysclock::set(QDateTime(d, QTime(12, 0)));
    // A process started as another workstation (DeskBProcess) does its desk's
    // work and ends. Outside the calendar runs, a read of the clock there is
    // the starting test's: it is recorded so that the test runs on every day.
    if (testDeskBRunner) {
        const quint64 before = sysclock::reads();
        if (const int deskB = testDeskBRunner(); deskB >= 0) {
            const QByteArray starter = qgetenv(kStartingTestVariable);
            if (sysclock::reads() != before && !starter.isEmpty() && qEnvironmentVariableIsEmpty("DRAVONIK_CALENDAR"))
                recordReader(starter.toStdString());
            return deskB;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ShardsChosen);
    // DRAVONIK_CALENDAR marks the calendar runs (tests/CMakeLists.txt); every
    // other run records which of its tests read the clock.
    // The record's folder is made even when no test reads the clock: an
    // executable with no reader then runs none on the calendar days, rather
    // than all of its tests as one never run before.
    if (qEnvironmentVariableIsEmpty("DRAVONIK_CALENDAR")) {
        QDir().mkpath(readersFolder());
        ::testing::UnitTest::GetInstance()->listeners().Append(new ClockReaders);
    } else
        narrowToClockReaders();
    return RUN_ALL_TESTS();
}
