// The load-line editor's suggestions on a company of 100,000 shipments (three
// load lines each): the distance between two places and cities (two place codes
// by name, then the longest distance), the customs offices used at a place and
// an office's earlier address. Each runs through the store's procedure the
// window calls, beside the same statements stepped on the raw SQLite handle of
// the same connection.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_suggestions.h"

namespace shipment_fields_bench {
namespace {

const int kShipments = benchRows(100000);
// Seeded values repeat with these periods, so the names the benchmarks look up must keep their
// numbers below them: places 0 to 23, cities 0 to 39, offices 0 to 299.
constexpr int kPlaces = 24, kCities = 40, kOffices = 300;

QString placeName(int n) { return QStringLiteral("ÜLKE %1").arg(n); }
// Tied to `placeName` by the same n: the place table holds the pair, while load lines store the
// code alone. Place 3 is "ÜLKE 3" with code "9004", so a lookup by name has to fetch the code
// first.
QString placeCodeOf(int n) { return QString::number(9001 + n); }
QString cityName(int n) { return QStringLiteral("ŞEHİR %1").arg(n); }
QString officeName(int n) { return QStringLiteral("GÜMRÜK %1").arg(n); }

// Built on the first call and shared by all the benchmarks after it. The folder is static too,
// because the open database file lives in it until the program ends.
db::Connection& company()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // One transaction around all the inserts; otherwise each of the 300,000 load lines would
        // be committed by itself.
        db::Transaction t(conn);
        for (int p = 0; p < kPlaces; ++p)
            conn.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, 0)"),
                         {placeCodeOf(p), placeName(p)});
        QSqlQuery line(conn.sql());
        line.prepare(QStringLiteral(
            "INSERT INTO Sefer_H_Yd (Sefer_No, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, MESAFE, Gmrk1, Gmrk1Adr, "
            "GMRK2, Gmrk2Adr, K_Bilgisi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int s = 0; s < kShipments; ++s) {
            for (int l = 0; l < 3; ++l) {
                // The line's running number, from which all its varying values follow. Line n =
                // 100 (s = 33, l = 1) goes from place 4 to place 11 and from city 20 to city 33,
                // has distance 200, exit office 100 and arrival office 203.
                const int n = s * 3 + l;
                // The destination moves on once every 24 lines, so 576 consecutive lines hold each
                // pair of places once.
                const int from = n % kPlaces, to = (n / kPlaces + 7) % kPlaces;
                const int exitOffice = (n * 7) % kOffices, arrivalOffice = (n * 11 + 3) % kOffices;
                // Values bind by position, so these calls must keep the order of the column list
                // above; after each `exec` the binding starts again at the first placeholder.
                line.addBindValue(s + 1);
                line.addBindValue(placeCodeOf(from));
                line.addBindValue(placeCodeOf(to));
                line.addBindValue(cityName(n % kCities));
                line.addBindValue(cityName((n / 3) % kCities));
                line.addBindValue(100.0 + n % 2500);
                line.addBindValue(officeName(exitOffice));
                line.addBindValue(QStringLiteral("ADRES %1").arg(exitOffice));
                line.addBindValue(officeName(arrivalOffice));
                line.addBindValue(QStringLiteral("ADRES %1").arg(arrivalOffice));
                line.addBindValue(QStringLiteral("40HC"));
                if (!line.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            }
        }
        t.commit();
        // Gives SQLite's planner statistics on the filled tables, so it has to come after the
        // seeding.
        conn.execute(QStringLiteral("ANALYZE"));
        return &conn;
    }();
    return *c;
}

QString textOf(sqlite3_stmt* s, int i)
{
    // Copies the text, since SQLite's pointer is valid only until the next step, reset or
    // finalize. A NULL column comes as a null pointer of length 0 and gives a null string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

void bindText(sqlite3_stmt* s, int i, const QByteArray& v)
{
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so `v` must stay alive and
    // unchanged until the statement has been stepped for the last time with it. Never pass a
    // temporary.
    sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_STATIC);
}

// ---- distance ------------------------------------------------------------------------------

