#include "shipment/store_invoicing.h"

#include "platform/db/db.h"

namespace shipment::store {

std::optional<QString> firstInvoiceOf(db::Connection& c, qint64 seferNo) {
    std::optional<QString> number;
    c.each(QStringLiteral("SELECT Ftr_No FROM Sefer_H_Yd WHERE Sefer_No = ? AND Ftr = 1 ORDER BY Kayit_No LIMIT 1"),
           {seferNo}, [&](const db::Row& r) { number = r.text(0).trimmed(); });
    return number;
}

}  // namespace shipment::store
