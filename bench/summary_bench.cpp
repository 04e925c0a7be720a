// The summary table's computation without the window: summaries::SummaryTable
// over the store's read (both passes, the rows rendered as the grid's texts;
// /0 the trips the file keeps, as the window reads them, /1 every trip from
// its lines)
// for a month of 30,000 trips with 100,000 load lines, in a company of
// 100,000 shipments and 1,000,000 ledger headers; beside it the floor, the
// plain aggregate of the same rows written by hand (each trip's route line and
// sums, then the sums grouped by the row key, single-goods and groupage; /0
// the kept trips' rows of the range grouped by the row key)
// stepped on the raw SQLite handle of the same connection, each row's 13
// texts made as the grid shows them (numbers plain or in the company's
// amount patterns). peak_MB: this process's peak memory after the timed runs (the
// seeding's peak included); it stays where it is whatever the trips.
// first_row_ms: from the start of the read to its first line (the store's
// read) or first grouped row (the floor).
// BM_SummaryYearFirstRead: the year of the realistic company that
// bench_windows_bench seeds into DRAVONIK_BENCH_FOLDER, computed by a freshly
// started process (the file cached, or evicted from the page cache first),
// each such process followed by one of the floor: a plain SQLite handle
// summing the sums kept per month per row key.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "benchdb.h"
#include "benchsize.h"
#include "firstrow.h"
#include "core/formats.h"
#include "core/setup.h"
#include "freshprocess.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "summaries/aggregation.h"

