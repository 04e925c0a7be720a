// Loading a shipment by its number, without the window: the reader that the
// entry window's Enter in TxtSfrNo calls (shipment::save::readShipment: the
// load lines, the trip expenses with their VAT and payment postings, the
// advances, the fuel and the rates, every cell formatted as the grids show
// it), beside the same statements stepped bare on the raw SQLite handle of the
// same connection with the same bound values, each column read as text. The
// company holds 100,000 shipments and 1,000,000 ledger headers with their
// money lines (a quarter of them fuel issues of other shipments); the
// shipment read has 40 load lines, 19 expenses (half with their
// posting numbers stored, half found by number and date), 10 advances and 10
// fuel lines. The check a save of it makes first, inside its write lock
// (core::BasisWrite checking the basis over the 122 postings and the four groups of
// rows the load noted), is measured beside the same reads and digests stepped
// bare in the same transaction.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

#include "benchdb.h"
#include "benchsize.h"
#include "rawbasis.h"
#include "core/basis.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/save/load.h"
#include "shipment/store_costs.h"
#include "shipment/store_lines.h"
#include "shipment/store_loading.h"
#include "shipment/store_basis.h"

namespace shipment_load_bench {
namespace {

// Times one large shipment being read, checked before a save and searched for its fuel, each time
// as the project's code does it and as bare SQLite statements that serve as a floor. The
// benchmarks share one database, seeded by the first call of company() and left unchanged
// afterwards: they only read, or roll back. The raw variants take their handle from the same
// connection and mostly prepare the store's own SQL texts, so a change there reaches both sides.
// Row counts are compared with the seeded constants, and the raw read also compares its number of
// postings with that of the real load; a mismatch ends the run with an error instead of a time.
const int kShipments = benchRows(100000);
// The total of ledger headers before the measured shipment is added: the other shipments' headers
// count towards it, and the target's own 122 come on top.
const int kLedger = benchRows(1000000);
// One past the last number the seeding loop hands out, 100001 at full size, so the measured
// shipment shares no load line or fuel number with the others.
const qint64 kTarget = kShipments + 1;
constexpr int kLines = 40, kExpenses = 19, kAdvances = 10, kFuel = 10;

// Spreads rows over 700 days from 2009-01-01 and then starts again: n = 699 gives 2010-12-01, n =
// 700 gives 2009-01-01 once more. The target's day, 2010-05-03, lies inside that span, so its
// postings share their date with ordinary ledger rows.
QString isoDay(int n) { return QDate(2009, 1, 1).addDays(n % 700).toString(Qt::ISODate); }

// The database is built once per process, however often the library calls a benchmark function
// again to settle its iteration count. Callers fetch it before their timing loop, which keeps the
// seeding out of the measured time. The directory is declared before the connection because the
// initialiser already asks it for the file path.
db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // Has to come before the transaction, since SQLite refuses to change this setting inside
        // one. Durability does not matter for a file in a temporary directory.
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // One transaction around the whole seeding; without it each of the million and more
        // inserts would be a commit of its own.
        db::Transaction t(conn);
        conn.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL')"));
        conn.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (1, '34 AB 100', 1), "
                                    "(2, '34 TR 200', 1)"));
        conn.execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad) VALUES (1, 'ALİ VELİ')"));
        conn.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0)"));
        conn.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Ana_Hs, Grupkod) VALUES "
                                    "('0001', 'GÖNDEREN A.Ş.', 120, '01'), ('0002', 'ALICI GMBH', 120, '01'), "
                                    "('0003', 'PETROL OFİSİ', 320, '01'), ('0004', 'NAKLİYECİ LTD', 120, '01')"));
        conn.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, Birim1) "
                                    "VALUES (1, 'S1', 'MZT', 'MOTORİN', '01', 'LT')"));
        // Prepared once and run again with new values for each row, so the SQL is not parsed anew
        // per insert.
        QSqlQuery kayit(conn.sql()), money(conn.sql()), goods(conn.sql()), line(conn.sql()), expense(conn.sql()),
            advance(conn.sql());
        kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                     "Evrak_Kodu, Evrak_No, islem_Kod, Sil) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Vade, Tutar_Ytl, B_Fiyat, Tutar_Dvz1, "
                                     "Tutar_Dvz2, KDV) VALUES (?, 'YTL', ?, ?, ?, 0, 0, ?)"));
        goods.prepare(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Stok_Kodu, Cikan1, Birim1, Aciklama1, Depo_Kodu) "
                                     "VALUES (?, 'S1', ?, 'LT', 'YOL', '01')"));
        line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, "
                                    "MiktarKG, B_Fiyat, Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Ftr_MID1, Gond, "
                                    "Alici, Yuk_Yeri, Bos_Yeri, Arac_No, Arac_No2, Yuk_ilce, Bos_ilce, MESAFE, "
                                    "Sofor_Kod, BORCLU, irs_Tarih, irs_No, Tasima_Tur) VALUES (?, ?, ?, '20001', 10, "
                                    "'KG', 1000, 2.5, ?, 16.67, 12.5, 'YTL', '0001', '0001', '0002', '0052', '49', 1, "
                                    "2, 'İSTANBUL', 'KÖLN', 2500, 1, 'G', ?, 'TIR-1', 1)"));
        expense.prepare(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Km, Miktar, "
                                       "Alinan_Firma, Masraf_Kod, Arac_No, Kdv_Kayit_No, Odeme_Kayit_No) "
                                       "VALUES (?, ?, ?, ?, 0, 0, 'GENEL GİDERLER', 3, 1, ?, ?)"));
        advance.prepare(QStringLiteral("INSERT INTO Avans_YD (Sefer_No, Tutar, P_Birim, Durum, Kayit_No) "
                                       "VALUES (?, ?, 'YTL', ?, ?)"));
        qint64 next = 0;
        // Writes one ledger posting, a Kayit header and its Cari_H money line under the same new
        // number, and returns that number so the caller can hang a load line, expense, advance or
        // goods row on it. Numbers run on from 1 without gaps. Both account groups are fixed at
        // '01', and the money line falls due on the posting's own day.
        const auto header = [&](const QString& day, int dCls, const QString& dId, int cCls, const QString& cId,
                                int docType, const QString& docNo, int trType, double ytl, double vat = 0) {
            ++next;
            run(kayit, {next, day, dCls, QStringLiteral("01"), dId, cCls, QStringLiteral("01"), cId, docType, docNo,
                        trType});
            run(money, {next, day, ytl, 0, vat});
            return next;
        };

        // The other shipments: one load line each, and the rest of the ledger.
        for (int s = 1; s <= kShipments; ++s) {
            // This loop is the first to call header, so here the posting number equals the
            // shipment number: shipment 5 has posting 5.
            const qint64 k = header(isoDay(s), 120, QStringLiteral("0001"), 600, QStringLiteral("001"), 0,
                                    QStringLiteral("K%1").arg(s), 0, 25);
            run(line, {k, isoDay(s), s, 25, isoDay(s)});
        }
        // Every fourth a fuel issue of another shipment (document type 30), the rest trip expenses.
        for (int n = kShipments; n < kLedger; ++n) {
            const bool fuel = n % 4 == 0;
            const QString number = fuel ? QStringLiteral("%1YD%2").arg(n).arg(n % kShipments + 1)
                                        : QStringLiteral("K%1").arg(n);
            header(isoDay(n), 740, QStringLiteral("001"), fuel ? 153 : 100, fuel ? QStringLiteral("Y1")
                                                                                 : QStringLiteral("001"),
                   fuel ? 30 : 22, number, fuel ? 69 : 36, n % 1000);
        }

        // The shipment read.
        const QString day = QStringLiteral("2010-05-03");
        // Amounts run from 25 to 64, the same in the posting and in its load line.
        for (int i = 0; i < kLines; ++i) {
            const qint64 k = header(day, 120, QStringLiteral("0001"), 600, QStringLiteral("001"), 0,
                                    QStringLiteral("TIR-1"), 0, 25 + i);
            run(line, {k, day, kTarget, 25 + i, day});
        }
        for (int i = 0; i < kExpenses; ++i) {
            const QString number = QStringLiteral("E-%1").arg(i);
            // Each expense takes three postings under one document number and day: the cost of
            // 100, its VAT of 18 and the payment of 118, the sum of both.
            const qint64 e = header(day, 740, QStringLiteral("001"), 770, QStringLiteral("001"), 22, number, 36, 100);
            const qint64 v = header(day, 191, QStringLiteral("001"), 770, QStringLiteral("001"), 22, number, 36, 18, 18);
            const qint64 p = header(day, 770, QStringLiteral("001"), 100, QStringLiteral("001"), 10, number, 36, 118);
            // Even expenses, ten of the 19, store the numbers of their VAT and payment postings.
            // The other nine store NULL in both, which sends the reader to the search by document
            // number and date.
            const bool known = i % 2 == 0;
            run(expense, {e, kTarget, day, number, known ? QVariant(v) : db::Null(), known ? QVariant(p) : db::Null()});
        }
        for (int i = 0; i < kAdvances; ++i) {
            // Every third advance, i = 2, 5 and 8, is of the other kind: status "A" with its own
            // accounts and transaction type. That leaves seven with "B".
            const bool given = i % 3 != 2;
            const qint64 a = header(QDate(2010, 5, 1).addDays(i).toString(Qt::ISODate), given ? 195 : 100,
                                    QStringLiteral("001"), given ? 100 : 320, given ? QStringLiteral("001")
                                                                                    : QStringLiteral("0003"),
                                    23, QStringLiteral("K900"), given ? 63 : 64, 100 + i);
            run(advance, {kTarget, 100 + i, given ? "B" : "A", a});
        }
        for (int i = 0; i < kFuel; ++i) {
            const QString number = QStringLiteral("%1YD%2").arg(5000 + i).arg(kTarget);
            // Even fuel lines get a second posting under the same document number ahead of the
            // issue, odd ones have the issue alone: 15 postings for ten lines. With 40 for load
            // lines, 57 for expenses and 10 for advances this makes the target's 122.
            if (i % 2 == 0)
                header(day, 153, QStringLiteral("S1"), 320, QStringLiteral("0003"), 8, number, 6, 250);
            const qint64 issue = i % 2 == 0 ? header(day, 120, QStringLiteral("0004"), 153, QStringLiteral("S1"), 16,
                                                     number, 25, 250)
                                            : header(day, 740, QStringLiteral("001"), 153, QStringLiteral("S1"), 30,
                                                     number, 69, 250);
            // The goods row hangs on the issue, not on the posting written before it.
            run(goods, {issue, 100});
        }
        shipment::store::saveRates(conn, {kTarget, 1.4567, 2.0512});
        t.commit();
        // Runs after the commit, over the full tables, so that SQLite's planner chooses indexes by
        // the real row counts. Without statistics the timings could rest on another query plan.
        conn.execute(QStringLiteral("ANALYZE"));
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

