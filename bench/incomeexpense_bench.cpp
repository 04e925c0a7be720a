// The income/expense table without its window: a month and a year with the
// domestic set, as "Göster" reads it (the four per-user views made, then the
// vehicle table and the expense-type table, every cell as the grids show it),
// beside the same tables written by hand over the same kept sums, one grouped
// statement each stepped bare on the raw SQLite handle of the same connection,
// and beside the tables summed by hand from the rows themselves (every load
// line and expense row of the range followed to its ledger header and money
// lines), the read the sums replace. The company
// holds, over two years, 600,000 shipment lines and 1,000,000 expense rows
// (one in five of each domestic), so that a year holds what the realistic
// company of the windows' benchmark holds (300,000 lines, 500,000 expenses),
// and 2,500,000 ledger headers with their money lines. The postings are
// written day by day as a company enters them: a day's lines, expenses and
// other postings (payments, collections) interleaved in the ledger. The
// counter rss_growth_kb is what the process grew by between the first and
// the last round: it stays near zero when the reads stream; first_row_ms is
// the time from the start of the views to the vehicle table's first row.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include "benchdb.h"
#include "benchsize.h"
#include "firstrow.h"
#include "core/context.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "expenses/lists/store_incomeexpense.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace incomeexpense_bench {
namespace {

namespace ies = expenses::lists::store;

const int kShipments = benchRows(600000);
const int kExpenses = benchRows(1000000);
const int kLedger = benchRows(2500000);
constexpr int kVehicles = 40;          // international: 30 own, 10 other
constexpr int kDomesticVehicles = 10;  // domestic: 8 own, 2 other; the first 5 share an international plate
constexpr int kDays = 730;
const QDate kFirstDay(2009, 1, 1);
const QDate kMonthFrom(2009, 7, 1), kMonthTo(2009, 7, 31);
const QDate kYearFrom(2009, 1, 1), kYearTo(2009, 12, 31);

QString isoDay(int n) { return kFirstDay.addDays(n).toString(Qt::ISODate); }
// The first of `count` items spread evenly over the days that falls on day d or after.
int firstOfDay(int d, int count) { return int((qint64(d) * count + kDays - 1) / kDays); }
QString plateOf(int vehicle) { return QStringLiteral("34 GG %1").arg(vehicle, 3, 10, QChar('0')); }
QString domesticPlateOf(int vehicle) {
    return vehicle <= 5 ? plateOf(vehicle) : QStringLiteral("35 YI %1").arg(vehicle, 3, 10, QChar('0'));
}

db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Transaction t(conn);
        QSqlQuery vehicle(conn.sql()), domesticVehicle(conn.sql()), type(conn.sql()), kayit(conn.sql()),
            money(conn.sql()), line(conn.sql()), domesticLine(conn.sql()), expense(conn.sql()),
            domesticExpense(conn.sql());
        vehicle.prepare(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (?, ?, ?, 0)"));
        for (int v = 1; v <= kVehicles; ++v) run(vehicle, {v, plateOf(v), v <= 30 ? 1 : 0});
        domesticVehicle.prepare(QStringLiteral("INSERT INTO Arac_Tanim_Yi (ID, Plaka, Sirket_Araci) VALUES (?, ?, ?)"));
        for (int v = 1; v <= kDomesticVehicles; ++v) run(domesticVehicle, {v, domesticPlateOf(v), v <= 8 ? 1 : 0});
        type.prepare(QStringLiteral("INSERT INTO Masraf_Tanim_Yi (Masraf_Kod, Masraf_Tanim) VALUES (?, ?)"));
        for (const auto& [code, name] : {std::pair{1, "YAKIT"}, {2, "OTOYOL VE KÖPRÜ"}, {3, "BAKIM"}, {4, "HARCIRAH"}})
            run(type, {code, QString::fromUtf8(name)});
        kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, Evrak_Kodu, Evrak_No, islem_Kod, "
                                     "Sil) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                                     "VALUES (?, 'YTL', ?, 0, 0)"));
        line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Tutar_Ytl, islem_Dvz, Arac_No) "
                                    "VALUES (?, ?, ?, ?, 'YTL', ?)"));
        domesticLine.prepare(QStringLiteral("INSERT INTO Sefer_H_Yi (Kayit_No, tarih, Sefer_No, Tutar_Ytl, islem_Dvz, "
                                            "Arac_No) VALUES (?, ?, ?, ?, 'YTL', ?)"));
        expense.prepare(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Miktar, "
                                       "Masraf_Kod, Arac_No) VALUES (?, 0, ?, ?, 1, ?, ?)"));
        domesticExpense.prepare(QStringLiteral("INSERT INTO Masraf_H_Yi (Kayit_No, tarih, Masraf_Kod, Arac_No) "
                                               "VALUES (?, ?, ?, ?)"));
        qint64 next = 0;
        // A header and its money line; one in fifty is marked deleted.
        const auto header = [&](const QString& day, int dCls, int cCls, const QString& docNo, int trType, double ytl) {
            ++next;
            run(kayit, {next, day, dCls, cCls, docNo, trType, next % 50 == 0 ? 1 : 0});
            run(money, {next, ytl});
            return next;
        };
        // Day by day: the day's lines, expenses and other postings, in turn.
        const int others = std::max(0, kLedger - kShipments - kExpenses);
        for (int d = 0; d < kDays; ++d) {
            const QString day = isoDay(d);
            const int s0 = firstOfDay(d, kShipments), s1 = firstOfDay(d + 1, kShipments);
            const int e0 = firstOfDay(d, kExpenses), e1 = firstOfDay(d + 1, kExpenses);
            const int o0 = firstOfDay(d, others), o1 = firstOfDay(d + 1, others);
            for (int i = 0, n = std::max({s1 - s0, e1 - e0, o1 - o0}); i < n; ++i) {
                if (const int s = s0 + i + 1; s <= s1) {
                    const qint64 k = header(day, 120, 600, QStringLiteral("S%1").arg(s), 0, 100 + s % 7);
                    if (s % 5 == 0) run(domesticLine, {k, day, s, 100 + s % 7, s % kDomesticVehicles + 1});
                    else run(line, {k, day, s, 100 + s % 7, s % kVehicles + 1});
                }
                if (const int e = e0 + i + 1; e <= e1) {
                    const qint64 k = header(day, 740, 320, QStringLiteral("E%1").arg(e), 36, 50 + e % 100);
                    // One in ten international rows has no vehicle.
                    if (e % 5 == 0) run(domesticExpense, {k, day, e % 4 + 1, e % kDomesticVehicles + 1});
                    else run(expense, {k, day, QStringLiteral("E%1").arg(e), e % 8 + 1, e % 10 == 1 ? 0 : e % kVehicles + 1});
                }
                // Payments and collections of the cards.
                if (o0 + i < o1) header(day, 100, 120, QStringLiteral("K"), 19, 10);
            }
        }
        t.commit();
        conn.execute(QStringLiteral("ANALYZE"));
        core::session().UserCode = QStringLiteral("001");
        core::LoadNumberFormats(conn);
        core::SetSqlDialect();
        return &conn;
    }();
    return *c;
}

