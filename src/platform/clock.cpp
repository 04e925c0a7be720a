#include "clock.h"

#include <atomic>

namespace sysclock {
namespace {
// Milliseconds to add to the machine's clock; read from worker threads too.
std::atomic<qint64> offsetMs{0};
std::atomic<bool> fixed{false};
std::atomic<quint64> readCount{0};
}  // namespace

QDateTime now() {
    readCount.fetch_add(1, std::memory_order_relaxed);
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

quint64 reads() { return readCount.load(); }

}  // namespace sysclock
