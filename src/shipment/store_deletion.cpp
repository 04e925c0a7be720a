#include "shipment/store_deletion.h"

#include "shipment/store_costs.h"
#include "shipment/store_loading.h"

#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace shipment::store {

ShipmentDeletion deleteShipment(db::Connection& c, qint64 seferNo) {
    db::Transaction t(c);
    if (!db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd WHERE Sefer_No = ? AND Ftr = 1 LIMIT 1"),
                              {seferNo})))
        return ShipmentDeletion::Invoiced;

    // Every line's revenue header first, then the lines.
    QList<qint64> headers;
    c.each(QStringLiteral("SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) { headers << r.integer(0); });
    for (qint64 k : headers)
        if (!core::CancelPosting(c, k))
            throw AppError(err::NoCurrentRecord, QStringLiteral("Yük satırının kaydı bulunamadı: %1").arg(k));
    c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Sefer_No = ?"), {seferNo});

    // The trip expenses with their VAT and payments, as the loader finds them.
    for (const TripExpense& e : tripExpenses(c, seferNo)) {
        core::CancelPosting(c, e.row.Kayit_No);
        if (e.vatKey) core::CancelPosting(c, *e.vatKey);
        if (e.paymentKey) core::CancelPosting(c, *e.paymentKey);
    }
    // The advances, then the fuel documents (found through their index).
    QList<qint64> entries;
    c.each(QStringLiteral("SELECT Kayit_No FROM Avans_YD WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { entries << r.integer(0); });
    // Only documents of the fuel's own types: a voucher typed with a number that
    // happens to end in "YD" and this shipment's number is not the shipment's.
    c.each(QStringLiteral("SELECT Kayit_No FROM Kayit WHERE Sil = 0 AND Evrak_Kodu IN (8, 16, 30) AND ") +
               QString::fromLatin1(FuelDocumentShipmentSql) +
               QStringLiteral(" = ?"),
           {QString::number(seferNo)}, [&](const db::Row& r) { entries << r.integer(0); });
    core::CancelPostings(c, entries);
    t.commit();
    return ShipmentDeletion::Deleted;
}

}  // namespace shipment::store
