// The cover summary's read for a working year without the window: the store's
// grouped read per unloading country with each row's texts as the grid shows
// them (summaries::store::eachCountryTotals), on a company of 100,000
// shipments with 300,000 load lines and 1,000,000 ledger headers; beside it
// the floor, the grouped statement that goes country by country in code order
// (the unique code's index), reads each country's load lines from their
// covering index and looks each header up by key (the year's ledger headers
// are far more than its load lines), so a country's row is done when the next
// begins and nothing is sorted; stepped on the raw SQLite handle of the same
// connection, every column read as text. Each side also gives its time to the
// first row (first_row_ms): a country's sums, not the year's.
#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

namespace {

const int kShipments = benchRows(100000);
const int kLedger = std::max(benchRows(1000000), 3 * kShipments);
const QDate kFrom(2009, 1, 1), kTo(2009, 12, 31);
// A month of the same company: range(0) 1 reads July 2009 instead of the year.
const QDate kMonthFrom(2009, 7, 1), kMonthTo(2009, 7, 31);
QDate fromOf(const benchmark::State& s) { return s.range(0) == 1 ? kMonthFrom : kFrom; }
QDate toOf(const benchmark::State& s) { return s.range(0) == 1 ? kMonthTo : kTo; }

db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        seedCoverCompany(conn, {.shipments = kShipments, .ledger = kLedger, .homeAndDeleted = true});
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// The read and the row texts as the window's FILTRELE makes them.
void BM_CoverSummary(benchmark::State& state) {
    db::Connection& c = company();
    const QString local = core::formats().LocalAmountFormat, usd = core::formats().Currency1AmountFormat;
    int rows = 0;
    FirstRowClock first;
    for (auto _ : state) {
        rows = 0;
        first.start();
        summaries::store::eachCountryTotals(c, fromOf(state), toOf(state), QString(), [&](const summaries::store::CountryTotals& t) {
            first.row();
            QStringList cells{t.Bos_Yeri, t.il, QString::number(t.lines),
                              t.kg ? text::formatNumber(*t.kg / 1000, QStringLiteral("###,##0.00")) : QString(),
                              t.largestDistance ? summaries::SummaryTable::plainNumber(*t.largestDistance * t.lines) : QString(),
                              t.Tutar_Ytl ? text::formatNumber(*t.Tutar_Ytl, local) : QString(),
                              t.Tutar_Usd ? text::formatNumber(*t.Tutar_Usd, usd) : QString()};
            benchmark::DoNotOptimize(cells);
            ++rows;
        });
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMB();
    first.report(state);
}
BENCHMARK(BM_CoverSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const char* const kCoverRaw =
    "SELECT h.Bos_Yeri, p.il, COUNT(*), SUM(h.MiktarKG) / 1000, MAX(h.MESAFE) * COUNT(*), SUM(h.Tutar_Ytl), "
    "SUM(h.Tutar_Usd) FROM Plk_Kod p CROSS JOIN Sefer_H_Yd h INDEXED BY Sefer_H_Yd_Country_Sums "
    "ON h.Bos_Yeri = p.Plaka_Kod CROSS JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
    "WHERE k.Tarih >= ?1 AND k.Tarih < ?2 AND k.Sil = 0 AND h.Bos_Yeri <> '0052' GROUP BY p.Plaka_Kod";

// A floor's statement over the range, every row's columns read as text.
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
    for (auto _ : state) {
        first.start();
        sqlite3_bind_text(s, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, to.constData(), -1, SQLITE_STATIC);
        rows = stepAll(s, [&](sqlite3_stmt*) { first.row(); });
    }
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMB();
    first.report(state);
}

void BM_CoverSummaryRaw(benchmark::State& state) { coverFloor(state, kCoverRaw); }
BENCHMARK(BM_CoverSummaryRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The date-first floor: the range's headers by date, each looking its load line
// up by key and the line its country, the groups sorted at the end.
const char* const kCoverDateFirstRaw =
    "SELECT h.Bos_Yeri, p.il, COUNT(*), SUM(h.MiktarKG) / 1000, MAX(h.MESAFE) * COUNT(*), SUM(h.Tutar_Ytl), "
    "SUM(h.Tutar_Usd) FROM Kayit k INDEXED BY Kayit_Tarih CROSS JOIN Sefer_H_Yd h ON h.Kayit_No = k.Kayit_No "
    "CROSS JOIN Plk_Kod p ON h.Bos_Yeri = p.Plaka_Kod "
    "WHERE k.Tarih >= ?1 AND k.Tarih < ?2 AND k.Sil = 0 AND h.Bos_Yeri <> '0052' GROUP BY p.Plaka_Kod";

void BM_CoverSummaryDateFirstRaw(benchmark::State& state) { coverFloor(state, kCoverDateFirstRaw); }
BENCHMARK(BM_CoverSummaryDateFirstRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
