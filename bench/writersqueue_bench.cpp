// Several workstations saving new shipments back to back on one company file:
// 2, 4 and 8 processes, each saving a shipment of 40 load lines with 19 trip
// expenses, 10 advances and 10 fuel lines through saveShipment as fast as it
// can, all started on one signal. BM_WritersQueue is the program as it is
// (writers wait in line); BM_WritersBusyRetry is the same with the line made
// impossible (a folder where its lock file belongs), so the writers wait as
// SQLite's busy handler lets them: each tries again after a pause and may lose
// the lock to a later one many times in a row. BM_WritersQueueStoppedWaiter and
// BM_WritersQueueKilledWaiter run three such writers beside a fourth that is
// stopped (SIGSTOP, as a suspended laptop) or killed the moment its save waits
// in line; the stopped one is continued once the three are done and must then
// save. Every repetition takes a fresh company file.
//
// For every save the worker reports when its begin asked for the write lock,
// when it had it and when the save ended (the system's monotonic clock, shared
// by the processes). Counters (over the writers that are neither stopped nor killed):
//   wait_median_ms, wait_p99_ms, wait_max_ms   the time from asking to having the lock
//   hold_median_ms                             from having the lock to the end of the save
//   handover_median_ms, handover_max_ms        from the end of a save to the next one having the lock,
//                                              where that one was already waiting
//   failures                                   saves that failed (3218 after the whole wait, or any error)
//   most_ahead                                 the most saves that got the lock while one save waited;
//                                              in line it is at most processes - 1
//   slowest_vs_ahead                           the slowest save's wait over the time the saves that
//                                              got the lock during it held it (about 1 in line)
//   stopped_saved                              the stopped writer's saves after it was continued
// A save that fails, or (plain line) a save that waits while more than
// processes - 1 others go first, or a stopped writer that does not save once
// continued, fails the benchmark in line.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <signal.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "benchdb.h"
#include "benchsize.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/save/save.h"
#include "../tests/support/windows/shipmentdata.h"

