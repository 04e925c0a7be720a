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
#include "core/context.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/save/save.h"
#include "../tests/support/windows/shipmentdata.h"

namespace {

const int kShipments = benchRows(100000);
const int kLedgerRows = benchRows(100000) * 10;
const int kPurchases = benchRows(50000) * 10;
#include "shipmentsaveseed.h"
// The batch of a goods line, read as the posting reads it: down the index on the
// batch to the first line of a live purchase, and the batches kept as text.
const char* const TopPurchaseBatch =
    "SELECT S.Lot_No FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
    "WHERE S.Lot_No < '' AND K.Sil = 0 AND K.Evrak_Kodu = 2 ORDER BY S.Lot_No DESC LIMIT 1";
const char* const TextPurchaseBatch =
    "SELECT COALESCE(MAX(CAST(S.Lot_No AS REAL)), 0) FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
    "WHERE S.Lot_No >= '' AND K.Sil = 0 AND K.Evrak_Kodu = 2";
const char* const CarnetStamp =
    "UPDATE Karne_Tanim SET Plaka=?, Ver_Trh=?, SOFOR=? WHERE ID = (SELECT ID FROM Karne_Tanim WHERE Karne_No=? "
    "ORDER BY ID LIMIT 1)";
const char* const RatesUpsert =
    "INSERT INTO Sefer_Kur (Sefer_No, Usd_Kur, Euro_Kur) VALUES (?, ?, ?) ON CONFLICT(Sefer_No) DO UPDATE SET "
    "Usd_Kur=excluded.Usd_Kur, Euro_Kur=excluded.Euro_Kur";

// The rows of one shipment written bare: the new shipment (rewrite false) or
// its rewrite in place (rewrite true, first entry number known).
struct RawShipment {
    qint64 number = 0;
    qint64 firstEntry = 0;
    QString K;
};

void writeRaw(Raw& raw, RawShipment& s, bool rewrite) {
    const QVariant day = QStringLiteral("2026-03-04"), none;
    const QVariant user = QStringLiteral("001"), carnet = shipmentdata::kCarnet;
    qint64 k = s.firstEntry;
    const auto header = [&](const QVariant& bHs, const QVariant& bGr, const QVariant& bMid, const QVariant& aHs,
                            const QVariant& aGr, const QVariant& aMid, int doc, const QVariant& docNo, int type) {
        if (rewrite)
            raw.run(HeaderUpdate, {day, bHs, bGr, bMid, aHs, aGr, aMid, doc, docNo, type, user, k});
        else
            raw.run(HeaderInsert, {k, day, bHs, bGr, bMid, aHs, aGr, aMid, doc, docNo, type, user});
    };
    raw.run(CarnetStamp, {shipmentdata::kPlate, day, shipmentdata::kDriver, carnet});
    for (int i = 0; i < kLines; ++i, ++k) {
        header(120, QStringLiteral("01"), QStringLiteral("A1"), 600, QStringLiteral("01"), QStringLiteral("001"), 0,
               carnet, 0);
        const std::initializer_list<QVariant> cols = {
            0, day, s.number, QStringLiteral("20001"), 10.0, QStringLiteral("KG"), 1000.0, 2.5, 25.0, 16.67, 12.5,
            QStringLiteral("YTL"), QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("A2"),
            QStringLiteral("0052"), QStringLiteral("49"), 11, 12, QStringLiteral("İSTANBUL"), QStringLiteral("KÖLN"),
            2500.0, 21, QStringLiteral("G"), day, carnet, 1, none, QStringLiteral("KNT-1"), QString(), QString(),
            QString(), QString(), QString(), none, QString(), QString(), none, 0, 0};
        if (rewrite) {
            std::vector<QVariant> v(cols);
            v.push_back(k);
            raw.run(LineUpdate, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                                 v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24],
                                 v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32], v[33], v[34], v[35], v[36],
                                 v[37], v[38], v[39], v[40]});
        } else {
            std::vector<QVariant> v{k};
            v.insert(v.end(), cols);
            raw.run(LineInsert, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                                 v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24],
                                 v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32], v[33], v[34], v[35], v[36],
                                 v[37], v[38], v[39], v[40]});
        }
    }
    const QString text = shipmentdata::kPlate + " / S.No:" + QString::number(s.number) + " / OTOYOL VE KÖPRÜ";
    const auto money = [&](const QVariant& description, const QVariant& currency, const QVariant& rate,
                           const QVariant& due, double ytl, double vat) {
        if (rewrite)
            raw.run(MoneyUpdate, {description, currency, rate, 0, 0, due, ytl, 0, 0.0, 0.0, vat, k});
        else
            raw.run(MoneyInsert, {k, description, currency, rate, 0, 0, due, ytl, 0, 0.0, 0.0, vat});
    };
    for (int i = 0; i < kExpenses; ++i) {
        const QVariant doc = QStringLiteral("E%1").arg(i + 1);
        const qint64 expense = k;
        header(740, QStringLiteral("01"), QStringLiteral("001"), 770, QStringLiteral("01"), QStringLiteral("001"), 22,
               doc, 36);
        money(text, QStringLiteral("YTL"), 0, day, 100.0, 0);
        ++k;
        header(191, QStringLiteral("01"), QStringLiteral("001"), 770, QStringLiteral("01"), QStringLiteral("001"), 22,
               doc, 36);
        money(QString(), QStringLiteral("YTL"), 0, day, 18.0, 18);
        ++k;
        header(770, QStringLiteral("01"), QStringLiteral("001"), 100, QStringLiteral("01"), QStringLiteral("001"), 10,
               doc, 36);
        money(text, QStringLiteral("YTL"), 0, day, 118.0, 0);
        ++k;
        if (rewrite)
            raw.run(ExpenseUpdate, {s.number, day, doc, 0.0, 1.0, QStringLiteral("GENEL GİDERLER"), 3, 11,
                                    QStringLiteral("TÜRKİYE"), QStringLiteral("İSTANBUL"), k - 2, k - 1, expense});
        else
            raw.run(ExpenseInsert, {expense, s.number, day, doc, 0.0, 1.0, QStringLiteral("GENEL GİDERLER"), 3, 11,
                                    QStringLiteral("TÜRKİYE"), QStringLiteral("İSTANBUL"), k - 2, k - 1});
    }
    if (!rewrite) {
        raw.run(NextK, {});
        s.K = QStringLiteral("K%1").arg(raw.one("SELECT Evr_No FROM Evr WHERE On_Taki = 'K'"));
    }
    const QString advanceText = shipmentdata::kPlate + " / S.No: " + QString::number(s.number) + "/ V.AVANS ";
    for (int i = 0; i < kAdvances; ++i, ++k) {
        header(195, QStringLiteral("01"), QStringLiteral("001"), 100, QStringLiteral("01"), QStringLiteral("001"), 23,
               s.K, 63);
        if (rewrite)
            raw.run(MoneyUpdate, {advanceText, QStringLiteral("USD"), 1.5, 0, 0, day, 150.0, 0, 100.0, 0.0, 0, k});
        else
            raw.run(MoneyInsert, {k, advanceText, QStringLiteral("USD"), 1.5, 0, 0, day, 150.0, 0, 100.0, 0.0, 0});
        if (rewrite)
            raw.run(AdvanceUpdate, {s.number, 150.0, QStringLiteral("USD"), QStringLiteral("B"), k});
        else
            raw.run(AdvanceInsert, {s.number, 150.0, QStringLiteral("USD"), QStringLiteral("B"), k});
    }
    const QString bought = QString::number(s.number) + " Sef.No.\\" + shipmentdata::kPlate + "\\" +
                           shipmentdata::kDriver + "\\Yakıt Alımı";
    const QString issued = QString::number(s.number) + " Sef.No.\\" + shipmentdata::kPlate + "\\" +
                           shipmentdata::kDriver + "\\Verilen Yakıt";
    for (int i = 0; i < kFuel; ++i) {
        const QVariant doc = QStringLiteral("%1YD%2").arg(i + 2).arg(s.number);
        if (!rewrite) {
            raw.run(NextK, {});
            raw.run(InvoiceInsert, {doc});
        }
        header(153, QStringLiteral("01"), QStringLiteral("Y1"), 320, QStringLiteral("01"), QStringLiteral("A3"), 8,
               doc, 6);
        if (rewrite) {
            raw.run(OrderUpdate, {bought, QStringLiteral("YTL"), doc, none, 30.0, 3000.0, 0.0, 0.0, k});
            raw.run(OrderGoodsUpdate, {QStringLiteral("Y1"), 5.0, 0.0, QStringLiteral("TON"), 100.0, 0.0,
                                       QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0, k});
        } else {
            raw.run(OrderInsert, {k, bought, QStringLiteral("YTL"), doc, none, 30.0, 3000.0, 0.0, 0.0, 0.0, 0.0});
            raw.run(OrderGoodsInsert, {k, QStringLiteral("Y1"), 5.0, 0.0, QStringLiteral("TON"), 100.0, 0.0,
                                       QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0,
                                       QStringLiteral("01")});
        }
        ++k;
        raw.run(InvoiceUpdate, {doc});
        header(740, QStringLiteral("01"), QStringLiteral("001"), 153, QStringLiteral("01"), QStringLiteral("Y1"), 30,
               doc, 69);
        money(issued, QStringLiteral("YTL"), 0, none, 3000.0, 18);
        const qint64 batch = std::max(raw.one(TopPurchaseBatch), raw.one(TextPurchaseBatch)) + 1;
        if (rewrite)
            raw.run(GoodsUpdate, {batch, QStringLiteral("Y1"), 0.0, 5.0, QStringLiteral("TON"), 0.0, 100.0,
                                  QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0, k});
        else
            raw.run(GoodsInsert, {k, batch, QStringLiteral("Y1"), 0.0, 5.0, QStringLiteral("TON"), 0.0, 100.0,
                                  QStringLiteral("LT"), QStringLiteral("MAZOT"), QString(), 18.0,
                                  QStringLiteral("01")});
        ++k;
    }
    raw.run(RatesUpsert, {s.number, 1.5, 2.0});
}