// The length is passed along, so the text is not cut at an embedded zero byte. A NULL column gives
// a null pointer with length 0 and so an empty string. The result is a copy and outlives the next
// step of the statement.
QString textOf(sqlite3_stmt* s, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

void BM_ReadShipment(benchmark::State& state) {
    db::Connection& c = company();
    for (auto _ : state) {
        auto s = shipment::save::readShipment(c, kTarget);
        // A read that finds too little would look fast, so the sizes are checked in each pass: 40
        // lines, 19 expenses, 10 advances and 10 fuel lines.
        if (!s || s->lines.size() != kLines || s->expenses.size() != kExpenses || s->advances.size() != kAdvances ||
            s->fuel.size() != kFuel)
            state.SkipWithError("the shipment did not read whole");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ReadShipment)->Unit(benchmark::kMicrosecond);

void BM_ReadShipmentRaw(benchmark::State& state) {
    db::Connection& c = company();
    sqlite3* h = handleOf(c);
    // Runs before the timing loop, so the floor holds binding and stepping but no parsing of SQL.
    const auto prepare = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(h));
        return s;
    };
    sqlite3_stmt* lines = prepare(shipment::store::StoredLinesSql);
    sqlite3_stmt* expenses = prepare(shipment::store::TripExpensesSql);
    // The statement of shipment::store::transactionTypeDebit, for type 7.
    sqlite3_stmt* vatAccount = prepare("SELECT B_Ana_Hs FROM islem WHERE islem_Kod = ?");
    sqlite3_stmt* vatByKey = prepare(shipment::store::VatByKeySql);
    sqlite3_stmt* vatLookup = prepare(shipment::store::VatLookupSql);
    sqlite3_stmt* paymentByKey = prepare(shipment::store::PaymentByKeySql);
    sqlite3_stmt* paymentLookup = prepare(shipment::store::PaymentLookupSql);
    sqlite3_stmt* advances = prepare(shipment::store::AdvancesOfShipmentSql);
    sqlite3_stmt* fuel = prepare(shipment::store::StoredFuelSql);
    sqlite3_stmt* rates = prepare("SELECT Sefer_No, Usd_Kur, Euro_Kur FROM Sefer_Kur WHERE Sefer_No = ?");
    // Kept as text because it is bound as text, and kept outside the loop because SQLITE_STATIC
    // makes SQLite use these bytes in place rather than copy them.
    const QByteArray fuelNumber = QByteArray::number(kTarget);
    // The stamps the save will check: the postings the grids show and the
    // shipment's four groups of rows, read in the same snapshot as the rows.
    rawbasis::Stamps stamps(state, h,
                            {{"Sefer_H_Yd", "Sefer_No"}, {"Masraf_H_Yd", "Sefer_No"}, {"Avans_YD", "Sefer_No", {"ID"}},
                             {"Sefer_Kur", "Sefer_No", {"ID"}}});
    const QByteArray number = "[" + QByteArray::number(kTarget) + "]";
    // The load lines' posting number is found by column name, ignoring case, so this does not
    // depend on where the statement lists it. The expense, advance and fuel columns below are read
    // by fixed position and must follow any change in their SQL.
    int lineEntry = -1;
    for (int i = 0; i < sqlite3_column_count(lines); ++i)
        if (sqlite3_stricmp(sqlite3_column_name(lines, i), "Kayit_No") == 0) {
            lineEntry = i;
            break;
        }
    // Carries the number of distinct postings of the last pass out of the loop, for the comparison
    // with the real load at the end.
    std::size_t noted = 0;
    // What an expense row leaves behind for its two lookups. The texts are copied, since the
    // pointers SQLite returns are no longer valid after the next step.
    struct Keys {
        QByteArray number, date;
        sqlite3_int64 vat = 0, payment = 0;
        bool known = false;
    };
    for (auto _ : state) {
        // A plain BEGIN takes no lock yet; the first SELECT fixes the state that all reads up to
        // the COMMIT see. Without it each statement would be its own transaction, and rows and
        // stamps could come from different states.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<qint64> entries;
        // Collects the posting numbers whose stamps are read later. NULL and zero are passed over,
        // so a row that lacks a posting adds nothing.
        const auto entry = [&](sqlite3_stmt* s, int i) {
            if (sqlite3_column_type(s, i) != SQLITE_NULL && sqlite3_column_int64(s, i) > 0)
                entries.push_back(sqlite3_column_int64(s, i));
        };
        sqlite3_bind_int64(lines, 1, kTarget);
        // n counts only the rows of the four lists, 40 + 19 + 10 + 10 = 79; VAT, payment and rate
        // rows stay out of it.
        int n = stepAll(lines, [&](sqlite3_stmt* s) { entry(s, lineEntry); });
        sqlite3_bind_int64(expenses, 1, kTarget);
        std::vector<Keys> keys;
        n += stepAll(expenses, [&](sqlite3_stmt* s) {
            entry(s, 0);
            Keys k;
            k.date = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            k.number = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
            // The VAT key alone decides which way both lookups go. The seeding sets the two keys
            // together or leaves both NULL, so they never disagree here.
            k.known = sqlite3_column_type(s, 12) != SQLITE_NULL;
            k.vat = sqlite3_column_int64(s, 12);
            k.payment = sqlite3_column_int64(s, 13);
            keys.push_back(k);
        });
        // Read once per pass and declared outside the expense loop, because the bindings below
        // point into its bytes.
        QByteArray account;
        sqlite3_bind_int(vatAccount, 1, 7);
        stepAll(vatAccount, [&](sqlite3_stmt* s) { account = textOf(s, 0).toLatin1(); });
        for (const Keys& k : keys) {
            // The first posting each lookup finds is the one the grid shows.
            bool vatFound = false, paymentFound = false;
            const auto vat = [&](sqlite3_stmt* s) {
                if (!vatFound) entry(s, 0);
                vatFound = true;
            };
            const auto payment = [&](sqlite3_stmt* s) {
                if (!paymentFound) entry(s, 0);
                paymentFound = true;
            };
            // Both ways are taken in each pass: ten expenses go by stored key, nine by document
            // number and date.
            if (k.known) {
                sqlite3_bind_int64(vatByKey, 1, k.vat);
                stepAll(vatByKey, vat);
                sqlite3_bind_int64(paymentByKey, 1, k.payment);
                stepAll(paymentByKey, payment);
            } else {
                sqlite3_bind_text(vatLookup, 1, k.number.constData(), int(k.number.size()), SQLITE_STATIC);
                sqlite3_bind_text(vatLookup, 2, k.date.constData(), int(k.date.size()), SQLITE_STATIC);
                // The account text is cut by position: the first three characters as a number, the
                // next two and the last three as texts. From "19101001" come 191, "01" and "001",
                // the values the seeded VAT postings carry.
                sqlite3_bind_int(vatLookup, 3, account.left(3).toInt());
                sqlite3_bind_text(vatLookup, 4, account.constData() + 3, 2, SQLITE_STATIC);
                sqlite3_bind_text(vatLookup, 5, account.constData() + 5, 3, SQLITE_STATIC);
                stepAll(vatLookup, vat);
                sqlite3_bind_text(paymentLookup, 1, k.number.constData(), int(k.number.size()), SQLITE_STATIC);
                sqlite3_bind_text(paymentLookup, 2, k.date.constData(), int(k.date.size()), SQLITE_STATIC);
                stepAll(paymentLookup, payment);
            }
        }
        sqlite3_bind_int64(advances, 1, kTarget);
        n += stepAll(advances, [&](sqlite3_stmt* s) { entry(s, 0); });
        sqlite3_bind_text(fuel, 1, fuelNumber.constData(), int(fuelNumber.size()), SQLITE_STATIC);
        // A fuel line can name two postings, its issue and the one seeded beside it for even
        // lines, so both columns are noted.
        n += stepAll(fuel, [&](sqlite3_stmt* s) {
            entry(s, 0);
            entry(s, 1);
        });
        sqlite3_bind_int64(rates, 1, kTarget);
        stepAll(rates);
        // std::unique drops only neighbouring duplicates, hence the sort first. A posting reached
        // by more than one statement is then stamped and counted once.
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        auto basis = stamps.postings(rawbasis::numbers(entries), entries.size());
        // g follows the order of the table list given to stamps above, so the two have to change
        // together. One shipment number goes in, so one stamp comes back per group.
        for (std::size_t g = 0; g < 4; ++g) basis.push_back(stamps.rows(g, number, 1)[0]);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        noted = entries.size();
        if (n != kLines + kExpenses + kAdvances + kFuel) state.SkipWithError("the shipment did not read whole");
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(basis);
    }
    // The postings whose stamps it read are those the project's load notes.
    if (const auto loaded = shipment::save::readShipment(c, kTarget);
        !loaded || std::size_t(loaded->basis.postings().size()) != noted)
        state.SkipWithError("the floor read the stamps of other postings than the load");
    for (sqlite3_stmt* s : {lines, expenses, vatAccount, vatByKey, vatLookup, paymentByKey, paymentLookup, advances,
                            fuel, rates})
        sqlite3_finalize(s);
}
BENCHMARK(BM_ReadShipmentRaw)->Unit(benchmark::kMicrosecond);

