#include "billing/invoicing/serviceitem.h"

namespace billing::invoicing {

std::optional<accounts::store::PostingItem> invoiceItem(db::Connection& c, const QString& typed,
                                                        const ShownService& shown) {
    const QString name = typed.trimmed();
    if (!shown.code.isEmpty() && name == shown.name.trimmed()) return accounts::store::liveItemByCode(c, shown.code);
    return accounts::store::liveItemByName(c, name);
}

}  // namespace billing::invoicing