shipment::save::ShipmentSnapshot newShipment() {
    return shipmentdata::shipment(kLines, kExpenses, kAdvances, kFuel);
}

// The window after a save: the number and the grids as the save gave them back.
shipment::save::ShipmentSnapshot saved(shipment::save::ShipmentSnapshot s, const shipment::save::SaveOutcome& out) {
    s.number = s.knownNumber = QString::number(out.shipmentNumber);
    s.basis = out.basis;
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

void BM_Resave(benchmark::State& state) {
    db::Connection& c = company();
    const auto first = newShipment();
    auto again = saved(first, shipment::save::saveShipment(c, first));
    for (auto _ : state) {
        const auto out = shipment::save::saveShipment(c, again);
        if (out.refusal) {
            state.SkipWithError("refused");
            break;
        }
        benchmark::DoNotOptimize(out.shipmentNumber);
        // The window saves again on the basis the last save gave back; the
        // first save's basis no longer matches the rewritten postings.
        state.PauseTiming();
        again = saved(again, out);
        state.ResumeTiming();
        buyFuel(state, c);
    }
}
BENCHMARK(BM_Resave)->Unit(benchmark::kMillisecond);

// Each re-save first compares the stamps of the shipment's postings and of its
// four groups of rows with those the save before read after writing, as the
// window's save checks its basis, and reads them again after writing.
void BM_ResaveRaw(benchmark::State& state) {
    db::Connection& c = company();
    Raw raw(handleOf(c));
    rawbasis::Stamps stamps(state, handleOf(c),
                            {{"Sefer_H_Yd", "Sefer_No"}, {"Masraf_H_Yd", "Sefer_No"}, {"Avans_YD", "Sefer_No", {"ID"}},
                             {"Sefer_Kur", "Sefer_No", {"ID"}}});
    RawShipment s;
    raw.exec("BEGIN IMMEDIATE");
    s.number = raw.one("SELECT COALESCE(MAX(Sefer_No), 0) + 1 FROM Sefer_H_Yd");
    s.firstEntry = raw.one("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit");
    writeRaw(raw, s, false);
    std::vector<qint64> entries;
    for (qint64 k = s.firstEntry, last = raw.one("SELECT MAX(Kayit_No) FROM Kayit"); k <= last; ++k) entries.push_back(k);
    const QByteArray keys = rawbasis::numbers(entries), number = "[" + QByteArray::number(s.number) + "]";
    const auto basis = [&] {
        auto read = stamps.postings(keys, entries.size());
        for (std::size_t g = 0; g < 4; ++g) read.push_back(stamps.rows(g, number, 1)[0]);
        return read;
    };
    auto held = basis();
    raw.exec("COMMIT");
    state.counters["postings"] = double(entries.size());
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
