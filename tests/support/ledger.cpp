#include "support/ledger.h"

#include "core/posting.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

namespace testledger {

double balance(db::Connection& c, const core::PostingAccount& account, core::Currency currency)
{
    const char* column = currency == core::Currency::USD    ? "Tutar_Dvz1"
                         : currency == core::Currency::EURO ? "Tutar_Dvz2"
                                                            : "Tutar_Ytl";
    // Summed as rounded amounts, so that a settled account reads exactly 0.
    core::MoneySum sum(2);
    c.each(QStringLiteral("SELECT H.%1, CASE WHEN K.B_Hs = ?1 AND K.B_Gr = ?2 AND K.B_MID = ?3 THEN 1 ELSE 0 END, "
                          "CASE WHEN K.A_Hs = ?1 AND K.A_Gr = ?2 AND K.A_MID = ?3 THEN 1 ELSE 0 END "
                          "FROM Kayit K JOIN Cari_H H ON H.Kayit_No = K.Kayit_No WHERE K.Sil = 0")
               .arg(QLatin1String(column)),
           {account.cls, account.group, account.id}, [&](const db::Row& r) {
               const double amount = r.number(0);
               if (r.integer(1)) sum.add(amount);
               if (r.integer(2)) sum.add(-amount);
           });
    return sum.value();
}

std::string entryText(db::Connection& c, qint64 entry)
{
    std::string s = "none";
    c.each(QStringLiteral("SELECT K.B_Hs || '-' || K.B_Gr || '-' || K.B_MID, K.A_Hs || '-' || K.A_Gr || '-' || "
                          "K.A_MID, K.islem_Kod, K.Evrak_Kodu, K.Evrak_No, K.Tarih, H.islem_Dvz, H.Doviz_Kuru, "
                          "H.Tutar_Ytl, H.Tutar_Dvz1, H.Tutar_Dvz2, H.KDV, H.B_Fiyat, H.iskonto_Oran, H.iskonto, "
                          "H.Vade, H.Aciklama, K.Sil FROM Kayit K LEFT JOIN Cari_H H ON H.Kayit_No = K.Kayit_No "
                          "WHERE K.Kayit_No = ?"),
           {entry}, [&](const db::Row& r) {
               const auto n = [&](int i) { return QString::number(r.number(i)); };
               const QString due = db::isNull(r[15]) ? QStringLiteral("-") : r.text(15);
               s = QStringLiteral("%1 > %2 | %3/%4 %5 %6 | %7 %8 | %9 %10 %11 | KDV %12 | %13 %14 %15 | %16 | %17 | "
                                  "%18")
                       .arg(r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), n(7), n(8))
                       .arg(n(9), n(10), n(11), n(12), n(13), n(14), due, r.text(16),
                            r.integer(17) ? QStringLiteral("cancelled") : QStringLiteral("live"))
                       .toStdString();
           });
    return s;
}

namespace {

struct LineTable {
    const char* name;
    QStringList amounts;    // numbers (Null allowed)
    QStringList required;   // numbers, never Null
};

const QList<LineTable>& lineTables()
{
    static const QList<LineTable> tables{
        {"Cari_H",
         {"Doviz_Kuru", "iskonto_Oran", "iskonto", "B_Fiyat", "KDV"},
         {"Tutar_Ytl", "Tutar_Dvz1", "Tutar_Dvz2"}},
        {"Stok_H", {"Giren1", "Cikan1", "Giren2", "Cikan2", "KDV"}, {}},
        {"Cari_Sip", {"Doviz_Kuru", "iskonto_Oran", "iskonto", "B_Fiyat", "Tutar_Ytl", "Tutar_Dvz1", "Tutar_Dvz2"}, {}},
        {"Stok_Sip", {"Giren1", "Cikan1", "Giren2", "Cikan2", "KDV"}, {}},
    };
    return tables;
}

}  // namespace

