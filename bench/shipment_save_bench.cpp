#include <unistd.h>
// Saving a shipment of 40 load lines with 19 trip expenses, 10 advances and 10
// fuel lines (bought from a petrol firm, issued to the own vehicle): the new
// shipment and its re-save through saveShipment, beside the same rows (tables,
// columns, values) written with prepared statements on the raw SQLite handle of
// the same connection in one BEGIN IMMEDIATE transaction, on a company of
// 100,000 shipments, 1,000,000 ledger rows and 500,000 fuel purchases (header,
// money and goods line each). Each fuel issue's goods posting numbers its batch
// after the highest one of the live purchases, read down the batch index; the
// floor reads it with the same statements. Between two timed saves the company
// buys fuel once (untimed), as a company does between shipments, so the issues
// of earlier iterations do not pile up above the highest purchase.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "rawbasis.h"
#include "statementcount.h"
#include "core/context.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/columns.h"
#include "shipment/save/save.h"
#include "../tests/support/windows/shipmentdata.h"

namespace shipment_save_bench {
namespace {

const int kShipments = benchRows(100000);
const int kLedgerRows = benchRows(100000) * 10;
const int kPurchases = benchRows(50000) * 10;
#include "shipmentsaveseed.h"
// The window after a save: the number, the grids and what they show as the
// save gave them back.
shipment::save::ShipmentSnapshot saved(shipment::save::ShipmentSnapshot s, const shipment::save::SaveOutcome& out) {
    s.number = s.knownNumber = QString::number(out.shipmentNumber);
    s.basis = out.basis;
    s.shown = out.shown;
    s.lines = out.lines;
    s.expenses = out.expenses;
    s.advances = out.advances;
    s.fuel = out.fuel;
    return s;
}

// One more fuel purchase, untimed: the highest batch moves above the issues of the last save.
void buyFuel(benchmark::State& state, db::Connection& c) {
    state.PauseTiming();
    db::Transaction t(c);
    const qint64 k = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) + 1 FROM Kayit")).toLongLong();
    c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                             "Evrak_No, islem_Kod, User_Code, Sil) VALUES (?, '2025-06-01', 153, '01', 'Y1', 320, '01', "
                             "'A3', 2, 'A1', 6, '001', 0)"), {k});
    c.execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, "
                             "KDV) VALUES (?, 'ALIŞ', 'YTL', 1000, 0, 0, 18)"), {k});
    c.execute(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Depo_Kodu, KDV) "
                             "VALUES (?, (SELECT COALESCE(MAX(Lot_No), 0) + 1 FROM Stok_H WHERE Lot_No < ''), 'Y1', "
                             "400, 0, 'LT', '01', 18)"), {k});
    t.commit();
    state.ResumeTiming();
}

void BM_SaveNew(benchmark::State& state) {
    db::Connection& c = company();
    const auto s = newShipment();
    for (auto _ : state) {
        const auto out = shipment::save::saveShipment(c, s);
        if (out.refusal) {
            state.SkipWithError("refused");
            break;
        }
        benchmark::DoNotOptimize(out.shipmentNumber);
        buyFuel(state, c);
    }
}
BENCHMARK(BM_SaveNew)->Unit(benchmark::kMillisecond);

void BM_SaveNewRaw(benchmark::State& state) {
    db::Connection& c = company();
    Raw raw(handleOf(c));
    for (auto _ : state) {
        raw.exec("BEGIN IMMEDIATE");
        RawShipment s;
        s.number = raw.one("SELECT COALESCE(MAX(Sefer_No), 0) + 1 FROM Sefer_H_Yd");
        s.firstEntry = raw.one("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit");
        writeRaw(raw, s, false);
        raw.exec("COMMIT");
        buyFuel(state, c);
    }
}
BENCHMARK(BM_SaveNewRaw)->Unit(benchmark::kMillisecond);

