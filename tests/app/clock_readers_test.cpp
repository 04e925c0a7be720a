// The calendar days run the tests that read the clock, as the ordinary run
// records them (tests/support/main/main.cpp). A read in a process the test
// started counts for the test, also where that process may not write the
// record (another user's), and a desk B started by a suite's set-up counts for
// the suite. A read while the executable loads, before the run's day is set,
// fails the run. Each case runs this executable again as an ordinary run of
// its own (a child, whose record the test reads once the child ended).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/clock.h"
#include "support/companyfixture.h"
#include "support/twodesks.h"
#include "support/platform/childprocess.h"

namespace {

// What a run of this executable is asked to do here; unset in every other run.
const char* const ClockRoleVariable = "DRAVONIK_CLOCK_TEST_ROLE";
const char* const ReadAtLoadVariable = "DRAVONIK_CLOCK_READ_AT_LOAD";
const char* const CompanyVariable = "DRAVONIK_CLOCK_TEST_COMPANY";
constexpr uid_t ReaderUid = 54323;

// A global's initial value that reads the clock, as a careless test file's
// "const QDate today = ..." would; only where the case below asks for it.
[[maybe_unused]] const bool clockReadAtLoad =
    qEnvironmentVariableIsSet(ReadAtLoadVariable) && sysclock::today().isValid();

QString role() { return qEnvironmentVariable(ClockRoleVariable); }

QString recordOf(const QString& test) {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("clockreaders/%1/%2")
                      .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), test));
}

struct Ran {
    int exitCode = -1;
    QString output;
};

// This executable again, as an ordinary run of its own: nothing of this run's
// recording (its notes, its running test) is passed on.
Ran runAgain(const QStringList& args, const QProcessEnvironment& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DRAVONIK_CLOCK_NOTES", "DRAVONIK_STARTING_TEST", "DRAVONIK_CALENDAR"})
        env.remove(QString::fromLatin1(name));
    for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    childprocess::endsWithTest(p);
    p.start(QCoreApplication::applicationFilePath(), args);
    Ran r;
    if (!childprocess::waitForEnd(p)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

QProcessEnvironment roleEnvironment(const QString& name) {
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(ClockRoleVariable), name);
    return env;
}

DESK_B_ACTION(ReadTheDay) { (void)sysclock::today(); }

// A suite whose set-up has desk B read the day while no test runs; neither
// the set-up (the company is made by the starting test) nor its test reads
// the clock itself.
class ClockReadInSetUp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (role() != QLatin1String("setup")) return;
        DeskBProcess(qEnvironmentVariable(CompanyVariable)).run(QStringLiteral("ReadTheDay"), QStringLiteral("002"));
    }
};

}  // namespace

// Started by the case below as another user: reads the day.
TEST(ClockReadByAnotherUser, ReadsTheDay) {
    if (role() != QLatin1String("reader")) GTEST_SKIP() << "runs only as another user's child";
    EXPECT_TRUE(sysclock::today().isValid());
}

// Started by the case below: starts this executable under another user's uid,
// which reads the day and may not write the record (the folder is not his).
TEST(ClockReadByAnotherUser, StartsTheReader) {
    if (role() != QLatin1String("starter")) GTEST_SKIP() << "runs only as a child of the case below";
    QTemporaryDir home;
    ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), ReaderUid, ReaderUid), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ClockRoleVariable), QStringLiteral("reader"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                {QStringLiteral("--reuid=%1").arg(ReaderUid), QStringLiteral("--regid=%1").arg(ReaderUid),
                 QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=ClockReadByAnotherUser.ReadsTheDay")});
    ASSERT_TRUE(childprocess::waitForEnd(child));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

TEST_F(ClockReadInSetUp, ReadsNothingItself) {
    if (role() != QLatin1String("setup")) GTEST_SKIP() << "runs only as a child of the case below";
}

namespace {

// Runs the child's test (role and test name) in a process of its own on the
// fixture's company and checks that its read was recorded for that test.
void expectRecordedFor(const char* role, const char* test) {
    CompanyFixture company;
    const QString record = recordOf(QString::fromLatin1(test));
    QFile::remove(record);
    QProcessEnvironment env = roleEnvironment(QString::fromLatin1(role));
    env.insert(QString::fromLatin1(CompanyVariable), company.connectionString());
    const Ran child = runAgain({QStringLiteral("--gtest_filter=%1").arg(QString::fromLatin1(test))}, env);
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(record)) << "not recorded: " << record.toStdString() << "\n"
                                           << child.output.toStdString();
    // Asked for here only: the ordinary run does not record it.
    QFile::remove(record);
}

}  // namespace

// Desk B started by a suite's set-up, no test running.
TEST(ClockReadersOfAChild, AReadInAProcessATestStartedCountsForTheTest) {
    if (!qEnvironmentVariableIsEmpty("DRAVONIK_CALENDAR")) GTEST_SKIP() << "the calendar runs record nothing";
    expectRecordedFor("setup", "ClockReadInSetUp.ReadsNothingItself");
}

// Another user's process, which may not write the record.
TEST(ClockReadersOfAChild, AReadInAnotherUsersProcessCountsForTheTest) {
    if (!qEnvironmentVariableIsEmpty("DRAVONIK_CALENDAR")) GTEST_SKIP() << "the calendar runs record nothing";
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: it starts a process under another user's uid";
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    expectRecordedFor("starter", "ClockReadByAnotherUser.StartsTheReader");
}

// The run that reads in one test records that test alone: the suite after it,
// which reads nothing, runs on no calendar day.
TEST(ClockReadersOfAChild, ATestThatReadsNothingIsNotRecorded) {
    if (!qEnvironmentVariableIsEmpty("DRAVONIK_CALENDAR")) GTEST_SKIP() << "the calendar runs record nothing";
    const QString reader = recordOf(QStringLiteral("ClockReadByAnotherUser.ReadsTheDay"));
    const QString none = recordOf(QStringLiteral("ClockReadInSetUp.ReadsNothingItself"));
    QFile::remove(reader);
    QFile::remove(none);
    const Ran child =
        runAgain({QStringLiteral("--gtest_filter=ClockReadByAnotherUser.ReadsTheDay:ClockReadInSetUp.ReadsNothingItself")},
                 roleEnvironment(QStringLiteral("reader")));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(reader)) << child.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(none)) << "a test that read nothing was recorded";
    QFile::remove(reader);
    QFile::remove(none);
}

TEST(ClockReadersOfAChild, AReadWhileTheExecutableLoadsFailsTheRun) {
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(ReadAtLoadVariable), QStringLiteral("1"));
    const Ran child = runAgain({QStringLiteral("--gtest_filter=-*")}, env);
    EXPECT_NE(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("machine's day"))) << child.output.toStdString();
}
