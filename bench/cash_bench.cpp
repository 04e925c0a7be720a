// Saving one new cash collection (its checks and look-ups, the "K" number, the
// header and its money line, one transaction) through
// billing::statementbilling::store::saveCashTransaction, on a company of
// 1,000,000 ledger rows, beside one raw BEGIN IMMEDIATE transaction of
// statements prepared once that makes the same look-ups, advances Evr and
// inserts the same header and line.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "cashfloor.h"
#include "statementcount.h"
#include "billing/statementbilling/store_cash.h"
#include "core/context.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace cash_bench {
namespace {

const int kLedgerRows = benchRows(100000) * 10;

db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // No disk syncs on either side: on a disk shared with builds the
        // commit's syncs carried their kernel time into the CPU figures.
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Transaction t(conn);
        conn.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) "
                                    "VALUES ('0001', '120.01.001', 'ABC LTD', 'ABC LİMİTED', 120, '01', 0)"));
        QSqlQuery header(conn.sql()), money(conn.sql());
        header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                      "Evrak_Kodu, Evrak_No, islem_Kod, User_Code, Sil) "
                                      "VALUES (?, '2025-06-01', 100, '01', '001', 120, '01', '0001', 9, ?, 19, '001', 0)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, "
                                     "Tutar_Dvz2, KDV) VALUES (?, 'Tahsilat', 'YTL', 100, 0, 0, 0)"));
        for (int k = 1; k <= kLedgerRows; ++k) {
            header.addBindValue(k);
            header.addBindValue(QStringLiteral("K%1").arg(k));
            if (!header.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            money.addBindValue(k);
            if (!money.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
        }
        t.commit();
        conn.execute(QStringLiteral("ANALYZE"));
        core::LoadNumberFormats(conn);
        core::session().UserCode = QStringLiteral("001");
        return &conn;
    }();
    return *c;
}

void BM_SaveCashTransaction(benchmark::State& state) {
    db::Connection& c = company();
    const auto t = collection();
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        const auto out = billing::statementbilling::store::saveCashTransaction(c, t);
        if (out.refusal) state.SkipWithError("refused");
        benchmark::DoNotOptimize(out.entry);
        count.report(state);
    }
}
BENCHMARK(BM_SaveCashTransaction)->Unit(benchmark::kMicrosecond);

// The floor (bench/cashfloor.h).
void BM_SaveCashTransactionRaw(benchmark::State& state) { rawCashSaves(state, company()); }
BENCHMARK(BM_SaveCashTransactionRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace cash_bench