// The distance of the first load line typed over, the shipment saved again
// with nothing else changed: each save changes that one cell (2500 and 2600 in
// turn). No fuel is bought between the saves, so nothing else the save reads
// moves either (ResaveOneCellAfterPurchase buys fuel between them).
QString distanceOf(int save) { return save % 2 ? QStringLiteral("2600") : QStringLiteral("2500"); }
constexpr int DistanceColumn = shipment::columns::grid1::Distance;

// Saves the shipment again and again, each time on the basis the last save
// gave back (the first save's basis no longer matches the rewritten
// postings), after `change` made the save's change (the save's number
// given) and counting the first measured save's statements; with `buy`, fuel
// is bought between the saves.
template <typename Change>
void resaveLoop(benchmark::State& state, Change change, bool buy) {
    db::Connection& c = company();
    const auto first = newShipment();
    auto again = saved(first, shipment::save::saveShipment(c, first));
    StatementCount count(handleOf(c));
    int save = 0;
    for (auto _ : state) {
        change(again, ++save);
        count.reset();
        if (save >= 2) ::access("/tmp/MARK", 0);
        const auto out = shipment::save::saveShipment(c, again);
        if (save >= 2) ::access("/tmp/MARK", 0);
        if (out.refusal) {
            state.SkipWithError("refused");
            break;
        }
        benchmark::DoNotOptimize(out.shipmentNumber);
        count.report(state);
        state.PauseTiming();
        again = saved(again, out);
        state.ResumeTiming();
        if (buy) buyFuel(state, c);
    }
}

void BM_Resave(benchmark::State& state) {
    resaveLoop(state, [](auto&, int) {}, true);
}
BENCHMARK(BM_Resave)->Unit(benchmark::kMillisecond);

void BM_ResaveOneCell(benchmark::State& state) {
    resaveLoop(state, [](auto& shipment, int save) { shipment.lines[0][DistanceColumn] = distanceOf(save); }, false);
}
BENCHMARK(BM_ResaveOneCell)->Unit(benchmark::kMillisecond);

// The same one-cell save with another document posted between the saves (a
// fuel purchase, untimed), as at an office where other desks and this desk's
// other documents post meanwhile: the ledger moves, and the purchase lifts the
// batch the shipment's fuel issues take, which the save writes.
void BM_ResaveOneCellAfterPurchase(benchmark::State& state) {
    resaveLoop(state, [](auto& shipment, int save) { shipment.lines[0][DistanceColumn] = distanceOf(save); }, true);
}
BENCHMARK(BM_ResaveOneCellAfterPurchase)->Unit(benchmark::kMillisecond);

// A shipment written by hand and what its re-saves stand on: the stamps of
// its postings and of its four groups of rows, as the window's basis holds
// them.
class RawSaved {
public:
    RawSaved(benchmark::State& state, db::Connection& c, Raw& raw)
        : stamps_(state, handleOf(c),
                  {{"Sefer_H_Yd", "Sefer_No"}, {"Masraf_H_Yd", "Sefer_No"}, {"Avans_YD", "Sefer_No", {"ID"}},
                   {"Sefer_Kur", "Sefer_No", {"ID"}}}) {
        raw.exec("BEGIN IMMEDIATE");
        shipment.number = raw.one("SELECT COALESCE(MAX(Sefer_No), 0) + 1 FROM Sefer_H_Yd");
        shipment.firstEntry = raw.one("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit");
        writeRaw(raw, shipment, false);
        for (qint64 k = shipment.firstEntry, last = raw.one("SELECT MAX(Kayit_No) FROM Kayit"); k <= last; ++k)
            entries.push_back(k);
        keys_ = rawbasis::numbers(entries);
        number_ = "[" + QByteArray::number(shipment.number) + "]";
        raw.exec("COMMIT");
    }

    // The stamps as they read now.
    auto basis() {
        auto read = stamps_.postings(keys_, entries.size());
        for (std::size_t g = 0; g < 4; ++g) read.push_back(stamps_.rows(g, number_, 1)[0]);
        return read;
    }

    RawShipment shipment;
    std::vector<qint64> entries;

private:
    rawbasis::Stamps stamps_;
    QByteArray keys_, number_;
};

