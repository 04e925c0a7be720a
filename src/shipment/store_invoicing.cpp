#include "shipment/store_invoicing.h"

#include "platform/db/db.h"
#include "platform/text/format.h"

namespace shipment::store {

QList<qint64> stampInvoiceLines(db::Connection& c, const QList<InvoiceStamp>& lines, const QString& number,
                                const QDate& date, const QString& heldBy) {
    QList<qint64> taken;
    db::Transaction t(c);
    // One statement text and the day's text for every line: an invoice stamps hundreds.
    static const QString stamp = QStringLiteral(
        "UPDATE Sefer_H_Yd SET Ftr = ?, Ftr_No = ?, Ftr_Tarih = ? WHERE Kayit_No = ? AND "
        "(Ftr = 0 OR (Ftr = 1 AND ? <> '' AND Ftr_No = ?))");
    const QVariant day = date.isValid() ? QVariant(text::isoDate(date)) : QVariant(date);
    for (const InvoiceStamp& l : lines) {
        const int changed = c.execute(stamp, {l.marked ? 1 : 0, l.marked ? number : QString(), day, l.Kayit_No,
                                              heldBy, heldBy});
        if (changed == 0 && l.marked) taken << l.Kayit_No;
    }
    t.commit();
    return taken;
}

int uninvoiceLines(db::Connection& c, const QString& number) {
    return c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0 WHERE Ftr = 1 AND Ftr_No = ?"), {number});
}

}  // namespace shipment::store