QStringList ledgerFaults(db::Connection& c)
{
    QStringList faults;
    // One snapshot for every query: a lock taken once, not once a query.
    const db::ReadTransaction snapshot(c);
    const auto each = [&](const QString& sql, const QString& what) {
        c.each(sql, {}, [&](const db::Row& r) { faults << what.arg(r.text(0)); });
    };
    for (const LineTable& t : lineTables()) {
        const QString table = QLatin1String(t.name);
        each(QStringLiteral("SELECT T.Kayit_No FROM %1 T WHERE NOT EXISTS (SELECT 1 FROM Kayit K WHERE K.Kayit_No = "
                            "T.Kayit_No) ORDER BY T.ID LIMIT 5").arg(table),
             table + QStringLiteral(" satırının başlığı yok: %1"));
        each(QStringLiteral("SELECT Kayit_No FROM %1 GROUP BY Kayit_No HAVING COUNT(*) > 1 LIMIT 5").arg(table),
             QStringLiteral("%1 başlığının ") + table + QStringLiteral(" tablosunda iki satırı var"));
        // Every number column of the table in one pass over its rows: a flag
        // per column, the first five rows of each column named.
        QStringList columns, flags;
        for (const QString& col : t.amounts) {
            columns << col;
            flags << QStringLiteral("(%1 IS NOT NULL AND typeof(%1) NOT IN ('integer', 'real'))").arg(col);
        }
        for (const QString& col : t.required) {
            columns << col;
            flags << QStringLiteral("(typeof(%1) NOT IN ('integer', 'real'))").arg(col);
        }
        QList<int> named(columns.size(), 0);
        c.each(QStringLiteral("SELECT Kayit_No, %2 FROM %1 WHERE %3")
                   .arg(table, flags.join(QStringLiteral(", ")), flags.join(QStringLiteral(" OR "))),
               {}, [&](const db::Row& r) {
                   for (int i = 0; i < columns.size(); ++i)
                       if (r.integer(i + 1) && named[i] < 5) {
                           ++named[i];
                           faults << table + QLatin1Char('.') + columns[i] + QStringLiteral(" sayı değil: ") + r.text(0);
                       }
               });
    }
    each(QStringLiteral("SELECT S.Kayit_No FROM Stok_H S WHERE NOT EXISTS (SELECT 1 FROM Cari_H H WHERE H.Kayit_No = "
                        "S.Kayit_No) LIMIT 5"),
         QStringLiteral("Stok_H satırının Cari_H satırı yok: %1"));
    each(QStringLiteral("SELECT S.Kayit_No FROM Stok_Sip S WHERE NOT EXISTS (SELECT 1 FROM Cari_Sip H WHERE "
                        "H.Kayit_No = S.Kayit_No) LIMIT 5"),
         QStringLiteral("Stok_Sip satırının Cari_Sip satırı yok: %1"));
    return faults;
}