// The check a save makes first inside its transaction: every posting and
// row group the load noted read again and compared, one statement per table.
// The transaction is rolled back; it takes the write lock as a save does.
void BM_CheckShipmentBasis(benchmark::State& state) {
    db::Connection& c = company();
    // Loaded once, outside the timing. The basis stays valid for all passes because none of them
    // changes a row.
    const auto s = shipment::save::readShipment(c, kTarget);
    if (!s) {
        state.SkipWithError("the shipment did not read");
        return;
    }
    state.counters["postings"] = double(s->basis.postings().size());
    for (auto _ : state) {
        core::BasisWrite t(c, s->basis);   // begins the transaction and checks the basis
    }
}
BENCHMARK(BM_CheckShipmentBasis)->Unit(benchmark::kMicrosecond);

// The floor: the same statements (the ledger's five tables over the entries
// as one JSON array, the shipment's four tables by its number) stepped bare in
// BEGIN IMMEDIATE, every column's type and text read into one SHA-1 per
// posting and per group, then ROLLBACK.
void BM_CheckShipmentBasisRaw(benchmark::State& state) {
    db::Connection& c = company();
    const auto loaded = shipment::save::readShipment(c, kTarget);
    if (!loaded) {
        state.SkipWithError("the shipment did not read");
        return;
    }
    sqlite3* h = handleOf(c);
    // Builds a JSON array and turns its last comma into the closing bracket: postings 7 and 9 give
    // "[7,9,", then "[7,9]".
    QByteArray keys = "[";
    for (qint64 e : loaded->basis.postings()) keys += QByteArray::number(e) + ',';
    keys.back() = ']';
    std::vector<sqlite3_stmt*> ledger, own;
    const auto prepare = [&](const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(h));
        return st;
    };
    // json_each numbers the array's elements from 0, and that key leads each row back to its
    // posting. Ordering by key and then rowid fixes the order of the bytes, on which the digest
    // depends.
    for (const char* table : {"Kayit", "Cari_H", "Stok_H", "Cari_Sip", "Stok_Sip"})
        ledger.push_back(prepare(QByteArray("SELECT j.key, T.* FROM json_each(?) AS j JOIN \"") + table +
                                 "\" AS T ON T.\"Kayit_No\" = j.value ORDER BY j.key, T.rowid"));
    for (const core::RowGroup& g : shipment::store::rows::All)
        own.push_back(prepare("SELECT j.key, T.* FROM json_each(?) AS j JOIN \"" + g.table.toLatin1() + "\" AS T ON T.\"" +
                              g.keyColumn.toLatin1() + "\" = j.value ORDER BY j.key, T.rowid"));
    const QByteArray number = "[" + QByteArray::number(kTarget) + "]";
    // Appends each row to the buffer its key names, leaving out the key itself. The type goes in
    // front of the text so that equal texts of different types stay apart: integer 1 gives "1:1",
    // text '1' gives "3:1", NULL gives "5:" and an empty text "3:". The type is read first because
    // fetching the text may convert the value. The two control characters end a column and a row,
    // so neighbouring values cannot run together.
    const auto digest = [](sqlite3_stmt* st, std::vector<QByteArray>& rows) {
        stepAll(st, [&](sqlite3_stmt* r) {
            QByteArray& out = rows[std::size_t(sqlite3_column_int(r, 0))];
            for (int i = 1; i < sqlite3_column_count(r); ++i) {
                out += QByteArray::number(sqlite3_column_type(r, i)) + ':';
                out.append(reinterpret_cast<const char*>(sqlite3_column_text(r, i)), sqlite3_column_bytes(r, i));
                out += '\x1f';
            }
            out += '\x1d';
        });
    };
    const std::size_t postings = std::size_t(loaded->basis.postings().size());
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Fresh buffers for each pass, one per posting. What a posting has in several tables
        // gathers in the same buffer, in the order of the ledger list.
        std::vector<QByteArray> rows(postings);
        for (sqlite3_stmt* st : ledger) {
            sqlite3_bind_text(st, 1, keys.constData(), int(keys.size()), SQLITE_STATIC);
            digest(st, rows);
        }
        QByteArray all;
        // SHA-1 gives 20 bytes, so 122 postings and four groups come to 2520 bytes.
        for (const QByteArray& r : rows) all += QCryptographicHash::hash(r, QCryptographicHash::Sha1);
        for (sqlite3_stmt* st : own) {
            // The array bound here has the shipment number as its only element, so every row
            // carries key 0 and lands in this one buffer.
            std::vector<QByteArray> group(1);
            sqlite3_bind_text(st, 1, number.constData(), int(number.size()), SQLITE_STATIC);
            digest(st, group);
            all += QCryptographicHash::hash(group[0], QCryptographicHash::Sha1);
        }
        benchmark::DoNotOptimize(all);
        // Nothing was written; this gives the write lock back and lets the next pass begin, as
        // SQLite does not nest transactions.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : ledger) sqlite3_finalize(st);
    for (sqlite3_stmt* st : own) sqlite3_finalize(st);
}
BENCHMARK(BM_CheckShipmentBasisRaw)->Unit(benchmark::kMicrosecond);

