// The route picker's read under load: 5,000 routes between 10,000 cities, each
// route's four places joined by code to their names and searched through the
// Turkish LIKE. The store's streaming read (codes::store::eachRouteLine) stands
// beside the same statement stepped on the raw SQLite handle of the same
// connection, reading the same seven columns.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "masterdata/codes/store_routes.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace routes_bench {
namespace {

const int kRoutes = benchRows(5000);
const int kCities = benchRows(10000);

const char* const kNames[] = {"ANKARA", "BERLİN", "MÜNİH", "PARİS", "LYON", "MİLANO", "ROMA", "VİYANA",
                              "GRAZ", "SOFYA", "BÜKREŞ", "PRAG", "BRNO", "LİNZ", "KÖLN", "HAMBURG"};
const char* const kCountries[] = {"0052", "9001", "9002", "9003"};

// One company database for the run: four countries, kCities cities from code
// 100 up spread over them, and kRoutes routes in code form between them.
db::Connection& company()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn =
            db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")), QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        db::Transaction t(conn);
        conn.execute(QStringLiteral(
            "INSERT INTO Plk_Kod (Plaka_Kod, il) VALUES ('9001', 'ALMANYA'), ('9002', 'FRANSA'), ('9003', 'İTALYA')"));
        QSqlQuery city(conn.sql());
        city.prepare(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"));
        for (int n = 0; n < kCities; ++n) {
            city.addBindValue(QString::fromLatin1(kCountries[n % 4]));
            city.addBindValue(QStringLiteral("%1 %2").arg(QString::fromUtf8(kNames[n % 16])).arg(n));
            city.addBindValue(QString::number(100 + n));
            if (!city.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
        }
        QSqlQuery route(conn.sql());
        route.prepare(QStringLiteral("INSERT INTO Guzergah (Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, MESAFE) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int n = 0; n < kRoutes; ++n) {
            const int from = (n * 7) % kCities, to = (n * 13 + 5) % kCities;
            route.addBindValue(1 + n % 9);
            route.addBindValue(QString::fromLatin1(kCountries[from % 4]));
            route.addBindValue(QString::number(100 + from));
            route.addBindValue(QString::fromLatin1(kCountries[to % 4]));
            route.addBindValue(QString::number(100 + to));
            route.addBindValue(100.0 + n % 3000);
            if (!route.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
        }
        t.commit();
        return &conn;
    }();
    return *c;
}

QString textOf(sqlite3_stmt* s, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

void storeRead(benchmark::State& state, const QString& search)
{
    db::Connection& c = company();
    for (auto _ : state) {
        qint64 n = 0;
        codes::store::eachRouteLine(c, search, [&](const codes::store::RouteLine& r) {
            benchmark::DoNotOptimize(r.Bos_Yeri);
            ++n;
        });
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRoutes);
}

void rawRead(benchmark::State& state, const char* search)
{
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handleOf(c), codes::store::RouteListSql, -1, &s, nullptr);
    // The store reads its pages after a key and up to a count: the whole list
    // is every row after key 0, no count.
    qint64 expected = 0;
    codes::store::eachRouteLine(c, QString::fromUtf8(search), [&](const codes::store::RouteLine&) { ++expected; });
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, search, -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, 0);
        sqlite3_bind_int64(s, 3, -1);
        qint64 n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(s, 0);
            const QString type = textOf(s, 1), u1 = textOf(s, 2), y1 = textOf(s, 3), u2 = textOf(s, 4),
                          y2 = textOf(s, 5);
            const double distance = sqlite3_column_double(s, 6);
            benchmark::DoNotOptimize(id);
            benchmark::DoNotOptimize(type);
            benchmark::DoNotOptimize(u1);
            benchmark::DoNotOptimize(y1);
            benchmark::DoNotOptimize(u2);
            benchmark::DoNotOptimize(y2);
            benchmark::DoNotOptimize(distance);
            ++n;
        }
        sqlite3_reset(s);
        if (n != expected) state.SkipWithError("the floor read other rows than the store");
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kRoutes);
}

// The list at every activation: the empty search, every route listed.
void BM_RouteList(benchmark::State& state) { storeRead(state, QString()); }
BENCHMARK(BM_RouteList)->Unit(benchmark::kMillisecond);
void BM_RouteListRaw(benchmark::State& state) { rawRead(state, ""); }
BENCHMARK(BM_RouteListRaw)->Unit(benchmark::kMillisecond);

// Two letters typed: every route's four names through the Turkish LIKE.
void BM_RouteSearch(benchmark::State& state) { storeRead(state, QStringLiteral("an")); }
BENCHMARK(BM_RouteSearch)->Unit(benchmark::kMillisecond);
void BM_RouteSearchRaw(benchmark::State& state) { rawRead(state, "an"); }
BENCHMARK(BM_RouteSearchRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace routes_bench
