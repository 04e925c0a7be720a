// The two long steps of "Veri Tabanını Onar" on the company of the trip
// benchmarks (100,000 shipments, 300,000 load lines, 1 M ledger headers when
// DRAVONIK_BENCH_ROWS is unset), each beside its floor:
//   the kept sums' compare and rebuild (all agree, and July's trips made to
//   differ) against the grouped reads of every kept table written by hand
//   and stepped to their end once;
//   the compaction (copy, integrity check, replace) against
//   SQLite's own VACUUM INTO a scratch file renamed over the file (the copy
//   the program makes), and the same followed by PRAGMA integrity_check of
//   the copy (what the compaction does besides its indexes).
// Every compaction works on a fresh copy of the seeded file, made untimed.
// DRAVONIK_REPAIR_FOLDER=DIR measures a kept program folder instead, as
// bench_windows_bench seeds it with DRAVONIK_BENCH_FOLDER=DIR (its company
// MUHASEBE/BUYUK.MDB, 990 MB in full): the folder itself is only read; its
// company and config.mdb are copied into a working folder beside it (DIR-repair-*)
// before every run that writes, so each starts from the same file. The whole
// "Veri Tabanını Onar" (BM_WholeRepair) is measured there only: its wall and
// CPU time, each step's time as its progress window names it, and the longest
// time the window's thread went without handling an event (`gap_ms`, from a
// 5 ms timer's ticks).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "benchdb.h"
#include "benchsize.h"
#include "coverseed.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "core/context.h"
#include "core/setup.h"
#include "platform/forms/msgbox.h"
#include "shell/repair.h"
#include "summaries/store_keptsums.h"

namespace repair_bench {
namespace {

const int kShipments = benchRows(100000);

// The kept program folder (DRAVONIK_REPAIR_FOLDER), empty when the company is seeded here.
QString keptFolder() { return qEnvironmentVariable("DRAVONIK_REPAIR_FOLDER"); }
QString keptCompany() { return QDir(keptFolder()).filePath(QStringLiteral("MUHASEBE/BUYUK.MDB")); }

// The working program folder beside the kept one, removed at the end.
QDir workFolder() {
    static QTemporaryDir dir(QDir::cleanPath(keptFolder()) + QStringLiteral("-repair-XXXXXX"));
    return QDir(dir.path());
}

// A file of the kept folder copied to `to` (closed first, its journal gone).
void copyKept(const QString& from, const QString& to) {
    db::Connection::close(to);
    QFile::remove(to);
    QFile::remove(to + QStringLiteral("-journal"));
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to)) throw AppError(err::PathFileAccess, QStringLiteral("cannot copy ") + from);
}

// The working copy of the kept company, as the working folder's company.
QString workCompany() { return workFolder().filePath(QStringLiteral("MUHASEBE/BUYUK.MDB")); }

db::Connection& company() {
    static db::Connection* c = [] {
        if (!keptFolder().isEmpty()) {
            core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
            copyKept(keptCompany(), workCompany());
            return &db::Connection::open(workCompany());
        }
        db::Connection& conn = seededCompany(QStringLiteral("repair_bench.mdb"), [](db::Connection& c) {
            seedCoverCompany(c, {.shipments = kShipments, .ledger = 10 * qint64(kShipments)});
        });
        return &conn;
    }();
    return *c;
}

