// One main for every test executable: the program's application object on the
// offscreen platform (set by CTest's environment), then GoogleTest.
#include <gtest/gtest.h>

#include <QDate>
#include <cstdio>

#include "platform/clock.h"
#include "platform/forms/application.h"
#include "platform/forms/picker.h"

namespace {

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
    // The calendar runs of the suite: the whole run on a fixed day of the year.
    if (const QString day = qEnvironmentVariable("DRAVONIK_TODAY"); !day.isEmpty()) {
        const QDate d = QDate::fromString(day, Qt::ISODate);
        if (!d.isValid()) {
            std::fprintf(stderr, "DRAVONIK_TODAY is no date: %s\n", qPrintable(day));
            return 2;
        }
        sysclock::set(QDateTime(d, QTime(12, 0)));
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ShardsChosen);
    return RUN_ALL_TESTS();
}
