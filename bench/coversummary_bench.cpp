// The cover summary's read for a working year (and a month) without the
// window: the store's grouped read per unloading country with each row's
// texts as the grid shows them (summaries::store::eachCountryTotals), on a
// company of 100,000 shipments with 300,000 load lines and 1,000,000 ledger
// headers. Beside it two floors, each stepped on the raw SQLite handle of the
// same connection with every row's texts made as the grid shows them: the
// same read of the kept sums (per header date and country) written
// by hand, and the read of the load lines the sums stand for, the range's
// headers by date, each looking its line up by key and the line its country
// (what a read without the sums does at best). Each side also gives its time
// to the first row (first_row_ms).
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <optional>

#include "benchdb.h"
#include "benchsize.h"
#include "coverseed.h"
#include "firstrow.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "summaries/aggregation.h"
#include "summaries/store.h"

namespace coversummary_bench {
namespace {

const int kShipments = benchRows(100000);
const int kLedger = std::max(benchRows(1000000), 3 * kShipments);
const QDate kFrom(2009, 1, 1), kTo(2009, 12, 31);
// A month of the same company: range(0) 1 reads July 2009 instead of the year.
const QDate kMonthFrom(2009, 7, 1), kMonthTo(2009, 7, 31);
QDate fromOf(const benchmark::State& s) { return s.range(0) == 1 ? kMonthFrom : kFrom; }
QDate toOf(const benchmark::State& s) { return s.range(0) == 1 ? kMonthTo : kTo; }

db::Connection& company() {
    static db::Connection* c = [] {
        db::Connection& conn = seededCompany(QStringLiteral("coversummary_bench.mdb"), [](db::Connection& c) {
            seedCoverCompany(c, {.shipments = kShipments, .ledger = kLedger, .homeAndDeleted = true});
        });
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// A row's texts as the window's FILTRELE makes them.
QStringList rowTexts(const QString& code, const QString& name, qint64 lines, const std::optional<double>& kg,
                     const std::optional<double>& distance, const std::optional<double>& ytl,
                     const std::optional<double>& usd) {
    const QString local = core::formats().LocalAmountFormat, dollars = core::formats().Currency1AmountFormat;
    return {code, name, QString::number(lines),
            kg ? text::formatNumber(*kg / 1000, QStringLiteral("###,##0.00")) : QString(),
            distance ? summaries::SummaryTable::plainNumber(*distance * double(lines)) : QString(),
            ytl ? text::formatNumber(*ytl, local) : QString(), usd ? text::formatNumber(*usd, dollars) : QString()};
}

// The read and the row texts as the window's FILTRELE makes them.
void BM_CoverSummary(benchmark::State& state) {
    db::Connection& c = company();
    int rows = 0;
    FirstRowClock first;
    for (auto _ : state) {
        rows = 0;
        first.start();
        summaries::store::eachCountryTotals(c, fromOf(state), toOf(state), QString(), [&](const summaries::store::CountryTotals& t) {
            first.row();
            QStringList cells = rowTexts(t.Bos_Yeri, t.il, t.lines, t.kg, t.largestDistance, t.Tutar_Ytl, t.Tutar_Usd);
            benchmark::DoNotOptimize(cells);
            ++rows;
        });
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMB();
    first.report(state);
}
BENCHMARK(BM_CoverSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same read of the kept sums, by hand.
const char* const kCoverRaw =
    "SELECT p.Plaka_Kod, p.il, SUM(s.Satir), CASE WHEN SUM(s.Kg_Satir) > 0 THEN TOTAL(s.Kg_Mikro) / 1000000.0 END, "
    "MAX(s.Mesafe), CASE WHEN SUM(s.Ytl_Satir) > 0 THEN TOTAL(s.Ytl_Mikro) / 1000000.0 END, "
    "CASE WHEN SUM(s.Usd_Satir) > 0 THEN TOTAL(s.Usd_Mikro) / 1000000.0 END "
    "FROM Ulke_Toplam_Yd s CROSS JOIN Plk_Kod p ON p.Plaka_Kod = s.Bos_Yeri "
    "WHERE s.Tarih >= ?1 AND s.Tarih < ?2 AND p.Plaka_Kod <> '0052' GROUP BY p.Plaka_Kod ORDER BY p.Plaka_Kod";

std::optional<double> numberOf(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_double(s, i);
}

// A floor's statement over the range, every row's texts made as the grid shows them.
void coverFloor(benchmark::State& state, const char* sql) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const QByteArray from = fromOf(state).toString(Qt::ISODate).toUtf8(),
                     to = toOf(state).addDays(1).toString(Qt::ISODate).toUtf8();
    int rows = 0;
    FirstRowClock first;
    const auto textOf = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    for (auto _ : state) {
        first.start();
        rows = 0;
        sqlite3_bind_text(s, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, to.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            first.row();
            QStringList cells = rowTexts(textOf(s, 0), textOf(s, 1), sqlite3_column_int64(s, 2), numberOf(s, 3),
                                         numberOf(s, 4), numberOf(s, 5), numberOf(s, 6));
            benchmark::DoNotOptimize(cells);
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMB();
    first.report(state);
}

void BM_CoverSummaryRaw(benchmark::State& state) { coverFloor(state, kCoverRaw); }
BENCHMARK(BM_CoverSummaryRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The read of the load lines themselves: the range's headers by date, each
// looking its load line up by key and the line its country, the groups sorted
// at the end.
const char* const kCoverDateFirstRaw =
    "SELECT p.Plaka_Kod, p.il, COUNT(*), SUM(h.MiktarKG), MAX(h.MESAFE), SUM(h.Tutar_Ytl), "
    "SUM(h.Tutar_Usd) FROM Kayit k INDEXED BY Kayit_Tarih CROSS JOIN Sefer_H_Yd h ON h.Kayit_No = k.Kayit_No "
    "CROSS JOIN Plk_Kod p ON h.Bos_Yeri = p.Plaka_Kod "
    "WHERE k.Tarih >= ?1 AND k.Tarih < ?2 AND k.Sil = 0 AND h.Bos_Yeri <> '0052' GROUP BY p.Plaka_Kod";

void BM_CoverSummaryDateFirstRaw(benchmark::State& state) { coverFloor(state, kCoverDateFirstRaw); }
BENCHMARK(BM_CoverSummaryDateFirstRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace coversummary_bench
