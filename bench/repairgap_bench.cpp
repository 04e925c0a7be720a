// The longest time the caller's thread goes without handling an event while a
// company file is compacted as "Veri Tabanını Onar" compacts it: db::compact
// with progress, each progress call letting the events through as the
// repair's window does, on a generated company of several hundred MB (the
// trip benchmarks' company: 100,000 shipments, 300,000 load lines, 1 M ledger
// headers, about 470 MB, when DRAVONIK_BENCH_ROWS is unset; DRAVONIK_BENCH_FOLDER
// keeps it between runs). Beside it, its floor: the same event loop while
// SQLite's own VACUUM INTO, integrity check of the copy and backup of the
// copy's pages into the file (what the compaction does, raw) run on another
// thread. A 5 ms timer on the caller's thread ticks throughout; `gap_ms` is the
// longest time between two of its ticks, printed with the stage it began in and
// the one it ended in (a gap between two stages is the caller's own work there).
// Every run works on a fresh copy of the seeded file, made untimed; the
// program's run first reads the copy through its kept connection, as the
// repair's rebuild of the kept sums leaves it (its cache full), which the
// compaction closes. DRAVONIK_REPAIR_FOLDER=DIR compacts the company of a
// kept program folder instead (DIR/MUHASEBE/BUYUK.MDB, as bench_windows_bench
// seeds it with DRAVONIK_BENCH_FOLDER=DIR: the realistic company of 990 MB),
// copied as it stands before every run into a working folder beside DIR (the
// kept file itself is only read). Each side runs three times; run both with
// --benchmark_enable_random_interleaving=true so that their runs take turns
// under the same load (each run prints its own gap; `gap_ms_max` the longest).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "benchdb.h"
#include "benchsize.h"
#include "coverseed.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace repairgap_bench {
namespace {

const int kShipments = benchRows(100000);

db::Connection& company() {
    static db::Connection& c = seededCompany(QStringLiteral("repairgap_bench.mdb"), [](db::Connection& conn) {
        seedCoverCompany(conn, {.shipments = kShipments, .ledger = 10 * qint64(kShipments)});
    });
    return c;
}

// The longest of the repetitions' gaps.
double longestOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The kept program folder's company (DRAVONIK_REPAIR_FOLDER), empty when the company is seeded here.
QString keptCompany() {
    const QString folder = qEnvironmentVariable("DRAVONIK_REPAIR_FOLDER");
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("MUHASEBE/BUYUK.MDB"));
}

// A fresh copy of the company: of the kept one as it stands, or of the seeded
// one by SQLite's VACUUM INTO.
QString freshCopy() {
    if (!keptCompany().isEmpty()) {
        static QTemporaryDir work(QDir::cleanPath(qEnvironmentVariable("DRAVONIK_REPAIR_FOLDER")) +
                                  QStringLiteral("-gap-XXXXXX"));
        const QString copy = QDir(work.path()).filePath(QStringLiteral("BUYUK.MDB"));
        db::Connection::close(copy);
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        if (!QFile::copy(keptCompany(), copy)) throw AppError(err::PathFileAccess, QStringLiteral("cannot copy ") + copy);
        return copy;
    }
    db::Connection& c = company();
    const QString copy = c.path() + QStringLiteral(".gapcopy");
    db::Connection::close(copy);
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    c.execute(QStringLiteral("VACUUM INTO ?"), {copy});
    return copy;
}

// The caller's event loop watched by a 5 ms timer: the longest time between
// two ticks, and what `now` named at the tick before it and at its end.
struct GapWatch {
    QTimer ticks;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    double longest = 0;
    double longestAcross = 0;   // of the gaps that began in one stage and ended in another
    QString where, now, nowAtLastTick;
    GapWatch() {
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [this] { tick(QString()); });
    }
    void tick(const QString& suffix) {
        const qint64 at = clock.elapsed();
        if (double(at - lastTick) > longest) {
            longest = double(at - lastTick);
            where = (nowAtLastTick == now ? now : nowAtLastTick + QStringLiteral(" -> ") + now) + suffix;
        }
        if (nowAtLastTick != now) longestAcross = std::max(longestAcross, double(at - lastTick));
        lastTick = at;
        nowAtLastTick = now;
    }
    void start() {
        clock.start();
        lastTick = 0;
        nowAtLastTick = now;
        ticks.start();
    }
    void stop() {
        // The time since the last tick counts too.
        tick(QStringLiteral(" (to the end)"));
        ticks.stop();
    }
};

