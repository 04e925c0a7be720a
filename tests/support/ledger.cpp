#include "support/ledger.h"

#include "core/posting.h"
#include "platform/db/db.h"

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
        for (const QString& col : t.amounts)
            each(QStringLiteral("SELECT Kayit_No FROM %1 WHERE %2 IS NOT NULL AND typeof(%2) NOT IN ('integer', 'real') "
                                "LIMIT 5").arg(table, col),
                 table + QLatin1Char('.') + col + QStringLiteral(" sayı değil: %1"));
        for (const QString& col : t.required)
            each(QStringLiteral("SELECT Kayit_No FROM %1 WHERE typeof(%2) NOT IN ('integer', 'real') LIMIT 5")
                     .arg(table, col),
                 table + QLatin1Char('.') + col + QStringLiteral(" sayı değil: %1"));
    }
    each(QStringLiteral("SELECT S.Kayit_No FROM Stok_H S WHERE NOT EXISTS (SELECT 1 FROM Cari_H H WHERE H.Kayit_No = "
                        "S.Kayit_No) LIMIT 5"),
         QStringLiteral("Stok_H satırının Cari_H satırı yok: %1"));
    each(QStringLiteral("SELECT S.Kayit_No FROM Stok_Sip S WHERE NOT EXISTS (SELECT 1 FROM Cari_Sip H WHERE "
                        "H.Kayit_No = S.Kayit_No) LIMIT 5"),
         QStringLiteral("Stok_Sip satırının Cari_Sip satırı yok: %1"));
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
