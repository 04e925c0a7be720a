#include "shipment/store_deletion.h"

#include "shipment/store_changed.h"
#include "shipment/store_costs.h"
#include "shipment/store_lines.h"
#include "shipment/store_loading.h"

#include "core/basis.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace shipment::store {

namespace {

bool hasInvoicedLine(db::Connection& c, qint64 seferNo) {
    return !db::isEmpty(
        c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd WHERE Sefer_No = ? AND Ftr = 1 LIMIT 1"), {seferNo}));
}

// What the deletion cancels and removes, as it stands now.
struct Stored {
    QList<qint64> headers;   // the load lines' revenue headers
    QList<qint64> entries;   // the postings of its expenses, advances and fuel
    // Deleted at another workstation: no line and nothing live to cancel.
    bool gone(db::Connection& c) const {
        if (!headers.isEmpty()) return false;
        for (qint64 k : entries)
            if (!db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit WHERE Kayit_No = ? AND Sil = 0"), {k})))
                return false;
        return true;
    }
};

Stored storedShipment(db::Connection& c, qint64 seferNo) {
    Stored s;
    QList<qint64>& headers = s.headers;
    QList<qint64>& entries = s.entries;

    c.each(QStringLiteral("SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) { headers << r.integer(0); });
    // The trip expenses with their VAT and payments, as the loader finds them,
    // the advances, then the fuel documents (found through their index).
    for (const TripExpense& e : tripExpenses(c, seferNo)) {
        entries << e.row.Kayit_No;
        if (e.vatKey) entries << *e.vatKey;
        if (e.paymentKey) entries << *e.paymentKey;
    }
    // A trip expense whose posting another tool removed still names its VAT
    // and payment: they go with the shipment rather than stand alone.
    for (const Expense& e : tripExpensesWithoutPosting(c, seferNo))
        for (const std::optional<qint64>& k : {e.Kdv_Kayit_No, e.Odeme_Kayit_No})
            if (k && *k > 0) entries << *k;
    c.each(QStringLiteral("SELECT Kayit_No FROM Avans_YD WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { entries << r.integer(0); });
    // Only documents of the fuel's own types: a voucher typed with a number that
    // happens to end in "YD" and this shipment's number is not the shipment's.
    c.each(QStringLiteral("SELECT Kayit_No FROM Kayit WHERE Sil = 0 AND Evrak_Kodu IN (8, 16, 30) AND ") +
               QString::fromLatin1(FuelDocumentShipmentSql) +
               QStringLiteral(" = ?"),
           {QString::number(seferNo)}, [&](const db::Row& r) { entries << r.integer(0); });
    return s;
}

}  // namespace

ShipmentDeletion deleteShipment(db::Connection& c, qint64 seferNo, const core::Basis* shown, QString* refusal) {
    std::optional<core::BasisWrite> standing;
    try {
        standing.emplace(c, shown ? *shown : core::Basis{});
    } catch (const core::PostingChangedElsewhere&) {
        // Rolled back, nothing written. An invoiced line refuses as ever; a
        // shipment deleted meanwhile is gone; any other change is named.
        if (hasInvoicedLine(c, seferNo)) return ShipmentDeletion::Invoiced;
        const Stored now = storedShipment(c, seferNo);
        if (now.gone(c)) return ShipmentDeletion::Gone;
        // Every load line removed elsewhere, costs still live: the window can
        // no longer open the shipment to show them, so a refusal would leave
        // them for good. What is left of the shipment goes, as it stands.
        if (now.headers.isEmpty()) return deleteShipment(c, seferNo, nullptr, refusal);
        if (refusal)
            *refusal = shown ? changedElsewhereMessage(c, *shown, seferNo, RefusedAct::Delete)
                             : core::ChangedElsewhereMessage;
        return ShipmentDeletion::Changed;
    }
    core::BasisWrite& t = *standing;
    if (hasInvoicedLine(c, seferNo)) return ShipmentDeletion::Invoiced;

    const Stored stored = storedShipment(c, seferNo);
    if (stored.gone(c)) return ShipmentDeletion::Gone;
    const QList<qint64>& headers = stored.headers;
    const QList<qint64>& entries = stored.entries;

    // Every line's revenue header first, then the lines; the trip's kept row
    // before them (a trip without its row is not written again as its lines go).
    for (qint64 k : headers)
        if (!t.cancel(k))
            throw AppError(err::NoCurrentRecord, QStringLiteral("Yük satırının kaydı bulunamadı: %1").arg(k));
    c.execute(QStringLiteral("DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = ?"), {seferNo});
    c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Sefer_No = ?"), {seferNo});
    t.cancel(entries);
    t.commit();
    return ShipmentDeletion::Deleted;
}

LineDeletion deleteLoadLine(db::Connection& c, std::optional<qint64> kayitNo, std::optional<qint64> seferNo,
                            bool groupageRemains, const core::Basis* shown, core::Basis* after) {
    db::Transaction t(c);
    if (kayitNo && db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd WHERE Kayit_No = ?"), {*kayitNo})))
        return LineDeletion::Gone;
    // A refused removal took its own transaction back, and this one with it.
    core::Basis next;
    if (removeLoadLine(c, kayitNo, seferNo, groupageRemains, shown, &next) == LineRemoval::Invoiced)
        return LineDeletion::Invoiced;
    t.commit();
    if (shown && after) *after = std::move(next);
    return LineDeletion::Removed;
}

}  // namespace shipment::store
