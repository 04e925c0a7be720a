#pragma once
// The amount of seeded data a benchmark works on. DRAVONIK_BENCH_ROWS replaces
// the full figure (the test run uses a small one to check that every benchmark
// runs to its end without lengthening the tests).
#include <QtGlobal>

inline int benchRows(int full) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("DRAVONIK_BENCH_ROWS", &ok);
    return ok && n > 0 ? n : full;
}

// Whether this is the short run on little data (DRAVONIK_BENCH_ROWS set).
inline bool benchIsShortRun() {
    bool ok = false;
    return qEnvironmentVariableIntValue("DRAVONIK_BENCH_ROWS", &ok) > 0 && ok;
}