// Each re-save first compares the stamps of the shipment's postings and of its
// four groups of rows with those the save before read after writing, as the
// window's save checks its basis, and reads them again after writing.
void BM_ResaveRaw(benchmark::State& state) {
    db::Connection& c = company();
    Raw raw(handleOf(c));
    RawSaved saved(state, c, raw);
    RawShipment& s = saved.shipment;
    const auto basis = [&] { return saved.basis(); };
    auto held = basis();
    state.counters["postings"] = double(saved.entries.size());
    for (auto _ : state) {
        raw.exec("BEGIN IMMEDIATE");
        if (basis() != held) {
            raw.exec("ROLLBACK");
            state.SkipWithError("the shipment changed since the last save");
            break;
        }
        writeRaw(raw, s, true);
        held = basis();
        raw.exec("COMMIT");
        buyFuel(state, c);
    }
}
BENCHMARK(BM_ResaveRaw)->Unit(benchmark::kMillisecond);

// The floor of the one-cell save: the shipment's stamps compared as in
// ResaveRaw, the one column written, the stamps read again, committed.
void BM_ResaveOneCellRaw(benchmark::State& state) {
    db::Connection& c = company();
    Raw raw(handleOf(c));
    RawSaved saved(state, c, raw);
    RawShipment& s = saved.shipment;
    const auto basis = [&] { return saved.basis(); };
    auto held = basis();
    StatementCount count(handleOf(c));
    int save = 0;
    for (auto _ : state) {
        const double distance = distanceOf(++save).toDouble();
        count.reset();
        raw.exec("BEGIN IMMEDIATE");
        if (basis() != held) {
            raw.exec("ROLLBACK");
            state.SkipWithError("the shipment changed since the last save");
            break;
        }
        raw.run("UPDATE Sefer_H_Yd SET MESAFE=? WHERE Kayit_No=?", {distance, s.firstEntry});
        held = basis();
        raw.exec("COMMIT");
        count.report(state);
    }
}
BENCHMARK(BM_ResaveOneCellRaw)->Unit(benchmark::kMillisecond);

// The floor of the one-cell save after a purchase: as ResaveOneCellRaw, and
// the fuel issues' goods lines given the batch above the new purchase's, read
// as the program reads it.
void BM_ResaveOneCellAfterPurchaseRaw(benchmark::State& state) {
    db::Connection& c = company();
    Raw raw(handleOf(c));
    RawSaved saved(state, c, raw);
    RawShipment& s = saved.shipment;
    std::vector<qint64> issues;
    c.each(QStringLiteral("SELECT S.Kayit_No FROM Stok_H S JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
                          "WHERE S.Kayit_No BETWEEN ? AND ? AND K.Evrak_Kodu = 30 ORDER BY S.Kayit_No"),
           {saved.entries.front(), saved.entries.back()}, [&](const db::Row& r) { issues.push_back(r.integer(0)); });
    state.counters["issues"] = double(issues.size());
    const auto basis = [&] { return saved.basis(); };
    auto held = basis();
    int save = 0;
    for (auto _ : state) {
        const double distance = distanceOf(++save).toDouble();
        ::access("/tmp/MARK", 0);
        raw.exec("BEGIN IMMEDIATE");
        if (basis() != held) {
            raw.exec("ROLLBACK");
            state.SkipWithError("the shipment changed since the last save");
            break;
        }
        raw.run("UPDATE Sefer_H_Yd SET MESAFE=? WHERE Kayit_No=?", {distance, s.firstEntry});
        const qint64 batch = std::max(raw.one(WalkedPurchaseBatch), raw.one(TextPurchaseBatch)) + 1;
        for (qint64 k : issues) raw.run("UPDATE Stok_H SET Lot_No=? WHERE Kayit_No=?", {batch, k});
        held = basis();
        raw.exec("COMMIT");
        ::access("/tmp/MARK", 0);
        buyFuel(state, c);
    }
}
BENCHMARK(BM_ResaveOneCellAfterPurchaseRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace shipment_save_bench
