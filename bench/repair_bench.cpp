// The two long steps of "Veri Tabanını Onar" on the company of the trip
// benchmarks (100,000 shipments, 300,000 load lines, 1 M ledger headers when
// DRAVONIK_BENCH_ROWS is unset), each beside its floor:
//   the kept sums' compare and rebuild (all agree, and July's trips made to
//   differ) against the grouped reads of every kept table written by hand
//   and stepped to their end once;
//   the compaction (copy, text indexes, integrity check, replace) against
//   SQLite's own VACUUM of the same file.
// Every compaction works on a fresh copy of the seeded file, made untimed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "coverseed.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "summaries/store_keptsums.h"

namespace {

const int kShipments = benchRows(100000);

db::Connection& company() {
    static db::Connection* c = [] {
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
        if (!summaries::store::rebuildKeptSums(c).mended.isEmpty()) state.SkipWithError("sums differed");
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
        if (summaries::store::rebuildKeptSums(c).mended.isEmpty()) state.SkipWithError("nothing mended");
    }
}
BENCHMARK(BM_KeptSumsJulyDiffers)->Unit(benchmark::kMillisecond);

// A fresh copy of the seeded file to compact, made untimed.
QString freshCopy() {
    db::Connection& c = company();
    const QString copy = c.path() + QStringLiteral(".copy");
    QFile::remove(copy);
    c.execute(QStringLiteral("VACUUM INTO ?"), {copy});
    return copy;
}

// The program's compaction, its statements aside as the repair runs them;
// the counters give each stage's share of the time.
void BM_Compaction(benchmark::State& state) {
    double copying = 0, reindexing = 0, checking = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = freshCopy();
        const QString scratch = copy + QStringLiteral(".scratch");
        QElapsedTimer clock;
        db::CompactStage last = db::CompactStage::Copying;
        qint64 lastAt = 0;
        const auto account = [&](db::CompactStage stage, qint64 now) {
            const double s = double(now - lastAt) / 1000.0;
            (last == db::CompactStage::Copying ? copying : last == db::CompactStage::Reindexing ? reindexing : checking) += s;
            last = stage;
            lastAt = now;
        };
        state.ResumeTiming();
        clock.start();
        db::compact(copy, scratch, [&](db::CompactStage stage, double) {
            if (stage != last) account(stage, clock.elapsed());
        });
        account(last, clock.elapsed());
        state.PauseTiming();
        db::Connection::close(copy);
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["copy_s"] = benchmark::Counter(copying, benchmark::Counter::kAvgIterations);
    state.counters["reindex_s"] = benchmark::Counter(reindexing, benchmark::Counter::kAvgIterations);
    state.counters["check_s"] = benchmark::Counter(checking, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond);

// The floor: SQLite's own VACUUM of the same file (our collations registered,
// as any connection of the program has them), on the raw handle.
void BM_CompactionFloor(benchmark::State& state) {
    QString failure;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = freshCopy();
        {
            const auto c = db::Connection::openAsIs(copy);
            sqlite3* h = handleOf(*c);
            state.ResumeTiming();
            if (sqlite3_exec(h, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK)
                failure = QString::fromUtf8(sqlite3_errmsg(h));
            state.PauseTiming();
        }
        QFile::remove(copy);
        state.ResumeTiming();
    }
    if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
}
BENCHMARK(BM_CompactionFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