void breathe() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

QString stageName(db::CompactStage stage) {
    switch (stage) {
    case db::CompactStage::Waiting: return QStringLiteral("waiting");
    case db::CompactStage::Copying: return QStringLiteral("copying");
    case db::CompactStage::Checking: return QStringLiteral("checking");
    case db::CompactStage::Writing: return QStringLiteral("writing");
    }
    return {};
}

// The program's compaction with its progress breathing, as the repair runs it.
void BM_CompactionGap(benchmark::State& state) {
    GapWatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = freshCopy();
        const QString scratch = copy + QStringLiteral(".scratch");
        // This program's own connection to the file, its cache filled by a
        // read of every table, as the repair leaves it.
        db::Connection& kept = db::Connection::open(copy);
        for (const QString& table : kept.tables())
            kept.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" NOT INDEXED").arg(table));
        state.ResumeTiming();
        watch.now = QStringLiteral("before the first stage");
        watch.start();
        db::compact(copy, scratch, [&](db::CompactStage stage, double done) {
            // A stage's first and last call named apart: what runs before a
            // stage's statement goes aside, or after it returns, shows so.
            watch.now = stageName(stage) + (done <= 0   ? QStringLiteral(" (its start)")
                                            : done >= 1 ? QStringLiteral(" (its end)")
                                                        : QString());
            breathe();
        });
        watch.stop();
        state.PauseTiming();
        db::Connection::close(copy);
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["gap_ms"] = watch.longest;
    // The caller's own work between two statements (opening, closing,
    // preparing), apart from the waits on a statement aside that the floor has too.
    state.counters["across_stages_ms"] = watch.longestAcross;
    std::fprintf(stderr, "  compaction: longest gap %.0f ms, in: %s; longest across stages %.0f ms\n", watch.longest,
                 watch.where.toUtf8().constData(), watch.longestAcross);
}
BENCHMARK(BM_CompactionGap)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("max", longestOf);

// Work on a thread of its own while this one lets the events through every 5 ms.
void aside(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        breathe();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
}

bool execRaw(sqlite3* h, const char* sql, QString& failure) {
    char* message = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    failure = QString::fromUtf8(message ? message : sqlite3_errmsg(h));
    sqlite3_free(message);
    return false;
}

// The floor: SQLite's own VACUUM INTO, integrity check of the copy and backup
// of its pages into the file, on another thread, while this one only lets
// the events through every 5 ms.
void BM_CompactionGapFloor(benchmark::State& state) {
    GapWatch watch;
    QString failure;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = freshCopy();
        const QString scratch = copy + QStringLiteral(".scratch");
        QFile::remove(scratch);
        state.ResumeTiming();
        // Opened here with the program's collations (the copy's text indexes
        // need them), then used raw on another thread; the scratch's removal
        // (freeing its pages) runs there too, as in the program.
        watch.now = QStringLiteral("raw compaction");
        watch.start();
        const auto file = db::Connection::openAsIs(copy);
        sqlite3* const fileHandle = handleOf(*file);
        aside([&] { execRaw(fileHandle, ("VACUUM INTO '" + scratch.toUtf8() + "'").constData(), failure); });
        {
            const auto made = db::Connection::openAsIs(scratch);
            sqlite3* const madeHandle = handleOf(*made);
            aside([&] {
                if (failure.isEmpty() && execRaw(madeHandle, "PRAGMA integrity_check", failure)) {
                    sqlite3_backup* b = sqlite3_backup_init(fileHandle, "main", madeHandle, "main");
                    if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE) failure = QStringLiteral("backup failed");
                    if (b) sqlite3_backup_finish(b);
                }
            });
        }
        aside([&] { QFile::remove(scratch); });
        watch.stop();
        state.PauseTiming();
        db::Connection::close(copy);
        QFile::remove(copy);
        state.ResumeTiming();
    }
    if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    state.counters["gap_ms"] = watch.longest;
    std::fprintf(stderr, "  floor: longest gap %.0f ms\n", watch.longest);
}
BENCHMARK(BM_CompactionGapFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("max", longestOf);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace repairgap_bench