// The grouped reads each kept table is compared with, as the rebuild reads them.
const char* const kGroupedReads[] = {
    "SELECT s.Arac_No, s.tarih, COUNT(*), COUNT(s.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS "
    "INTEGER), 0)), 0) FROM Sefer_H_Yd s JOIN Kayit k ON k.Kayit_No = s.Kayit_No WHERE k.Sil = 0 AND s.Arac_No IS NOT "
    "NULL AND s.tarih IS NOT NULL GROUP BY s.Arac_No, s.tarih",
    "SELECT s.Arac_No, s.tarih, COUNT(*), COUNT(s.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS "
    "INTEGER), 0)), 0) FROM Sefer_H_Yi s JOIN Kayit k ON k.Kayit_No = s.Kayit_No WHERE k.Sil = 0 AND s.Arac_No IS NOT "
    "NULL AND s.tarih IS NOT NULL GROUP BY s.Arac_No, s.tarih",
    "SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), COUNT(DISTINCT m.Kayit_No), COUNT(c.Kayit_No), "
    "COUNT(c.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(c.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Masraf_H_Yd m "
    "JOIN Kayit k ON k.Kayit_No = m.Kayit_No LEFT JOIN Cari_H c ON c.Kayit_No = m.Kayit_No WHERE k.Sil = 0 AND "
    "m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL GROUP BY m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X'')",
    "SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), COUNT(DISTINCT m.Kayit_No), COUNT(c.Kayit_No), "
    "COUNT(c.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(c.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) FROM Masraf_H_Yi m "
    "JOIN Kayit k ON k.Kayit_No = m.Kayit_No LEFT JOIN Cari_H c ON c.Kayit_No = m.Kayit_No WHERE k.Sil = 0 AND "
    "m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL GROUP BY m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X'')",
    "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, COUNT(*), MAX(h.MESAFE), COUNT(h.MiktarKG), "
    "IFNULL(SUM(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)), 0), COUNT(h.Tutar_Ytl), "
    "IFNULL(SUM(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)), 0), COUNT(h.Tutar_Usd), "
    "IFNULL(SUM(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)), 0) FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = "
    "h.Kayit_No WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL GROUP BY k.Tarih, h.Bos_Yeri "
    "COLLATE BINARY",
    "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE, COUNT(*) FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = "
    "h.Kayit_No WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL AND h.MESAFE IS NOT NULL GROUP BY "
    "k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE",
    "SELECT * FROM Sefer_Ozet_Hesap",
    "SELECT Ay, Anahtar, Sefer_No FROM Sefer_Ay_Pay",
    "SELECT Ay, Anahtar, Mesafe, COUNT(*) FROM Sefer_Ay_Pay WHERE Mesafe IS NOT NULL GROUP BY Ay, Anahtar, Mesafe",
    "SELECT * FROM Sefer_Ay_Hesap",
    "SELECT S.Lot_No, COUNT(*) FROM Stok_H S JOIN Kayit K ON K.Kayit_No = S.Kayit_No WHERE S.Lot_No < '' AND K.Sil = 0 "
    "AND K.Evrak_Kodu = 2 GROUP BY S.Lot_No",
};

// The floor of the compare: every grouped read stepped to its end once.
void BM_KeptSumsFloor(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    for (auto _ : state)
        for (const char* sql : kGroupedReads) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(h));
                return;
            }
            benchmark::DoNotOptimize(stepColumns(s, 0));
            sqlite3_finalize(s);
        }
}
BENCHMARK(BM_KeptSumsFloor)->Unit(benchmark::kMillisecond);

// The repair's compare when every kept sum agrees (nothing is written).
void BM_KeptSumsAllAgree(benchmark::State& state) {
    db::Connection& c = company();
    for (auto _ : state)
        if (!summaries::store::rebuildKeptSums(c).mended.isEmpty()) {
            state.SkipWithError("sums differed");
            break;   // no timing call may follow an error
        }
}
BENCHMARK(BM_KeptSumsAllAgree)->Unit(benchmark::kMillisecond);

