#pragma once
// What the benchmarks share around their company files: a prepared insert run
// with its values for the seeding (stopping at the first statement that
// fails), the raw SQLite side of the floors (the connection's own handle, a
// statement stepped to its end with every column read as text, a text bound),
// the process's peak memory, and the runs of their main (seeded first, then
// measured under a shared lock on cores of their own where the environment says).
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/process/process.h"
#include "benchfiles.h"
#include "benchsize.h"

// The short run under CTest (little data, DRAVONIK_BENCH_ROWS): every
// benchmark runs at least two iterations, so that a save refused or aborted
// from its second time (a re-save that stands on what the first gave back)
// fails the tests. A benchmark that names its own iteration count after
// BENCHMARK(...) keeps it. The measured runs choose their iterations as the
// library does. A benchmark is kept with its file (benchfiles.h) and given to
// the library only when that file's program is started.
inline benchmark::internal::Benchmark* twiceInTheShortRun(benchmark::internal::Benchmark* b) {
    return benchIsShortRun() ? b->Iterations(2) : b;
}
#undef BENCHMARK
#define BENCHMARK(...)                                                                       \
    BENCHMARK_PRIVATE_DECLARE(_benchmark_) = twiceInTheShortRun(                             \
        ::benchfiles::keep(__FILE__,                                                         \
            new ::benchmark::internal::FunctionBenchmark(#__VA_ARGS__, &__VA_ARGS__)))
#undef BENCHMARK_CAPTURE
#define BENCHMARK_CAPTURE(func, test_case_name, ...)                                         \
    BENCHMARK_PRIVATE_DECLARE(_benchmark_) = twiceInTheShortRun(                             \
        ::benchfiles::keep(__FILE__,                                                         \
            new ::benchmark::internal::FunctionBenchmark(                                    \
                #func "/" #test_case_name, [](::benchmark::State& st) { func(st, __VA_ARGS__); })))

inline void run(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed: ") + q.lastQuery());
}

// The connection of a seeded company file: seeded now in a temporary folder,
// or kept between runs in the folder DRAVONIK_BENCH_FOLDER names (seeded once,
// marked, and opened as it is afterwards, brought up to date by the schema's
// steps), so that a measured run seeds nothing.
inline db::Connection& seededCompany(const QString& name, const std::function<void(db::Connection&)>& seed) {
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("DRAVONIK_BENCH_FOLDER");
    const QDir dir(kept.isEmpty() ? temporary.path() : kept);
    QDir().mkpath(dir.path());
    const QString path = dir.filePath(name), mark = path + QStringLiteral(".seeded");
    db::registerSchema(name, QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
    if (QFile::exists(mark)) return db::Connection::open(path);
    QFile::remove(path);
    db::Connection& conn = db::Connection::create(path, QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
    seed(conn);
    QFile done(mark);
    if (done.open(QIODevice::WriteOnly)) done.write("seeded\n");
    return conn;
}

// The SQLite handle under a connection, for the hand-written floors.
inline sqlite3* handleOf(db::Connection& c) {
    const QVariant h = c.sql().driver()->handle();
    return *static_cast<sqlite3* const*>(h.data());
}

// Steps a statement to its end, the first `columns` columns of every row read
// as text, then onRow if any; the row count.
inline int stepColumns(sqlite3_stmt* s, int columns, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    int n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i));
            benchmark::DoNotOptimize(v);
        }
        if (onRow) onRow(s);
        ++n;
    }
    sqlite3_reset(s);
    return n;
}

// The same with every column.
inline int stepAll(sqlite3_stmt* s, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    return stepColumns(s, sqlite3_column_count(s), onRow);
}

// The peak resident memory of this process (VmHWM) in MB; 0 where the kernel
// does not tell it.
inline double peakMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Measuring on cores of their own, shared by several people one run at a
// time: with DRAVONIK_BENCH_LOCK naming a lock file, every chosen benchmark is
// first run once unreported (the companies are seeded then, on whatever cores
// the program was started on), and only then is the lock taken and the
// program moved to the cores DRAVONIK_BENCH_CORES lists ("6,7") for the runs
// that are reported. The lock is held for the measuring alone.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

inline void seedUnreported(int argc, char** argv) {
    std::vector<std::string> words(argv, argv + argc);
    for (const char* extra : {"--benchmark_min_time=0.0001", "--benchmark_repetitions=1",
                              "--benchmark_enable_random_interleaving=false", "--benchmark_out="})
        words.emplace_back(extra);
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    SilentReporter silent;
    benchmark::RunSpecifiedBenchmarks(&silent);
}

// The lock taken and the cores chosen; the lock file stays open (and locked)
// until the program ends.
inline void takeMeasuringCores(const char* lockFile, const char* cores) {
    const int fd = ::open(lockFile, O_RDWR | O_CREAT, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        std::fprintf(stderr, "cannot lock %s\n", lockFile);
        std::exit(2);
    }
    if (cores && *cores) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const QByteArray& core : QByteArray(cores).split(',')) CPU_SET(core.trimmed().toInt(), &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) {
            std::fprintf(stderr, "cannot move to cores %s\n", cores);
            std::exit(2);
        }
    }
}

// The display reporter the flags choose, noting whether a run ended in an
// error (a save refused, a floor that read other rows: SkipWithError), so
// that the program fails then rather than print the error among its figures.
class ErrorsNoted : public benchmark::BenchmarkReporter {
public:
    ErrorsNoted() : inner_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override {
        inner_->SetOutputStream(&GetOutputStream());
        inner_->SetErrorStream(&GetErrorStream());
        return inner_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) {
                failed_ = true;
                GetErrorStream() << "FAILED: " << r.benchmark_name() << ": " << r.error_message << "\n";
            }
        inner_->ReportRuns(runs);
    }
    void Finalize() override { inner_->Finalize(); }
    bool failed() const { return failed_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
    bool failed_ = false;
};

// The error log ($XDG_STATE_HOME/DravonikYD/hatalar.log) moved into a scratch
// folder for the program's life, as the window tests move it: a benchmark never
// writes into the user's own log. What the windows reported there is printed
// when the runs end, and fails the program (a window that reported an error
// measured its error, not its work). The children a benchmark starts inherit it.
class ScratchErrorLog {
public:
    ScratchErrorLog() : old_(qgetenv("XDG_STATE_HOME")) { qputenv("XDG_STATE_HOME", dir_.path().toLocal8Bit()); }
    ~ScratchErrorLog() {
        if (old_.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", old_);
    }
    ScratchErrorLog(const ScratchErrorLog&) = delete;
    ScratchErrorLog& operator=(const ScratchErrorLog&) = delete;
    // True when nothing was written there; else each file's text on stderr.
    bool empty() const {
        bool none = true;
        QDirIterator it(dir_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly) || f.size() == 0) continue;
            none = false;
            std::fprintf(stderr, "The program reported errors (%s):\n%s\n", qPrintable(f.fileName()),
                         f.readAll().constData());
        }
        return none;
    }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

// The runs of a benchmark program, under the Qt application its main made:
// flags read, every benchmark run, the company connections closed at the end.
// A run that ended in an error, or an error the program reported meanwhile,
// fails the program.
inline int runBenchmarks(int& argc, char** argv) {
    // The allocator as the program's main sets it, for both sides of a pair.
    process::keepFreedMemory();
    const ScratchErrorLog errorLog;
    const char* lockFile = std::getenv("DRAVONIK_BENCH_LOCK");
    if (lockFile && *lockFile) {
        seedUnreported(argc, argv);
        takeMeasuringCores(lockFile, std::getenv("DRAVONIK_BENCH_CORES"));
        // The flags the unreported run set go back to the library's defaults
        // before the program's own arguments are read again.
        std::vector<std::string> words{argv[0], "--benchmark_min_time=0.5", "--benchmark_repetitions=1",
                                       "--benchmark_enable_random_interleaving=false"};
        std::vector<char*> args;
        for (std::string& w : words) args.push_back(w.data());
        int n = int(args.size());
        args.push_back(nullptr);
        benchmark::Initialize(&n, args.data());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorsNoted display;
    benchmark::RunSpecifiedBenchmarks(&display);
    benchmark::Shutdown();
    db::Connection::closeAll();
    const bool quiet = errorLog.empty();
    return display.failed() || !quiet ? 1 : 0;
}

// The rows a save benchmark adds to a table, deleted again after its run: the
// runs of a program are interleaved, and a list measured after thousands of
// saves would read more rows than the same list measured before them.
class AddedRowsRemoved {
public:
    AddedRowsRemoved(db::Connection& c, const char* table)
        : c_(c), table_(QString::fromLatin1(table)),
          last_(c.scalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM ") + table_).toLongLong()) {}
    ~AddedRowsRemoved() { c_.execute(QStringLiteral("DELETE FROM %1 WHERE rowid > ?").arg(table_), {last_}); }
    AddedRowsRemoved(const AddedRowsRemoved&) = delete;
    AddedRowsRemoved& operator=(const AddedRowsRemoved&) = delete;

private:
    db::Connection& c_;
    QString table_;
    qint64 last_;
};

inline void bindText(sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}
