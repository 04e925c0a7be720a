// The fuel list of one vehicle over a year with its VAT and row texts, on a
// company of 1,000,000 ledger rows and 100,000 Masraf_H_Yd rows (100 vehicles,
// every voucher with a VAT posting; half linked by Kdv_Kayit_No, half Null and
// found by document number and date), through the list store beside a raw
// SQLite stepping loop over the plain SQL of the same rows (one statement
// joining each voucher to its VAT posting), formatted by hand as the list shows them.
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "benchsize.h"
#include "core/context.h"
#include "core/formats.h"
#include "expenses/lists/store.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace expenselists_bench {
namespace {

// Ten ledger rows go to each voucher, so the ledger always holds whole groups: if benchRows gives
// 100,000, there are 1,000,000 rows and 100,000 vouchers.
const int kLedgerRows = benchRows(100000) * 10;
const int kVouchers = kLedgerRows / 10;
constexpr int kVehicles = 100;
// The raw SQL spells this out as Arac_No = 7, and the year's two dates as literals. A change on
// one side alone makes the two lists differ, and the raw benchmark then ends with an error.
constexpr qint64 kVehicle = 7;

// Built on the first call and shared by both benchmarks. Each calls it before its timed loop, so
// the seeding is not measured. The directory is static as well, because the database file has to
// outlive this call.
db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // One transaction spans all the inserts; without it each one would commit by itself and
        // the seeding would take far longer.
        db::Transaction t(conn);
        QSqlQuery header(conn.sql()), money(conn.sql()), row(conn.sql()), vehicle(conn.sql());
        vehicle.prepare(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sil) VALUES (?, ?, 0)"));
        for (int v = 1; v <= kVehicles; ++v) {
            vehicle.addBindValue(v);
            vehicle.addBindValue(QStringLiteral("34 BN %1").arg(v));
            if (!vehicle.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
        }
        header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                      "Evrak_Kodu, Evrak_No, islem_Kod, User_Code, Sil) "
                                      "VALUES (?, ?, ?, '01', '001', 100, '01', '001', 22, ?, 36, '001', 0)"));
        money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, "
                                     "Tutar_Dvz2, KDV) VALUES (?, 'YAKIT', 'YTL', ?, 0, 0, 0)"));
        // The expense code is fixed at 1. The raw SQL joins it to Masraf_Tanim_Yd and keeps only
        // 'Yakıt Gideri', so the rows are listed only while code 1 is of that type.
        row.prepare(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Km, Miktar, "
                                   "Alinan_Firma, Aciklama, Masraf_Kod, Arac_No, Kdv_Kayit_No) "
                                   "VALUES (?, 0, ?, ?, ?, 40, 'GENEL GİDERLER', 'depo', 1, ?, ?)"));
        const QDate first(2025, 1, 1);
        // Rows k = 10 i + 1 are vouchers, k + 1 their VAT; the rest other postings.
        for (int k = 1; k <= kLedgerRows; ++k) {
            // Rows 1 to 10 make group 0 with slots 0 to 9, and row 11 opens group 1 at slot 0.
            const int i = (k - 1) / 10;
            const int slot = (k - 1) % 10;
            // The remainder runs from 0 to 364, which keeps every date inside 2025, the year both
            // benchmarks read.
            const QString day = first.addDays(i % 365).toString(Qt::ISODate);
            // All ten rows of a group share this document number and the day. That pair is what
            // leads from an unlinked voucher to its VAT posting.
            const QString doc = QStringLiteral("K%1").arg(i);
            header.addBindValue(k);
            header.addBindValue(day);
            // Account 191 marks the VAT posting, and the raw SQL searches for it by that number.
            // Slot 0 is the voucher itself, and the other eight rows are ledger bulk that the list
            // must pass over.
            header.addBindValue(slot == 0 ? 770 : slot == 1 ? 191 : 120);
            header.addBindValue(doc);
            if (!header.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            money.addBindValue(k);
            money.addBindValue(slot == 1 ? 18.0 : 100.0);
            if (!money.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            if (slot == 0 && i < kVouchers) {
                row.addBindValue(k);
                row.addBindValue(day);
                row.addBindValue(doc);
                row.addBindValue(1000 + i);
                // Spreads the vouchers evenly over vehicles 1 to 100. Vehicle 7 gets i = 6, 106,
                // 206 and so on, which is 1,000 of 100,000 vouchers.
                row.addBindValue(i % kVehicles + 1);
                // An odd i stores the number of the VAT row just after the voucher: i = 1 has k =
                // 11 and links 12. An even i stores a typed Null.
                row.addBindValue(i % 2 ? QVariant(k + 1) : QVariant(QMetaType(QMetaType::LongLong)));
                if (!row.exec()) throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            }
        }
        t.commit();
        // Runs after the commit so that the planner's statistics describe the full tables. Both
        // benchmarks read through this connection and so plan with the same figures.
        conn.execute(QStringLiteral("ANALYZE"));
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}

void BM_FuelListOfAYear(benchmark::State& state) {
    db::Connection& c = company();
    qint64 rows = 0;
    for (auto _ : state) {
        qint64 chars = 0;
        expenses::lists::store::eachListRow(c, expenses::store::VoucherKind::Fuel, kVehicle, QDate(2025, 1, 1),
                                            QDate(2025, 12, 31), [&](const expenses::lists::store::ListRow& r) {
                                                // The text lengths are summed so that the formatted
                                                // texts are really used; the raw loop sums the same
                                                // three fields.
                                                chars += r.local.size() + r.vatLocal.size() + r.type.size();
                                                ++rows;
                                            });
        benchmark::DoNotOptimize(chars);
    }
    // The count grows over all iterations, and kAvgIterations divides it back to the rows of one
    // read.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FuelListOfAYear)->Unit(benchmark::kMillisecond);

// The floor: the same rows and their VAT (the same join written out) stepped
// on the raw handle, each row made into the texts the list shows: the date cut
// from its ISO text, the distance as a plain number, the litres and the six
// amounts in their patterns by text::formatValue, an absent VAT as the empty text.
QString cell(sqlite3_stmt* s, int i) {
    // A Null column yields a null pointer and zero bytes, which becomes an empty QString.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}
QString amountCell(sqlite3_stmt* s, int i, const QString& pattern) {
    // Null has to be tested first, since sqlite3_column_double returns 0.0 for it and a missing
    // VAT would show as a zero amount.
    return sqlite3_column_type(s, i) == SQLITE_NULL ? QString() : text::formatValue(sqlite3_column_double(s, i), pattern);
}

// Joins the fields in the column order of the raw SELECT, so that a whole row compares as one
// string.
QString rowText(const expenses::lists::store::ListRow& r) {
    return QStringList{r.Evrak_No, r.tarih, r.Km, r.Miktar, r.local, r.usd, r.euro, QString::number(r.Kayit_No),
                       r.currency, r.supplier, r.type, r.description, r.hasVat ? QStringLiteral("1") : QString(),
                       r.vatLocal, r.vatUsd, r.vatEuro}
        .join(u'|');
}

void BM_FuelListOfAYearRaw(benchmark::State& state) {
    db::Connection& c = company();
    QStringList projectRows, floorRows;
    bool checked = false;
    // The store's rows are collected once before the timing starts, as the expected result for the
    // raw loop.
    expenses::lists::store::eachListRow(c, expenses::store::VoucherKind::Fuel, kVehicle, QDate(2025, 1, 1),
                                        QDate(2025, 12, 31), [&](const expenses::lists::store::ListRow& r) {
                                            projectRows << rowText(r);
                                        });
    sqlite3* h = handleOf(c);
    // COALESCE takes the linked VAT number first. Otherwise the subquery picks the lowest
    // undeleted 191 row with the same document number and date that no voucher links to; an empty
    // document number finds nothing. Voucher 61 (K6, 2025-01-07) finds row 62 this way. The LEFT
    // JOINs keep a voucher that has no VAT.
    const char* sql =
        "SELECT k.Evrak_No, m.tarih, m.Km, m.Miktar, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, m.Kayit_No, "
        "ch.islem_Dvz, m.Alinan_Firma, t.Masraf_Tanim, m.Aciklama, vk.Kayit_No, vc.Tutar_Ytl, vc.Tutar_Dvz1, vc.Tutar_Dvz2 "
        "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No AND k.Sil = 0 "
        "JOIN Masraf_Tanim_Yd t ON t.Masraf_Kod = m.Masraf_Kod JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No "
        "LEFT JOIN Kayit vk ON vk.Sil = 0 AND vk.Kayit_No = COALESCE(m.Kdv_Kayit_No, (SELECT x.Kayit_No FROM Kayit x "
        "WHERE k.Evrak_No <> '' AND x.Evrak_No = k.Evrak_No AND x.Tarih = m.tarih AND x.B_Hs = 191 AND x.Sil = 0 "
        "AND NOT EXISTS (SELECT 1 FROM Masraf_H_Yd o WHERE o.Kdv_Kayit_No = x.Kayit_No) ORDER BY x.Kayit_No LIMIT 1)) "
        "LEFT JOIN Cari_H vc ON vc.Kayit_No = vk.Kayit_No "
        "WHERE m.tarih BETWEEN '2025-01-01' AND '2025-12-31' AND t.Gider_Bilgisi = 'Yakıt Gideri' AND m.Arac_No = 7 "
        "ORDER BY m.tarih DESC, m.Kayit_No DESC";
    sqlite3_stmt* s = nullptr;
    // Prepared once outside the loop, so the iterations time stepping and formatting but not the
    // parsing of the SQL.
    sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    const core::NumberFormats& f = core::formats();
    const QString amounts[3] = {f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
    // One row object is reused throughout, so each pass must assign every field that rowText
    // reads, or a value of the previous row would remain.
    expenses::lists::store::ListRow row;
    for (auto _ : state) {
        qint64 chars = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            row.Evrak_No = cell(s, 0);
            const char* d = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            // Cuts by position: 2025-01-07 gives 07 at offset 8, 01 at 5 and 2025 at 0, joined as
            // 07.01.2025. A Null or shorter text gives an empty date.
            row.tarih = d && sqlite3_column_bytes(s, 1) >= 10
                            ? QString::fromLatin1(d + 8, 2) + u'.' + QString::fromLatin1(d + 5, 2) + u'.' +
                                  QString::fromLatin1(d, 4)
                            : QString();
            row.Km = sqlite3_column_type(s, 2) == SQLITE_NULL ? QString() : text::formatValue(sqlite3_column_double(s, 2), {});
            row.Miktar = amountCell(s, 3, f.QuantityFormat);
            row.local = amountCell(s, 4, amounts[0]);
            row.usd = amountCell(s, 5, amounts[1]);
            row.euro = amountCell(s, 6, amounts[2]);
            row.Kayit_No = sqlite3_column_int64(s, 7);
            row.currency = cell(s, 8);
            row.supplier = cell(s, 9);
            row.type = cell(s, 10);
            row.description = cell(s, 11);
            // Taken from the joined ledger row and not from Kdv_Kayit_No, so a VAT posting found
            // by document and date counts too.
            row.hasVat = sqlite3_column_type(s, 12) != SQLITE_NULL;
            row.vatLocal = amountCell(s, 13, amounts[0]);
            row.vatUsd = amountCell(s, 14, amounts[1]);
            row.vatEuro = amountCell(s, 15, amounts[2]);
            chars += row.local.size() + row.vatLocal.size() + row.type.size();
            // Only the first iteration collects texts; the later ones run without this extra work.
            if (!checked) floorRows << rowText(row);
        }
        // Rewinds the statement so that the next iteration can step it from the first row again.
        sqlite3_reset(s);
        // The floor makes the project's texts, or the comparison means nothing.
        if (!checked && floorRows != projectRows) state.SkipWithError("the floor's rows differ");
        // Set after the comparison, which covers the order of the rows as well as their texts.
        checked = true;
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_FuelListOfAYearRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN(argc, argv) {
    // The application object has to exist before company() opens the database through Qt SQL,
    // whose drivers are loaded as plugins.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

}  // namespace expenselists_bench