// July's trips made to differ behind the triggers' back (their kept rows'
// amounts changed), then the repair: compare, mend, compare. Each run puts
// the wrong rows back first, untimed.
void BM_KeptSumsJulyDiffers(benchmark::State& state) {
    db::Connection& c = company();
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The month sums' triggers see the change as any writer's; the
            // trips' kept rows then differ from their lines.
            db::Transaction t(c);
            c.execute(QStringLiteral("UPDATE Sefer_Ozet_Yd SET Kg = Kg + 1 WHERE tarih >= '2009-07' AND tarih < '2009-08'"));
            t.commit();
        }
        state.ResumeTiming();
        if (summaries::store::rebuildKeptSums(c).mended.isEmpty()) {
            state.SkipWithError("nothing mended");
            break;   // the next turn's PauseTiming would abort the run
        }
    }
}
BENCHMARK(BM_KeptSumsJulyDiffers)->Unit(benchmark::kMillisecond);

// A fresh copy of the seeded file to compact, made untimed (of the kept
// company as it is, or of the seeded one by SQLite's VACUUM INTO).
QString freshCopy() {
    if (!keptFolder().isEmpty()) {
        const QString copy = workFolder().filePath(QStringLiteral("copy.mdb"));
        copyKept(keptCompany(), copy);
        return copy;
    }
    db::Connection& c = company();
    const QString copy = c.path() + QStringLiteral(".copy");
    QFile::remove(copy);
    c.execute(QStringLiteral("VACUUM INTO ?"), {copy});
    return copy;
}

// The program's compaction, its statements aside as the repair runs them;
// the counters give each stage's share of the time.
void BM_Compaction(benchmark::State& state) {
    double copying = 0, checking = 0, writing = 0, waitedAll = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = freshCopy();
        const QString scratch = copy + QStringLiteral(".scratch");
        QElapsedTimer clock;
        db::CompactStage last = db::CompactStage::Waiting;
        qint64 lastAt = 0;
        double waited = 0;   // taking the file's write lock: nothing holds it here
        const auto account = [&](db::CompactStage stage, qint64 now) {
            const double s = double(now - lastAt) / 1000.0;
            (last == db::CompactStage::Copying    ? copying
             : last == db::CompactStage::Checking ? checking
             : last == db::CompactStage::Writing  ? writing
                                                  : waited) += s;
            last = stage;
            lastAt = now;
        };
        state.ResumeTiming();
        clock.start();
        db::compact(copy, scratch, [&](db::CompactStage stage, double) {
            if (stage != last) account(stage, clock.elapsed());
        });
        account(last, clock.elapsed());
        waitedAll += waited;
        state.PauseTiming();
        db::Connection::close(copy);
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["copy_s"] = benchmark::Counter(copying, benchmark::Counter::kAvgIterations);
    state.counters["check_s"] = benchmark::Counter(checking, benchmark::Counter::kAvgIterations);
    state.counters["write_s"] = benchmark::Counter(writing, benchmark::Counter::kAvgIterations);
    state.counters["wait_s"] = benchmark::Counter(waitedAll, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond);

// Each iteration of a floor: a fresh copy of the company opened as it is
// (our collations registered, as any connection of the program has them),
// `work` timed on its raw handle, the copy removed untimed. A failure the
// work notes ends the benchmark with an error.
void timedOnFreshCopies(benchmark::State& state, const std::function<void(sqlite3*, QString& failure)>& work) {
    QString failure;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = freshCopy();
        {
            const auto c = db::Connection::openAsIs(copy);
            state.ResumeTiming();
            work(handleOf(*c), failure);
            state.PauseTiming();
        }
        QFile::remove(copy);
        state.ResumeTiming();
    }
    if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
}

// SQLite's VACUUM INTO a scratch file beside the copy, as the program copies.
bool vacuumInto(sqlite3* h, const QString& scratch, QString& failure) {
    QFile::remove(scratch);
    sqlite3_stmt* s = nullptr;
    const QByteArray name = scratch.toUtf8();
    const bool done = sqlite3_prepare_v2(h, "VACUUM INTO ?", -1, &s, nullptr) == SQLITE_OK &&
                      sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_step(s) == SQLITE_DONE;
    if (!done) failure = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(s);
    return done;
}

