// The shipment list without its window: the store's statement for one week and
// for one year (shipmentreports::store::eachListedLine, every value formatted
// by the database's FORMAT), beside the same rows stepped bare on the raw
// SQLite handle of the same connection with the raw columns formatted by
// text::format; the one-week fill of the list's grid offscreen; and the
// per-trip summary of a year's list (tripSummary) beside one hand-written
// GROUP BY Sefer_No over the same trips. The company holds 100,000 shipments
// of three load lines each over two years and 1,000,000 ledger headers.
// Memory: the peak resident size after a run less the size before it
// (counter `rss_growth_kb`, the peak reset before each run); a streamed read
// keeps it flat.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/flexgrid.h"
#include "platform/text/format.h"
#include "shipmentreports/store_list.h"

namespace shipment_list_bench {
namespace {

const int kShipments = benchRows(100000);
const int kLedger = benchRows(1000000);
constexpr int kLinesPerShipment = 3;
constexpr int kDays = 730;
const QDate kFirstDay{2008, 1, 1};

QDate dayOf(int shipment) { return kFirstDay.addDays(qint64(shipment) * kDays / std::max(1, kShipments)); }

void seedListCompany(db::Connection& conn) {
    conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                                "('20002', 'CAM')"));
    conn.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (1, '34 AB 100', 1)"));
    conn.execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad) VALUES (1, 'ALİ VELİ')"));
    conn.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0)"));
    conn.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                "('0001', 'GÖNDEREN A.Ş.', 120, '01', 0), ('0002', 'ALICI GMBH', 120, '01', 0)"));
    QSqlQuery kayit(conn.sql()), line(conn.sql());
    kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, Evrak_No, islem_Kod, Sil) "
                                 "VALUES (?, ?, 120, 600, ?, 0, 0)"));
    line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, "
                                "MiktarKG, B_Fiyat, Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Gond, Alici, "
                                "Yuk_Yeri, Bos_Yeri, Arac_No, Yuk_ilce, Bos_ilce, MESAFE, Sofor_Kod, irs_No, "
                                "Tasima_Tur, K_No, K_Bilgisi, Poz_No) VALUES (?, ?, ?, ?, 10, 'KG', ?, 2.5, ?, "
                                "?, ?, ?, '0001', '0002', '0052', '49', 1, 'İSTANBUL', 'KÖLN', ?, 1, 'TIR-1', 1, "
                                "'KNT-1', '40HC', 'P-1')"));
    qint64 next = 0;
    for (int s = 1; s <= kShipments; ++s) {
        const QString day = dayOf(s).toString(Qt::ISODate);
        for (int i = 0; i < kLinesPerShipment; ++i) {
            run(kayit, {++next, day, QStringLiteral("TIR-1")});
            run(line, {next, day, s, i == 1 ? QStringLiteral("20002") : QStringLiteral("20001"), 800 + 50 * i,
                       1234.5 + s % 100, 700.25, 600.5, i == 2 ? QStringLiteral("EURO") : QStringLiteral("YTL"),
                       2000 + 100 * i});
        }
    }
    // The rest of the ledger.
    for (qint64 n = next + 1; n <= kLedger; ++n)
        run(kayit, {n, dayOf(int(n % std::max(1, kShipments))).toString(Qt::ISODate), QStringLiteral("K%1").arg(n)});
    t.commit();
    conn.execute(QStringLiteral("ANALYZE"));
}

db::Connection& company() {
    static db::Connection* c = [] {
        db::Connection& conn = seededCompany(QStringLiteral("LISTE.MDB"), seedListCompany);
        core::LoadNumberFormats(conn);
        core::SetSqlDialect();
        return &conn;
    }();
    return *c;
}

// Starts a new peak: the kernel resets VmHWM to the present size.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

long peakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

shipmentreports::store::ListCriteria rangeOf(int days) {
    shipmentreports::store::ListCriteria k;
    k.from = kFirstDay.addDays(200);
    k.to = k.from.addDays(days - 1);
    return k;
}

void listed(benchmark::State& state, int days) {
    db::Connection& c = company();
    const auto k = rangeOf(days);
    resetPeak();
    const long before = peakRssKb();
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        shipmentreports::store::eachListedLine(c, k, [&](QStringList& cells) {
            benchmark::DoNotOptimize(cells);
            ++rows;
        });
    }
    state.counters["rows"] = double(rows);
    state.counters["rss_growth_kb"] = double(peakRssKb() - before);
}

