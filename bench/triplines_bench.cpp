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
#include <map>
#include <optional>
#include <tuple>

#include "benchdb.h"
#include "benchsize.h"
#include "coverseed.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
#include "shipment/store_loading.h"

namespace triplines_bench {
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

// ---- a trip whose route line moves ----------------------------------------------------------
// A multi-drop trip entered nearest first on the company's busiest vehicle
// (some 5,500 trips in August 2009): each new line is longer than the trip's
// others and goes to another country, so the trip's route line moves and the
// trip leaves its month sums row for another at every line, taking the row's
// largest distance with it; the rows it passes through hold the month's other
// trips to that country (the seeded trips of August are given the trip's
// city names once, committed, so that their rows are the same). Beside it
// the same save without the month sums' triggers (dropped for the
// transaction): the floor. Each run ends in a rollback; the month sums are
// checked against the trips in the first run.
shipment::store::LoadLine risingLineOf(qint64 trip, qint64 entry, int i) {
    shipment::store::LoadLine l = lineOf(trip, entry, i);
    l.tarih = QDate(2009, 8, 14);
    l.Mal_Kodu = QStringLiteral("G1");
    l.Bos_Yeri = QStringLiteral("C%1").arg(i % 40);
    l.Bos_ilce = QString();
    l.MESAFE = 3000 + 10 * i;
    return l;
}

void shareAugustRows(db::Connection& c) {
    static bool done = false;
    if (done) return;
    done = true;
    db::Transaction t(c);
    c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Yuk_ilce = 'İSTANBUL', Bos_ilce = '' WHERE tarih >= '2009-08' "
                             "AND tarih < '2009-09' AND Yuk_ilce IS NULL"));
    t.commit();
}

bool monthIsTheTrips(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM (SELECT * FROM Sefer_Ay_Yd WHERE Ay = '2009-08' "
                                   "EXCEPT SELECT * FROM Sefer_Ay_Hesap WHERE Ay = '2009-08')) + "
                                   "(SELECT count(*) FROM (SELECT * FROM Sefer_Ay_Hesap WHERE Ay = '2009-08' "
                                   "EXCEPT SELECT * FROM Sefer_Ay_Yd WHERE Ay = '2009-08'))"))
               .toLongLong() == 0;
}

void risingTrip(benchmark::State& state, bool monthTriggers) {
    db::Connection& c = company();
    shareAugustRows(c);
    const int lines = int(state.range(0));
    const NewTrip trip = newTrip(c);
    bool checked = false;
    for (auto _ : state) {
        {
            state.PauseTiming();
            db::Transaction t(c);
            if (!monthTriggers)
                for (const char* name : {"Sefer_Ozet_Yd_Ay_Insert", "Sefer_Ozet_Yd_Ay_Delete",
                                         "Sefer_Ozet_Yd_Ay_Update_Out", "Sefer_Ozet_Yd_Ay_Update_In"})
                    c.execute(QStringLiteral("DROP TRIGGER ") + QLatin1String(name));
            state.ResumeTiming();
            for (int i = 0; i < lines; ++i) {
                c.execute(QString::fromLatin1(kHeader), {trip.firstEntry + i});
                shipment::store::saveLoadLine(c, risingLineOf(trip.number, trip.firstEntry + i, i));
            }
            state.PauseTiming();
            if (!rowIsTheLines(c, trip.number)) state.SkipWithError("the kept row differs from the lines");
            if (monthTriggers && !checked) {
                if (!monthIsTheTrips(c)) state.SkipWithError("the month sums differ from the trips");
                checked = true;
            }
        }   // rolled back, the triggers with it
        state.ResumeTiming();
    }
    perLine(state, lines);
}

void BM_TripLinesRising(benchmark::State& state) { risingTrip(state, true); }
BENCHMARK(BM_TripLinesRising)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_TripLinesRisingFloor(benchmark::State& state) { risingTrip(state, false); }
BENCHMARK(BM_TripLinesRisingFloor)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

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


// ---- "Sil" of the trip ---------------------------------------------------------------------

// The trip written as the program writes it (untimed, in the caller's transaction).
void writeTrip(db::Connection& c, const NewTrip& trip, int lines) {
    for (int i = 0; i < lines; ++i) {
        c.execute(QString::fromLatin1(kHeader), {trip.firstEntry + i});
        shipment::store::saveLoadLine(c, lineOf(trip.number, trip.firstEntry + i, i));
    }
}