// The copy put in the file's place, as the program does it (synced, renamed).
void renameOver(const QString& scratch, const QString& file, QString& failure) {
    const int fd = ::open(QFile::encodeName(scratch).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(file).constData()) != 0)
        failure = QStringLiteral("rename failed");
}

// The floor: SQLite's own VACUUM INTO a scratch file, renamed over the file.
void BM_CompactionFloor(benchmark::State& state) {
    timedOnFreshCopies(state, [](sqlite3* h, QString& failure) {
        const QString file = QString::fromUtf8(sqlite3_db_filename(h, "main"));
        if (vacuumInto(h, file + QStringLiteral(".scratch"), failure))
            renameOver(file + QStringLiteral(".scratch"), file, failure);
    });
}
BENCHMARK(BM_CompactionFloor)->Unit(benchmark::kMillisecond);

// The copy's integrity check, as the program checks the copy before it
// writes it back; a fault is said in `failure`.
void checkCopy(const QString& scratch, QString& failure) {
    const auto copy = db::Connection::openAsIs(scratch);
    sqlite3* ch = handleOf(*copy);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(ch, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW ||
        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok") != 0)
        failure = QStringLiteral("integrity check failed");
    sqlite3_finalize(s);
}

// The fair floor of what the compaction does: SQLite's VACUUM INTO a scratch
// file, the copy's integrity check (as the program checks the copy), the
// rename over the file; each part's time given.
void BM_CompactionCheckFloor(benchmark::State& state) {
    double vacuuming = 0, checking = 0;
    timedOnFreshCopies(state, [&](sqlite3* h, QString& failure) {
        const QString file = QString::fromUtf8(sqlite3_db_filename(h, "main"));
        const QString scratch = file + QStringLiteral(".scratch");
        QElapsedTimer clock;
        clock.start();
        if (!vacuumInto(h, scratch, failure)) return;
        vacuuming += double(clock.restart()) / 1000.0;
        checkCopy(scratch, failure);
        checking += double(clock.elapsed()) / 1000.0;
        renameOver(scratch, file, failure);
    });
    state.counters["vacuum_s"] = benchmark::Counter(vacuuming, benchmark::Counter::kAvgIterations);
    state.counters["check_s"] = benchmark::Counter(checking, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CompactionCheckFloor)->Unit(benchmark::kMillisecond);

// The floor that ends as the program ends: SQLite's VACUUM INTO a scratch
// file, the copy's integrity check, then the copy's pages written into the
// file by SQLite's backup in steps of 1,024 pages under the file's own
// journal (the program writes back so, keeping the file's name and handle for
// the other workstations, where the check floor renames the copy over it).
void BM_CompactionWriteBackFloor(benchmark::State& state) {
    double vacuuming = 0, checking = 0, writing = 0;
    timedOnFreshCopies(state, [&](sqlite3* h, QString& failure) {
        const QString file = QString::fromUtf8(sqlite3_db_filename(h, "main"));
        const QString scratch = file + QStringLiteral(".scratch");
        QElapsedTimer clock;
        clock.start();
        if (!vacuumInto(h, scratch, failure)) return;
        vacuuming += double(clock.restart()) / 1000.0;
        checkCopy(scratch, failure);
        checking += double(clock.restart()) / 1000.0;
        sqlite3* source = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(scratch).constData(), &source, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            if (sqlite3_backup* b = sqlite3_backup_init(h, "main", source, "main")) {
                int rc;
                do rc = sqlite3_backup_step(b, 1024);
                while (rc == SQLITE_OK);
                if (sqlite3_backup_finish(b) != SQLITE_OK || rc != SQLITE_DONE) failure = QStringLiteral("backup failed");
            } else {
                failure = QString::fromUtf8(sqlite3_errmsg(h));
            }
        } else {
            failure = QStringLiteral("copy could not be opened");
        }
        sqlite3_close(source);
        QFile::remove(scratch);
        writing += double(clock.elapsed()) / 1000.0;
    });
    state.counters["vacuum_s"] = benchmark::Counter(vacuuming, benchmark::Counter::kAvgIterations);
    state.counters["check_s"] = benchmark::Counter(checking, benchmark::Counter::kAvgIterations);
    state.counters["write_s"] = benchmark::Counter(writing, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CompactionWriteBackFloor)->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The whole repair as the menu runs it, on the working copies of the kept
// folder's company and config.mdb (copied untimed before each run). A 5 ms
// timer on the window's thread notes each step the progress window names
// and the longest time between its ticks.
void BM_WholeRepair(benchmark::State& state) {
    if (keptFolder().isEmpty()) {
        // Not a failure: the whole repair is measured on a kept company only,
        // which the short run of the tests does not have. Said in the label.
        state.SetLabel("not measured: DRAVONIK_REPAIR_FOLDER names no kept program folder");
        for (auto _ : state) {
        }
        return;
    }
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    const QDir work = workFolder();
    std::map<QString, double> stepSeconds;
    double cpu = 0, longestGap = 0;
    QString gapStep;
    QStringList unexpected;
    for (auto _ : state) {
        state.PauseTiming();
        db::Connection::closeAll();
        copyKept(keptCompany(), workCompany());
        copyKept(QDir(keptFolder()).filePath(QStringLiteral("config.mdb")), work.filePath(QStringLiteral("config.mdb")));
        core::Session& session = core::session();
        session.AppFolder = work.path();
        session.CompanyConnectionString = db::connectionString(workCompany());
        session.ConfigConnectionString.clear();
        session.CompanyName = QStringLiteral("BUYUK");
        session.UserCode = QStringLiteral("001");
        session.WorkingYear = QStringLiteral("2009");
        core::companyDb();
        ui::MessageScript messages;
        messages.byDefault(ui::Answer::Ok);
        QElapsedTimer clock;
        qint64 lastTick = 0, stepStart = 0;
        QString step;
        QTimer ticks;
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            if (double(now - lastTick) > longestGap) {
                longestGap = double(now - lastTick);
                gapStep = step.isEmpty() ? QStringLiteral("(before the window)") : step;
            }
            lastTick = now;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("OnarimIlerleme") && w->isVisible()) {
                    const QString shown = w->findChild<QLabel*>(QStringLiteral("Adim"))->text().section(QStringLiteral(": "), 1, -1);
                    if (shown != step) {
                        if (!step.isEmpty()) stepSeconds[step] += double(now - stepStart) / 1000.0;
                        step = shown;
                        stepStart = now;
                    }
                }
        });
        state.ResumeTiming();
        const double cpuBefore = cpuSeconds();
        clock.start();
        ticks.start();
        shell::RepairDatabases();
        const qint64 end = clock.elapsed();
        ticks.stop();
        cpu += cpuSeconds() - cpuBefore;
        state.PauseTiming();
        if (!step.isEmpty()) stepSeconds[step] += double(end - stepStart) / 1000.0;
        if (messages.texts() != QStringList{QStringLiteral("İşlem Tamamlandı.")}) unexpected << messages.texts();
        state.ResumeTiming();
    }
    db::Connection::closeAll();
    if (!unexpected.isEmpty()) state.SkipWithError(unexpected.join(QStringLiteral(" | ")).toStdString().c_str());
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["gap_ms"] = longestGap;
    std::fprintf(stderr, "  longest gap %.0f ms, in: %s\n", longestGap, gapStep.toUtf8().constData());
    int i = 0;
    for (const auto& [name, seconds] : stepSeconds) {
        std::fprintf(stderr, "  step %d %s: %.1f s per run\n", ++i, name.toUtf8().constData(),
                     seconds / double(state.iterations()));
    }
}
BENCHMARK(BM_WholeRepair)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCH_MAIN(argc, argv) {
    // The whole repair shows its progress window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace repair_bench