sqlite3_stmt* prepare(benchmark::State& state, sqlite3* h, const QString& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(h));
    return s;
}

// The resident set in kB.
long residentKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void BM_WithDomestic(benchmark::State& state, const QDate& from, const QDate& to) {
    db::Connection& c = company();
    FirstRowClock firstRow;
    const ies::IncomeExpenseFilter filter{.companyVehicles = true, .plate = QString(), .domestic = true};
    int vehicles = 0, types = 0;
    long firstRss = 0;
    bool first = true;
    for (auto _ : state) {
        firstRow.start();
        ies::makeIncomeExpenseViews(c, false, from, to, filter.companyVehicles);
        ies::makeIncomeExpenseViews(c, true, from, to, filter.companyVehicles);
        vehicles = types = 0;
        ies::eachVehicleRow(c, filter, [&](ies::VehicleRow& r) {
            firstRow.row();
            benchmark::DoNotOptimize(r);
            ++vehicles;
        });
        ies::eachExpenseTypeRow(c, filter, from, to, [&](ies::TypeRow& r) {
            benchmark::DoNotOptimize(r);
            ++types;
        });
        if (first) firstRss = residentKb();
        first = false;
    }
    state.counters["vehicles"] = vehicles;
    state.counters["types"] = types;
    state.counters["rss_growth_kb"] = double(residentKb() - firstRss);
    firstRow.report(state);
}
BENCHMARK_CAPTURE(BM_WithDomestic, month, kMonthFrom, kMonthTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WithDomestic, year, kYearFrom, kYearTo)->Unit(benchmark::kMillisecond);

