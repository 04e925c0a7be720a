#pragma once
// The time from the start of a read to its first row, beside a report's whole
// read: the user sees the first rows long before the last when a read streams,
// and not before the end when it sorts or sums everything first.
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

// A machine at a load near its cores, whatever else runs on it: with
// DRAVONIK_BENCH_BUSY=N, N threads spin for as long as the object lives (the
// measured reads then share the cores with them, as with other programs).
class BusyCores {
public:
    BusyCores() {
        const char* n = std::getenv("DRAVONIK_BENCH_BUSY");
        for (int i = 0, count = n ? std::atoi(n) : 0; i < count; ++i)
            threads_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
            });
    }
    ~BusyCores() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};
