// The watch list of expiring documents on a company with 2,000 vehicles, 5,000
// drivers and 20,000 carnets, and the carnet register's list of all 20,000
// carnets: each store read with its row texts beside its floor, the same
// select stepped through raw sqlite3 calls on the same handle, each row's
// texts made into QStrings. Nothing is kept per row, so memory stays flat.
#include <QCoreApplication>
#include <QDate>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "documents/carnets/store.h"
#include "platform/db/db.h"

namespace carnets_bench {
namespace {

namespace cs = documents::carnets::store;

// One DRAVONIK_BENCH_ROWS value replaces all three figures: 50 gives 50 vehicles, 50 drivers and
// 50 carnets.
const int kVehicles = benchRows(2000);
const int kDrivers = benchRows(5000);
const int kCarnets = benchRows(20000);

// A day within a year around today, spread by n.
QString dayOf(int n) { return QDate::currentDate().addDays(n % 365 - 182).toString(Qt::ISODate); }

// Seeded on the first call and shared by the benchmarks below, which only read it. The dates hang
// on the current day, from 182 days before it to 182 after: dayOf(0) is 182 days ago, dayOf(182)
// is today, and dayOf(365) is the same day as dayOf(0).
db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // Holds the whole seeding, the single SIRKET row included, in one commit instead of one
        // for each insert.
        db::Transaction t(conn);
        // A vehicle's eight dates lie 7 days apart, so they enter a date window one after another:
        // vehicle 0 has them from 182 to 133 days ago. Sirket_Araci is 0 for every third vehicle.
        for (int i = 0; i < kVehicles; ++i)
            conn.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (Plaka, Dorse, Sirket_Araci, Sil, Uyg_No, Uyg_Tarihi, "
                                        "Trf_Sigorta, Trf_Tarihi, Kasko, Kasko_Tarihi, Yesil_Kart, Ykart_Tarihi, Roder, "
                                        "Roder_Tarihi, LMotor, LMotor_Tarihi, Tako_Tuv, Tako_Tarihi, Vize, Vize_Tarihi) "
                                        "VALUES (?, ?, ?, 0, 'U', ?, 'T', ?, 'K', ?, 'Y', ?, 'R', ?, 'L', ?, 'TT', ?, "
                                        "'V', ?)"),
                         {QStringLiteral("34 AB %1").arg(i), i % 2, i % 3 == 0 ? 0 : 1, dayOf(i), dayOf(i + 7),
                          dayOf(i + 14), dayOf(i + 21), dayOf(i + 28), dayOf(i + 35), dayOf(i + 42), dayOf(i + 49)});
        // A driver's six dates lie 60 days apart: for driver 0 at -182, -122, -62, -2, 58 and 118
        // days from today.
        for (int i = 0; i < kDrivers; ++i)
            conn.execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Sil, Vize1, Vize1_Ulke, Vize1_Tarihi, Vize2, "
                                        "Vize2_Ulke, Vize2_Tarihi, Adr_Ehliyet, Adr_Trh, Sag_Sigorta, Sag_Tarihi, "
                                        "Beynelmilel, B_Tarihi, PskDeg_No, PskDeg_Tarihi) VALUES (?, 0, 'V1', 'Almanya', "
                                        "?, 'V2', 'Fransa', ?, 'A', ?, 'S', ?, 'B', ?, 'P', ?)"),
                         {QStringLiteral("ŞOFÖR %1").arg(i), dayOf(i), dayOf(i + 60), dayOf(i + 120), dayOf(i + 180),
                          dayOf(i + 240), dayOf(i + 300)});
        // The remainders by 2000 and 5000 name plates and drivers seeded above, also when the row
        // count is replaced: with 50 rows i stays below 50. Every fourth carnet has no plate and
        // every fifth has Teslim 1, so carnet 20 has both, while carnet 7 is TR00000007 on 34 AB 7
        // with Teslim 0.
        for (int i = 0; i < kCarnets; ++i)
            conn.execute(QStringLiteral("INSERT INTO Karne_Tanim (Karne_No, Bas_Trh, Bit_Trh, Ver_Trh, iade_Trh, Plaka, "
                                        "Dorse_Plaka, Teslim, SOFOR, Gidis) VALUES (?, ?, ?, ?, NULL, ?, '', ?, ?, 1)"),
                         {QStringLiteral("TR%1").arg(i, 8, 10, QLatin1Char('0')), dayOf(i), dayOf(i + 90), dayOf(i + 5),
                          i % 4 == 0 ? QString() : QStringLiteral("34 AB %1").arg(i % 2000), i % 5 == 0 ? 1 : 0,
                          QStringLiteral("ŞOFÖR %1").arg(i % 5000)});
        conn.execute(QStringLiteral("INSERT INTO SIRKET (Yetki_Belgesi, Yetki_No, Yetki_Tarihi) VALUES ('C2', 'Y1', ?)"),
                     {QDate::currentDate().toString(Qt::ISODate)});
        t.commit();
        return &conn;
    }();
    return *c;
}