// The fuel lines alone: through the index on the shipment number a fuel
// document number ends in, and as a pattern over every document number (the
// statement's form before that index), both stepped bare.
void fuelLines(benchmark::State& state, const QString& condition, const QByteArray& value) {
    db::Connection& c = company();
    QString sql = QString::fromLatin1(shipment::store::StoredFuelSql);
    // Has to come out letter for letter as the expression stands in the store's statement, alias
    // included. Otherwise the replacement below finds nothing and the statement keeps its own
    // condition.
    const QString expression = QString::fromLatin1(shipment::store::FuelDocumentShipmentSql)
                                   .replace(QLatin1String("Evrak_No"), QLatin1String("i.Evrak_No"));
    sql.replace(expression + QStringLiteral(" = ?"), condition);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handleOf(c), text.constData(), -1, &s, nullptr) != SQLITE_OK)
        state.SkipWithError("prepare failed");
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, value.constData(), int(value.size()), SQLITE_STATIC);
        const int n = stepAll(s);
        // Both conditions must find the same ten lines, or their times could not be compared.
        if (n != kFuel) state.SkipWithError("the fuel did not read whole");
    }
    sqlite3_finalize(s);
}

void BM_FuelLinesRaw(benchmark::State& state) {
    const QString expression = QString::fromLatin1(shipment::store::FuelDocumentShipmentSql)
                                   .replace(QLatin1String("Evrak_No"), QLatin1String("i.Evrak_No"));
    // The condition put in equals the one taken out, so this runs the store's statement as it
    // stands, with the number bound as text.
    fuelLines(state, expression + QStringLiteral(" = ?"), QByteArray::number(kTarget));
}
BENCHMARK(BM_FuelLinesRaw)->Unit(benchmark::kMicrosecond);

void BM_FuelLinesByPatternRaw(benchmark::State& state) {
    // The pattern "%YD100001" finds "5000YD100001". Since it begins with a wildcard, no index can
    // narrow the search, so this one is reported in milliseconds and not in microseconds.
    fuelLines(state, QStringLiteral("i.Evrak_No LIKE ?"), "%YD" + QByteArray::number(kTarget));
}
BENCHMARK(BM_FuelLinesByPatternRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    // The application object has to exist before the first benchmark opens the database, because
    // Qt loads its SQL drivers as plugins. No window is created, so the core application is
    // enough.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace shipment_load_bench
