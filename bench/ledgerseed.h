#pragma once
// Bulk seeding of a company's documents on the raw SQLite handle, for the
// benchmarks that need a company of realistic size: statements prepared once
// and stepped per row inside the caller's transaction. Each seeder takes the
// ledger number to start at and returns the one after its last header.
//   invoices:    a sale and a VAT header each, with their money lines;
//   collections: a cash header with its money line;
//   expenses:    a vehicle expense row under a header with its money line;
//   CMR notes.
#include <QDate>
#include <QString>
#include <sqlite3.h>

#include <functional>

#include "benchdb.h"
#include "platform/apperror.h"

namespace ledgerseed {

// Runs a prepared statement once per n (1 .. count) with the values bind(s, n) gives.
template <typename Bind>
void insertEach(sqlite3* h, const char* sql, int count, Bind bind) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK)
        throw AppError(err::SyntaxError, QString::fromUtf8(sqlite3_errmsg(h)));
    for (int n = 1; n <= count; ++n) {
        bind(s, n);
        if (sqlite3_step(s) != SQLITE_DONE) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_finalize(s);
            throw AppError(err::SyntaxError, error);
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

inline QString isoDay(const QDate& d) { return d.toString(Qt::ISODate); }

// The account a document of number n is on (its MID1 under 120-01).
using AccountOf = std::function<QString(int n)>;

// count invoices over `days` days from `first`, on the accounts accountOf
// names: header k the sale (600), k + 1 the VAT (391), both under document
// number n; one in four in USD.
inline qint64 invoices(sqlite3* h, qint64 next, int count, const QDate& first, int days, const AccountOf& accountOf) {
    const qint64 start = next;
    insertEach(h,
               "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
               "islem_Kod, User_Code, Sil) VALUES (?1, ?2, 120, '01', ?3, ?4, '01', '001', 1, ?5, ?6, '001', 0)",
               2 * count, [&](sqlite3_stmt* s, int n) {
                   const int invoice = (n + 1) / 2;
                   const bool sale = n % 2 == 1;
                   sqlite3_bind_int64(s, 1, start + n - 1);
                   bindText(s, 2, isoDay(first.addDays(invoice % days)));
                   bindText(s, 3, accountOf(invoice));
                   sqlite3_bind_int(s, 4, sale ? 600 : 391);
                   bindText(s, 5, QString::number(invoice));
                   sqlite3_bind_int(s, 6, sale ? 2 : 3);
               });
    insertEach(h,
               "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Vade, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
               "VALUES (?1, 'NAKLİYE', ?2, ?3, ?4, ?5, ?6, 0)",
               2 * count, [&](sqlite3_stmt* s, int n) {
                   const int invoice = (n + 1) / 2;
                   const bool usd = invoice % 4 == 0;
                   const double net = 1000 + invoice % 500, ytl = n % 2 == 1 ? net : net * 0.18;
                   sqlite3_bind_int64(s, 1, start + n - 1);
                   bindText(s, 2, usd ? QStringLiteral("USD") : QStringLiteral("YTL"));
                   sqlite3_bind_double(s, 3, usd ? 1.5 : 0);
                   bindText(s, 4, isoDay(first.addDays(invoice % days + 30)));
                   sqlite3_bind_double(s, 5, ytl);
                   sqlite3_bind_double(s, 6, usd ? ytl / 1.5 : 0);
               });
    return start + 2 * qint64(count);
}

// count collections into the cash (100) from the accounts accountOf names.
inline qint64 collections(sqlite3* h, qint64 next, int count, const QDate& first, int days,
                          const AccountOf& accountOf) {
    const qint64 start = next;
    insertEach(h,
               "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
               "islem_Kod, User_Code, Sil) VALUES (?1, ?2, 100, '01', '001', 120, '01', ?3, 9, ?4, 19, '001', 0)",
               count, [&](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int64(s, 1, start + n - 1);
                   bindText(s, 2, isoDay(first.addDays(n % days)));
                   bindText(s, 3, accountOf(n));
                   bindText(s, 4, QStringLiteral("K%1").arg(n));
               });
    insertEach(h,
               "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
               "VALUES (?1, 'TAHSİLAT', 'YTL', 0, ?2, 0, 0)",
               count, [&](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int64(s, 1, start + n - 1);
                   sqlite3_bind_double(s, 2, 500 + n % 700);
               });
    return start + count;
}

// count expense rows of the vehicles 1 .. vehicles (every tenth without one:
// a general expense) over `days` days from `first`, the types 1 .. 8 in turn
// with fuel (1) half of them; each under an expense header (740) on the
// supplier account `supplier` with its money line.
inline qint64 expenses(sqlite3* h, qint64 next, int count, const QDate& first, int days, int vehicles,
                       const QString& supplier) {
    const qint64 start = next;
    const auto dayOf = [&](int n) { return isoDay(first.addDays(qint64(n) * days / count % days)); };
    insertEach(h,
               "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
               "islem_Kod, User_Code, Sil) VALUES (?1, ?2, 740, '01', '001', 320, '01', ?3, 0, ?4, 36, '001', 0)",
               count, [&](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int64(s, 1, start + n - 1);
                   bindText(s, 2, dayOf(n));
                   bindText(s, 3, supplier);
                   bindText(s, 4, QStringLiteral("M%1").arg(n));
               });
    insertEach(h,
               "INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
               "VALUES (?1, 'MASRAF', 'YTL', 0, ?2, 0, 0)",
               count, [&](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int64(s, 1, start + n - 1);
                   sqlite3_bind_double(s, 2, 50 + n % 400);
               });
    insertEach(h,
               "INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Miktar, Masraf_Kod, Arac_No) "
               "VALUES (?1, 0, ?2, ?3, 1, ?4, ?5)",
               count, [&](sqlite3_stmt* s, int n) {
                   sqlite3_bind_int64(s, 1, start + n - 1);
                   bindText(s, 2, dayOf(n));
                   bindText(s, 3, QStringLiteral("M%1").arg(n));
                   sqlite3_bind_int(s, 4, n % 2 == 0 ? 1 : 1 + n % 8);
                   sqlite3_bind_int(s, 5, n % 10 == 1 ? 0 : 1 + n % vehicles);
               });
    return start + count;
}

// count CMR notes issued over the year from `first`, senders and receivers in
// ten countries.
inline void cmrNotes(sqlite3* h, int count, const QDate& first) {
    static const char* const countries[] = {"TÜRKİYE", "ALMANYA", "FRANSA",  "İTALYA",   "POLONYA",
                                            "ROMANYA", "BULGARİSTAN", "AVUSTURYA", "HOLLANDA", "BELÇİKA"};
    insertEach(h,
               "INSERT INTO CMR (No_, Duz_Tarihi, Gond_Ad, Gond_Ulke, Alc_Ad, Alc_Ulke, Gond_Adr, Alc_Adr, Sil) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'GÖNDEREN ADRESİ', 'MÜŞTERİ ADRESİ', 0)",
               count, [&](sqlite3_stmt* s, int n) {
                   bindText(s, 1, QString::number(n));
                   bindText(s, 2, isoDay(first.addDays(n % 365)));
                   bindText(s, 3, QStringLiteral("GÖNDEREN %1 %2").arg(n).arg(n % 5 == 0 ? "NAKLİYAT" : "TİCARET"));
                   bindText(s, 4, QString::fromUtf8(countries[n % 10]));
                   bindText(s, 5, QStringLiteral("MÜŞTERİ %1 GMBH").arg(n));
                   bindText(s, 6, QString::fromUtf8(countries[(n / 10) % 10]));
               });
}

}  // namespace ledgerseed
