// The city table under load: the city list's filtered read (the store's
// statement with a city filter) over 20,000 cities, and 1,000 cities added
// through the one city numbering in one transaction. Each stands beside the
// same statements stepped on the raw SQLite handle of the same connection.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/places.h"
#include "masterdata/codes/store_cities.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace cities_bench {
namespace {

// Also the highest code the seeding writes, since its counter runs from 82 up to this; below 82 it
// would add no city.
const int kCities = benchRows(20000);
constexpr int kAdds = 1000;
const char* const kFilter = "an";   // about a third of the seeded names hold it

const char* const kNames[] = {"ANKARA", "BERLİN", "MÜNİH", "PARİS", "LYON", "MİLANO", "ROMA", "VİYANA",
                              "GRAZ", "SOFYA", "BÜKREŞ", "PRAG", "BRNO", "LİNZ", "KÖLN", "HAMBURG"};

// One company database for the run: the shipped provinces and countries, then
// cities of three countries up to kCities.
db::Connection& company()
{
    static QTemporaryDir dir;
    // Built once, on the first call; the benchmarks call it ahead of their timed loops, so the
    // seeding stays out of the figures.
    static db::Connection* c = [] {
        db::Connection& conn =
            db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")), QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        db::Transaction t(conn);
        conn.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il) VALUES ('9001', 'ALMANYA'), ('9002', 'FRANSA')"));
        QSqlQuery city(conn.sql());
        city.prepare(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"));
        static const char* const countries[] = {"0052", "9001", "9002", "7777"};
        // The counter picks the country by its remainder by 4 and the name by its remainder by 16,
        // and is itself the code: 82 gives "MÜNİH 82" in country 9002 with code 82. Since 4
        // divides 16, a name keeps to one country.
        for (int n = 82; n <= kCities; ++n) {
            city.addBindValue(QString::fromLatin1(countries[n % 4]));
            city.addBindValue(QStringLiteral("%1 %2").arg(QString::fromUtf8(kNames[n % 16])).arg(n));
            city.addBindValue(QString::number(n));
            if (!city.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
        }
        t.commit();
        return &conn;
    }();
    return *c;
}

QString textOf(sqlite3_stmt* s, int i)
{
    // The text is copied, so it outlives the next step. A NULL column gives a null pointer and
    // length 0, hence a null QString.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

void BM_CityListFiltered(benchmark::State& state)
{
    db::Connection& c = company();
    for (auto _ : state) {
        qint64 n = 0;
        codes::store::eachCity(c, QString::fromLatin1(kFilter), QString(), [&](const codes::store::CityLine& city) {
            benchmark::DoNotOptimize(city.il);
            ++n;
        });
        benchmark::DoNotOptimize(n);
    }
    // The rate is per city of kCities, not per match, and the raw run counts the same way, so the
    // two compare directly.
    state.SetItemsProcessed(state.iterations() * kCities);
}
BENCHMARK(BM_CityListFiltered)->Unit(benchmark::kMillisecond);

void BM_CityListFilteredRaw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    // Prepared on the connection's own handle, because functions and collations registered with
    // SQLite belong to one connection.
    sqlite3_prepare_v2(handleOf(c), codes::store::CityListSql[1], -1, &s, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, kFilter, -1, SQLITE_STATIC);
        qint64 n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(s, 0);
            // All four columns are read and made into values, so that the floor also pays for
            // building the row.
            const QString code = textOf(s, 1), name = textOf(s, 2), country = textOf(s, 3);
            benchmark::DoNotOptimize(id);
            benchmark::DoNotOptimize(code);
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(country);
            ++n;
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kCities);
}
BENCHMARK(BM_CityListFilteredRaw)->Unit(benchmark::kMillisecond);

// 1,000 cities in one transaction, rolled back outside the timing so that every
// repetition starts from the same table.
void BM_AddCity1000(benchmark::State& state)
{
    db::Connection& c = company();
    const QString country = QStringLiteral("9001");
    for (auto _ : state) {
        {
            // Never committed: the transaction rolls back when the block closes.
            db::Transaction t(c);
            for (int i = 0; i < kAdds; ++i)
                benchmark::DoNotOptimize(core::addCity(c, country, QStringLiteral("YENİ %1").arg(i)));
            // Stands last inside the block so that the clock is already stopped when t is
            // destroyed.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAdds);
}
BENCHMARK(BM_AddCity1000)->Unit(benchmark::kMillisecond);

void BM_AddCity1000Raw(benchmark::State& state)
{
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt *max = nullptr, *taken = nullptr, *insert = nullptr;
    // The numbering's own reads: the highest code it counts on from (digits
    // only, at most eighteen of them) and whether the next code is taken.
    sqlite3_prepare_v2(h,
                       "SELECT CAST(Plaka_Kod AS INTEGER) FROM Plk_Kod_Yi WHERE Plaka_Kod NOT GLOB '*[^0-9]*' AND "
                       "Plaka_Kod <> '' AND length(ltrim(Plaka_Kod, '0')) <= 18 AND CAST(Plaka_Kod AS INTEGER) < "
                       "999999999999999999 ORDER BY CAST(Plaka_Kod AS INTEGER) COLLATE BINARY DESC LIMIT 1",
                       -1, &max, nullptr);
    sqlite3_prepare_v2(h, "SELECT 1 FROM Plk_Kod_Yi WHERE Plaka_Kod = ?", -1, &taken, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kAdds; ++i) {
            // With 20000 as the highest code the first city gets 20001 and the next 20002, since
            // each read sees the insert before it; with no row the numbering begins at 1. The
            // limit in the statement keeps the sum within eighteen digits.
            const qint64 next = sqlite3_step(max) == SQLITE_ROW ? sqlite3_column_int64(max, 0) + 1 : 1;
            // Without this reset the next step would report the end of the rows, and the numbering
            // would fall back to 1.
            sqlite3_reset(max);
            const QByteArray code = QByteArray::number(next);
            // Copied by SQLite, because code is destroyed at the end of each pass while the
            // statement keeps its binding.
            sqlite3_bind_text(taken, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            // The answer is not acted on; the look-up is here for its cost.
            benchmark::DoNotOptimize(sqlite3_step(taken));
            sqlite3_reset(taken);
            const QByteArray name = QStringLiteral("YENİ %1").arg(i).toUtf8();
            sqlite3_bind_text(insert, 1, "9001", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            benchmark::DoNotOptimize(QString::fromLatin1(code));
        }
        state.PauseTiming();
        // Puts the table back, so the next pass numbers from the same highest code.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(max);
    sqlite3_finalize(taken);
    sqlite3_finalize(insert);
    state.SetItemsProcessed(state.iterations() * kAdds);
}
BENCHMARK(BM_AddCity1000Raw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv)
{
    // Qt's SQL drivers need an application object, so it exists before the first company is built.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace cities_bench
