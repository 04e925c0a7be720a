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
        "UPDATE Sefer_H_Yd SET Ftr = ?1, Ftr_No = ?2, Ftr_Tarih = ?3 WHERE Kayit_No = ?4 AND "
        "(Ftr = 0 OR (Ftr = 1 AND ?5 <> '' AND Ftr_No = ?5))");
    QVariantList params{0, QString(), date.isValid() ? QVariant(text::isoDate(date)) : QVariant(date), 0, heldBy};
    for (const InvoiceStamp& l : lines) {
        params[0] = l.marked ? 1 : 0;
        params[1] = l.marked ? number : QString();
        params[3] = l.Kayit_No;
        const int changed = c.execute(stamp, params);
        if (changed == 0 && l.marked) taken << l.Kayit_No;
    }
    t.commit();
    return taken;
}

int uninvoiceLines(db::Connection& c, const QString& number) {
    return c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0 WHERE Ftr = 1 AND Ftr_No = ?"), {number});
}

std::optional<QString> firstInvoiceOf(db::Connection& c, qint64 seferNo) {
    std::optional<QString> number;
    c.each(QStringLiteral("SELECT Ftr_No FROM Sefer_H_Yd WHERE Sefer_No = ? AND Ftr = 1 ORDER BY Kayit_No LIMIT 1"),
           {seferNo}, [&](const db::Row& r) { number = r.text(0).trimmed(); });
    return number;
}

}  // namespace shipment::store
