/*
 * Answers whether a shipment is invoiced, and under which number, with one query.
 */
#include "shipment/store_invoicing.h"

#include "core/tables.h"
#include "platform/db/db.h"

namespace shipment::store {

std::optional<QString> firstInvoiceOf(db::Connection& c, qint64 seferNo) {
    std::optional<QString> number;
    // Invoiced as the table reads the flag: anything but 0.
    static const QString sql =
        QStringLiteral("SELECT s.Ftr_No FROM Sefer_H_Yd s WHERE s.Sefer_No = ? AND %1 ORDER BY s.Kayit_No LIMIT 1")
            .arg(core::tables::loadLines().over(QStringLiteral("Ftr"), QStringLiteral("s")));
    // Runs only when a line matches, so an empty string means invoiced without a number, while
    // nullopt means no invoiced line.
    c.each(sql, {seferNo}, [&](const db::Row& r) { number = r.text(0).trimmed(); });
    return number;
}

}  // namespace shipment::store
