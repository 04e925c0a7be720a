#include "shipment/store_invoicing.h"

#include "platform/db/db.h"

namespace shipment::store {

QList<qint64> stampInvoiceLines(db::Connection& c, const QList<InvoiceStamp>& lines, const QString& number,
                                const QDate& date, const QString& heldBy) {
    QList<qint64> taken;
    db::Transaction t(c);
    const QString free = QStringLiteral("(Ftr = 0 OR (Ftr = 1 AND ? <> '' AND Ftr_No = ?))");
    for (const InvoiceStamp& l : lines) {
        const int changed = c.execute(
            QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = ?, Ftr_No = ?, Ftr_Tarih = ? WHERE Kayit_No = ? AND ") + free,
            {l.marked ? 1 : 0, l.marked ? number : QString(), date, l.Kayit_No, heldBy, heldBy});
        if (changed == 0 && l.marked) taken << l.Kayit_No;
    }
    t.commit();
    return taken;
}

int uninvoiceLines(db::Connection& c, const QString& number) {
    return c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0 WHERE Ftr = 1 AND Ftr_No = ?"), {number});
}

}  // namespace shipment::store
