/*
 * Writes the next invoice number into the company row and lists one layout's rows; both work on
 * the caller's connection and neither opens a transaction itself.
 */
#include "company/store_invoicing.h"

#include "platform/db/db.h"

namespace company::store {

void setNextInvoiceNumber(db::Connection& c, qint64 next) { keepCompanyColumn(c, QStringLiteral("Ftr_Bas"), next); }

QList<LayoutRow> layoutRows(db::Connection& c, const QString& layout) {
    QList<LayoutRow> rows;
    c.each(QStringLiteral("SELECT ID, Alan_Adi, Konum, Durum FROM Dzyn WHERE Dzyn_Adi = ? ORDER BY ID"), {layout},
           [&](const db::Row& r) { rows << LayoutRow{r.integer(0), r.text(1), r.text(2), int(r.integer(3))}; });
    return rows;
}

}  // namespace company::store
