#pragma once
// The process's one clock. Every date and time the program works with ("today",
// the moment a row is written) comes from here, so a test can run the program on
// any day of the year. Set, it keeps running from the moment it was set to; the
// ages of files compare with the file system's own clock instead.
#include <QDate>
#include <QDateTime>

namespace sysclock {

QDateTime now();
QDate today();

// From now on the clock reads `moment` and runs on from there.
void set(const QDateTime& moment);
// Back to the machine's clock.
void reset();
bool isSet();

// How many times now() or today() has been asked in this process: the tests
// run on their calendar days only the tests that read the clock.
quint64 reads();

}  // namespace sysclock
