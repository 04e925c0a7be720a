#pragma once
// The statements a measured step runs on a connection, counted through
// SQLite's trace: all of them, those that write and the UPDATEs among these (a
// trigger's statements are its write's own, not counted apart). report() puts
// them beside the benchmark's times as counters and ends the count, so that
// only the first measured step pays for the trace; with
// DRAVONIK_BENCH_STATEMENTS=1 in the environment it also prints the texts of
// the step's statements to stderr, to see where a step's statements go.
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

class StatementCount {
public:
    explicit StatementCount(sqlite3* h) : h_(h), listing_(std::getenv("DRAVONIK_BENCH_STATEMENTS") != nullptr) {
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &StatementCount::traced, this);
    }
    ~StatementCount() { stop(); }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;

    void reset() {
        if (!counting_) return;
        all = writes = updates = 0;
        texts_.clear();
    }
    void report(benchmark::State& state) {
        if (!counting_) return;
        stop();
        state.counters["statements"] = double(all);
        state.counters["writes"] = double(writes);
        state.counters["updates"] = double(updates);
        if (listing_) {
            std::fprintf(stderr, "-- %ld statements, %ld writes, %ld updates\n", all, writes, updates);
            for (const QByteArray& t : texts_) std::fprintf(stderr, "%s\n", t.constData());
        }
    }
    long all = 0, writes = 0, updates = 0;

private:
    void stop() {
        if (counting_) sqlite3_trace_v2(h_, 0, nullptr, nullptr);
        counting_ = false;
    }

    static int traced(unsigned, void* self, void* statement, void* text) {
        const char* sql = static_cast<const char*>(text);
        if (sql && std::strncmp(sql, "--", 2) == 0) return 0;
        auto* count = static_cast<StatementCount*>(self);
        auto* s = static_cast<sqlite3_stmt*>(statement);
        ++count->all;
        if (!sqlite3_stmt_readonly(s)) {
            ++count->writes;
            if (sqlite3_strnicmp(sqlite3_sql(s), "UPDATE", 6) == 0) ++count->updates;
        }
        if (count->listing_) count->texts_.push_back(QByteArray(sqlite3_sql(s)));
        return 0;
    }
    sqlite3* h_;
    bool listing_;
    bool counting_ = true;
    std::vector<QByteArray> texts_;
};
