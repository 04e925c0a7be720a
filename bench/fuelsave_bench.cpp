// A shipment save when no fuel is bought between saves: a shipment of 40 load
// lines, 19 trip expenses, 10 advances and 10 fuel lines (bought from a petrol
// firm, issued to the own vehicle) saved again and again, as a company whose
// fuel comes only through its shipments saves them. Every fuel issue's goods
// line numbers its batch one above the highest batch of the live purchases, so
// the issues of all these saves lie above the last purchase: 0, 1,200 or
// 12,000 of them before the first timed save (Arg), and ten more with every
// save. Beside it the floor: the same rows written with prepared statements on
// the raw SQLite handle of the same connection in one BEGIN IMMEDIATE
// transaction, the batch read from the kept batches of live purchases
// (Alis_Lot) as the program reads it; and the floor reading the batch as it
// was read before (down the batch index from the highest line to the first of
// a live purchase: through every issue since it), the cost the save had.
// The company: 10,000 shipments, 100,000 ledger rows and 5,000 fuel purchases.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/save/save.h"
#include "../tests/support/windows/shipmentdata.h"

namespace fuelsave_bench {
namespace {

const int kShipments = benchRows(10000);
const int kLedgerRows = benchRows(10000) * 10;
const int kPurchases = benchRows(5000);
#include "shipmentsaveseed.h"
// The batch of the live purchases as the program reads it now: kept apart
// (Alis_Lot); the floor reads it so, and as it was read before (the shared
// header's WalkedPurchaseBatch).
const char* const KeptPurchaseBatch = "SELECT MAX(Lot_No) FROM Alis_Lot";

// A fuel purchase (the highest batch above every issue so far), then `issues`
// fuel issues above it, each with the batch after the purchase's, as the
// saves of shipments leave them: untimed, before a benchmark's first save.
void startWithIssues(db::Connection& c, int issues) {
    db::Transaction t(c);
    qint64 k = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) + 1 FROM Kayit")).toLongLong();
    const qint64 batch = core::nextBatchNumber(c);
    c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                             "Evrak_No, islem_Kod, User_Code, Sil) VALUES (?, '2025-06-01', 153, '01', 'Y1', 320, '01', "
                             "'A3', 2, 'A1', 6, '001', 0)"), {k});
    c.execute(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Depo_Kodu, KDV) "
                             "VALUES (?, ?, 'Y1', 400, 0, 'LT', '01', 18)"), {k, batch});
    for (int i = 0; i < issues; ++i) {
        ++k;
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                                 "Evrak_No, islem_Kod, User_Code, Sil) VALUES (?, '2025-06-01', 740, '01', '001', 153, "
                                 "'01', 'Y1', 16, '1YD1', 25, '001', 0)"), {k});
        c.execute(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Depo_Kodu, "
                                 "KDV) VALUES (?, ?, 'Y1', 0, 100, 'LT', '01', 18)"), {k, batch + 1});
    }
    t.commit();
}

// The program's save of a new shipment, again and again, no fuel bought between.
void BM_SaveNoPurchase(benchmark::State& state) {
    db::Connection& c = company();
    startWithIssues(c, int(state.range(0)));
    const auto s = newShipment();
    for (auto _ : state) {
        const auto out = shipment::save::saveShipment(c, s);
        if (out.refusal) state.SkipWithError("refused");
        benchmark::DoNotOptimize(out.shipmentNumber);
    }
}
BENCHMARK(BM_SaveNoPurchase)->Arg(0)->Arg(1200)->Arg(12000)->Unit(benchmark::kMillisecond);

// The floor, its batch read as given.
void saveRaw(benchmark::State& state, const char* batchRead) {
    db::Connection& c = company();
    startWithIssues(c, int(state.range(0)));
    Raw raw(handleOf(c));
    for (auto _ : state) {
        raw.exec("BEGIN IMMEDIATE");
        RawShipment s;
        s.number = raw.one("SELECT COALESCE(MAX(Sefer_No), 0) + 1 FROM Sefer_H_Yd");
        s.firstEntry = raw.one("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit");
        writeRaw(raw, s, false, batchRead);
        raw.exec("COMMIT");
    }
}
void BM_SaveNoPurchaseRaw(benchmark::State& state) { saveRaw(state, KeptPurchaseBatch); }
BENCHMARK(BM_SaveNoPurchaseRaw)->Arg(0)->Arg(1200)->Arg(12000)->Unit(benchmark::kMillisecond);
// The floor as the batch was read before: down every issue since the last purchase.
void BM_SaveNoPurchaseRawWalk(benchmark::State& state) { saveRaw(state, WalkedPurchaseBatch); }
BENCHMARK(BM_SaveNoPurchaseRawWalk)->Arg(0)->Arg(1200)->Arg(12000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace fuelsave_bench