namespace writersqueue_bench {
namespace {

const int kSavesPerProcess = benchRows(100000) < 100000 ? 3 : 25;

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A fresh company file for each run, its cards and vehicles in place; a
// folder where the line's lock file belongs for the busy handler's runs.
QString companyFile(bool inLine) {
    static QTemporaryDir dir;
    static int runs = 0;
    const QString path = dir.filePath(QStringLiteral("RUN%1.MDB").arg(++runs));
    db::Connection& c = db::Connection::create(path, QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
    shipmentdata::prepareCompany(c);
    db::Connection::close(path);
    // Where the line's lock file belongs, a folder: no line can be kept there.
    if (!inLine) QDir().mkpath(path + QStringLiteral("-sira"));
    return path;
}

void removeCompanyFile(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-sira"));
    QDir().rmdir(path + QStringLiteral("-sira"));
}

// What becomes of the fourth writer the moment its save waits in line.
enum class Fourth { None, Stopped, Killed };

// The worker: opens the file, says "ready", waits for its start line, then
// saves back to back; one line per save: asked granted ended error, and 1
// once the writer has been stopped (the fourth writer).
int writer(const QString& path, int saves, Fourth fate = Fourth::None) {
    db::Connection& c = db::Connection::open(path);
    // Stopped or killed in line once; a stopped one saves on when continued.
    static bool struck = false;
    if (fate != Fourth::None)
        db::setWriteQueuedHook([fate] {
            if (struck) return;
            struck = true;
            ::raise(fate == Fourth::Stopped ? SIGSTOP : SIGKILL);
        });
    const auto s = shipmentdata::shipment(40, 19, 10, 10);
    std::printf("ready\n");
    std::fflush(stdout);
    if (std::getchar() != '\n') return 4;
    for (int i = 0; i < saves; ++i) {
        const qint64 asked = nowNs();
        int error = 0;
        try {
            const auto out = shipment::save::saveShipment(c, s);
            if (out.refusal) error = -1;
        } catch (const AppError& e) {
            error = e.number;
        }
        const qint64 ended = nowNs();
        const db::WriteLockTurn turn = db::lastWriteLockTurn();
        // A save that never had the lock reports none.
        const bool hadIt = error == 0 && turn.askedNs >= asked;
        std::printf("%lld %lld %lld %d %d\n", static_cast<long long>(hadIt ? turn.askedNs : asked),
                    static_cast<long long>(hadIt ? turn.grantedNs : ended), static_cast<long long>(ended), error,
                    struck ? 1 : 0);
        // The fourth writer ends with the save it was stopped in.
        if (fate != Fourth::None && struck) break;
    }
    std::fflush(stdout);
    return 0;
}

struct Save {
    qint64 asked, granted, ended;
    int error;
    bool afterStop;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

std::vector<Save> readSaves(QProcess& w) {
    std::vector<Save> saves;
    for (const QByteArray& line : w.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() == 5)
            saves.push_back({f[0].toLongLong(), f[1].toLongLong(), f[2].toLongLong(), f[3].toInt(), f[4] == "1"});
    }
    return saves;
}

void writersBackToBack(benchmark::State& state, bool inLine, Fourth fourth = Fourth::None) {
    const int processes = int(state.range(0));
    const QString path = companyFile(inLine);
    std::vector<Save> saves;
    QString failure;
    int stoppedSaved = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> workers;
        const int all = processes + (fourth == Fourth::None ? 0 : 1);
        for (int i = 0; i < all; ++i) {
            workers.push_back(std::make_unique<QProcess>());
            QStringList args{QStringLiteral("--writer"), path, QString::number(kSavesPerProcess)};
            if (i == processes) args << (fourth == Fourth::Stopped ? QStringLiteral("stop") : QStringLiteral("kill"));
            workers.back()->start(QCoreApplication::applicationFilePath(), args);
        }
        for (auto& w : workers) {
            while (failure.isEmpty() && !w->canReadLine())
                if (!w->waitForReadyRead(-1)) failure = QStringLiteral("a writer did not start");
            if (failure.isEmpty() && w->readLine().trimmed() != "ready") failure = QStringLiteral("a writer did not say ready");
        }
        const qint64 started = nowNs();
        for (auto& w : workers) w->write("\n");
        for (auto& w : workers) w->waitForBytesWritten(-1);
        for (int i = 0; i < processes; ++i) {
            QProcess& w = *workers[i];
            w.waitForFinished(-1);
            if (w.exitStatus() != QProcess::NormalExit || w.exitCode() != 0)
                failure = QStringLiteral("a writer failed: ") + QString::fromLocal8Bit(w.readAllStandardError());
            const std::vector<Save> its = readSaves(w);
            saves.insert(saves.end(), its.begin(), its.end());
        }
        state.SetIterationTime(double(nowNs() - started) / 1e9);
        if (fourth != Fourth::None) {
            QProcess& w = *workers[processes];
            if (fourth == Fourth::Stopped) ::kill(pid_t(w.processId()), SIGCONT);
            w.waitForFinished(-1);
            bool struck = false;
            for (const Save& s : readSaves(w)) {
                struck = struck || s.afterStop;
                if (s.afterStop && s.error == 0) ++stoppedSaved;
            }
            // (A fourth whose saves never met another in line was never stopped.)
            if (fourth == Fourth::Stopped && (w.exitStatus() != QProcess::NormalExit || (struck && stoppedSaved == 0)))
                failure = QStringLiteral("the stopped writer did not save once continued: ") +
                          QString::fromLocal8Bit(w.readAllStandardError());
        }
        if (!failure.isEmpty()) break;
    }
    db::Connection::close(path);
    removeCompanyFile(path);
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }

