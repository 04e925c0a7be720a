// The statement account picker's reads of the cards.
#include "masterdata/accounts/store.h"

#include "platform/apperror.h"
#include "platform/db/db.h"

namespace accounts::store {

namespace {

// Ends inside the WHERE clause so that callers can append " AND ..." conditions. The join leaves
// out a card whose Ana_Hs has no row in Ana_Hesaplar. There is no ORDER BY, so the row order is
// not promised.
const QString kAccountListSelect = QStringLiteral(
    "SELECT Hesaplar.Ana_Hs, Hesaplar.Grupkod, Hesaplar.MID1, Hesaplar.UNVAN, Hesaplar.Tel1, Hesaplar.Tel2, "
    "Hesaplar.Fax, Ana_Hesaplar.Hesap_Adi FROM Hesaplar, Ana_Hesaplar "
    "WHERE Hesaplar.Ana_Hs = Ana_Hesaplar.Ana_Hs AND Hesaplar.Sil = 0");

void streamAccountRows(db::Connection& c, const QString& sql, const QVariantList& params,
                       const AccountListRow& onRow)
{
    QStringList cells;
    cells.reserve(8);
    c.each(sql, params, [&](const db::Row& r) {
        cells.clear();
        // The count must match the eight columns of kAccountListSelect; the one list is refilled
        // for each row, so a receiver that keeps a row needs its own copy.
        for (int i = 0; i < 8; ++i) cells << r.text(i);
        onRow(cells);
    });
}

}  // namespace

// Each filled filter adds its condition and its parameter together, which keeps the ? marks and
// params in step: class "120 " with title part "ali" binds 120, then "ali". A blank filter adds
// nothing.
void eachListedStatementAccount(db::Connection& c, const AccountListFilter& f, const AccountListRow& onRow)
{
    QString sql = kAccountListSelect;
    QVariantList params;
    const QString cls = f.Ana_Hs.trimmed();
    if (!cls.isEmpty()) {
        bool ok = false;
        const qint64 n = cls.toLongLong(&ok);
        // A class such as "12a" throws before the statement runs, so onRow sees no rows.
        if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Ana hesap sayı değil: %1").arg(cls));
        sql += QStringLiteral(" AND Hesaplar.Ana_Hs = ?");
        params << n;
    }
    if (!f.Grupkod.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Hesaplar.Grupkod = ?");
        params << f.Grupkod.trimmed();
    }
    if (!f.MID1Part.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Hesaplar.MID1 LIKE '%' || ? || '%'");
        params << f.MID1Part.trimmed();
    }
    if (!f.UNVANPart.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Hesaplar.UNVAN LIKE '%' || ? || '%'");
        params << f.UNVANPart.trimmed();
    }
    streamAccountRows(c, sql, params, onRow);
}

void eachStatementAccountByTitle(db::Connection& c, const QString& titlePart, const AccountListRow& onRow)
{
    // The part is bound untrimmed, unlike the filters above; an empty one makes the pattern '%%',
    // which lists the cards whose title is not Null.
    streamAccountRows(c, kAccountListSelect + QStringLiteral(" AND Hesaplar.UNVAN LIKE '%' || ? || '%'"), {titlePart},
                      onRow);
}

std::optional<QString> liveCodeById(db::Connection& c, const QString& mid1)
{
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT MID2 FROM Hesaplar WHERE MID1 = ? AND Sil = 0 LIMIT 1"), {mid1},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace accounts::store
