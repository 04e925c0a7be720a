// The shipment statement without its window: a month's and a year's statement
// through the store (both per-user views rebuilt, then the statement read from
// them, every cell as the grid shows it; the year's with the time to its first
// line) and the tour report's vehicle summary for one
// plate and month, each beside the same SQL written by hand over the tables
// and stepped bare on the raw SQLite handle of the same connection. The
// company holds 100,000 shipments of three load lines each, 100,000 expense
// records and 1,000,000 ledger headers with their money lines, over two years.
#include <QCoreApplication>
#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>

#include "benchdb.h"
#include "firstrow.h"
#include "benchsize.h"
#include "core/context.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipmentreports/store_statement.h"

namespace shipment_statement_bench {
namespace {

const int kShipments = benchRows(100000);
const int kExpenses = benchRows(100000);
const int kLedger = benchRows(1000000);
constexpr int kLinesPerShipment = 3;
constexpr int kVehicles = 40;
constexpr int kDays = 730;
const QDate kFirstDay(2009, 1, 1);
const QDate kFrom(2009, 7, 1), kTo(2009, 7, 31);
const QDate kYearFrom(2009, 1, 1), kYearTo(2009, 12, 31);
const QString kPlate = QStringLiteral("34 AB 007");

QString isoDay(int n) { return kFirstDay.addDays(n % kDays).toString(Qt::ISODate); }
QString plateOf(int vehicle) { return QStringLiteral("34 AB %1").arg(vehicle, 3, 10, QChar('0')); }

db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Transaction t(conn);
        // TÜRKİYE ('0052') ships with the company.
        conn.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0)"));
        QSqlQuery card(conn.sql()), vehicle(conn.sql()), kayit(conn.sql()), money(conn.sql()), line(conn.sql()),
            expense(conn.sql());
        card.prepare(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Ana_Hs, Grupkod) VALUES (?, ?, ?, ?, '01')"));
        for (int i = 1; i <= 200; ++i) {
            const QString id = QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
            run(card, {id, QStringLiteral("FİRMA %1").arg(i), QStringLiteral("FİRMA %1 TİCARET A.Ş.").arg(i),
                       i <= 150 ? 120 : 320});
        }
        vehicle.prepare(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sil) VALUES (?, ?, 0)"));
        for (int v = 1; v <= kVehicles; ++v) run(vehicle, {v, plateOf(v)});
        kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                     "Evrak_Kodu, Evrak_No, islem_Kod, Sil) VALUES (?, ?, ?, '01', ?, ?, '01', ?, 0, "
                                     "?, ?, ?)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                                     "VALUES (?, 'YTL', ?, 0, 0)"));
        line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, "
                                    "MiktarKG, Tutar_Ytl, islem_Dvz, Ftr_MID1, Yuk_Yeri, Bos_Yeri, Arac_No, "
                                    "Yuk_ilce, Bos_ilce) VALUES (?, ?, ?, '20001', 10, 'KG', 1000, ?, 'YTL', ?, "
                                    "'0052', '49', ?, 'İSTANBUL', 'KÖLN')"));
        expense.prepare(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Miktar, "
                                       "Masraf_Kod, Arac_No) VALUES (?, ?, ?, ?, 1, ?, ?)"));
        qint64 next = 0;
        // A header and its money line; one in fifty is marked deleted.
        const auto header = [&](const QString& day, int dCls, const QString& dId, int cCls, const QString& cId,
                                const QString& docNo, int trType, double ytl) {
            ++next;
            run(kayit, {next, day, dCls, dId, cCls, cId, docNo, trType, next % 50 == 0 ? 1 : 0});
            run(money, {next, ytl});
            return next;
        };
        for (int s = 1; s <= kShipments; ++s) {
            const QString day = isoDay(s);
            const int v = s % kVehicles + 1;
            const QString billed = QStringLiteral("%1").arg(s % 150 + 1, 4, 10, QChar('0'));
            for (int l = 0; l < kLinesPerShipment; ++l) {
                const qint64 k = header(day, 120, billed, 600, QStringLiteral("001"), QStringLiteral("S%1").arg(s), 0,
                                        100 + l);
                run(line, {k, day, s, 100 + l, billed, v});
            }
        }
        for (int e = 1; e <= kExpenses; ++e) {
            const QString day = isoDay(e * 7);
            // Half bought from a supplier's card, half paid without one.
            const bool supplier = e % 2 == 0;
            const qint64 k = header(day, 740, QStringLiteral("001"), supplier ? 320 : 770,
                                    supplier ? QStringLiteral("%1").arg(151 + e % 50, 4, 10, QChar('0'))
                                             : QStringLiteral("001"),
                                    QStringLiteral("E%1").arg(e), 36, 50 + e % 100);
            run(expense, {k, e % 3 == 0 ? 0 : e % kShipments + 1, day, QStringLiteral("E%1").arg(e), e % 8 + 1,
                          e % kVehicles + 1});
        }
        // The rest of the ledger: payments and collections of the cards.
        while (next < kLedger)
            header(isoDay(int(next)), 100, QStringLiteral("001"), 120, QStringLiteral("0001"), QStringLiteral("K"), 19,
                   10);
        t.commit();
        conn.execute(QStringLiteral("ANALYZE"));
        core::session().UserCode = QStringLiteral("001");
        core::LoadNumberFormats(conn);
        core::SetSqlDialect();
        return &conn;
    }();
    return *c;
}