    std::vector<double> waits, holds;
    int failures = 0, mostAhead = 0;
    const Save* slowest = nullptr;
    for (const Save& s : saves) {
        if (s.error != 0) {
            ++failures;
            continue;
        }
        waits.push_back(double(s.granted - s.asked) / 1e6);
        holds.push_back(double(s.ended - s.granted) / 1e6);
        int ahead = 0;
        for (const Save& o : saves)
            if (&o != &s && o.error == 0 && o.granted > s.asked && o.granted < s.granted) ++ahead;
        mostAhead = std::max(mostAhead, ahead);
        if (!slowest || s.granted - s.asked > slowest->granted - slowest->asked) slowest = &s;
    }
    double heldMeanwhile = 0;
    if (slowest)
        for (const Save& o : saves)
            if (&o != slowest && o.error == 0) {
                const qint64 from = std::max(o.granted, slowest->asked), to = std::min(o.ended, slowest->granted);
                if (to > from) heldMeanwhile += double(to - from) / 1e6;
            }
    std::vector<const Save*> byGrant;
    for (const Save& s : saves)
        if (s.error == 0) byGrant.push_back(&s);
    std::sort(byGrant.begin(), byGrant.end(), [](const Save* a, const Save* b) { return a->granted < b->granted; });
    std::vector<double> handovers;
    for (std::size_t i = 1; i < byGrant.size(); ++i)
        if (byGrant[i]->asked < byGrant[i - 1]->ended)
            handovers.push_back(double(byGrant[i]->granted - byGrant[i - 1]->ended) / 1e6);
    state.counters["handover_median_ms"] = percentile(handovers, 0.5);
    state.counters["handover_max_ms"] = percentile(handovers, 1.0);
    state.counters["processes"] = processes;
    state.counters["saves"] = double(saves.size());
    state.counters["failures"] = failures;
    state.counters["wait_median_ms"] = percentile(waits, 0.5);
    state.counters["wait_p99_ms"] = percentile(waits, 0.99);
    state.counters["wait_max_ms"] = percentile(waits, 1.0);
    state.counters["hold_median_ms"] = percentile(holds, 0.5);
    state.counters["most_ahead"] = mostAhead;
    state.counters["slowest_vs_ahead"] =
        slowest && heldMeanwhile > 0 ? double(slowest->granted - slowest->asked) / 1e6 / heldMeanwhile : 0;
    if (fourth == Fourth::Stopped) state.counters["stopped_saved"] = stoppedSaved;
    state.SetItemsProcessed(std::int64_t(saves.size()));
    if (inLine && failures > 0)
        state.SkipWithError(QStringLiteral("%1 saves failed").arg(failures).toStdString().c_str());
    else if (inLine && fourth == Fourth::None && mostAhead > processes - 1)
        state.SkipWithError(QStringLiteral("%1 saves went first while one waited").arg(mostAhead).toStdString().c_str());
}

void BM_WritersQueue(benchmark::State& state) { writersBackToBack(state, true); }
void BM_WritersBusyRetry(benchmark::State& state) { writersBackToBack(state, false); }
BENCHMARK(BM_WritersQueue)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritersBusyRetry)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// Three writers beside a fourth stopped / killed in line; WritersQueue/3 is the same three alone.
void BM_WritersQueueStoppedWaiter(benchmark::State& state) { writersBackToBack(state, true, Fourth::Stopped); }
void BM_WritersQueueKilledWaiter(benchmark::State& state) { writersBackToBack(state, true, Fourth::Killed); }
BENCHMARK(BM_WritersQueue)->Arg(3)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritersQueueStoppedWaiter)->Arg(3)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritersQueueKilledWaiter)->Arg(3)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        const Fourth fate = argc == 4 ? Fourth::None : std::strcmp(argv[4], "stop") == 0 ? Fourth::Stopped : Fourth::Killed;
        return writer(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), fate);
    }
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace writersqueue_bench
