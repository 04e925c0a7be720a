#include "clock.h"

#include <atomic>

namespace sysclock {
namespace {
// Milliseconds to add to the machine's clock; read from worker threads too.
std::atomic<qint64> offsetMs{0};
std::atomic<bool> fixed{false};
}  // namespace

QDateTime now() {
    const QDateTime machine = QDateTime::currentDateTime();
    return fixed.load() ? machine.addMSecs(offsetMs.load()) : machine;
}

QDate today() { return now().date(); }

void set(const QDateTime& moment) {
    offsetMs.store(QDateTime::currentDateTime().msecsTo(moment));
    fixed.store(true);
}

void reset() {
    fixed.store(false);
    offsetMs.store(0);
}

bool isSet() { return fixed.load(); }

}  // namespace sysclock