// The trip's day's country sums and distance counts against its lines, and
// no row left for the deleted trip; false when they differ.
bool dayIsTheLines(db::Connection& c, qint64 trip) {
    const auto rows = [&](const QString& sql) {
        QStringList out;
        c.each(sql, {}, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
            out << cells.join(u'|');
        });
        return out;
    };
    const QString lines = QStringLiteral(
        "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No WHERE k.Tarih = '2009-07-15' AND k.Sil = 0 "
        "AND h.Bos_Yeri IS NOT NULL ");
    const bool sums =
        rows(QStringLiteral("SELECT Bos_Yeri, quote(Mesafe), Satir, Kg_Mikro, Ytl_Mikro, Usd_Mikro FROM Ulke_Toplam_Yd "
                            "WHERE Tarih = '2009-07-15' ORDER BY 1")) ==
        rows(QStringLiteral("SELECT h.Bos_Yeri COLLATE BINARY, quote(MAX(h.MESAFE)), COUNT(*), "
                            "IFNULL(SUM(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)), 0), "
                            "IFNULL(SUM(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)), 0), "
                            "IFNULL(SUM(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)), 0) ") +
             lines + QStringLiteral("GROUP BY 1 ORDER BY 1"));
    const bool distances =
        rows(QStringLiteral("SELECT Bos_Yeri, quote(Mesafe), Satir FROM Ulke_Mesafe_Yd WHERE Tarih = '2009-07-15' "
                            "ORDER BY 1, Mesafe")) ==
        rows(QStringLiteral("SELECT h.Bos_Yeri COLLATE BINARY, quote(h.MESAFE), COUNT(*) ") + lines +
             QStringLiteral("AND h.MESAFE IS NOT NULL GROUP BY 1, h.MESAFE ORDER BY 1, h.MESAFE"));
    const bool noRow =
        c.scalar(QStringLiteral("SELECT count(*) FROM Sefer_Ozet_Yd WHERE Sefer_No = ?"), {trip}).toLongLong() == 0;
    return sums && distances && noRow;
}

// The program's "Sil" of a trip of 40, 160 and 640 lines (deleteShipment: every
// line's header cancelled, the trip's row and lines removed, the costs looked
// for), every trigger the file keeps. Each run writes the trip first, untimed,
// and ends in a rollback.
void BM_TripDelete(benchmark::State& state) {
    db::Connection& c = company();
    const int lines = int(state.range(0));
    const NewTrip trip = newTrip(c);
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Transaction t(c);
            writeTrip(c, trip, lines);
            state.ResumeTiming();
            if (shipment::store::deleteShipment(c, trip.number) != shipment::store::ShipmentDeletion::Deleted)
                state.SkipWithError("not deleted");
            state.PauseTiming();
            if (!dayIsTheLines(c, trip.number)) state.SkipWithError("the kept sums differ from the lines");
        }   // rolled back
        state.ResumeTiming();
    }
    perLine(state, lines);
}
BENCHMARK(BM_TripDelete)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

// As the trip's row was kept before: written again from the lines that remain
// at every line removed (the program's delete otherwise).
void BM_TripDeleteRebuilt(benchmark::State& state) {
    db::Connection& c = company();
    const int lines = int(state.range(0));
    const NewTrip trip = newTrip(c);
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Transaction t(c);
            c.execute(QStringLiteral("DROP TRIGGER Sefer_H_Yd_Trip_Delete"));
            c.execute(QStringLiteral("CREATE TRIGGER Trip_Rebuilt AFTER DELETE ON Sefer_H_Yd BEGIN "
                                     "DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = OLD.Sefer_No; "
                                     "INSERT INTO Sefer_Ozet_Yd SELECT * FROM Sefer_Ozet_Hesap WHERE Sefer_No = OLD.Sefer_No; "
                                     "END"));
            writeTrip(c, trip, lines);
            // The delete's statements made again after the schema changed, untimed.
            shipment::store::deleteShipment(c, -1);
            state.ResumeTiming();
            if (shipment::store::deleteShipment(c, trip.number) != shipment::store::ShipmentDeletion::Deleted)
                state.SkipWithError("not deleted");
            state.PauseTiming();
            if (!dayIsTheLines(c, trip.number)) state.SkipWithError("the kept sums differ from the lines");
        }   // rolled back, the trigger with it
        state.ResumeTiming();
    }
    perLine(state, lines);
}
BENCHMARK(BM_TripDeleteRebuilt)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

