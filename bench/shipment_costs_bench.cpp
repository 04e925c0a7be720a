// Taking a saved cost line out of a shipment at once, on a company of 100,000
// shipments and 1,000,000 ledger rows: a trip expense (its Masraf_H_Yd row
// deleted, its expense, VAT and payment postings cancelled), an advance (its
// posting cancelled) and a fuel line (its purchase and issue postings
// cancelled), each through the shipment store beside the same statements on
// the raw SQLite handle of the same connection in one BEGIN IMMEDIATE
// transaction. Between iterations the line is put back untimed.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/context.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_costs.h"
#include "../tests/support/windows/shipmentdata.h"

namespace shipment_costs_bench {
namespace {

const int kShipments = benchRows(100000);
const int kLedgerRows = benchRows(100000) * 10;

// The saved lines the benchmarks take out: an expense with VAT and payment, an
// advance, a fuel line; their postings among the ledger rows.
struct Line {
    qint64 expense, vat, payment;
};

db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        shipmentdata::prepareCompany(conn);
        db::Transaction t(conn);
        QSqlQuery header(conn.sql()), money(conn.sql()), line(conn.sql()), expense(conn.sql());
        header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                      "Evrak_Kodu, Evrak_No, islem_Kod, User_Code, Sil) "
                                      "VALUES (?, '2025-06-01', 740, '01', '001', 770, '01', '001', 22, 'K1', 36, '001', 0)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, "
                                     "Tutar_Dvz2, KDV) VALUES (?, 'GİDER', 'YTL', 100, 0, 0, 0)"));
        line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Mal_Kodu, Gond, Alici, Ftr_MID1, "
                                    "Yuk_Yeri, Bos_Yeri, Arac_No, Tutar_Ytl) VALUES (?, ?, '20001', 'A1', 'A2', 'A1', "
                                    "'0052', '49', 11, 25)"));
        expense.prepare(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Masraf_Kod, Arac_No, "
                                       "Kdv_Kayit_No, Odeme_Kayit_No) VALUES (?, ?, 3, 11, ?, ?)"));
        // Every tenth row a load line; of the others, each shipment has one
        // expense (rows +1 to +3: expense, VAT, payment) and money lines.
        for (int k = 1; k <= kLedgerRows; ++k) {
            header.addBindValue(k);
            if (!header.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            if (k % 10 == 0 && k / 10 <= kShipments) {
                line.addBindValue(k);
                line.addBindValue(k / 10);
                if (!line.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
                continue;
            }
            money.addBindValue(k);
            if (!money.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            if (k % 10 == 1 && k / 10 < kShipments) {
                expense.addBindValue(k);
                expense.addBindValue(k / 10 + 1);
                expense.addBindValue(k + 1);
                expense.addBindValue(k + 2);
                if (!expense.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            }
        }
        t.commit();
        conn.execute(QStringLiteral("ANALYZE"));
        core::session().UserCode = QStringLiteral("001");
        return &conn;
    }();
    return *c;
}

// A saved expense of a shipment in the middle of the company.
Line middleLine() {
    const qint64 k = qint64(kShipments / 2) * 10 + 1;
    return {k, k + 1, k + 2};
}

// Puts the line back as saved: the row and live postings.
void restore(db::Connection& c, const Line& l) {
    c.execute(QStringLiteral("UPDATE Kayit SET Sil = 0 WHERE Kayit_No IN (?, ?, ?)"), {l.expense, l.vat, l.payment});
    c.execute(QStringLiteral("INSERT OR IGNORE INTO Masraf_H_Yd (Kayit_No, Sefer_No, Masraf_Kod, Arac_No, Kdv_Kayit_No, "
                             "Odeme_Kayit_No) VALUES (?, 1, 3, 11, ?, ?)"),
              {l.expense, l.vat, l.payment});
}

// The statements of the store, prepared once on the raw handle.
class Raw {
public:
    explicit Raw(sqlite3* h) : h_(h) {
        sqlite3_prepare_v3(h_, "DELETE FROM Masraf_H_Yd WHERE Kayit_No = ?", -1, SQLITE_PREPARE_PERSISTENT, &del_, nullptr);
        sqlite3_prepare_v3(h_, "UPDATE Kayit SET Sil = 1 WHERE Sil = 0 AND Kayit_No = ?", -1,
                           SQLITE_PREPARE_PERSISTENT, &cancel_, nullptr);
    }
    ~Raw() {
        sqlite3_finalize(del_);
        sqlite3_finalize(cancel_);
    }
    void run(sqlite3_stmt* s, qint64 key) {
        sqlite3_bind_int64(s, 1, key);
        if (sqlite3_step(s) != SQLITE_DONE) throw AppError(err::InvalidProcedureCall, QString::fromUtf8(sqlite3_errmsg(h_)));
        sqlite3_reset(s);
    }
    void begin() { sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }
    void commit() { sqlite3_exec(h_, "COMMIT", nullptr, nullptr, nullptr); }
    sqlite3_stmt* del() const { return del_; }
    sqlite3_stmt* cancel() const { return cancel_; }

private:
    sqlite3* h_;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* cancel_ = nullptr;
};

// ---- trip expense ----

void BM_RemoveTripExpense(benchmark::State& state) {
    db::Connection& c = company();
    const Line l = middleLine();
    for (auto _ : state) {
        state.PauseTiming();
        restore(c, l);
        state.ResumeTiming();
        shipment::store::removeTripExpense(c, l.expense, l.vat, l.payment);
    }
}
BENCHMARK(BM_RemoveTripExpense);

void BM_RemoveTripExpenseRaw(benchmark::State& state) {
    db::Connection& c = company();
    const Line l = middleLine();
    Raw raw(handleOf(c));
    for (auto _ : state) {
        state.PauseTiming();
        restore(c, l);
        state.ResumeTiming();
        raw.begin();
        raw.run(raw.del(), l.expense);
        for (qint64 k : {l.expense, l.vat, l.payment}) raw.run(raw.cancel(), k);
        raw.commit();
    }
}
BENCHMARK(BM_RemoveTripExpenseRaw);

// ---- advance: one posting cancelled ----

void BM_CancelAdvance(benchmark::State& state) {
    db::Connection& c = company();
    const Line l = middleLine();
    for (auto _ : state) {
        state.PauseTiming();
        restore(c, l);
        state.ResumeTiming();
        shipment::store::cancelAdvance(c, l.vat);
    }
}
BENCHMARK(BM_CancelAdvance);

void BM_CancelAdvanceRaw(benchmark::State& state) {
    db::Connection& c = company();
    const Line l = middleLine();
    Raw raw(handleOf(c));
    for (auto _ : state) {
        state.PauseTiming();
        restore(c, l);
        state.ResumeTiming();
        raw.begin();
        raw.run(raw.cancel(), l.vat);
        raw.commit();
    }
}
BENCHMARK(BM_CancelAdvanceRaw);

// ---- fuel line: purchase and issue cancelled together ----

void BM_CancelFuelLine(benchmark::State& state) {
    db::Connection& c = company();
    const Line l = middleLine();
    for (auto _ : state) {
        state.PauseTiming();
        restore(c, l);
        state.ResumeTiming();
        shipment::store::cancelFuelLine(c, l.vat, l.payment);
    }
}
BENCHMARK(BM_CancelFuelLine);

void BM_CancelFuelLineRaw(benchmark::State& state) {
    db::Connection& c = company();
    const Line l = middleLine();
    Raw raw(handleOf(c));
    for (auto _ : state) {
        state.PauseTiming();
        restore(c, l);
        state.ResumeTiming();
        raw.begin();
        raw.run(raw.cancel(), l.vat);
        raw.run(raw.cancel(), l.payment);
        raw.commit();
    }
}
BENCHMARK(BM_CancelFuelLineRaw);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace shipment_costs_bench