namespace summary_bench {
namespace {

const int kShipments = benchRows(100000);
const int kLedger = std::max(benchRows(1000000), 3 * kShipments);
const int kInRange = kShipments * 3 / 10;   // the month's trips
const QDate kFrom(2009, 3, 1), kTo(2009, 3, 31);

void seedSummaryCompany(db::Connection& conn) {
    conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db::Transaction t(conn);
    QSqlQuery goods(conn.sql()), vehicle(conn.sql()), place(conn.sql()), kayit(conn.sql()), line(conn.sql());
    goods.prepare(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES (?, ?)"));
    for (int g = 0; g < 50; ++g) run(goods, {QStringLiteral("G%1").arg(g, 2, 10, QChar(u'0')), QStringLiteral("YÜK %1").arg(g)});
    vehicle.prepare(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (?, ?, ?)"));
    for (int v = 1; v <= 20; ++v) run(vehicle, {v, QStringLiteral("34 AB %1").arg(v), v <= 18 ? 1 : 0});
    place.prepare(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, 0)"));
    for (int p = 0; p < 20; ++p) run(place, {QStringLiteral("C%1").arg(p), QStringLiteral("ÜLKE %1").arg(p)});
    kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                                 "Evrak_No, islem_Kod, Sil) VALUES (?, ?, 120, 600, '01', '001', 0, ?, 0, 0)"));
    line.prepare(QStringLiteral(
        "INSERT INTO Sefer_H_Yd (Kayit_No, Grupaj, tarih, Sefer_No, Mal_Kodu, MiktarKG, Tutar_Ytl, Tutar_Usd, "
        "Yuk_Yeri, Bos_Yeri, Arac_No, Yuk_ilce, Bos_ilce, MESAFE, Tasima_Tur) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0052', ?, ?, 'İSTANBUL', ?, ?, ?)"));
    qint64 next = 0;
    for (int s = 1; s <= kShipments; ++s) {
        const bool inRange = s <= kInRange;
        const QString day = inRange ? kFrom.addDays(s % 31).toString(Qt::ISODate)
                                    : QDate(2008, 1, 1).addDays(s % 365).toString(Qt::ISODate);
        const int lines = inRange ? (s % 3 == 0 ? 4 : 3) : 2;
        for (int l = 0; l < lines; ++l) {
            ++next;
            run(kayit, {next, day, QStringLiteral("SF%1").arg(s)});
            run(line, {next, s % 5 == 0 ? 1 : 0, day, s, QStringLiteral("G%1").arg((s * 7 + l) % 50, 2, 10, QChar(u'0')),
                       1000.0 + 10 * l, 250.5 + l, 100.25 + l, QStringLiteral("C%1").arg((s + l) % 20), 1 + s % 20,
                       s % 17 == 0 ? QString() : QStringLiteral("ŞEHİR %1").arg((s + l) % 100),
                       500 + (s * 13 + l * 101) % 2500, 1 + s % 9});
        }
    }
    for (qint64 k = next + 1; k <= kLedger; ++k) run(kayit, {k, QDate(2008, 6, 1).addDays(k % 500).toString(Qt::ISODate), QStringLiteral("E%1").arg(k)});
    t.commit();
    conn.execute(QStringLiteral("ANALYZE"));
}

db::Connection& company() {
    static db::Connection* c = [] {
        db::Connection& conn = seededCompany(QStringLiteral("summary_bench.mdb"), seedSummaryCompany);
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// range(0) 0: the trips the file keeps (as the window reads them); 1: every
// trip from its lines.
void BM_Summary(benchmark::State& state) {
    db::Connection& c = company();
    const summaries::store::SummaryFilter filter{kFrom, kTo, true, std::nullopt};
    size_t rows = 0;
    for (auto _ : state) {
        summaries::SummaryTable t({.month = 3, .addDistances = true,
                                   .localPattern = core::formats().LocalAmountFormat,
                                   .usdPattern = core::formats().Currency1AmountFormat,
                                   .fromLines = state.range(0) == 1});
        t.run(c, filter);
        rows = t.rows().size();
        benchmark::DoNotOptimize(t.rows());
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = peakMB();
}
BENCHMARK(BM_Summary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The store's read alone, both passes, every line handed on and dropped.
void BM_SummaryRead(benchmark::State& state) {
    db::Connection& c = company();
    const summaries::store::SummaryFilter filter{kFrom, kTo, true, std::nullopt};
    int lines = 0;
    FirstRowClock first;
    for (auto _ : state) {
        lines = 0;
        first.start();
        for (bool groupage : {false, true})
            summaries::store::eachTripLine(c, filter, groupage, [&](const summaries::store::TripLine& l) {
                first.row();
                benchmark::DoNotOptimize(l);
                ++lines;
            });
    }
    state.counters["lines"] = lines;
    first.report(state);
}
BENCHMARK(BM_SummaryRead)->Unit(benchmark::kMillisecond);

// The place rule in SQL, for the floor's grouping.
#define PLACE(city, code) \
    "CASE WHEN r." city " IS NULL OR r." city " = '' THEN (SELECT il FROM Plk_Kod WHERE Plaka_Kod = r." code ") " \
    "ELSE r." city " END"

// Each trip's lines come once, by trip through the trip number's index (the
// trips from the covering filter index), summed per trip with the line of its
// largest distance carried along (a lone MAX takes its row's other columns,
// the first such row in trip order), then summed per row key. Groupage sums
// only the lines in the range.
const char* const kSingleRaw =
    "WITH trips AS (SELECT DISTINCT x.Sefer_No FROM Sefer_H_Yd x CROSS JOIN Arac_Tanim_Yd v ON v.ID = x.Arac_No "
    "WHERE x.Grupaj = 0 AND x.tarih >= ?1 AND x.tarih < ?2 AND v.Sirket_Araci = 1), "
    "per AS (SELECT h.Sefer_No, MAX(h.MESAFE) AS mx, h.Mal_Kodu, h.Yuk_Yeri, h.Yuk_ilce, h.Bos_Yeri, h.Bos_ilce, "
    "h.Tasima_Tur, SUM(h.MiktarKG) AS kg, SUM(h.Tutar_Ytl) AS ytl, SUM(h.Tutar_Usd) AS usd FROM Sefer_H_Yd h "
    "WHERE h.Sefer_No IN trips GROUP BY h.Sefer_No) "
    "SELECT r.Mal_Kodu, g.Mal_Bilgisi, r.Yuk_Yeri, " PLACE("Yuk_ilce", "Yuk_Yeri") ", r.Bos_Yeri, "
    PLACE("Bos_ilce", "Bos_Yeri") ", MIN(r.Tasima_Tur), COUNT(*), SUM(r.kg) / 1000, SUM(r.mx), SUM(r.ytl), "
    "SUM(r.usd), MIN(r.Sefer_No) AS firstTrip FROM per r JOIN Mal_Tanim_Yd g ON g.Mal_Kodu = r.Mal_Kodu "
    "GROUP BY 1, 3, 4, 5, 6 ORDER BY firstTrip";

#define IN_RANGE(column) "CASE WHEN h.tarih >= ?1 AND h.tarih < ?2 THEN h." column " END"

const char* const kGroupageRaw =
    "WITH trips AS (SELECT DISTINCT x.Sefer_No FROM Sefer_H_Yd x CROSS JOIN Arac_Tanim_Yd v ON v.ID = x.Arac_No "
    "WHERE x.Grupaj = 1 AND x.tarih >= ?1 AND x.tarih < ?2 AND v.Sirket_Araci = 1), "
    "per AS (SELECT h.Sefer_No, MAX(h.MESAFE) AS mx, h.Yuk_Yeri, h.Yuk_ilce, h.Bos_Yeri, h.Bos_ilce, h.Tasima_Tur, "
    "SUM(" IN_RANGE("MiktarKG") ") AS kg, SUM(" IN_RANGE("Tutar_Ytl") ") AS ytl, SUM(" IN_RANGE("Tutar_Usd") ") AS usd "
    "FROM Sefer_H_Yd h WHERE h.Sefer_No IN trips GROUP BY h.Sefer_No) "
    "SELECT r.Yuk_Yeri, " PLACE("Yuk_ilce", "Yuk_Yeri") ", r.Bos_Yeri, " PLACE("Bos_ilce", "Bos_Yeri") ", "
    "MIN(r.Tasima_Tur), COUNT(*), SUM(r.kg) / 1000, SUM(r.mx), SUM(r.ytl), SUM(r.usd), MIN(r.Sefer_No) AS firstTrip "
    "FROM per r GROUP BY 1, 2, 3, 4 ORDER BY firstTrip";

// The same over the trips the file keeps (every trip of this company is
// uniform): the kept rows of the range summed per row key.
#define KEPT_PLACE(city, code) \
    "CASE WHEN t." city " IS NULL OR t." city " = '' THEN (SELECT il FROM Plk_Kod WHERE Plaka_Kod = t." code ") " \
    "ELSE t." city " END"
const char* const kSingleKeptRaw =
    "SELECT t.Mal_Kodu, g.Mal_Bilgisi, t.Yuk_Yeri, " KEPT_PLACE("Yuk_ilce", "Yuk_Yeri") ", t.Bos_Yeri, "
    KEPT_PLACE("Bos_ilce", "Bos_Yeri") ", MIN(t.Tasima_Tur), COUNT(*), SUM(t.Kg) / 1000, SUM(t.Mesafe), SUM(t.Ytl), "
    "SUM(t.Usd), MIN(t.Sefer_No) AS firstTrip FROM Sefer_Ozet_Yd t CROSS JOIN Arac_Tanim_Yd v ON v.ID = t.Arac_No "
    "JOIN Mal_Tanim_Yd g ON g.Mal_Kodu = t.Mal_Kodu "
    "WHERE t.Tekduze = 1 AND t.Grupaj = 0 AND t.tarih >= ?1 AND t.tarih < ?2 AND v.Sirket_Araci = 1 "
    "GROUP BY 1, 3, 4, 5, 6 ORDER BY firstTrip";
const char* const kGroupageKeptRaw =
    "SELECT t.Yuk_Yeri, " KEPT_PLACE("Yuk_ilce", "Yuk_Yeri") ", t.Bos_Yeri, " KEPT_PLACE("Bos_ilce", "Bos_Yeri") ", "
    "MIN(t.Tasima_Tur), COUNT(*), SUM(t.Kg) / 1000, SUM(t.Mesafe), SUM(t.Ytl), SUM(t.Usd), MIN(t.Sefer_No) AS firstTrip "
    "FROM Sefer_Ozet_Yd t CROSS JOIN Arac_Tanim_Yd v ON v.ID = t.Arac_No "
    "WHERE t.Tekduze = 1 AND t.Grupaj = 1 AND t.tarih >= ?1 AND t.tarih < ?2 AND v.Sirket_Araci = 1 "
    "GROUP BY 1, 2, 3, 4 ORDER BY firstTrip";

// range(0) 0: over the kept trips; 1: over the lines.
void BM_SummaryRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* statements[2] = {};
    const bool lines = state.range(0) == 1;
    const char* const texts[2] = {lines ? kSingleRaw : kSingleKeptRaw, lines ? kGroupageRaw : kGroupageKeptRaw};
    for (int i = 0; i < 2; ++i)
        if (sqlite3_prepare_v2(h, texts[i], -1, &statements[i], nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            return;
        }
    const QByteArray from = kFrom.toString(Qt::ISODate).toUtf8(), to = kTo.addDays(1).toString(Qt::ISODate).toUtf8();
    const QString local = core::formats().LocalAmountFormat, usd = core::formats().Currency1AmountFormat;
    const auto textOf = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    int rows = 0;
    FirstRowClock first;
    for (auto _ : state) {
        rows = 0;
        first.start();
        for (sqlite3_stmt* s : statements) {
            sqlite3_bind_text(s, 1, from.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, to.constData(), -1, SQLITE_STATIC);
            const bool groupage = s == statements[1];
            while (sqlite3_step(s) == SQLITE_ROW) {
                first.row();
                // The row's 13 texts as the grid shows them: the month, the
                // codes and places, the counts plain, the amounts in the
                // company's patterns.
                const int at = groupage ? 0 : 2;   // where the route's columns begin
                QStringList cells;
                cells.reserve(summaries::SummaryColumns);
                cells << QString::number(kFrom.month()) << QString::number(sqlite3_column_int64(s, at + 4));
                if (groupage)
                    cells << QString() << QStringLiteral("Grupaj");
                else
                    cells << textOf(s, 0) << textOf(s, 1);
                for (int i = at; i < at + 4; ++i) cells << textOf(s, i);
                cells << summaries::SummaryTable::plainNumber(sqlite3_column_double(s, at + 5))
                      << summaries::SummaryTable::plainNumber(sqlite3_column_double(s, at + 6))
                      << summaries::SummaryTable::plainNumber(sqlite3_column_double(s, at + 7))
                      << text::formatNumber(sqlite3_column_double(s, at + 8), local)
                      << text::formatNumber(sqlite3_column_double(s, at + 9), usd);
                benchmark::DoNotOptimize(cells);
                ++rows;
            }
            sqlite3_reset(s);
        }
    }
    for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMB();
    first.report(state);
}
BENCHMARK(BM_SummaryRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- the year's first read in a fresh process ----

// The company file of bench_windows_bench's kept folder; empty when there is none.
QString realisticCompany() {
    const QString folder = qEnvironmentVariable("DRAVONIK_BENCH_FOLDER");
    if (folder.isEmpty() || !QFile::exists(QDir(folder).filePath(QStringLiteral("seeded")))) return {};
    const QString path = QDir(folder).filePath(QStringLiteral("MUHASEBE/BUYUK.MDB"));
    return QFile::exists(path) ? path : QString();
}


double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

const QDate kYearFrom(2009, 1, 1), kYearTo(2009, 12, 31);

// The project's child: the company opened as the program opens it, then the
// year's table computed as the window computes it (both passes, the rows'
// texts), twice. Prints the first and the second time, the first's CPU, the
// rows and whether they came from the month sums.
int yearChild(bool uncached) {
    const QString path = realisticCompany();
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    db::Connection& conn = db::Connection::open(path);
    core::LoadNumberFormats(conn);
    if (uncached) evict(path);
    const summaries::store::SummaryFilter filter{kYearFrom, kYearTo, true, std::nullopt};
    double times[2] = {}, cpu = 0;
    size_t rows = 0;
    bool months = false;
    for (double& time : times) {
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuMs();
        summaries::SummaryTable t({.month = 1, .addDistances = true, .localPattern = core::formats().LocalAmountFormat,
                                   .usdPattern = core::formats().Currency1AmountFormat});
        t.run(conn, filter);
        rows = t.rows().size();
        months = t.readMonths();
        time = double(clock.nsecsElapsed()) / 1e6;
        if (&time == &times[0]) cpu = cpuMs() - cpu0;
    }
    std::fprintf(stdout, "first_read %f %f %f %zu %d\n", times[0], times[0], cpu, rows, months ? 1 : 0);
    std::fprintf(stdout, "second %f\n", times[1]);
    return rows > 1 ? 0 : 1;
}

// The floor's child: the file on a plain handle with SQLite's own page cache,
// the month sums of the year summed per row key in SQL (single goods, then
// groupage, each in the order of its first trip) and each row's 13 texts made.
#define MONTH_PLACE(city, code) \
    "CASE WHEN s." city " IS NULL OR s." city " = '' THEN (SELECT il FROM Plk_Kod WHERE Plaka_Kod = s." code ") " \
    "ELSE s." city " END"
int yearFloorChild(bool uncached) {
    const QString path = realisticCompany();
    // The company's connection for its collation and amount patterns, its page
    // cache back to SQLite's own size, then the file evicted if asked.
    db::Connection& conn = db::Connection::open(path);
    core::LoadNumberFormats(conn);
    sqlite3* h = handleOf(conn);
    sqlite3_exec(h, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
    if (uncached) evict(path);
    const char* const texts[2] = {
        "SELECT s.Mal_Kodu, g.Mal_Bilgisi, s.Yuk_Yeri, " MONTH_PLACE("Yuk_ilce", "Yuk_Yeri") ", s.Bos_Yeri, "
        MONTH_PLACE("Bos_ilce", "Bos_Yeri") ", MIN(s.Tasima_Tur), SUM(s.Sefer), SUM(s.Kg_Top) / 1000.0, "
        "SUM(s.Mesafe_Top), SUM(s.Ytl_Kurus) / 100.0, SUM(s.Usd_Kurus) / 100.0, MIN(s.Ilk) AS firstTrip "
        "FROM Sefer_Ay_Yd s CROSS JOIN Arac_Tanim_Yd v ON v.ID = s.Arac_No JOIN Mal_Tanim_Yd g ON g.Mal_Kodu = s.Mal_Kodu "
        "WHERE s.Ay >= ?1 AND s.Ay <= ?2 AND s.Grupaj = 0 AND v.Sirket_Araci = 1 GROUP BY 1, 3, 4, 5, 6 ORDER BY firstTrip",
        "SELECT s.Yuk_Yeri, " MONTH_PLACE("Yuk_ilce", "Yuk_Yeri") ", s.Bos_Yeri, " MONTH_PLACE("Bos_ilce", "Bos_Yeri")
        ", MIN(s.Tasima_Tur), SUM(s.Sefer), SUM(s.Kg_Top) / 1000.0, SUM(s.Mesafe_Top), SUM(s.Ytl_Kurus) / 100.0, "
        "SUM(s.Usd_Kurus) / 100.0, MIN(s.Ilk) AS firstTrip FROM Sefer_Ay_Yd s CROSS JOIN Arac_Tanim_Yd v ON "
        "v.ID = s.Arac_No WHERE s.Ay >= ?1 AND s.Ay <= ?2 AND s.Grupaj = 1 AND v.Sirket_Araci = 1 "
        "GROUP BY 1, 2, 3, 4 ORDER BY firstTrip"};
    const core::NumberFormats& n = core::formats();
    const auto textOf = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    double first[2] = {}, whole[2] = {}, cpu = 0;
    int rows = 0;
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuMs();
        std::optional<double> firstRow;
        rows = 0;
        for (int pass = 0; pass < 2; ++pass) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(h, texts[pass], -1, &s, nullptr) != SQLITE_OK) {
                std::fprintf(stdout, "error %s\n", sqlite3_errmsg(h));
                return 1;
            }
            sqlite3_bind_text(s, 1, "2009-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, "2009-12", -1, SQLITE_STATIC);
            const int at = pass == 1 ? 0 : 2;   // where the route's columns begin
            while (sqlite3_step(s) == SQLITE_ROW) {
                if (!firstRow) firstRow = double(clock.nsecsElapsed()) / 1e6;
                QStringList cells;
                cells.reserve(summaries::SummaryColumns);
                cells << QStringLiteral("1") << QString::number(sqlite3_column_int64(s, at + 4));
                if (pass == 1) cells << QString() << QStringLiteral("Grupaj");
                else cells << textOf(s, 0) << textOf(s, 1);
                for (int i = at; i < at + 4; ++i) cells << textOf(s, i);
                cells << summaries::SummaryTable::plainNumber(sqlite3_column_double(s, at + 5))
                      << summaries::SummaryTable::plainNumber(sqlite3_column_double(s, at + 6))
                      << summaries::SummaryTable::plainNumber(sqlite3_column_double(s, at + 7))
                      << text::formatNumber(sqlite3_column_double(s, at + 8), n.LocalAmountFormat)
                      << text::formatNumber(sqlite3_column_double(s, at + 9), n.Currency1AmountFormat);
                benchmark::DoNotOptimize(cells);
                ++rows;
            }
            sqlite3_finalize(s);
        }
        whole[run] = double(clock.nsecsElapsed()) / 1e6;
        first[run] = firstRow.value_or(whole[run]);
        if (run == 0) cpu = cpuMs() - cpu0;
    }
    std::fprintf(stdout, "first_read %f %f %f %d 1\n", first[0], whole[0], cpu, rows);
    std::fprintf(stdout, "second %f\n", whole[1]);
    return rows > 1 ? 0 : 1;
}

// range(0) 1: the file evicted first. Each iteration one fresh process of the
// project, then one of the floor (interleaved). The benchmark's time: the
// project's first read (its rows are all made before the first shows); the
// counters are medians of the five: `first_ms` and `cpu_ms` the project's,
// `floor_first_ms` (its first row), `floor_ms` (its whole read) and
// `floor_cpu_ms` the floor's, `second_ms` the project's second read in its
// process, `spread_ms` / `floor_spread_ms` the range of the first reads.
void BM_SummaryYearFirstRead(benchmark::State& state) {
    if (realisticCompany().isEmpty()) {
        // Not a failure: the figure needs the realistic company, which the
        // short run of the tests does not seed. Said in the row's label.
        state.SetLabel("not measured: no company of bench_windows_bench in DRAVONIK_BENCH_FOLDER");
        for (auto _ : state) state.SetIterationTime(0);
        return;
    }
    const bool uncached = state.range(0) == 1;
    // The child's line "first_read FIRST WHOLE CPU ROWS MONTHS" and "second TIME".
    const auto runChild = [&](const char* mode, std::vector<double>& out) -> QString {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DRAVONIK_BENCH_LOCK"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral("--first-year"), QString::fromLatin1(mode)};
        if (uncached) args << QStringLiteral("evict");
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForFinished(300000)) {
            child.kill();
            child.waitForFinished();
            return QStringLiteral("the process did not end");
        }
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        const QStringList words = (said.section(QStringLiteral("first_read "), 1).section(u'\n', 0, 0) + u' ' +
                                   said.section(QStringLiteral("second "), 1).section(u'\n', 0, 0))
                                      .simplified()
                                      .split(u' ');
        if (child.exitCode() != 0 || words.size() < 6) return said.isEmpty() ? QStringLiteral("no answer") : said;
        out.clear();
        for (const QString& w : words) out.push_back(w.toDouble());
        return {};
    };
    std::vector<double> first, cpu, second, floorFirst, floorWhole, floorCpu, words;
    double rows = 0, months = 0;
    for (auto _ : state) {
        QString failed = runChild("project", words);
        if (failed.isEmpty()) {
            first.push_back(words[0]);
            cpu.push_back(words[2]);
            rows = words[3];
            months = words[4];
            second.push_back(words[5]);
            failed = runChild("floor", words);
        }
        if (!failed.isEmpty()) {
            state.SkipWithError(failed.toStdString().c_str());
            break;
        }
        floorFirst.push_back(words[0]);
        floorWhole.push_back(words[1]);
        floorCpu.push_back(words[2]);
        state.SetIterationTime(first.back() / 1e3);
    }
    state.counters["first_ms"] = median(first);
    state.counters["cpu_ms"] = median(cpu);
    state.counters["second_ms"] = median(second);
    state.counters["spread_ms"] = spread(first);
    state.counters["floor_first_ms"] = median(floorFirst);
    state.counters["floor_ms"] = median(floorWhole);
    state.counters["floor_cpu_ms"] = median(floorCpu);
    state.counters["floor_spread_ms"] = spread(floorWhole);
    state.counters["rows"] = rows;
    state.counters["from_months"] = months;
}
BENCHMARK(BM_SummaryYearFirstRead)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--first-year") == 0) {
        const bool uncached = argc > 3 && std::strcmp(argv[3], "evict") == 0;
        return std::strcmp(argv[2], "floor") == 0 ? yearFloorChild(uncached) : yearChild(uncached);
    }
    return runBenchmarks(argc, argv);
}

}  // namespace summary_bench
