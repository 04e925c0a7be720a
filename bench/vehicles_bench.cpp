// The vehicle store's delete on a company with 1,000 vehicles, 100,000 shipment
// lines and 50,000 expense rows, each beside its floor: the same statements
// stepped through the raw SQLite API on the same handle in the same run.
//  - the delete of a vehicle nothing carries: the live-row test, the three
//    existence queries (tractor, trailer, expense row under a live posting)
//    and the update, in one write transaction; the vehicle is made live again
//    outside the timing;
//  - the same delete inside a caller's transaction, so that the commit's file
//    work, which varies by far the most on a shared machine, is left out;
//  - the delete refused for a vehicle only a live expense row carries (the
//    shipment lines are asked first and carry it nowhere): decided on a read,
//    without the write lock, so its floor is the live-row test and the three
//    existence queries in one read transaction.
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/setup.h"
#include "masterdata/fleet/store.h"
#include "platform/db/db.h"
#include "shell/shell.h"
#include "shipment/store_references.h"

namespace vehicles_bench {
namespace {

namespace store = fleet::store;

const int kLines = benchRows(100000);
const int kExpenses = std::max(1, kLines / 2);
const int kVehicles = 1000;
// Vehicles 1 to 800 run shipments (as tractor or trailer), 801 to 900 only have
// expense rows, 901 to 1000 nothing at all.
const qint64 kFreeVehicle = 950;
const qint64 kExpenseOnlyVehicle = 850;

class BenchCompany {
public:
    BenchCompany() {
        core::setupProgramFolder(dir_.path(), QStringLiteral(DRAVONIK_SCHEMA_DIR));
        core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
        const QString path = dir_.filePath(QStringLiteral("MUHASEBE/ARAC.MDB"));
        QFile::copy(dir_.filePath(QStringLiteral("Cari_Hesap.mdb")), path);
        c_ = &db::Connection::open(path);
        QRandomGenerator random(23);
        db::Transaction t(*c_);
        for (int i = 1; i <= kVehicles; ++i) {
            store::Vehicle v;
            v.Plaka = QStringLiteral("34 AR %1").arg(i);
            v.Marka = QStringLiteral("MERCEDES");
            v.Sofor_No = 1;
            v.Dorse = i % 2 == 0;
            store::saveVehicle(*c_, v);
        }
        qint64 number = 0;
        const auto header = [&] {
            c_->execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (?, ?)"),
                        {++number, random.bounded(10) == 0 ? 1 : 0});
            return number;
        };
        for (int i = 0; i < kLines; ++i)
            c_->execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Arac_No, Arac_No2) "
                                       "VALUES (?, ?, ?, ?)"),
                        {header(), i / 3 + 1, 1 + random.bounded(799), 2 * (1 + random.bounded(399))});
        for (int i = 0; i < kExpenses; ++i)
            c_->execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Arac_No) VALUES (?, ?, ?)"),
                        {header(), i / 3 + 1, 1 + random.bounded(900)});
        // The vehicle the refusal is measured on has at least one live expense row.
        c_->execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Arac_No) VALUES (?, 1, ?)"),
                    {++number, kExpenseOnlyVehicle});
        c_->execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (?, 0)"), {number});
        t.commit();
    }
    ~BenchCompany() { db::Connection::closeAll(); }
    db::Connection& c() { return *c_; }

private:
    QTemporaryDir dir_;
    db::Connection* c_ = nullptr;
};

db::Connection& company() {
    static BenchCompany b;
    return b.c();
}

void makeLive(db::Connection& c, qint64 id) {
    c.execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Sil = 0 WHERE ID = ?"), {id});
}

void BM_DeleteVehicle(benchmark::State& state) {
    db::Connection& c = company();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::deleteVehicle(c, kFreeVehicle));
        state.PauseTiming();
        makeLive(c, kFreeVehicle);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteVehicle)->Unit(benchmark::kMicrosecond);