// A bound statement of the raw handle that may return rows.
struct Query : Statement {
    using Statement::Statement;
    bool next() { return sqlite3_step(s) == SQLITE_ROW; }
    void done() { sqlite3_reset(s); }
};

// The floor: the same delete on the raw handle, the triggers of the trip's row
// and of the country sums dropped for the transaction and both kept by hand
// (the lines' values read once, taken out of each day and country in the
// program, its distances counted out and its largest distance read from the
// counts); the ledger's and the income sums' triggers fire on both sides.
void BM_TripDeleteFloor(benchmark::State& state) {
    db::Connection& c = company();
    const int lines = int(state.range(0));
    const NewTrip trip = newTrip(c);
    sqlite3* db = handleOf(c);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<db::Transaction> t;
        t.emplace(c);
        writeTrip(c, trip, lines);
        exec(db, "DROP TRIGGER Kayit_Country_Update");
        exec(db, "DROP TRIGGER Sefer_H_Yd_Country_Delete");
        exec(db, "DROP TRIGGER Sefer_H_Yd_Trip_Delete");
        {
            Query invoiced(db, "SELECT 1 FROM Sefer_H_Yd WHERE Sefer_No = ? AND Ftr = 1 LIMIT 1");
            Query read(db, "SELECT h.Kayit_No, k.Tarih, h.Bos_Yeri, h.MESAFE, h.MiktarKG, h.Tutar_Ytl, h.Tutar_Usd "
                           "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No WHERE h.Sefer_No = ? AND k.Sil = 0 "
                           "AND k.Tarih IS NOT NULL ORDER BY h.Kayit_No");
            Statement cancel(db, "UPDATE Kayit SET Sil = 1 WHERE Sil = 0 AND Kayit_No = ?");
            Statement sums(db, "UPDATE Ulke_Toplam_Yd SET Satir = Satir - ?3, Kg_Satir = Kg_Satir - ?4, "
                               "Kg_Mikro = Kg_Mikro - ?5, Ytl_Satir = Ytl_Satir - ?6, Ytl_Mikro = Ytl_Mikro - ?7, "
                               "Usd_Satir = Usd_Satir - ?8, Usd_Mikro = Usd_Mikro - ?9 WHERE Tarih = ?1 AND Bos_Yeri = ?2");
            Statement countOut(db, "UPDATE Ulke_Mesafe_Yd SET Satir = Satir - ?4 WHERE Tarih = ?1 AND Bos_Yeri = ?2 "
                                   "AND Mesafe = ?3");
            Statement countGone(db, "DELETE FROM Ulke_Mesafe_Yd WHERE Tarih = ? AND Bos_Yeri = ? AND Satir <= 0");
            Statement sumsGone(db, "DELETE FROM Ulke_Toplam_Yd WHERE Tarih = ? AND Bos_Yeri = ? AND Satir = 0");
            Statement largest(db, "UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(Mesafe) FROM Ulke_Mesafe_Yd "
                                  "WHERE Tarih = ?1 AND Bos_Yeri = ?2) WHERE Tarih = ?1 AND Bos_Yeri = ?2");
            Statement rowGone(db, "DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = ?");
            Statement linesGone(db, "DELETE FROM Sefer_H_Yd WHERE Sefer_No = ?");
            Query expenses(db, "SELECT Kayit_No, Kdv_Kayit_No, Odeme_Kayit_No FROM Masraf_H_Yd WHERE Sefer_No = ?");
            Query advances(db, "SELECT Kayit_No FROM Avans_YD WHERE Sefer_No = ?");
            const QByteArray fuelSql =
                QByteArrayLiteral("SELECT Kayit_No FROM Kayit WHERE Sil = 0 AND Evrak_Kodu IN (8, 16, 30) AND ") +
                shipment::store::FuelDocumentShipmentSql + " = ?";
            Query fuel(db, fuelSql.constData());
            state.ResumeTiming();

            sqlite3_bind_int64(invoiced.s, 1, trip.number);
            if (invoiced.next()) state.SkipWithError("invoiced");
            invoiced.done();
            struct Out {
                qint64 n = 0, kgN = 0, kg = 0, ytlN = 0, ytl = 0, usdN = 0, usd = 0;
                std::map<double, qint64> distances;
            };
            std::map<std::pair<QByteArray, QByteArray>, Out> days;
            const auto micro = [](sqlite3_stmt* q, int col, qint64& n, qint64& sum) {
                if (sqlite3_column_type(q, col) == SQLITE_NULL) return;
                ++n;
                sum += std::llround(sqlite3_column_double(q, col) * 1000000);
            };
            std::vector<qint64> entries;
            sqlite3_bind_int64(read.s, 1, trip.number);
            while (read.next()) {
                entries.push_back(sqlite3_column_int64(read.s, 0));
                if (sqlite3_column_type(read.s, 2) == SQLITE_NULL) continue;
                Out& o = days[{QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read.s, 1))),
                               QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read.s, 2)))}];
                ++o.n;
                if (sqlite3_column_type(read.s, 3) != SQLITE_NULL) ++o.distances[sqlite3_column_double(read.s, 3)];
                micro(read.s, 4, o.kgN, o.kg);
                micro(read.s, 5, o.ytlN, o.ytl);
                micro(read.s, 6, o.usdN, o.usd);
            }
            read.done();
            for (qint64 k : entries) {
                sqlite3_bind_int64(cancel.s, 1, k);
                cancel.run();
            }
            for (const auto& [key, o] : days) {
                const auto bindKey = [&](Statement& st) {
                    sqlite3_bind_text(st.s, 1, key.first.constData(), int(key.first.size()), SQLITE_STATIC);
                    sqlite3_bind_text(st.s, 2, key.second.constData(), int(key.second.size()), SQLITE_STATIC);
                };
                bindKey(sums);
                int i = 3;
                for (qint64 v : {o.n, o.kgN, o.kg, o.ytlN, o.ytl, o.usdN, o.usd}) sqlite3_bind_int64(sums.s, i++, v);
                sums.run();
                for (const auto& [distance, n] : o.distances) {
                    bindKey(countOut);
                    sqlite3_bind_double(countOut.s, 3, distance);
                    sqlite3_bind_int64(countOut.s, 4, n);
                    countOut.run();
                }
                bindKey(countGone);
                countGone.run();
                bindKey(sumsGone);
                sumsGone.run();
                bindKey(largest);
                largest.run();
            }
            sqlite3_bind_int64(rowGone.s, 1, trip.number);
            rowGone.run();
            sqlite3_bind_int64(linesGone.s, 1, trip.number);
            linesGone.run();
            for (Query* q : {&expenses, &advances}) {
                sqlite3_bind_int64(q->s, 1, trip.number);
                while (q->next()) benchmark::DoNotOptimize(sqlite3_column_int64(q->s, 0));
                q->done();
            }
            fuel.text(1, QString::number(trip.number));
            while (fuel.next()) benchmark::DoNotOptimize(sqlite3_column_int64(fuel.s, 0));
            fuel.done();
            state.PauseTiming();
        }
        if (!dayIsTheLines(c, trip.number)) state.SkipWithError("the hand-kept sums differ from the lines");
        t.reset();   // rolled back, the triggers with it
        state.ResumeTiming();
    }
    perLine(state, lines);
}
BENCHMARK(BM_TripDeleteFloor)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);