// The length comes from SQLite, so the text is not scanned for its end; a NULL column has length
// zero and gives an empty string.
QString columnText(sqlite3_stmt* s, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

// Steps a prepared select, each row's first `cols` columns as QStrings.
int stepRows(sqlite3_stmt* s, int cols) {
    int rows = 0;
    // Stops at the first result that is not a row, whether the end of the select or an error.
    while (sqlite3_step(s) == SQLITE_ROW) {
        // cols must not exceed the select's own column count, since SQLite leaves reading a column
        // out of range undefined.
        for (int col = 0; col < cols; ++col) benchmark::DoNotOptimize(columnText(s, col).size());
        ++rows;
    }
    // Lets the caller bind again on its next pass; the bindings themselves survive a reset.
    sqlite3_reset(s);
    return rows;
}

// ---- the watch list ----

void BM_WatchList(benchmark::State& state) {
    db::Connection& c = company();
    // Worked out once, outside the timing, from the same current day the seeding used, so the
    // number of rows does not depend on the date of the run unless midnight passes between the
    // two.
    const cs::WatchWindow w = cs::watchWindow(QDate::currentDate());
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        cs::eachExpiringDocument(c, w, [&](const cs::ExpiringDocument& d) {
            benchmark::DoNotOptimize(d.kind.size());
            ++rows;
        });
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WatchList)->Unit(benchmark::kMillisecond);

void BM_WatchListRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), cs::ExpiringDocumentsSql, -1, &s, nullptr);
    const cs::WatchWindow w = cs::watchWindow(QDate::currentDate());
    const QByteArray first = w.first.toString(Qt::ISODate).toUtf8();
    // The day after the window's last day, as the second bound. Both texts must outlive the loop,
    // because they are bound without a copy.
    const QByteArray after = w.last.addDays(1).toString(Qt::ISODate).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, first.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, after.constData(), -1, SQLITE_STATIC);
        // Assigned, not added up, so the counter is the rows of the last pass. Five columns are
        // read from each row.
        rows = stepRows(s, 5);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WatchListRaw)->Unit(benchmark::kMillisecond);

// ---- the register's list of every carnet ----

void BM_CarnetList(benchmark::State& state) {
    db::Connection& c = company();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        // The floor below binds 1 and an empty text where this call passes true and QString();
        // change one side and the pair no longer measures the same list.
        cs::eachCarnet(c, true, QString(), [&](const cs::CarnetRow& k) {
            benchmark::DoNotOptimize(k.Karne_No.size());
            ++rows;
        });
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CarnetList)->Unit(benchmark::kMillisecond);

void BM_CarnetListRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), cs::CarnetListSql, -1, &s, nullptr);
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_int(s, 1, 1);
        // A string literal lives as long as the program, so SQLITE_STATIC holds here.
        sqlite3_bind_text(s, 2, "", -1, SQLITE_STATIC);
        // Eleven columns over 20,000 carnets make 220,000 QStrings in a pass.
        rows = stepRows(s, 11);
    }
    // An open statement would keep SQLite from closing the connection when runBenchmarks ends.
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CarnetListRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    // With a lock file set, the benchmarks run once unreported first; company() is seeded in that
    // round and the reported round finds it ready.
    return runBenchmarks(argc, argv);
}

}  // namespace carnets_bench