// The same tables by hand, from the kept sums: per plate of every own vehicle
// of both sets its income and expense, summed over the range of each own
// vehicle's sums rows (their key begins with the vehicle), per type name the
// expense of both sets' own vehicles, summed by type code before the few sums
// are named.
// One set's sums of a kept table (Gelir_Toplam or Gider_Toplam) per own vehicle.
QString sumsPerVehicle(const char* table, const char* set) {
    return QStringLiteral("SELECT Arac_No AS id, CASE WHEN SUM(Tutarli) > 0 THEN SUM(Tutar_Mikro) / 1000000.0 END AS v "
                          "FROM %1_%2 WHERE Arac_No IN (SELECT ID FROM Arac_Tanim_%2 WHERE Sirket_Araci = 1) "
                          "AND tarih BETWEEN ?2 AND ?3 GROUP BY Arac_No")
        .arg(QLatin1String(table), QLatin1String(set));
}
QString sumsPlates(const char* set) {
    return QStringLiteral("SELECT A.Plaka AS Plaka, I.v AS inc, E.v AS exp FROM Arac_Tanim_%1 A "
                          "LEFT JOIN (%2) I ON I.id = A.ID LEFT JOIN (%3) E ON E.id = A.ID WHERE A.Sirket_Araci = 1")
        .arg(QLatin1String(set), sumsPerVehicle("Gelir_Toplam", set), sumsPerVehicle("Gider_Toplam", set));
}
QString sumsTypes(const char* set) {
    return QStringLiteral("SELECT T.Masraf_Tanim AS name, X.v AS amount FROM (SELECT G.Masraf_Kod AS id, "
                          "SUM(G.Tutar_Mikro) / 1000000.0 AS v FROM Arac_Tanim_%1 A JOIN Gider_Toplam_%1 G "
                          "ON G.Arac_No = A.ID WHERE A.Sirket_Araci = 1 AND G.tarih BETWEEN ?2 AND ?3 "
                          "GROUP BY G.Masraf_Kod) X LEFT JOIN Masraf_Tanim_%1 T ON T.Masraf_Kod = X.id")
        .arg(QLatin1String(set));
}

