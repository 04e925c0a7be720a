/*
 * Reads live rows, those with Sil = 0, from Hesaplar and Stok_Tanim for a caller that supplies the
 * connection. The single-card lookups start with an empty optional that the row callback fills, so
 * no matching row comes back as nullopt. The list reads hand each text to the caller's callback as
 * it arrives and keep nothing between calls.
 */
#include "masterdata/accounts/store_invoicing.h"

#include "platform/db/db.h"

namespace accounts::store {

std::optional<InvoiceCard> liveCardByTitle(db::Connection& c, const QString& unvan)
{
    std::optional<InvoiceCard> found;
    // Titles can repeat, so the rowid order decides which card answers: of live rows 5 and 9 with
    // the same title, row 5 is returned.
    c.each(QStringLiteral("SELECT MID1, Grupkod, UNVAN, TAMUNVAN, Adres, Sehir, Ilce, Vergi_D, Vergi_No, Ana_Hs, KDV "
                          "FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid LIMIT 1"),
           {unvan}, [&](const db::Row& r) {
               // Filled by position: the SELECT's column order, these indexes and the member order
               // of InvoiceCard must agree, here and in liveCardById.
               found = InvoiceCard{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6),
                                   r.text(7), r.text(8), int(r.integer(9)), int(r.integer(10))};
           });
    return found;
}

std::optional<InvoiceCard> liveCardById(db::Connection& c, const QString& mid1)
{
    std::optional<InvoiceCard> found;
    c.each(QStringLiteral("SELECT MID1, Grupkod, UNVAN, TAMUNVAN, Adres, Sehir, Ilce, Vergi_D, Vergi_No, Ana_Hs, KDV "
                          "FROM Hesaplar WHERE MID1 = ? AND Sil = 0 ORDER BY rowid LIMIT 1"),
           {mid1}, [&](const db::Row& r) {
               found = InvoiceCard{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6),
                                   r.text(7), r.text(8), int(r.integer(9)), int(r.integer(10))};
           });
    return found;
}

void eachLiveFullTitleButRetail(db::Connection& c, const std::function<void(const QString&)>& onTitle)
{
    // "000" is the retail-sales account, never invoiced by title.
    c.each(QStringLiteral("SELECT TAMUNVAN FROM Hesaplar WHERE Sil = 0 AND MID1 <> '000'"), {},
           [&](const db::Row& r) { onTitle(r.text(0)); });
}

std::optional<QString> liveTitleById(db::Connection& c, const QString& mid1)
{
    std::optional<QString> found;
    // A returned row sets the result, so nullopt means no live card, not a card without a title.
    c.each(QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE MID1 = ? AND Sil = 0 LIMIT 1"), {mid1},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

void eachLiveServiceName(db::Connection& c, const std::function<void(const QString&)>& onName)
{
    // Null names are dropped in the SQL; an empty name still reaches onName.
    c.each(QStringLiteral("SELECT Stok_Adi FROM Stok_Tanim WHERE Sil = 0 AND A_Hs = 0 AND Stok_Adi IS NOT NULL "
                          "ORDER BY rowid"),
           {}, [&](const db::Row& r) { onName(r.text(0)); });
}

}  // namespace accounts::store