void BM_Distance(benchmark::State& state)
{
    // Fetched before the loop, so that seeding the company on first use isn't timed.
    db::Connection& c = company();
    const QString from = placeName(3), to = placeName(10), fromCity = cityName(5), toCity = cityName(17);
    for (auto _ : state) {
        auto d = shipment::store::suggestedDistance(c, from, to, fromCity, toCity);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_Distance)->Unit(benchmark::kMicrosecond);

void BM_DistanceRaw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* code = nullptr;
    sqlite3_stmt* longest = nullptr;
    // Prepared once outside the loop, so the raw time covers binding, stepping and reading but no
    // SQL parsing.
    sqlite3_prepare_v2(h, "SELECT Plaka_Kod FROM Plk_Kod WHERE il = ? ORDER BY rowid LIMIT 1", -1, &code, nullptr);
    sqlite3_prepare_v2(h, shipment::store::LongestDistanceSql, -1, &longest, nullptr);
    const QByteArray from = placeName(3).toUtf8(), to = placeName(10).toUtf8(), fromCity = cityName(5).toUtf8(),
                     toCity = cityName(17).toUtf8();
    const auto codeOf = [&](const QByteArray& name) {
        bindText(code, 1, name);
        QString out;
        // Without a matching place `out` stays empty, and the distance statement then runs with an
        // empty code. The text is copied out before the reset makes it invalid.
        if (sqlite3_step(code) == SQLITE_ROW) out = textOf(code, 0);
        sqlite3_reset(code);
        return out.toUtf8();
    };
    for (auto _ : state) {
        // Named variables, not temporaries: the bindings below point into them while `longest` is
        // stepped.
        const QByteArray a = codeOf(from), b = codeOf(to);
        bindText(longest, 1, a);
        bindText(longest, 2, b);
        bindText(longest, 3, fromCity);
        bindText(longest, 4, toCity);
        double d = 0;
        // A row can come back with NULL as its value; that leaves d at 0, just as no row does.
        if (sqlite3_step(longest) == SQLITE_ROW && sqlite3_column_type(longest, 0) != SQLITE_NULL)
            d = sqlite3_column_double(longest, 0);
        // A stepped statement refuses new bindings until it is reset, so the next iteration
        // depends on this.
        sqlite3_reset(longest);
        benchmark::DoNotOptimize(d);
    }
    sqlite3_finalize(code);
    sqlite3_finalize(longest);
}
BENCHMARK(BM_DistanceRaw)->Unit(benchmark::kMicrosecond);

// ---- customs offices of a place --------------------------------------------------------------

void BM_CustomsOfPlace(benchmark::State& state)
{
    db::Connection& c = company();
    const QString place = placeName(4);
    for (auto _ : state) {
        int n = 0;
        shipment::store::eachCustomsOfPlace(c, place, [&](const QString& office) {
            benchmark::DoNotOptimize(office);
            ++n;
        });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CustomsOfPlace)->Unit(benchmark::kMillisecond);

void BM_CustomsOfPlaceRaw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), shipment::store::CustomsOfPlaceSql, -1, &s, nullptr);
    const QByteArray place = placeName(4).toUtf8();
    for (auto _ : state) {
        // The statement takes the place in two parameters, and it takes the name itself, with no
        // code looked up first as for the distance.
        bindText(s, 1, place);
        bindText(s, 2, place);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString office = textOf(s, 0);
            benchmark::DoNotOptimize(office);
            ++n;
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_CustomsOfPlaceRaw)->Unit(benchmark::kMillisecond);

// ---- an office's earlier address -------------------------------------------------------------

void BM_CustomsAddress(benchmark::State& state)
{
    db::Connection& c = company();
    const QString office = officeName(42);
    for (auto _ : state) {
        auto a = shipment::store::customsAddress(c, office);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_CustomsAddress)->Unit(benchmark::kMicrosecond);

void BM_CustomsAddressRaw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), shipment::store::CustomsAddressSql, -1, &s, nullptr);
    const QByteArray office = officeName(42).toUtf8();
    for (auto _ : state) {
        bindText(s, 1, office);
        bindText(s, 2, office);
        QString a;
        // One step only: the first row is the answer, and the reset drops the rest of the result.
        if (sqlite3_step(s) == SQLITE_ROW) a = textOf(s, 0);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(a);
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_CustomsAddressRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    // Must exist before the first benchmark opens the database, as Qt's SQL drivers need an
    // application object. `company()` seeds on demand, so nothing touches the database earlier.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace shipment_fields_bench
