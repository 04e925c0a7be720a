// The AVIS notice list over a month's range on 50,000 notices, and the save of
// a new notice, each beside its floor: the same statements through raw sqlite3
// calls on the same handle (the list's rows made into QStrings; the insert in
// one BEGIN IMMEDIATE ... COMMIT, with the new row read back as the window
// keeps it for its next save).
#include <QCoreApplication>
#include <QDate>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "statementcount.h"
#include "benchsize.h"
#include "documents/carnets/store_avis.h"
#include "platform/db/db.h"

namespace avis_bench {
namespace {

namespace cs = documents::carnets::store;

// Read from the environment before main runs, as a namespace-scope constant. benchRows falls back
// to 50,000 when DRAVONIK_BENCH_ROWS is missing, not a number or not above zero, so the count is
// at least 1.
const int kNotices = benchRows(50000);
// Both days belong to the range. Of 50,000 notices, i from 19,389 to 20,802 are dated in this
// month, 1,414 rows: 19,389 * 1096 / 50,000 gives day 425 after 2007-01-01, which is 2008-03-01.
const QDate kFirst(2008, 3, 1), kLast(2008, 3, 31);

// The folder and the connection are function statics: the first benchmark that asks pays for the
// seeding, and later ones get the same file. Callers ask before their timed loop, which keeps the
// seeding out of the figures. The whole-number division i * 1096 / kNotices spreads the dates from
// 2007-01-01 to 2009-12-31; at 50,000 notices the largest product is 54,798,904, which fits an
// int.
db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // Has to come before the transaction, since SQLite does not change this setting inside
        // one. It holds for the whole connection, so the store's save and the raw save both run
        // without waiting for the disk.
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // Without one transaction around the loop, each insert would be a commit of its own.
        db::Transaction t(conn);
        // Three years of notices, about 45 a day.
        for (int i = 0; i < kNotices; ++i)
            conn.execute(QStringLiteral("INSERT INTO Avis (absender, emppfanger, infarmation, abladeadrsse, zollburo, "
                                        "lkwkennzeichen, abfdatum, abfstadt, anzahl, brutkg, cbm, frankartur, warenwert, "
                                        "transportfirma, dokumente, produktor, bankverbindung, erklearung) VALUES (?, ?, "
                                        "'bilgi', 'adres', 'gümrük', ?, ?, 'İSTANBUL', '10', '1000', '3', 'CIF', '500', "
                                        "'FİRMA', 'CMR', 'ÜRETİCİ', 'BANKA', '')"),
                         {QStringLiteral("GÖNDEREN %1").arg(i % 700), QStringLiteral("ALICI %1").arg(i % 900),
                          QStringLiteral("34 AB %1").arg(i % 2000),
                          QDate(2007, 1, 1).addDays(i * 1096 / std::max(1, kNotices))});
        t.commit();
        return &conn;
    }();
    return *c;
}

// A NULL column comes back as a null pointer with zero bytes and so becomes an empty string. The
// byte count is that of the UTF-8 text, not its number of characters.
QString columnText(sqlite3_stmt* s, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

void BM_AvisList(benchmark::State& state) {
    db::Connection& c = company();
    int rows = 0;
    for (auto _ : state) {
        // Starts again at each pass, so the counter shows the rows of one list and not the sum
        // over the iterations.
        rows = 0;
        cs::eachNotice(c, kFirst, kLast, std::nullopt, [&](const cs::AvisRow& r) {
            benchmark::DoNotOptimize(r.absender.size());
            ++rows;
        });
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AvisList)->Unit(benchmark::kMicrosecond);

void BM_AvisListRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3_stmt* s = nullptr;
    // Prepared once ahead of the timed loop, so the floor holds no cost of compiling the SQL.
    sqlite3_prepare_v2(handleOf(c), cs::AvisListSql, -1, &s, nullptr);
    const QByteArray first = kFirst.toString(Qt::ISODate).toUtf8();
    // The second bound is the day after the range, 2008-04-01 for a range ending on 2008-03-31.
    // Both byte arrays live outside the loop because SQLITE_STATIC makes SQLite keep the pointer
    // without copying the text.
    const QByteArray after = kLast.addDays(1).toString(Qt::ISODate).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, first.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, after.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_null(s, 3);
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The conversion to QString is part of the floor; handing its size to DoNotOptimize
            // keeps the compiler from dropping the work.
            for (int col = 0; col < 4; ++col) benchmark::DoNotOptimize(columnText(s, col).size());
            ++rows;
        }
        // The next pass binds again, and SQLite refuses a bind on a statement that has been
        // stepped and not reset.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AvisListRaw)->Unit(benchmark::kMicrosecond);

cs::AvisNotice sampleNotice() {
    cs::AvisNotice n;
    n.absender = QStringLiteral("GÖNDEREN LTD");
    n.emppfanger = QStringLiteral("ALICI GMBH");
    n.infarmation = QStringLiteral("satır 1\nsatır 2");
    n.abladeadrsse = QStringLiteral("Hafenstr. 4\nHamburg");
    n.zollburo = QStringLiteral("Kapıkule");
    n.lkwkennzeichen = QStringLiteral("34 ABC 01");
    // Lies inside kFirst to kLast, so saved copies left in the table would fall in the month the
    // list benchmarks read.
    n.abfdatum = QDate(2008, 3, 15);
    n.abfstadt = QStringLiteral("İSTANBUL");
    n.anzahl = QStringLiteral("33");
    n.brutkg = QStringLiteral("20000");
    n.cbm = QStringLiteral("80");
    n.frankartur = QStringLiteral("CIF");
    n.warenwert = QStringLiteral("50000");
    n.transportfirma = QStringLiteral("FİRMA");
    n.dokumente = QStringLiteral("CMR");
    n.produktor = QStringLiteral("ÜRETİCİ");
    n.bankverbindung = QStringLiteral("BANKA");
    n.erklearung = QStringLiteral("açıklama");
    return n;
}

void BM_AvisSave(benchmark::State& state) {
    db::Connection& c = company();
    // Needs a name to live until the function ends: it notes the highest rowid now and deletes the
    // rows above it after the timed loop. If the highest was 50,000, rows from 50,001 on go.
    const AddedRowsRemoved added(c, "Avis");
    const cs::AvisNotice n = sampleNotice();
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        benchmark::DoNotOptimize(cs::saveNotice(c, std::nullopt, n, {}));
        count.report(state);
    }
}
BENCHMARK(BM_AvisSave)->Unit(benchmark::kMicrosecond);

