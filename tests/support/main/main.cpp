// One main for every test executable: the program's application object on the
// offscreen platform (set by CTest's environment), then GoogleTest.
#include <gtest/gtest.h>

#include <QDate>
#include <cstdio>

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
    // A process started as another workstation (DeskBProcess) does its desk's work and ends.
    if (testDeskBRunner)
        if (const int deskB = testDeskBRunner(); deskB >= 0) return deskB;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ShardsChosen);
    return RUN_ALL_TESTS();
}
