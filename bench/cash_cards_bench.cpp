// Saving one new cash collection through
// billing::statementbilling::store::saveCashTransaction on companies of 35,000
// and 100,000 customer cards (one in 35 deleted) and one ledger of 5,000
// collections, beside one raw BEGIN IMMEDIATE transaction of statements prepared
// once that makes the same look-ups, advances Evr and inserts the same header
// and line. The save's cost must not grow with the cards: the write lock it
// holds is every other desk's wait. BM_LoadCashTransaction shows the load, whose
// offered names do grow with the cards, read after its snapshot.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QSqlQuery>
#include <map>

#include "benchdb.h"
#include "benchsize.h"
#include "cashfloor.h"
#include "billing/statementbilling/store_cash.h"
#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"

namespace cash_cards_bench {
namespace {

// The ledger is the same for every count of cards: only the cards differ.
const int kCollections = benchRows(5000);

// A company of `cards` live customer cards (class 120), a customer per 35 of
// them deleted, and a ledger of kCollections collections.
db::Connection& companyOfCards(int cards) {
    static std::map<int, db::Connection*> companies;
    if (auto it = companies.find(cards); it != companies.end()) return *it->second;
    db::Connection& conn =
        seededCompany(QStringLiteral("CARDS%1.MDB").arg(cards), [cards](db::Connection& c) {
            c.execute(QStringLiteral("PRAGMA synchronous = OFF"));
            db::Transaction t(c);
            QSqlQuery card(c.sql()), header(c.sql()), money(c.sql());
            card.prepare(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, "
                                        "Para_Birim, Sil) VALUES (?, ?, ?, ?, 120, '01', 'YTL', ?)"));
            run(card, {QStringLiteral("0001"), QStringLiteral("120.01.0001"), QStringLiteral("ABC LTD"),
                       QStringLiteral("ABC LİMİTED"), 0});
            for (int i = 2; i <= cards; ++i) {
                const QString id = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
                run(card, {id, QStringLiteral("120.01.") + id, QStringLiteral("MÜŞTERİ %1 LTD").arg(i),
                           QStringLiteral("MÜŞTERİ %1 LİMİTED ŞİRKETİ").arg(i), i % 35 == 0 ? 1 : 0});
            }
            header.prepare(QStringLiteral(
                "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
                "islem_Kod, User_Code, Sil) VALUES (?, '2025-06-01', 100, '01', '001', 120, '01', ?, 9, ?, 19, "
                "'001', 0)"));
            money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, "
                                         "Tutar_Dvz1, Tutar_Dvz2, KDV) VALUES (?, 'Tahsilat', 'YTL', 100, 0, 0, 0)"));
            for (int k = 1; k <= kCollections; ++k) {
                run(header, {k, QStringLiteral("%1").arg(k * 10 % cards + 1, 6, 10, QLatin1Char('0')),
                             QStringLiteral("K%1").arg(k)});
                run(money, {k});
            }
            t.commit();
            c.execute(QStringLiteral("ANALYZE"));
        });
    conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    core::LoadNumberFormats(conn);
    core::session().UserCode = QStringLiteral("001");
    companies[cards] = &conn;
    return conn;
}

void BM_SaveCashTransaction(benchmark::State& state) {
    db::Connection& c = companyOfCards(int(state.range(0)));
    const auto t = collection();
    for (auto _ : state) {
        const auto out = billing::statementbilling::store::saveCashTransaction(c, t);
        if (out.refusal) state.SkipWithError("refused");
        benchmark::DoNotOptimize(out.entry);
    }
}

// The floor (bench/cashfloor.h).
void BM_SaveCashTransactionRaw(benchmark::State& state) { rawCashSaves(state, companyOfCards(int(state.range(0)))); }

// The load of one collection: the transaction and its basis in one snapshot,
// then the names the window offers (every live card of the class).
void BM_LoadCashTransaction(benchmark::State& state) {
    db::Connection& c = companyOfCards(int(state.range(0)));
    const auto saved = billing::statementbilling::store::saveCashTransaction(c, collection());
    if (saved.refusal) state.SkipWithError("refused");
    const QString key = QString::number(saved.entry);
    for (auto _ : state) {
        const auto l = billing::statementbilling::store::loadCashTransaction(c, key);
        if (!l) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(l->creditNames.size());
    }
}

void cardCounts(benchmark::internal::Benchmark* b) {
    b->Arg(benchRows(35000))->Arg(benchRows(100000))->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SaveCashTransaction)->Apply(cardCounts);
BENCHMARK(BM_SaveCashTransactionRaw)->Apply(cardCounts);
BENCHMARK(BM_LoadCashTransaction)->Apply(cardCounts);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace cash_cards_bench
