#include "billing/invoicing/serviceitem.h"

#include "platform/db/db.h"

namespace billing::invoicing {

std::optional<accounts::store::PostingItem> liveItemByCode(db::Connection& c, const QString& code) {
    std::optional<accounts::store::PostingItem> found;
    // The columns and their reading as accounts::store::liveItemByName's.
    c.each(QStringLiteral("SELECT SID2, Stok_Grubu, Birim1, Birim2, Birim_Carpan, KDV, A_Hs, Depo_Kodu FROM Stok_Tanim "
                          "WHERE SID2 = ? AND Sil = 0 ORDER BY rowid LIMIT 1"),
           {code}, [&](const db::Row& r) {
               found = accounts::store::PostingItem{r.text(0),   r.text(1),   r.text(2),
                                                    r.text(3),   r.number(4), r.number(5),
                                                    !db::isNull(r[6]) && r.integer(6) == 0, r.text(7)};
           });
    return found;
}

std::optional<accounts::store::PostingItem> invoiceItem(db::Connection& c, const QString& typed,
                                                        const ShownService& shown) {
    const QString name = typed.trimmed();
    if (!shown.code.isEmpty() && name == shown.name.trimmed()) return liveItemByCode(c, shown.code);
    return accounts::store::liveItemByName(c, name);
}

}  // namespace billing::invoicing