// The statement's grid shows its first eleven columns; the ones after them
// only order the lines and are not read, as the store reads none of them.
constexpr int kShownColumns = 11;

// Steps a statement to its end, the shown columns read as text, then onRow if
// any; the row count.
int stepShown(sqlite3_stmt* s, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    return stepColumns(s, kShownColumns, onRow);
}

// The zero amount the statement shows, formatted once rather than on every line.
QString zeroAmount(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT FORMAT(0, ?)"), {core::formats().LocalAmountFormat}).toString();
}

sqlite3_stmt* prepare(benchmark::State& state, sqlite3* h, const QString& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(h));
    return s;
}

void BM_MonthStatement(benchmark::State& state) {
    db::Connection& c = company();
    int rows = 0;
    for (auto _ : state) {
        shipmentreports::store::rebuildStatementViews(c, kFrom, kTo);
        rows = 0;
        shipmentreports::store::eachStatementLine(c, {}, [&](shipmentreports::store::StatementLine& l) {
            benchmark::DoNotOptimize(l);
            ++rows;
        });
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MonthStatement)->Unit(benchmark::kMillisecond);

// What the grid waits for before it paints: the views rebuilt and the first
// page of 50 lines read (the read is then given up, as a closed window would).
void BM_MonthStatementFirstPage(benchmark::State& state) {
    db::Connection& c = company();
    struct PageRead {};
    for (auto _ : state) {
        shipmentreports::store::rebuildStatementViews(c, kFrom, kTo);
        int rows = 0;
        try {
            shipmentreports::store::eachStatementLine(c, {}, [&](shipmentreports::store::StatementLine& l) {
                benchmark::DoNotOptimize(l);
                if (++rows == 50) throw PageRead{};
            });
        } catch (const PageRead&) {
        }
        if (rows != 50) state.SkipWithError("fewer than 50 lines");
    }
}
BENCHMARK(BM_MonthStatementFirstPage)->Unit(benchmark::kMillisecond);

// The statement's two halves by hand as one UNION ALL over the tables, with
// the same cells (the date cut into DD.MM.YYYY by substr, the amounts through
// the same FORMAT, ?4 the zero amount) in the statement's order; `dateOf` gives
// the date condition of the half's table alias (?2 and ?3 its bounds).
QString statementHalvesSql(const std::function<QString(const QString& alias)>& dateOf) {
    return
        QStringLiteral(
            "SELECT A.Plaka, S.Sefer_No, substr(S.tarih, 9, 2) || '.' || substr(S.tarih, 6, 2) || '.' || "
            "substr(S.tarih, 1, 4), 'Gelir', TRIM(P1.il) || ' ' || TRIM(S.Yuk_ilce) || ' - ' || TRIM(P2.il) || ' ' || "
            "TRIM(S.Bos_ilce), H.TAMUNVAN, FORMAT(S.MiktarKG, '%1'), 0, FORMAT(S.Tutar_Ytl, ?1), ?4, '', "
            "S.tarih, 0, S.Sefer_No, S.Kayit_No "
            "FROM Sefer_H_Yd S JOIN Kayit K ON K.Kayit_No = S.Kayit_No LEFT JOIN Plk_Kod P1 ON P1.Plaka_Kod = S.Yuk_Yeri "
            "LEFT JOIN Plk_Kod P2 ON P2.Plaka_Kod = S.Bos_Yeri LEFT JOIN Arac_Tanim_Yd A ON A.ID = S.Arac_No "
            "LEFT JOIN Hesaplar H ON H.MID1 = S.Ftr_MID1 "
            "WHERE K.Sil = 0 AND %2 AND H.TAMUNVAN <> '' "
            "UNION ALL SELECT A.Plaka, M.Sefer_No, substr(M.tarih, 9, 2) || '.' || substr(M.tarih, 6, 2) || '.' || "
            "substr(M.tarih, 1, 4), 'Gider', T.Masraf_Tanim, H.TAMUNVAN, FORMAT(M.Miktar, '%1'), 0, ?4, "
            "FORMAT(C.Tutar_Ytl, ?1), '', M.tarih, 1, M.Sefer_No, M.Kayit_No "
            "FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
            "LEFT JOIN Masraf_Tanim_Yd T ON T.Masraf_Kod = M.Masraf_Kod "
            "LEFT JOIN Hesaplar H ON H.MID1 = K.A_MID AND H.Ana_Hs = K.A_Hs AND H.Grupkod = K.A_Gr "
            "LEFT JOIN Cari_H C ON C.Kayit_No = M.Kayit_No LEFT JOIN Arac_Tanim_Yd A ON A.ID = M.Arac_No "
            "WHERE K.Sil = 0 AND %3 AND H.TAMUNVAN <> '' ORDER BY 12, 13, 14, 15")
            .arg(core::formats().QuantityFormat, dateOf(QStringLiteral("S")), dateOf(QStringLiteral("M")));
}

// July by hand: the statement's halves over the month's range in one statement.
void BM_MonthStatementRaw(benchmark::State& state) {
    db::Connection& c = company();
    const QString sql = statementHalvesSql(
        [](const QString& t) { return QStringLiteral("%1.tarih BETWEEN ?2 AND ?3").arg(t); });
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = prepare(state, h, sql);
    if (!s) return;
    const QString zero = zeroAmount(c);
    int rows = 0;
    for (auto _ : state) {
        bindText(s, 1, core::formats().LocalAmountFormat);
        bindText(s, 2, kFrom.toString(Qt::ISODate));
        bindText(s, 3, kTo.toString(Qt::ISODate));
        bindText(s, 4, zero);
        rows = stepShown(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MonthStatementRaw)->Unit(benchmark::kMillisecond);

void BM_YearStatement(benchmark::State& state) {
    db::Connection& c = company();
    FirstRowClock first;
    int rows = 0;
    for (auto _ : state) {
        first.start();
        shipmentreports::store::rebuildStatementViews(c, kYearFrom, kYearTo);
        rows = 0;
        shipmentreports::store::eachStatementLine(c, {}, [&](shipmentreports::store::StatementLine& l) {
            first.row();
            benchmark::DoNotOptimize(l);
            ++rows;
        });
    }
    first.report(state);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_YearStatement)->Unit(benchmark::kMillisecond);

// The year by hand over the tables: a day at a time, the next day with lines
// found on the date indexes, each day's two halves as one UNION ALL in the
// statement's order; the date cut into DD.MM.YYYY by substr, the amounts
// through the same FORMAT, the shown columns read.
void BM_YearStatementRaw(benchmark::State& state) {
    db::Connection& c = company();
    const QString day = statementHalvesSql(
        [](const QString& t) { return QStringLiteral("%1.tarih >= ?2 AND %1.tarih < ?3").arg(t); });
    const QString next = QStringLiteral(
        "SELECT MIN(t) FROM (SELECT MIN(tarih) AS t FROM Sefer_H_Yd WHERE tarih >= ?1 AND tarih <= ?2 "
        "UNION ALL SELECT MIN(tarih) FROM Masraf_H_Yd WHERE tarih >= ?1 AND tarih <= ?2)");
    sqlite3* h = handleOf(c);
    sqlite3_stmt* lines = prepare(state, h, day);
    sqlite3_stmt* nextDay = prepare(state, h, next);
    if (!lines || !nextDay) return;
    const QString pattern = core::formats().LocalAmountFormat, last = kYearTo.toString(Qt::ISODate);
    const QString zero = zeroAmount(c);
    FirstRowClock first;
    int rows = 0;
    for (auto _ : state) {
        first.start();
        rows = 0;
        QString from = kYearFrom.toString(Qt::ISODate);
        for (;;) {
            bindText(nextDay, 1, from);
            bindText(nextDay, 2, last);
            QString found;
            if (sqlite3_step(nextDay) == SQLITE_ROW && sqlite3_column_type(nextDay, 0) != SQLITE_NULL)
                found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(nextDay, 0)));
            sqlite3_reset(nextDay);
            if (found.isEmpty()) break;
            const QString until = QDate::fromString(found.left(10), Qt::ISODate).addDays(1).toString(Qt::ISODate);
            bindText(lines, 1, pattern);
            bindText(lines, 2, found);
            bindText(lines, 3, until);
            bindText(lines, 4, zero);
            rows += stepShown(lines, [&](sqlite3_stmt*) { first.row(); });
            from = until;
        }
    }
    sqlite3_finalize(lines);
    sqlite3_finalize(nextDay);
    first.report(state);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_YearStatementRaw)->Unit(benchmark::kMillisecond);

void BM_VehicleSummary(benchmark::State& state) {
    db::Connection& c = company();
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        shipmentreports::store::eachVehicleSummaryLine(c, kPlate, kFrom, kTo,
                                                       [&](const shipmentreports::store::SummaryLine& l) {
                                                           benchmark::DoNotOptimize(l);
                                                           ++lines;
                                                       });
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_VehicleSummary)->Unit(benchmark::kMicrosecond);

// The same sums as plain grouped SQL.
void BM_VehicleSummaryRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* revenue = prepare(
        state, h,
        QStringLiteral("SELECT A.ID, SUM(S.Tutar_Ytl) FROM Sefer_H_Yd S JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
                       "JOIN Arac_Tanim_Yd A ON A.ID = S.Arac_No WHERE A.Plaka = ?1 AND S.tarih BETWEEN ?2 AND ?3 "
                       "AND K.Sil = 0 GROUP BY A.ID"));
    sqlite3_stmt* expenses = prepare(
        state, h,
        QStringLiteral("SELECT T.Masraf_Tanim, SUM(C.Tutar_Ytl) FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = "
                       "M.Kayit_No JOIN Cari_H C ON C.Kayit_No = K.Kayit_No JOIN Arac_Tanim_Yd A ON A.ID = M.Arac_No "
                       "JOIN Masraf_Tanim_Yd T ON T.Masraf_Kod = M.Masraf_Kod WHERE A.Plaka = ?1 AND M.tarih "
                       "BETWEEN ?2 AND ?3 AND K.Sil = 0 GROUP BY T.Masraf_Tanim"));
    if (!revenue || !expenses) return;
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (sqlite3_stmt* s : {revenue, expenses}) {
            bindText(s, 1, kPlate);
            bindText(s, 2, kFrom.toString(Qt::ISODate));
            bindText(s, 3, kTo.toString(Qt::ISODate));
            lines += stepAll(s);
        }
    }
    sqlite3_finalize(revenue);
    sqlite3_finalize(expenses);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_VehicleSummaryRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace shipment_statement_bench
