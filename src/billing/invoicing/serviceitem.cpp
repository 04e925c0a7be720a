/*
 * Resolves the text of a service box to a single live item, and words the message for a name that
 * several items share.
 */
#include "billing/invoicing/serviceitem.h"

#include <QStringList>

namespace billing::invoicing {

std::optional<accounts::store::PostingItem> invoiceItem(db::Connection& c, const QString& typed,
                                                        const ShownService& shown) {
    const QString name = typed.trimmed();
    // The code decides alone here: if the shown item is no longer live, the result is empty and
    // the name is not tried.
    if (!shown.code.isEmpty() && name == shown.name.trimmed()) return accounts::store::liveItemByCode(c, shown.code);
    // A name several live items share names none of them: never the first.
    const std::vector<accounts::store::PostingItem> named = accounts::store::liveItemsByName(c, name);
    if (named.size() != 1) return std::nullopt;
    return named.front();
}

QString sharedServiceName(db::Connection& c, const QString& typed) {
    const QString name = typed.trimmed();
    const std::vector<accounts::store::PostingItem> named = accounts::store::liveItemsByName(c, name);
    // The message depends on the name alone, so it can appear even where invoiceItem would settle
    // on the shown item by its code.
    if (named.size() < 2) return QString();
    QStringList codes;
    for (const accounts::store::PostingItem& item : named) codes << item.SID2.trimmed();
    return QStringLiteral("\"%1\" Adlı Birden Fazla Hizmet Tanımı Var (%2). Lütfen Hizmet Tanımını Kontrol Ediniz.")
        .arg(name, codes.join(QStringLiteral(", ")));
}

}  // namespace billing::invoicing
