// The calendar days run every test that reads the clock (the test main records
// them in the ordinary run): a test whose desk B, a process of its own, reads
// the clock is recorded as reading it, as a test that reads it itself is.
#include "../support/companyfixture.h"
#include "../support/twodesks.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Desk B asks the date, as a save stamping its rows does; or asks nothing.
DESK_B_ACTION(AskTheDate) { (void)sysclock::today(); }
DESK_B_ACTION(AskNothing) {}

TEST(ClockReaders, ATestIsRecordedWhenItsDeskBReadsTheClock) {
    if (!qEnvironmentVariableIsEmpty("DRAVONIK_CALENDAR")) GTEST_SKIP() << "the calendar runs record nothing";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString record = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("clockreaders/%1/%2.%3")
                                             .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                                  QString::fromLatin1(test->test_suite_name()),
                                                  QString::fromLatin1(test->name())));
    // This test's own record of an earlier run goes first.
    QFile::remove(record);
    CompanyFixture company;
    DeskBProcess deskB(company.connectionString());
    deskB.run(QStringLiteral("AskNothing"), QStringLiteral("002"));
    EXPECT_FALSE(QFileInfo::exists(record)) << "desk B asked no date";
    deskB.run(QStringLiteral("AskTheDate"), QStringLiteral("002"));
    EXPECT_TRUE(QFileInfo::exists(record)) << "desk B's read of the date was not recorded: " << record.toStdString();
}
