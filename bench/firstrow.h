#pragma once
// The time from the start of a read to its first row, beside a report's whole
// read: the user sees the first rows long before the last when a read streams,
// and not before the end when it sorts or sums everything first.
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <string>

class FirstRowClock {
public:
    // At the start of each run's read.
    void start() {
        clock_.start();
        seen_ = false;
    }
    // At every row; only a run's first one counts.
    void row() {
        if (seen_) return;
        seen_ = true;
        totalNs_ += clock_.nsecsElapsed();
        ++runs_;
    }
    // The mean over the runs, in milliseconds, as the benchmark's "first_row_ms".
    void report(benchmark::State& state) const {
        state.counters["first_row_ms"] = runs_ ? double(totalNs_) / 1e6 / runs_ : 0.0;
    }

private:
    QElapsedTimer clock_;
    qint64 totalNs_ = 0;
    int runs_ = 0;
    bool seen_ = false;
};
