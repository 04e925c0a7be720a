// One new trip of 40, 160 and 640 load lines written line by line (each line
// under a ledger header of its own, as a shipment save writes them) on a
// company of 100,000 shipments with 300,000 load lines, in one transaction,
// with every trigger the file keeps: the trip's kept row (Sefer_Ozet_Yd) takes
// what each line adds. Beside it the floor, on the raw SQLite handle of the
// same connection: the same headers and lines with prepared statements, the
// trip's trigger dropped for the transaction, and the trip's row kept by hand
// (its values worked out in the program and written at every line); the
// cover summary's sums are kept by their triggers on both sides. And the way
// the row was kept before: written again from all the trip's lines at every
// line. Each run ends in a rollback, untimed, so every iteration writes the
// same new trip; each side's row is checked against what the lines give. The
// counter per_line is the time of one line.
#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <optional>

#include "benchdb.h"
#include "benchsize.h"
#include "coverseed.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_lines.h"

namespace {

const int kShipments = benchRows(100000);

db::Connection& company() {
    static db::Connection* c = [] {
        db::Connection& conn = seededCompany(QStringLiteral("triplines_bench.mdb"), [](db::Connection& c) {
            seedCoverCompany(c, {.shipments = kShipments, .ledger = 3 * qint64(kShipments)});
        });
        return &conn;
    }();
    return *c;
}

// The i-th line of the new trip: one date, vehicle and type; distances with
// ties, weights and amounts that do not add exactly as doubles.
shipment::store::LoadLine lineOf(qint64 trip, qint64 entry, int i) {
    shipment::store::LoadLine l;
    l.Kayit_No = entry;
    l.tarih = QDate(2009, 7, 15);
    l.Sefer_No = trip;
    l.Mal_Kodu = QStringLiteral("G%1").arg(i % 5);
    l.Miktar = 10 + i % 3;
    l.Brm = QStringLiteral("KG");
    l.MiktarKG = 1000.5 + i % 17;
    l.B_Fiyat = 12.35;
    l.Tutar_Ytl = 100.25 + 0.1 * (i % 9);
    l.Tutar_Usd = 50.05 + 0.01 * (i % 13);
    l.Tutar_Euro = 40.4;
    l.islem_Dvz = QStringLiteral("YTL");
    l.Yuk_Yeri = QStringLiteral("0052");
    l.Bos_Yeri = QStringLiteral("C%1").arg(i % 40);
    l.Arac_No = 1;
    l.Yuk_ilce = QStringLiteral("İSTANBUL");
    l.Bos_ilce = QStringLiteral("ŞEHİR %1").arg(i % 11);
    l.MESAFE = 1000 + 100 * ((i * 7) % 13);
    l.Tasima_Tur = 1;
    return l;
}

struct NewTrip {
    qint64 number = 0, firstEntry = 0;
};
NewTrip newTrip(db::Connection& c) {
    return {c.scalar(QStringLiteral("SELECT MAX(Sefer_No) + 1 FROM Sefer_H_Yd")).toLongLong(),
            c.scalar(QStringLiteral("SELECT MAX(Kayit_No) + 1 FROM Kayit")).toLongLong()};
}

const char* const kHeader =
    "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
    "VALUES (?, '2009-07-15', 120, 600, '01', '001', 0, 'SF', 0, 0)";

// The trip's kept row against what its lines give; false when they differ.
bool rowIsTheLines(db::Connection& c, qint64 trip) {
    const QVariant differ = c.scalar(
        QStringLiteral("SELECT count(*) FROM (SELECT * FROM Sefer_Ozet_Yd WHERE Sefer_No = ?1 "
                       "EXCEPT SELECT * FROM Sefer_Ozet_Hesap WHERE Sefer_No = ?1)"),
        {trip});
    const QVariant rows = c.scalar(QStringLiteral("SELECT count(*) FROM Sefer_Ozet_Yd WHERE Sefer_No = ?"), {trip});
    return differ.toLongLong() == 0 && rows.toLongLong() == 1;
}

void perLine(benchmark::State& state, int lines) {
    state.counters["per_line"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The program's writes: every line through the shipment store, every trigger.
void BM_TripLines(benchmark::State& state) {
    db::Connection& c = company();
    const int lines = int(state.range(0));
    const NewTrip trip = newTrip(c);
    for (auto _ : state) {
        {
            db::Transaction t(c);
            for (int i = 0; i < lines; ++i) {
                c.execute(QString::fromLatin1(kHeader), {trip.firstEntry + i});
                shipment::store::saveLoadLine(c, lineOf(trip.number, trip.firstEntry + i, i));
            }
            state.PauseTiming();
            if (!rowIsTheLines(c, trip.number)) state.SkipWithError("the kept row differs from the lines");
        }   // rolled back
        state.ResumeTiming();
    }
    perLine(state, lines);
}
BENCHMARK(BM_TripLines)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

// A prepared statement of the raw handle, finalized at the end of its scope.
struct Statement {
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw AppError(err::InvalidProcedureCall, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(s); }
    void text(int i, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    void number(int i, const std::optional<double>& v) {
        if (v) sqlite3_bind_double(s, i, *v);
        else sqlite3_bind_null(s, i);
    }
    void run() {
        if (sqlite3_step(s) != SQLITE_DONE)
            throw AppError(err::InvalidProcedureCall, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(s))));
        sqlite3_reset(s);
    }
    sqlite3_stmt* s = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw AppError(err::InvalidProcedureCall, QString::fromUtf8(sqlite3_errmsg(db)));
}

// The trip's row as the program works it out line by line: lines that agree
// on pass, date, vehicle and type, every value a number.
struct HandRow {
    std::optional<double> mesafe, kg, ytl, usd;
    qint64 esit = 0, rota = 0, kgLines = 0, ytlLines = 0, usdLines = 0;
    shipment::store::LoadLine route;
    void add(const shipment::store::LoadLine& l) {
        if (!mesafe || l.MESAFE > *mesafe) {
            mesafe = l.MESAFE;
            esit = 1;
            rota = l.Kayit_No;
            route = l;
        } else if (l.MESAFE == *mesafe) {
            ++esit;
        }
        kg = kg.value_or(0.0) + l.MiktarKG;
        ytl = ytl.value_or(0.0) + l.Tutar_Ytl;
        usd = usd.value_or(0.0) + l.Tutar_Usd;
        ++kgLines, ++ytlLines, ++usdLines;
    }
};

// The floor: the same headers and lines, the row kept by hand.
void BM_TripLinesFloor(benchmark::State& state) {
    db::Connection& c = company();
    const int lines = int(state.range(0));
    const NewTrip trip = newTrip(c);
    sqlite3* db = handleOf(c);
    for (auto _ : state) {
        state.PauseTiming();
        exec(db, "BEGIN IMMEDIATE");
        exec(db, "DROP TRIGGER Sefer_H_Yd_Trip_Insert");
        {
            Statement header(db, kHeader);
            Statement line(db,
                           "INSERT INTO Sefer_H_Yd (Kayit_No, Grupaj, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, MiktarKG, "
                           "B_Fiyat, Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Yuk_Yeri, Bos_Yeri, Arac_No, Arac_No2, "
                           "Yuk_ilce, Bos_ilce, MESAFE, Tasima_Tur, Yuk_Adr, Bos_Adr) "
                           "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0)");
            Statement row(db,
                          "INSERT INTO Sefer_Ozet_Yd (Sefer_No, Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, "
                          "Esit, Rota, Kg, Kg_Satir, Ytl, Ytl_Satir, Usd, Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, "
                          "Yuk_ilce, Bos_ilce) VALUES (?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                          "ON CONFLICT (Sefer_No) DO UPDATE SET Mesafe = excluded.Mesafe, Esit = excluded.Esit, "
                          "Rota = excluded.Rota, Kg = excluded.Kg, Kg_Satir = excluded.Kg_Satir, Ytl = excluded.Ytl, "
                          "Ytl_Satir = excluded.Ytl_Satir, Usd = excluded.Usd, Usd_Satir = excluded.Usd_Satir, "
                          "Mal_Kodu = excluded.Mal_Kodu, Yuk_Yeri = excluded.Yuk_Yeri, Bos_Yeri = excluded.Bos_Yeri, "
                          "Yuk_ilce = excluded.Yuk_ilce, Bos_ilce = excluded.Bos_ilce");
            state.ResumeTiming();
            HandRow kept;
            for (int i = 0; i < lines; ++i) {
                const shipment::store::LoadLine l = lineOf(trip.number, trip.firstEntry + i, i);
                sqlite3_bind_int64(header.s, 1, l.Kayit_No);
                header.run();
                sqlite3_bind_int64(line.s, 1, l.Kayit_No);
                line.text(2, l.tarih->toString(Qt::ISODate));
                sqlite3_bind_int64(line.s, 3, l.Sefer_No);
                line.text(4, l.Mal_Kodu);
                line.number(5, l.Miktar);
                line.text(6, l.Brm);
                line.number(7, l.MiktarKG);
                line.number(8, l.B_Fiyat);
                line.number(9, l.Tutar_Ytl);
                line.number(10, l.Tutar_Usd);
                line.number(11, l.Tutar_Euro);
                line.text(12, l.islem_Dvz);
                line.text(13, l.Yuk_Yeri);
                line.text(14, l.Bos_Yeri);
                sqlite3_bind_int64(line.s, 15, l.Arac_No);
                line.text(16, l.Yuk_ilce);
                line.text(17, l.Bos_ilce);
                line.number(18, l.MESAFE);
                sqlite3_bind_int64(line.s, 19, l.Tasima_Tur);
                line.run();
                kept.add(l);
                const shipment::store::LoadLine& r = kept.route;
                sqlite3_bind_int64(row.s, 1, l.Sefer_No);
                row.text(2, l.tarih->toString(Qt::ISODate));
                sqlite3_bind_int64(row.s, 3, l.Arac_No);
                sqlite3_bind_int64(row.s, 4, l.Tasima_Tur);
                row.number(5, kept.mesafe);
                sqlite3_bind_int64(row.s, 6, kept.esit);
                sqlite3_bind_int64(row.s, 7, kept.rota);
                row.number(8, kept.kg);
                sqlite3_bind_int64(row.s, 9, kept.kgLines);
                row.number(10, kept.ytl);
                sqlite3_bind_int64(row.s, 11, kept.ytlLines);
                row.number(12, kept.usd);
                sqlite3_bind_int64(row.s, 13, kept.usdLines);
                row.text(14, r.Mal_Kodu);
                row.text(15, r.Yuk_Yeri);
                row.text(16, r.Bos_Yeri);
                row.text(17, r.Yuk_ilce);
                row.text(18, r.Bos_ilce);
                row.run();
            }
            state.PauseTiming();
        }
        if (!rowIsTheLines(c, trip.number)) state.SkipWithError("the hand-kept row differs from the lines");
        exec(db, "ROLLBACK");
        state.ResumeTiming();
    }
    perLine(state, lines);
}
BENCHMARK(BM_TripLinesFloor)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

// As the row was kept before: the trip's row written again from all its lines
// at every line (the program's writes otherwise).
void BM_TripLinesRebuilt(benchmark::State& state) {
    db::Connection& c = company();
    const int lines = int(state.range(0));
    const NewTrip trip = newTrip(c);
    for (auto _ : state) {
        {
            state.PauseTiming();
            db::Transaction t(c);
            c.execute(QStringLiteral("DROP TRIGGER Sefer_H_Yd_Trip_Insert"));
            c.execute(QStringLiteral("CREATE TRIGGER Trip_Rebuilt AFTER INSERT ON Sefer_H_Yd BEGIN "
                                     "DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = NEW.Sefer_No; "
                                     "INSERT INTO Sefer_Ozet_Yd SELECT * FROM Sefer_Ozet_Hesap WHERE Sefer_No = NEW.Sefer_No; "
                                     "END"));
            state.ResumeTiming();
            for (int i = 0; i < lines; ++i) {
                c.execute(QString::fromLatin1(kHeader), {trip.firstEntry + i});
                shipment::store::saveLoadLine(c, lineOf(trip.number, trip.firstEntry + i, i));
            }
            state.PauseTiming();
            if (!rowIsTheLines(c, trip.number)) state.SkipWithError("the rebuilt row differs from the lines");
        }   // rolled back, the trigger with it
        state.ResumeTiming();
    }
    perLine(state, lines);
}
BENCHMARK(BM_TripLinesRebuilt)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
