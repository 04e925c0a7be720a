#pragma once
// Today's date and the time of day for every procedure and window. The setting
// lives in the platform's clock (src/platform/clock.h) so that the forms layer's
// own defaults (a new date box, the work date) follow it too.
#include <QDate>
#include <QDateTime>

#include "platform/clock.h"

namespace core {

inline QDate today() { return sysclock::today(); }
inline QDateTime now() { return sysclock::now(); }

// Runs the clock from `moment` for as long as it lives, then returns it to what
// it was (tests, and runs of the suite on fixed days of the year).
class ClockAt {
public:
    explicit ClockAt(const QDateTime& moment)
        : wasSet_(sysclock::isSet()), was_(sysclock::now()) { sysclock::set(moment); }
    explicit ClockAt(const QDate& day) : ClockAt(QDateTime(day, QTime(12, 0))) {}
    ~ClockAt() {
        if (wasSet_) sysclock::set(was_);
        else sysclock::reset();
    }
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;

private:
    bool wasSet_;
    QDateTime was_;
};

}  // namespace core