// The same lines through the raw handle: the raw columns, each value formatted
// in C++ with the same patterns, the texts joined as the statement joins them.
void listedRaw(benchmark::State& state, int days) {
    db::Connection& c = company();
    const auto k = rangeOf(days);
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "SELECT S.tarih, S.Sefer_No, S.Poz_No, "
        "(SELECT H.UNVAN FROM Hesaplar H WHERE H.MID1 = S.Gond AND H.Sil = 0), "
        "(SELECT H.UNVAN FROM Hesaplar H WHERE H.MID1 = S.Alici AND H.Sil = 0), "
        "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = S.Yuk_Yeri), S.Yuk_ilce, "
        "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = S.Bos_Yeri), S.Bos_ilce, S.Mal_Kodu, M.Mal_Bilgisi, "
        "S.B_Fiyat, S.Miktar, S.Brm, S.Tutar_Ytl, S.Tutar_Usd, S.Tutar_Euro, S.islem_Dvz, S.MESAFE, A.Plaka, "
        "D.Ad_Soyad, S.K_No, S.K_Bilgisi FROM Sefer_H_Yd S "
        "JOIN Kayit K ON K.Kayit_No = S.Kayit_No AND K.Sil = 0 JOIN Mal_Tanim_Yd M ON M.Mal_Kodu = S.Mal_Kodu "
        "JOIN Arac_Tanim_Yd A ON A.ID = S.Arac_No JOIN Sofor_Yd D ON D.ID = S.Sofor_Kod "
        "WHERE S.tarih >= ? AND S.tarih < ? ORDER BY S.Sefer_No, S.tarih, S.Kayit_No";
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const QByteArray from = text::isoDate(k.from).toUtf8(), to = text::isoDate(k.to.addDays(1)).toUtf8();
    const core::NumberFormats& n = core::formats();
    const auto txt = [&](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    };
    const auto num = [&](int i) { return sqlite3_column_double(s, i); };
    resetPeak();
    const long before = peakRssKb();
    qint64 rows = 0;
    QStringList cells;
    for (auto _ : state) {
        rows = 0;
        sqlite3_bind_text(s, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            cells.clear();
            cells << text::formatDate(QDateTime(*text::parseDate(txt(0)), QTime()), QStringLiteral("dd.mm.yyyy"))
                  << txt(1) << txt(2) << txt(3) << txt(4) << txt(5).trimmed() + u' ' + txt(6).trimmed()
                  << txt(7).trimmed() + u' ' + txt(8).trimmed() << txt(9).trimmed() + u' ' + txt(10).trimmed()
                  << text::formatValue(num(11), n.LocalPriceFormat) << text::formatValue(num(12), n.QuantityFormat)
                  << txt(13) << text::formatValue(num(14), n.LocalAmountFormat)
                  << text::formatValue(num(15), n.Currency1AmountFormat)
                  << text::formatValue(num(16), n.Currency2AmountFormat) << txt(17)
                  << shipmentreports::store::plainNumber(num(18)) << txt(19) << txt(20) << txt(21) << txt(22);
            benchmark::DoNotOptimize(cells);
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = double(rows);
    state.counters["rss_growth_kb"] = double(peakRssKb() - before);
}

void BM_ListWeek(benchmark::State& state) { listed(state, 7); }
void BM_ListWeekRaw(benchmark::State& state) { listedRaw(state, 7); }
void BM_ListYear(benchmark::State& state) { listed(state, 365); }
void BM_ListYearRaw(benchmark::State& state) { listedRaw(state, 365); }
BENCHMARK(BM_ListWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWeekRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListYearRaw)->Unit(benchmark::kMillisecond);

// The week's lines into a grid as the window fills it (hidden, so in one block).
void BM_ListWeekGridFill(benchmark::State& state) {
    db::Connection& c = company();
    const auto k = rangeOf(7);
    ui::FlexGrid grid(nullptr);
    grid.setCols(shipmentreports::store::ListColumns);
    for (auto _ : state) {
        grid.fill([&](const ui::FlexGrid::RowSink& add) {
            shipmentreports::store::eachListedLine(c, k, [&](QStringList& cells) { add(cells); });
        });
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.counters["rows"] = double(grid.Rows() - 1);
}
BENCHMARK(BM_ListWeekGridFill)->Unit(benchmark::kMillisecond);

// The trips of a year's list: a third of the shipments, each listed once per line.
QStringList yearTrips() {
    QStringList trips;
    const int first = kShipments / 10 + 1, count = std::max(1, kShipments / 10);
    for (int s = first; s < first + count; ++s)
        for (int i = 0; i < kLinesPerShipment; ++i) trips << QString::number(s);
    return trips;
}

void BM_SummaryYear(benchmark::State& state) {
    db::Connection& c = company();
    const QStringList trips = yearTrips();
    qint64 rows = 0;
    for (auto _ : state) {
        const auto s = shipmentreports::store::tripSummary(c, trips);
        if (s.failure) state.SkipWithError(s.failure->text.toStdString().c_str());
        rows = s.rows.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["trips"] = double(rows);
}
BENCHMARK(BM_SummaryYear)->Unit(benchmark::kMillisecond);

// The same work by hand on the raw handle: the list's trip texts made
// distinct in order and read as numbers, one GROUP BY over those trips (bound
// as one JSON array) giving each trip's sums and the line of its longest
// distance, the goods description looked up once per code through a statement
// prepared once, and each trip's 11 texts as the summary shows them (the
// distance and tons as plain numbers, the YTL and USD sums in the company's
// patterns), in the order of the list.
void BM_SummaryYearRaw(benchmark::State& state) {
    db::Connection& c = company();
    const QStringList trips = yearTrips();
    sqlite3* h = handleOf(c);
    sqlite3_stmt* s = nullptr;
    sqlite3_stmt* goods = nullptr;
    const char* sql = "SELECT Sefer_No, MAX(MESAFE), SUM(MiktarKG), SUM(Tutar_Ytl), SUM(Tutar_Usd), Mal_Kodu, "
                      "Yuk_Yeri, Yuk_ilce, Bos_Yeri, Bos_ilce, Grupaj FROM Sefer_H_Yd "
                      "WHERE Sefer_No IN (SELECT value FROM json_each(?)) GROUP BY Sefer_No";
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(h, "SELECT Mal_Bilgisi FROM Mal_Tanim_Yd WHERE Mal_Kodu = ? LIMIT 1", -1, &goods,
                              nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    const core::NumberFormats& n = core::formats();
    const auto txt = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    qint64 rows = 0;
    for (auto _ : state) {
        QList<QString> order;
        QSet<QString> seen;
        QByteArray array = "[";
        for (const QString& t : trips) {
            if (t.isEmpty() || seen.contains(t)) continue;
            seen.insert(t);
            if (order.size() > 0) array += ',';
            array += QByteArray::number(t.trimmed().toLongLong());
            order << t;
        }
        array += ']';
        QHash<QString, QString> described;
        QHash<qint64, QStringList> byTrip;
        byTrip.reserve(order.size());
        sqlite3_bind_text(s, 1, array.constData(), int(array.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList row(shipmentreports::store::SummaryColumns);
            const QString code = txt(s, 5);
            auto it = described.find(code);
            if (it == described.end()) {
                const QByteArray b = code.toUtf8();
                sqlite3_bind_text(goods, 1, b.constData(), int(b.size()), SQLITE_STATIC);
                it = described.insert(code, sqlite3_step(goods) == SQLITE_ROW ? txt(goods, 0) : QString());
                sqlite3_reset(goods);
            }
            if (sqlite3_column_int(s, 10) == 1) {
                row[2] = QStringLiteral("Grupaj");
            } else {
                row[1] = code;
                row[2] = *it;
            }
            row[3] = txt(s, 6);
            row[4] = txt(s, 7);
            row[5] = txt(s, 8);
            row[6] = txt(s, 9);
            row[7] = shipmentreports::store::plainNumber(sqlite3_column_double(s, 1));
            row[8] = shipmentreports::store::plainNumber(sqlite3_column_double(s, 2) / 1000.0);
            row[9] = text::formatValue(sqlite3_column_double(s, 3), n.LocalAmountFormat);
            row[10] = text::formatValue(sqlite3_column_double(s, 4), n.Currency1AmountFormat);
            byTrip.insert(sqlite3_column_int64(s, 0), row);
        }
        sqlite3_reset(s);
        QList<QStringList> out;
        out.reserve(order.size());
        for (const QString& t : order) {
            QStringList row = byTrip.value(t.trimmed().toLongLong());
            if (row.isEmpty()) break;   // a trip without lines ends the run, as the project's does
            row[0] = t;
            out << row;
        }
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    sqlite3_finalize(goods);
    sqlite3_finalize(s);
    state.counters["trips"] = double(rows);
}
BENCHMARK(BM_SummaryYearRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace shipment_list_bench