// ---- one line's cancel on a busy day ----------------------------------------------------

// The busy day of an Arg: a day of its own after the seeded years, holding
// Arg headers besides the measured lines (plain postings, no load line),
// written at its first run and kept.
QString busyDay(qint64 headers) {
    return QDate(2011, 5, 1).addDays(int(std::lround(std::log10(double(headers))))).toString(Qt::ISODate);
}
void fillDay(db::Connection& c, qint64 headers) {
    const QString day = busyDay(headers);
    const qint64 have = c.scalar(QStringLiteral("SELECT count(*) FROM Kayit WHERE Tarih = ?"), {day}).toLongLong();
    if (have >= headers) return;
    db::Transaction t(c);
    qint64 next = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) + 1 FROM Kayit")).toLongLong();
    for (qint64 i = have; i < headers; ++i)
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
                                 "VALUES (?, ?, 100, 600, 0, 'X', 0, 0)"),
                  {next++, day});
    t.commit();
}

// The cover sums' change as step 0063 applied it: a line leaving with its
// row's largest distance read the distance again from every header of its day.
const char* const kDayReadChange =
    "CREATE TRIGGER Ulke_Toplam_Degisim_Insert INSTEAD OF INSERT ON Ulke_Toplam_Degisim BEGIN "
    "INSERT INTO Ulke_Toplam_Yd (Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro) "
    "VALUES (NEW.Tarih, NEW.Bos_Yeri, NEW.Yon, CASE WHEN NEW.Yon > 0 THEN NEW.Mesafe END, "
    "NEW.Yon * (NEW.Kg IS NOT NULL), NEW.Yon * IFNULL(CAST(ROUND(NEW.Kg * 1000000) AS INTEGER), 0), "
    "NEW.Yon * (NEW.Ytl IS NOT NULL), NEW.Yon * IFNULL(CAST(ROUND(NEW.Ytl * 1000000) AS INTEGER), 0), "
    "NEW.Yon * (NEW.Usd IS NOT NULL), NEW.Yon * IFNULL(CAST(ROUND(NEW.Usd * 1000000) AS INTEGER), 0)) "
    "ON CONFLICT (Tarih, Bos_Yeri) DO UPDATE SET Satir = Satir + excluded.Satir, "
    "Mesafe = CASE WHEN excluded.Mesafe IS NULL THEN Mesafe WHEN Mesafe IS NULL OR excluded.Mesafe > Mesafe THEN excluded.Mesafe ELSE Mesafe END, "
    "Kg_Satir = Kg_Satir + excluded.Kg_Satir, Kg_Mikro = Kg_Mikro + excluded.Kg_Mikro, "
    "Ytl_Satir = Ytl_Satir + excluded.Ytl_Satir, Ytl_Mikro = Ytl_Mikro + excluded.Ytl_Mikro, "
    "Usd_Satir = Usd_Satir + excluded.Usd_Satir, Usd_Mikro = Usd_Mikro + excluded.Usd_Mikro; "
    "DELETE FROM Ulke_Toplam_Yd WHERE NEW.Yon < 0 AND Tarih = NEW.Tarih AND Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY AND Satir = 0; "
    "UPDATE Ulke_Toplam_Yd SET Mesafe = (SELECT MAX(h2.MESAFE) FROM Kayit k2 CROSS JOIN Sefer_H_Yd h2 ON h2.Kayit_No = k2.Kayit_No "
    "WHERE k2.Tarih = Ulke_Toplam_Yd.Tarih AND k2.Sil = 0 AND h2.Bos_Yeri = Ulke_Toplam_Yd.Bos_Yeri COLLATE BINARY) "
    "WHERE NEW.Yon < 0 AND NEW.Mesafe IS NOT NULL AND Tarih = NEW.Tarih AND Bos_Yeri = NEW.Bos_Yeri COLLATE BINARY "
    "AND Mesafe <= NEW.Mesafe; END";

