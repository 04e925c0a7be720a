#pragma once
// One ledger entry read back with named fields, for tests that check what a
// save posted: its header (sides, types, number, dates, live or cancelled) and
// its money line. A test then states the debit and credit accounts and the
// amounts in accounting terms instead of positions in a joined row.
#include <QDate>
#include <QList>
#include <QString>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "core/ledger.h"
#include "platform/db/db.h"

namespace core {
// An account shown as "120-01-0001" when a comparison fails.
inline void PrintTo(const PostingAccount& a, std::ostream* os)
{
    *os << a.cls << '-' << a.group.toStdString() << '-' << a.id.toStdString();
}
}  // namespace core

namespace testposted {

struct PostedEntry {
    qint64 entry = 0;                  // Kayit_No
    // ---- the header (Kayit) ----
    core::PostingAccount debit, credit;
    int transactionType = 0;           // islem_Kod
    int documentType = 0;              // Evrak_Kodu
    QString documentNumber;            // "" when Null
    QDate date;
    bool cancelled = false;            // Sil
    QString userCode;
    // ---- the money line (Cari_H); moneyLine false when the header has none ----
    bool moneyLine = false;
    QString currency;                  // islem_Dvz
    // A Null amount reads as NaN, so that it equals no number a test expects.
    double rate = 0;                   // Doviz_Kuru
    double local = 0, usd = 0, euro = 0;   // Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2
    double unitPrice = 0;              // B_Fiyat
    double vatRate = 0;                // KDV
    double discountRate = 0, discount = 0;
    std::optional<QDate> dueDate;      // Vade
    QString description;               // Aciklama, as stored

    bool operator==(const PostedEntry&) const = default;
};

// Shown whole when a comparison fails.
inline void PrintTo(const PostedEntry& e, std::ostream* os)
{
    const auto account = [](const core::PostingAccount& a) {
        return QStringLiteral("%1-%2-%3").arg(a.cls).arg(a.group, a.id);
    };
    *os << QStringLiteral("#%1 %2 > %3 | %4/%5 \"%6\" %7 %8 user %9")
               .arg(e.entry)
               .arg(account(e.debit), account(e.credit))
               .arg(e.transactionType)
               .arg(e.documentType)
               .arg(e.documentNumber, e.date.toString(Qt::ISODate), e.cancelled ? QStringLiteral("cancelled") : QStringLiteral("live"), e.userCode)
               .toStdString();
    if (!e.moneyLine) {
        *os << " | no money line";
        return;
    }
    *os << QStringLiteral(" | %1 %2 | %3 %4 %5 | price %6 KDV %7 | discount %8 %9 | due %10 | \"%11\"")
               .arg(e.currency)
               .arg(e.rate)
               .arg(e.local)
               .arg(e.usd)
               .arg(e.euro)
               .arg(e.unitPrice)
               .arg(e.vatRate)
               .arg(e.discountRate)
               .arg(e.discount)
               .arg(e.dueDate ? e.dueDate->toString(Qt::ISODate) : QStringLiteral("-"), e.description)
               .toStdString();
}

namespace detail {

inline const QString& postedEntrySelect()
{
    static const QString sql = QStringLiteral(
        "SELECT K.Kayit_No, K.B_Hs, K.B_Gr, K.B_MID, K.A_Hs, K.A_Gr, K.A_MID, K.islem_Kod, K.Evrak_Kodu, K.Evrak_No, "
        "K.Tarih, K.Sil, K.User_Code, H.Kayit_No, H.islem_Dvz, H.Doviz_Kuru, H.Tutar_Ytl, H.Tutar_Dvz1, H.Tutar_Dvz2, "
        "H.B_Fiyat, H.KDV, H.iskonto_Oran, H.iskonto, H.Vade, H.Aciklama "
        "FROM Kayit K LEFT JOIN Cari_H H ON H.Kayit_No = K.Kayit_No ");
    return sql;
}

inline PostedEntry postedEntryOf(const db::Row& r)
{
    const auto amount = [&](int i) {
        return db::isNull(r[i]) ? std::numeric_limits<double>::quiet_NaN() : r.number(i);
    };
    PostedEntry e;
    e.entry = r.integer(0);
    e.debit = {int(r.integer(1)), r.text(2), r.text(3)};
    e.credit = {int(r.integer(4)), r.text(5), r.text(6)};
    e.transactionType = int(r.integer(7));
    e.documentType = int(r.integer(8));
    e.documentNumber = r.text(9);
    e.date = r.date(10).value_or(QDate());
    e.cancelled = r.integer(11) != 0;
    e.userCode = r.text(12);
    e.moneyLine = !db::isNull(r[13]);
    if (!e.moneyLine) return e;
    e.currency = r.text(14);
    e.rate = amount(15);
    e.local = amount(16);
    e.usd = amount(17);
    e.euro = amount(18);
    e.unitPrice = amount(19);
    e.vatRate = amount(20);
    e.discountRate = amount(21);
    e.discount = amount(22);
    e.dueDate = r.date(23);
    e.description = r.text(24);
    return e;
}

}  // namespace detail

// The entry of a Kayit_No, live or cancelled; nullopt when there is none.
inline std::optional<PostedEntry> postedEntry(db::Connection& c, qint64 entry)
{
    std::optional<PostedEntry> found;
    c.each(detail::postedEntrySelect() + QStringLiteral("WHERE K.Kayit_No = ?"), {entry},
           [&](const db::Row& r) { found = detail::postedEntryOf(r); });
    return found;
}

// The live entries with a money line that carry a document number, in the
// order they were posted.
inline QList<PostedEntry> livePostingsOfNumber(db::Connection& c, const QString& number)
{
    QList<PostedEntry> out;
    c.each(detail::postedEntrySelect() +
               QStringLiteral("WHERE K.Evrak_No = ? AND K.Sil = 0 AND H.Kayit_No IS NOT NULL ORDER BY K.Kayit_No"),
           {number}, [&](const db::Row& r) { out << detail::postedEntryOf(r); });
    return out;
}

}  // namespace testposted
