// Saving one new fuel voucher with VAT (its look-ups, the "K" number, the
// expense and VAT postings, the Masraf_H_Yd row, one transaction) through
// expenses::store::saveExpenseVoucher, on a company of 1,000,000 ledger rows
// and 100,000 Masraf_H_Yd rows, beside one raw BEGIN IMMEDIATE transaction of
// statements prepared once that advances Evr and inserts the same headers,
// lines and row.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "statementcount.h"
#include "core/context.h"
#include "core/formats.h"
#include "expenses/vouchers/store.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace vouchers_bench {
namespace {

// The factor of ten goes with the k % 10 test in company(): a tenth of the ledger entries get an
// expense row, so 1,000,000 headers carry 100,000 rows. Change one and the proportion between the
// tables changes too.
const int kLedgerRows = benchRows(100000) * 10;

// Seeds the company on the first call and hands the same connection to both benchmarks after that,
// so vouchers saved by one stay in the tables the other works on. The folder is declared before
// the connection because the initialising lambda builds the file path from it.
db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // One transaction holds the whole seeding; otherwise each of the inserts below would
        // commit by itself.
        db::Transaction t(conn);
        // The plate must stay the same as in fuelVoucher() and in the raw vehicle look-up, which
        // also wants Sil = 0.
        conn.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sil) VALUES (7, '34 BN 7', 0)"));
        QSqlQuery header(conn.sql()), money(conn.sql()), row(conn.sql());
        header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                      "Evrak_Kodu, Evrak_No, islem_Kod, User_Code, Sil) "
                                      "VALUES (?, '2025-06-01', 770, '01', '001', 100, '01', '001', 22, ?, 36, '001', 0)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, "
                                     "Tutar_Dvz2, KDV) VALUES (?, 'YAKIT', 'YTL', 100, 0, 0, 0)"));
        row.prepare(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Masraf_Kod, Arac_No, "
                                   "Kdv_Kayit_No) VALUES (?, 0, '2025-06-01', ?, 1, 7, 0)"));
        for (int k = 1; k <= kLedgerRows; ++k) {
            const QString doc = QStringLiteral("K%1").arg(k);
            // Values bind by position, so they must be added in the order of the question marks;
            // after exec() the next addBindValue starts again at the first one.
            header.addBindValue(k);
            header.addBindValue(doc);
            if (!header.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            money.addBindValue(k);
            if (!money.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            // True for k = 1, 11, 21 and so on. The row takes the number and document of the
            // header just inserted, so it belongs to an existing entry.
            if (k % 10 == 1) {
                row.addBindValue(k);
                row.addBindValue(doc);
                if (!row.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            }
        }
        t.commit();
        // Run after the seeding so that the planner's statistics describe the filled tables, not
        // empty ones.
        conn.execute(QStringLiteral("ANALYZE"));
        core::LoadNumberFormats(conn);
        // The same code that the seeded headers and the raw header insert write into User_Code.
        core::session().UserCode = QStringLiteral("001");
        return &conn;
    }();
    return *c;
}

// The amounts are text with a decimal comma. A gross of 118,00 with 18,00 VAT leaves 100 net, and
// 18 % of 100 is 18: the same 100 and 18 that the raw benchmark binds to its two lines, so change
// them together.
expenses::store::ExpenseVoucher fuelVoucher() {
    expenses::store::ExpenseVoucher v;
    v.kind = expenses::store::VoucherKind::Fuel;
    v.plate = QStringLiteral("34 BN 7");
    v.expenseType = QStringLiteral("MAZOT");
    v.supplier = QStringLiteral("GENEL GİDERLER");
    v.gross = QStringLiteral("118,00");
    v.vatAmount = QStringLiteral("18,00");
    v.vatRate = QStringLiteral("18");
    v.currency = QStringLiteral("YTL");
    v.usdRate = v.euroRate = QStringLiteral("0,0000");
    v.km = QStringLiteral("1250");
    v.litres = QStringLiteral("40");
    v.description = QStringLiteral("depo");
    v.date = v.dueDate = QDate(2025, 6, 2);
    return v;
}

// The company and the voucher are made before the loop, so seeding is not timed. Each iteration
// saves the same values as a further voucher, and the tables grow as it runs.
void BM_SaveFuelVoucher(benchmark::State& state) {
    db::Connection& c = company();
    const expenses::store::ExpenseVoucher v = fuelVoucher();
    StatementCount count(handleOf(c));
    for (auto _ : state) {
        const auto out = expenses::store::saveExpenseVoucher(c, v);
        benchmark::DoNotOptimize(out.entry);
        count.report(state);
    }
}
BENCHMARK(BM_SaveFuelVoucher)->Unit(benchmark::kMicrosecond);

// The floor: the counter advanced, two headers with their lines and the row,
// prepared once; before them the look-ups a voucher cannot be saved without,
// as the clerk names what it posts to: the document type, the expense type by
// its name (its code and group, the window offering only fuel types), the
// vehicle by its plate and the VAT account of transaction type 7, the code and
// the vehicle's id written into the row.
void BM_SaveFuelVoucherRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    sqlite3_stmt *documentType = nullptr, *expenseType = nullptr, *vehicle = nullptr, *vatAccount = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused many times.
    sqlite3_prepare_v3(h, "SELECT 1 FROM Evrak_Turu WHERE Evrak_Kodu = 22", -1, SQLITE_PREPARE_PERSISTENT, &documentType,
                       nullptr);
    sqlite3_prepare_v3(h, "SELECT Masraf_Kod, Gider_Bilgisi FROM Masraf_Tanim_Yd WHERE Masraf_Tanim = 'MAZOT' LIMIT 1", -1,
                       SQLITE_PREPARE_PERSISTENT, &expenseType, nullptr);
    sqlite3_prepare_v3(h, "SELECT ID FROM Arac_Tanim_Yd WHERE Plaka = '34 BN 7' AND Sil = 0 ORDER BY ID LIMIT 1", -1,
                       SQLITE_PREPARE_PERSISTENT, &vehicle, nullptr);
    sqlite3_prepare_v3(h, "SELECT B_Ana_Hs FROM islem WHERE islem_Kod = 7", -1, SQLITE_PREPARE_PERSISTENT, &vatAccount,
                       nullptr);
    sqlite3_stmt *evr = nullptr, *next = nullptr, *head = nullptr, *line = nullptr, *row = nullptr;
    // RETURNING gives the advanced number from the update itself, with no second query: a counter
    // at 1 becomes 2 and the document is "K2".
    sqlite3_prepare_v3(h, "UPDATE Evr SET Evr_No = Evr_No + 1 WHERE On_Taki = 'K' RETURNING Evr_No", -1,
                       SQLITE_PREPARE_PERSISTENT, &evr, nullptr);
    // COALESCE turns the NULL that MAX gives on an empty table into 0, so numbering would start at
    // 1.
    sqlite3_prepare_v3(h, "SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit", -1, SQLITE_PREPARE_PERSISTENT, &next, nullptr);
    sqlite3_prepare_v3(h, "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
                          "islem_Kod, User_Code) VALUES (?, '2025-06-02', ?, '01', '001', 100, '01', '001', 22, ?, 36, '001')",
                       -1, SQLITE_PREPARE_PERSISTENT, &head, nullptr);
    sqlite3_prepare_v3(h, "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, iskonto_Oran, iskonto, Vade, "
                          "Tutar_Ytl, B_Fiyat, Tutar_Dvz1, Tutar_Dvz2, KDV) "
                          "VALUES (?, 'depo', 'YTL', 0, 0, 0, '2025-06-02', ?, 0, 0, 0, ?)",
                       -1, SQLITE_PREPARE_PERSISTENT, &line, nullptr);
    sqlite3_prepare_v3(h, "INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Km, Miktar, Alinan_Firma, "
                          "Aciklama, Masraf_Kod, Arac_No, Yer1, Yer2, Kdv_Kayit_No) "
                          "VALUES (?, 0, '2025-06-02', ?, 1250, 40, 'GENEL GİDERLER', 'depo', ?, ?, '', '', ?)",
                       -1, SQLITE_PREPARE_PERSISTENT, &row, nullptr);
    // The update in the loop needs a 'K' row to match, or it returns no number. A row that
    // conflicts with an existing one is ignored, which keeps the count already reached.
    sqlite3_exec(h, "INSERT OR IGNORE INTO Evr (On_Taki, Evr_No) VALUES ('K', 1)", nullptr, nullptr, nullptr);
    // Runs a statement to its end and resets it, so that it can be bound and stepped again in the
    // next round.
    const auto done = [h](sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {}
        sqlite3_reset(s);
        (void)h;
    };
    // A look-up that finds nothing would make the floor look cheaper than it is.
    bool failed = false;
    // Leaves the statement standing on its row so the caller can still read the columns; the
    // caller must reset it afterwards. A NULL first column counts as not found, and one miss keeps
    // the flag set for the whole run.
    const auto found = [&](sqlite3_stmt* s) {
        const bool row = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL;
        failed = failed || !row;
        return row;
    };
    StatementCount count(h);
    for (auto _ : state) {
        found(documentType);
        sqlite3_reset(documentType);
        // The value is copied out before the reset, after which the column can no longer be read.
        const qint64 typeCode = found(expenseType) ? sqlite3_column_int64(expenseType, 0) : 0;
        sqlite3_reset(expenseType);
        const qint64 vehicleId = found(vehicle) ? sqlite3_column_int64(vehicle, 0) : 0;
        sqlite3_reset(vehicle);
        found(vatAccount);
        sqlite3_reset(vatAccount);
        // IMMEDIATE takes the write lock at the start, so no other writer can come between reading
        // the highest entry number and inserting the next.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(evr);
        const QByteArray doc = "K" + QByteArray::number(sqlite3_column_int64(evr, 0));
        // The single step stops on the returned row, so the update is still in progress until this
        // reset; SQLite refuses to commit while a write statement is unfinished.
        sqlite3_reset(evr);
        qint64 entries[2];
        for (int i = 0; i < 2; ++i) {
            // Asked again for each header, because the second must see the first: after 1,000,000
            // entries the pair is 1,000,001 and 1,000,002.
            sqlite3_step(next);
            entries[i] = sqlite3_column_int64(next, 0);
            sqlite3_reset(next);
            sqlite3_bind_int64(head, 1, entries[i]);
            // The first pass posts the expense, 100 on account 770 with a KDV of 0; the second
            // posts the VAT, 18 on account 191 with a KDV of 18.
            sqlite3_bind_int(head, 2, i == 0 ? 770 : 191);
            sqlite3_bind_text(head, 3, doc.constData(), int(doc.size()), SQLITE_TRANSIENT);
            done(head);
            sqlite3_bind_int64(line, 1, entries[i]);
            sqlite3_bind_double(line, 2, i == 0 ? 100 : 18);
            sqlite3_bind_double(line, 3, i == 0 ? 0 : 18);
            done(line);
        }
        // The row hangs on the expense entry and names the VAT entry in Kdv_Kayit_No, so it can be
        // bound only when both numbers are known.
        sqlite3_bind_int64(row, 1, entries[0]);
        sqlite3_bind_text(row, 2, doc.constData(), int(doc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(row, 3, typeCode);
        sqlite3_bind_int64(row, 4, vehicleId);
        sqlite3_bind_int64(row, 5, entries[1]);
        done(row);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        count.report(state);
    }
    // Reported after the loop, so an iteration pays only for setting a flag.
    if (failed) state.SkipWithError("a look-up found nothing");
    for (sqlite3_stmt* s : {documentType, expenseType, vehicle, vatAccount, evr, next, head, line, row}) sqlite3_finalize(s);
}
BENCHMARK(BM_SaveFuelVoucherRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    // Qt needs the application object before it loads an SQL driver, so it is made before a
    // benchmark can call company().
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace vouchers_bench