// Two load lines of one country on the busy day, the first with the longer
// distance; its header is cancelled (core::CancelPosting, as "Sil" cancels a
// trip's headers), so the day's largest distance falls to the second's. Each
// run writes the lines first, untimed, and ends in a rollback.
void cancelOnBusyDay(benchmark::State& state, bool asBefore) {
    db::Connection& c = company();
    fillDay(c, state.range(0));
    const QString day = busyDay(state.range(0));
    const NewTrip trip = newTrip(c);
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Transaction t(c);
            if (asBefore) {
                c.execute(QStringLiteral("DROP TRIGGER Ulke_Toplam_Degisim_Insert"));
                c.execute(QString::fromLatin1(kDayReadChange));
            }
            for (int i = 0; i < 2; ++i) {
                c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                                         "Evrak_No, islem_Kod, Sil) VALUES (?, ?, 120, 600, '01', '001', 0, 'SF', 0, 0)"),
                          {trip.firstEntry + i, day});
                shipment::store::LoadLine l = lineOf(trip.number, trip.firstEntry + i, i);
                l.Bos_Yeri = QStringLiteral("C1");
                l.MESAFE = 3000 - 1000 * i;
                shipment::store::saveLoadLine(c, l);
            }
            // The statement the cancel runs made again after the schema changed, untimed.
            core::CancelPosting(c, -1);
            state.ResumeTiming();
            core::CancelPosting(c, trip.firstEntry);
            state.PauseTiming();
            if (c.scalar(QStringLiteral("SELECT Mesafe FROM Ulke_Toplam_Yd WHERE Tarih = ? AND Bos_Yeri = 'C1'"), {day})
                    .toDouble() != 2000)
                state.SkipWithError("the day's largest distance is not the second line's");
        }   // rolled back
        state.ResumeTiming();
    }
}
void BM_LineCancelOnABusyDay(benchmark::State& state) { cancelOnBusyDay(state, false); }
BENCHMARK(BM_LineCancelOnABusyDay)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// The same as step 0063 kept the largest distance: the day read again.
void BM_LineCancelOnABusyDayDayRead(benchmark::State& state) { cancelOnBusyDay(state, true); }
BENCHMARK(BM_LineCancelOnABusyDayDayRead)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace triplines_bench