void BM_AvisSaveRaw(benchmark::State& state) {
    db::Connection& c = company();
    const AddedRowsRemoved added(c, "Avis");
    sqlite3* h = handleOf(c);
    sqlite3_stmt *begin = nullptr, *insert = nullptr, *readBack = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Avis (absender, emppfanger, infarmation, abladeadrsse, zollburo, lkwkennzeichen, "
                          "abfdatum, abfstadt, anzahl, brutkg, cbm, frankartur, warenwert, transportfirma, dokumente, "
                          "produktor, bankverbindung, erklearung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?)",
                       -1, &insert, nullptr);
    // The window keeps what the new notice stands on for its next save: the
    // row as stored, read back inside the transaction.
    sqlite3_prepare_v2(h, "SELECT rowid, * FROM Avis WHERE ID = ?", -1, &readBack, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr);
    const cs::AvisNotice n = sampleNotice();
    for (auto _ : state) {
        // Built inside the loop, so the floor pays for the UTF-8 conversion at each save. The
        // order must follow the insert's column list, and abfdatum must be set because it is
        // dereferenced.
        const QList<QByteArray> texts = {n.absender.toUtf8(), n.emppfanger.toUtf8(), n.infarmation.toUtf8(),
                                         n.abladeadrsse.toUtf8(), n.zollburo.toUtf8(), n.lkwkennzeichen.toUtf8(),
                                         n.abfdatum->toString(Qt::ISODate).toUtf8(), n.abfstadt.toUtf8(),
                                         n.anzahl.toUtf8(), n.brutkg.toUtf8(), n.cbm.toUtf8(), n.frankartur.toUtf8(),
                                         n.warenwert.toUtf8(), n.transportfirma.toUtf8(), n.dokumente.toUtf8(),
                                         n.produktor.toUtf8(), n.bankverbindung.toUtf8(), n.erklearung.toUtf8()};
        sqlite3_step(begin);
        sqlite3_reset(begin);
        // SQLite counts parameters from 1: texts[0] goes to parameter 1, absender, and texts[17]
        // to parameter 18, erklearung. The pointers are not copied and die with texts at the end
        // of the pass; the next pass binds all 18 again before it steps.
        for (int i = 0; i < texts.size(); ++i) sqlite3_bind_text(insert, i + 1, texts[i].constData(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // The rowid has to be taken before another insert on this handle replaces it. The row is
        // found only where ID equals that rowid.
        sqlite3_bind_int64(readBack, 1, sqlite3_last_insert_rowid(h));
        QByteArray stored;
        while (sqlite3_step(readBack) == SQLITE_ROW)
            for (int col = 0; col < sqlite3_column_count(readBack); ++col)
                stored.append(reinterpret_cast<const char*>(sqlite3_column_blob(readBack, col)),
                              sqlite3_column_bytes(readBack, col));
        // Ends the read before the commit and frees the statement for the next pass's bind.
        sqlite3_reset(readBack);
        benchmark::DoNotOptimize(stored.size());
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    // Finalized here, before added leaves scope and runs its DELETE, so none of these statements
    // is still open then.
    for (sqlite3_stmt* s : {begin, insert, readBack, commit}) sqlite3_finalize(s);
}
BENCHMARK(BM_AvisSaveRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    // The application object has to exist before the runs and outlive them; runBenchmarks closes
    // the connections before it goes.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace avis_bench