// The tables from the rows, as the table read them before the sums were
// kept: each set's rows of the range in date order from a covering index,
// only the own vehicles' rows followed to their headers and money lines.
QString rowsIncome(const char* set) {
    return QStringLiteral("SELECT S.Arac_No AS id, SUM(S.Tutar_Ytl) AS v FROM Sefer_H_%1 S INDEXED BY "
                          "Sefer_H_%1_Income JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
                          "WHERE S.tarih BETWEEN ?2 AND ?3 AND S.Arac_No IN (SELECT ID FROM Arac_Tanim_%1 "
                          "WHERE Sirket_Araci = 1) AND K.Sil = 0 GROUP BY S.Arac_No")
        .arg(QLatin1String(set));
}
QString rowsExpense(const char* set, const char* key) {
    return QStringLiteral("SELECT M.%2 AS id, SUM(C.Tutar_Ytl) AS v FROM Masraf_H_%1 M INDEXED BY "
                          "Masraf_H_%1_Expense JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
                          "LEFT JOIN Cari_H C ON C.Kayit_No = K.Kayit_No "
                          "WHERE M.tarih BETWEEN ?2 AND ?3 AND M.Arac_No IN (SELECT ID FROM Arac_Tanim_%1 "
                          "WHERE Sirket_Araci = 1) AND K.Sil = 0 GROUP BY M.%2")
        .arg(QLatin1String(set), QLatin1String(key));
}
QString rowsPlates(const char* set) {
    return QStringLiteral("SELECT A.Plaka AS Plaka, I.v AS inc, E.v AS exp FROM Arac_Tanim_%1 A "
                          "LEFT JOIN (%2) I ON I.id = A.ID LEFT JOIN (%3) E ON E.id = A.ID WHERE A.Sirket_Araci = 1")
        .arg(QLatin1String(set), rowsIncome(set), rowsExpense(set, "Arac_No"));
}
QString rowsTypes(const char* set) {
    return QStringLiteral("SELECT T.Masraf_Tanim AS name, X.v AS amount FROM (%2) X "
                          "LEFT JOIN Masraf_Tanim_%1 T ON T.Masraf_Kod = X.id")
        .arg(QLatin1String(set), rowsExpense(set, "Masraf_Kod"));
}

// The two statements of one way, stepped bare.
void BM_ByHand(benchmark::State& state, const QDate& from, const QDate& to, bool fromSums) {
    db::Connection& c = company();
    FirstRowClock firstRow;
    sqlite3* h = handleOf(c);
    sqlite3_stmt* plates = prepare(state, h,
                                   QStringLiteral("SELECT x.Plaka, FORMAT(SUM(x.inc), ?1), FORMAT(SUM(x.exp), ?1) FROM "
                                                  "(%1 UNION ALL %2) x GROUP BY x.Plaka ORDER BY x.Plaka")
                                       .arg(fromSums ? sumsPlates("Yd") : rowsPlates("Yd"),
                                            fromSums ? sumsPlates("Yi") : rowsPlates("Yi")));
    sqlite3_stmt* types = prepare(state, h,
                                  QStringLiteral("SELECT x.name, FORMAT(TOTAL(x.amount), ?1) FROM (%1 UNION ALL %2) x "
                                                 "GROUP BY x.name ORDER BY x.name")
                                      .arg(fromSums ? sumsTypes("Yd") : rowsTypes("Yd"),
                                           fromSums ? sumsTypes("Yi") : rowsTypes("Yi")));
    if (!plates || !types) return;
    int vehicles = 0, typeRows = 0;
    for (auto _ : state) {
        firstRow.start();
        for (sqlite3_stmt* s : {plates, types}) {
            bindText(s, 1, core::formats().LocalAmountFormat);
            bindText(s, 2, from.toString(Qt::ISODate));
            bindText(s, 3, to.toString(Qt::ISODate));
        }
        vehicles = stepAll(plates, [&](sqlite3_stmt*) { firstRow.row(); });
        typeRows = stepAll(types);
    }
    sqlite3_finalize(plates);
    sqlite3_finalize(types);
    state.counters["vehicles"] = vehicles;
    state.counters["types"] = typeRows;
    firstRow.report(state);
}
void BM_WithDomesticRaw(benchmark::State& state, const QDate& from, const QDate& to) { BM_ByHand(state, from, to, true); }
BENCHMARK_CAPTURE(BM_WithDomesticRaw, month, kMonthFrom, kMonthTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WithDomesticRaw, year, kYearFrom, kYearTo)->Unit(benchmark::kMillisecond);
// Before the sums: the same tables from the rows.
void BM_WithDomesticFromRows(benchmark::State& state, const QDate& from, const QDate& to) {
    BM_ByHand(state, from, to, false);
}
BENCHMARK_CAPTURE(BM_WithDomesticFromRows, month, kMonthFrom, kMonthTo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WithDomesticFromRows, year, kYearFrom, kYearTo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace incomeexpense_bench