// The raw side of both deletes: the same statements, prepared once.
class RawDelete {
public:
    explicit RawDelete(db::Connection& c) : h_(handleOf(c)) {
        prepare(begin_, "BEGIN IMMEDIATE");
        prepare(read_, "BEGIN");
        prepare(live_, "SELECT 1 FROM Arac_Tanim_Yd WHERE ID = ? AND Sil = 0");
        prepare(tractor_, shipment::store::VehicleAsTractorSql);
        prepare(trailer_, shipment::store::VehicleAsTrailerSql);
        prepare(expense_, shipment::store::VehicleInExpenseSql);
        prepare(update_, "UPDATE Arac_Tanim_Yd SET Sil = 1 WHERE ID = ? AND Sil = 0");
        prepare(commit_, "COMMIT");
        prepare(rollback_, "ROLLBACK");
    }
    ~RawDelete() {
        for (sqlite3_stmt* s : {begin_, read_, live_, tractor_, trailer_, expense_, update_, commit_, rollback_})
            sqlite3_finalize(s);
    }
    // true: deleted; false: refused or not live. With `own`, in a write
    // transaction of its own; otherwise inside the caller's.
    bool run(qint64 id, bool own = true) {
        if (own) step(begin_);
        if (!exists(live_, id) || exists(tractor_, id) || exists(trailer_, id) || exists(expense_, id)) {
            if (own) step(rollback_);
            return false;
        }
        sqlite3_bind_int64(update_, 1, id);
        step(update_);
        const bool changed = sqlite3_changes(h_) > 0;
        if (own) step(commit_);
        return changed;
    }
    // The refusal asked on a read first (a deferred transaction): true when
    // the vehicle is live and in use.
    bool inUseOnRead(qint64 id) {
        step(read_);
        const bool inUse = exists(live_, id) && (exists(tractor_, id) || exists(trailer_, id) || exists(expense_, id));
        step(commit_);
        return inUse;
    }
    void begin() { step(begin_); }
    void rollback() { step(rollback_); }

private:
    void prepare(sqlite3_stmt*& s, const char* sql) { sqlite3_prepare_v2(h_, sql, -1, &s, nullptr); }
    static void step(sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }
    static bool exists(sqlite3_stmt* s, qint64 id) {
        sqlite3_bind_int64(s, 1, id);
        const bool row = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_reset(s);
        return row;
    }

    sqlite3* h_;
    sqlite3_stmt *begin_ = nullptr, *read_ = nullptr, *live_ = nullptr, *tractor_ = nullptr, *trailer_ = nullptr, *expense_ = nullptr,
                 *update_ = nullptr, *commit_ = nullptr, *rollback_ = nullptr;
};

void BM_DeleteVehicleRaw(benchmark::State& state) {
    db::Connection& c = company();
    RawDelete raw(c);
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.run(kFreeVehicle));
        state.PauseTiming();
        makeLive(c, kFreeVehicle);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteVehicleRaw)->Unit(benchmark::kMicrosecond);

void BM_DeleteVehicleInCallerTransaction(benchmark::State& state) {
    db::Connection& c = company();
    db::Transaction t(c);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::deleteVehicle(c, kFreeVehicle));
        state.PauseTiming();
        makeLive(c, kFreeVehicle);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteVehicleInCallerTransaction)->Unit(benchmark::kMicrosecond);

void BM_DeleteVehicleInCallerTransactionRaw(benchmark::State& state) {
    db::Connection& c = company();
    RawDelete raw(c);
    raw.begin();
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.run(kFreeVehicle, false));
        state.PauseTiming();
        makeLive(c, kFreeVehicle);
        state.ResumeTiming();
    }
    raw.rollback();
}
BENCHMARK(BM_DeleteVehicleInCallerTransactionRaw)->Unit(benchmark::kMicrosecond);

void BM_DeleteVehicleInUse(benchmark::State& state) {
    db::Connection& c = company();
    for (auto _ : state) {
        bool refused = false;
        try {
            store::deleteVehicle(c, kExpenseOnlyVehicle);
        } catch (const store::VehicleInUse&) {
            refused = true;
        }
        benchmark::DoNotOptimize(refused);
    }
}
BENCHMARK(BM_DeleteVehicleInUse)->Unit(benchmark::kMicrosecond);

void BM_DeleteVehicleInUseRaw(benchmark::State& state) {
    RawDelete raw(company());
    for (auto _ : state) benchmark::DoNotOptimize(raw.inUseOnRead(kExpenseOnlyVehicle));
}
BENCHMARK(BM_DeleteVehicleInUseRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    shell::registerProgramReferences();   // the in-use checks the stores ask, as in the program
    return runBenchmarks(argc, argv);
}

}  // namespace vehicles_bench