namespace {

// One rule of agreement: a query giving the entry numbers (or keys) that break
// it, and the text naming the break.
struct Agreement {
    const char* sql;
    const char* fault;
};

// The revenue header of a load line: the debtor against sales 600-01-001,
// transaction and document type 0, no money line.
#define REVENUE_HEADER(K)                                                                                       \
    "(" K ".A_Hs = 600 AND " K ".A_Gr = '01' AND " K ".A_MID = '001' AND " K ".islem_Kod = 0 AND " K            \
    ".Evrak_Kodu = 0 AND NOT EXISTS (SELECT 1 FROM Cari_H h WHERE h.Kayit_No = " K ".Kayit_No))"
#define LIVE(K) "EXISTS (SELECT 1 FROM Kayit x WHERE x.Kayit_No = " K " AND x.Sil = 0)"
#define LIVE_MONEY(K) \
    "EXISTS (SELECT 1 FROM Kayit x JOIN Cari_H h ON h.Kayit_No = x.Kayit_No WHERE x.Kayit_No = " K " AND x.Sil = 0)"
// The YTL amount of a posting's first money line, 0 without one.
#define MONEY_YTL(K) "IFNULL((SELECT h.Tutar_Ytl FROM Cari_H h WHERE h.Kayit_No = " K " ORDER BY h.ID LIMIT 1), 0)"
#define SHIPMENT_LIVE(N) "EXISTS (SELECT 1 FROM Sefer_H_Yd l WHERE l.Sefer_No = " N ")"
// The shipment number a fuel document's number carries ("...YD<n>"), as the shipment's own reads find it.
#define FUEL_SHIPMENT(K)                                                                                         \
    "(CASE WHEN substr(rtrim(" K ".Evrak_No, '0123456789'), -2) IN ('YD', 'yd', 'Yd', 'yD') THEN substr(" K       \
    ".Evrak_No, length(rtrim(" K ".Evrak_No, '0123456789')) + 1) END)"

const Agreement kAgreements[] = {
    // Load lines and their revenue headers.
    {"SELECT l.Kayit_No FROM Sefer_H_Yd l WHERE NOT " LIVE("l.Kayit_No"),
     "yük satırının gelir kaydı canlı değil: %1"},
    {"SELECT k.Kayit_No FROM Kayit k WHERE k.Sil = 0 AND " REVENUE_HEADER("k")
     " AND NOT EXISTS (SELECT 1 FROM Sefer_H_Yd l WHERE l.Kayit_No = k.Kayit_No)",
     "canlı gelir kaydının yük satırı yok: %1"},
    // Trip expenses and expense vouchers: a row under a live header has its
    // money line and its live VAT and payment; a row whose header is cancelled
    // leaves none of them live.
    {"SELECT m.Kayit_No FROM Masraf_H_Yd m WHERE " LIVE("m.Kayit_No") " AND NOT " LIVE_MONEY("m.Kayit_No"),
     "masraf satırının kaydında tutar satırı yok: %1"},
    {"SELECT m.Kayit_No FROM Masraf_H_Yd m WHERE " LIVE("m.Kayit_No")
     " AND m.Kdv_Kayit_No > 0 AND NOT " LIVE_MONEY("m.Kdv_Kayit_No"),
     "canlı masrafın KDV kaydı canlı değil: %1"},
    {"SELECT m.Kayit_No FROM Masraf_H_Yd m WHERE " LIVE("m.Kayit_No")
     " AND m.Odeme_Kayit_No > 0 AND NOT " LIVE_MONEY("m.Odeme_Kayit_No"),
     "canlı masrafın ödeme kaydı canlı değil: %1"},
    {"SELECT m.Kayit_No FROM Masraf_H_Yd m WHERE NOT " LIVE("m.Kayit_No")
     " AND ((m.Kdv_Kayit_No > 0 AND " LIVE("m.Kdv_Kayit_No") ") OR (m.Odeme_Kayit_No > 0 AND " LIVE("m.Odeme_Kayit_No") "))",
     "silinmiş masrafın KDV ya da ödeme kaydı canlı: %1"},
    // A paid expense's payment settles what its expense and VAT postings
    // credited, in YTL as posted (a cent of the rounding patterns apart at most).
    {"SELECT m.Kayit_No FROM Masraf_H_Yd m WHERE " LIVE("m.Kayit_No") " AND m.Odeme_Kayit_No > 0 AND "
     LIVE("m.Odeme_Kayit_No") " AND ABS(" MONEY_YTL("m.Odeme_Kayit_No") " - " MONEY_YTL("m.Kayit_No")
     " - CASE WHEN m.Kdv_Kayit_No > 0 AND " LIVE("m.Kdv_Kayit_No") " THEN " MONEY_YTL("m.Kdv_Kayit_No")
     " ELSE 0 END) > 0.005",
     "masrafın ödeme tutarı masraf ve KDV tutarından farklı: %1"},
    {"SELECT k.Kayit_No FROM Kayit k WHERE k.Sil = 0 AND k.B_Hs = 740 AND k.B_Gr = '01' AND k.B_MID = '001' "
     "AND k.islem_Kod = 36 AND NOT EXISTS (SELECT 1 FROM Masraf_H_Yd m WHERE m.Kayit_No = k.Kayit_No)",
     "canlı sefer masrafı kaydının masraf satırı yok: %1"},
    {"SELECT m.Kayit_No FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No WHERE k.Sil = 0 AND k.B_Hs = 740 "
     "AND k.B_Gr = '01' AND k.B_MID = '001' AND m.Sefer_No > 0 AND NOT " SHIPMENT_LIVE("m.Sefer_No"),
     "silinmiş seferin masrafı canlı: %1"},
    // Advances.
    {"SELECT a.Kayit_No FROM Avans_YD a WHERE " LIVE("a.Kayit_No") " AND NOT " LIVE_MONEY("a.Kayit_No"),
     "avans satırının kaydında tutar satırı yok: %1"},
    // The advance row's YTL amount is its posting's.
    {"SELECT a.Kayit_No FROM Avans_YD a WHERE " LIVE_MONEY("a.Kayit_No") " AND ABS(IFNULL(a.Tutar, 0) - "
     MONEY_YTL("a.Kayit_No") ") > 0.005",
     "avans satırının tutarı kaydından farklı: %1"},
    {"SELECT a.Kayit_No FROM Avans_YD a WHERE " LIVE("a.Kayit_No") " AND a.Sefer_No > 0 AND NOT "
     SHIPMENT_LIVE("a.Sefer_No"),
     "silinmiş seferin avansı canlı: %1"},
    {"SELECT k.Kayit_No FROM Kayit k WHERE k.Sil = 0 AND k.Evrak_Kodu = 23 AND k.islem_Kod IN (63, 64) "
     "AND NOT EXISTS (SELECT 1 FROM Avans_YD a WHERE a.Kayit_No = k.Kayit_No)",
     "canlı avans kaydının avans satırı yok: %1"},
    // A shipment's fuel documents live with the shipment.
    {"SELECT k.Kayit_No FROM Kayit k WHERE k.Sil = 0 AND k.Evrak_Kodu IN (8, 16, 30) AND " FUEL_SHIPMENT("k")
     " IS NOT NULL AND NOT " SHIPMENT_LIVE("CAST(" FUEL_SHIPMENT("k") " AS INTEGER)"),
     "silinmiş seferin yakıt kaydı canlı: %1"},
    // Invoices and statement invoices: a line marked invoiced names a live sale
    // of its number. (An invoice stored without a VAT posting is an earlier
    // build's, which the invoice list reads as such: the sale alone agrees.)
    {"SELECT l.Kayit_No FROM Sefer_H_Yd l WHERE l.Ftr = 1 AND NOT EXISTS (SELECT 1 FROM Kayit s WHERE s.Sil = 0 "
     "AND s.Evrak_Kodu = 1 AND s.islem_Kod = 2 AND s.Evrak_No = l.Ftr_No)",
     "faturalı yük satırının canlı faturası yok: %1"},
    {"SELECT l.Kayit_No FROM Sefer_H_Yi l WHERE l.Ftr = 1 AND NOT EXISTS (SELECT 1 FROM Kayit s WHERE s.Sil = 0 "
     "AND s.Evrak_Kodu = 1 AND s.islem_Kod = 2 AND s.Evrak_No = l.Ftr_No)",
     "faturalı yurt içi satırının canlı faturası yok: %1"},
    // Openings live with their card or item; a card's or an item's money and
    // goods lines are there.
    {"SELECT k.Kayit_No FROM Kayit k WHERE k.Sil = 0 AND k.islem_Kod = 1 AND k.Evrak_Kodu = 0 AND EXISTS "
     "(SELECT 1 FROM Ana_Hesaplar a WHERE a.Ana_Hs IN (k.B_Hs, k.A_Hs)) AND NOT EXISTS (SELECT 1 FROM Hesaplar h "
     "WHERE h.Sil = 0 AND ((h.MID1 = k.B_MID AND h.Ana_Hs = k.B_Hs) OR (h.MID1 = k.A_MID AND h.Ana_Hs = k.A_Hs)))",
     "canlı devir kaydının canlı cari kartı yok: %1"},
    {"SELECT k.Kayit_No FROM Kayit k JOIN Stok_H g ON g.Kayit_No = k.Kayit_No WHERE k.Sil = 0 AND k.islem_Kod = 1 "
     "AND k.Evrak_Kodu = 0 AND NOT EXISTS (SELECT 1 FROM Stok_Tanim t WHERE t.SID2 = g.Stok_Kodu AND t.Sil = 0)",
     "canlı açılış stoku kaydının canlı stok kartı yok: %1"},
};

#undef REVENUE_HEADER
#undef LIVE
#undef LIVE_MONEY
#undef MONEY_YTL
#undef SHIPMENT_LIVE
#undef FUEL_SHIPMENT

// Whether the file holds every table the rules read (a file made before the
// documents' tables, a bare ledger, has nothing to agree with).
bool holdsTheDocuments(db::Connection& c)
{
    static const QStringList tables{"Kayit", "Sefer_H_Yd", "Masraf_H_Yd", "Avans_YD", "Sefer_H_Yi", "Hesaplar", "Stok_Tanim"};
    QVariantList names;
    for (const QString& t : tables) names << t;
    QStringList marks;
    for (qsizetype i = 0; i < tables.size(); ++i) marks << QStringLiteral("?");
    return c.scalar(QStringLiteral("SELECT COUNT(DISTINCT name) FROM sqlite_master WHERE type = 'table' AND name IN (%1)")
                        .arg(marks.join(QStringLiteral(", "))),
                    names)
               .toInt() == tables.size();
}

}  // namespace

QStringList agreementFaults(db::Connection& c)
{
    const db::ReadTransaction snapshot(c);
    if (!holdsTheDocuments(c)) return {};
    QStringList faults;
    for (const Agreement& a : kAgreements)
        c.each(QString::fromLatin1(a.sql) + QStringLiteral(" LIMIT 5"), {},
               [&](const db::Row& r) { faults << QString::fromUtf8(a.fault).arg(r.text(0)); });
    return faults;
}

qint64 seededMoneyLine(db::Connection& c, const core::Posting& p)
{
    core::fillPostingRecord(p);
    core::PostMoneyLine(c);
    return core::posting().NewEntryNumber.toLongLong();
}

qint64 reseededMoneyLine(db::Connection& c, qint64 entry, const core::Posting& p)
{
    core::fillPostingRecord(p);
    core::posting().EditEntryNumber = static_cast<qlonglong>(entry);
    core::EditMoneyLine(c);
    return core::posting().NewEntryNumber.toLongLong();
}

}  // namespace testledger
