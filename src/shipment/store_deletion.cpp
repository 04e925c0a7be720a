#include "shipment/store_deletion.h"

#include "shipment/store_basis.h"
#include "shipment/store_changed.h"
#include "shipment/store_costs.h"
#include "shipment/store_lines.h"
#include "shipment/store_kinds.h"
#include "shipment/store_loading.h"

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/ledger.h"
#include "core/tables.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace shipment::store {

namespace {

// A line invoiced as its table reads the flag: anything but 0 (another tool's -1 too).
bool hasInvoicedLine(db::Connection& c, qint64 seferNo) {
    static const QString sql = QStringLiteral("SELECT 1 FROM Sefer_H_Yd s WHERE s.Sefer_No = ? AND %1 LIMIT 1")
                                   .arg(core::tables::loadLines().over(QStringLiteral("Ftr"), QStringLiteral("s")));
    return !db::isEmpty(c.scalar(sql, {seferNo}));
}

// What the deletion cancels and removes, as it stands now.
struct Stored {
    QList<qint64> headers;   // the load lines' revenue headers
    QList<qint64> entries;   // the postings of its expenses, advances and fuel
    QList<qint64> fuel;      // of those, its fuel documents' (shown or not)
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
    s.fuel = fuelDocumentPostings(c, seferNo);
    entries << s.fuel;
    return s;
}

// A fuel posting the window did not read at its load (saved under the
// shipment's number at another workstation since): the delete would take it
// unseen. The load notes every fuel document of the shipment, a purchase
// without an issue that the grid does not show too, so only one added since
// is not held.
bool fuelNotShown(const Stored& stored, const core::Basis& shown) {
    for (qint64 k : stored.fuel)
        if (!shown.holdsPosting(k)) return true;
    return false;
}

// What a window that was told of a change beside the lines stands on now: the
// shipment as it reads inside the refused delete's transaction.
core::Basis standingNow(db::Connection& c, qint64 seferNo, const Stored& stored) {
    core::Basis b;
    b.notePostings(c, stored.headers + stored.entries);
    for (const core::RowGroup& group : rows::All) b.noteRows(c, group, seferNo);
    return b;
}

std::function<void()>& deletionHook() {
    static std::function<void()> hook;
    return hook;
}

// Inside the delete's transaction: Deleted once written, or the outcome that
// writes nothing. Throws PostingChangedElsewhere when the basis reads otherwise.
ShipmentDeletion deleteInTransaction(db::Connection& c, qint64 seferNo, const core::Basis* shown,
                                     QString* refusal, core::Basis* after) {
    if (hasInvoicedLine(c, seferNo)) return ShipmentDeletion::Invoiced;
    const Stored stored = storedShipment(c, seferNo);
    if (stored.gone(c)) return ShipmentDeletion::Gone;
    core::Basis standing = shown ? *shown : core::Basis{};
    if (shown && fuelNotShown(stored, *shown)) {
        if (refusal)
            *refusal = core::elsewhere(QStringLiteral("Sefere"), QStringLiteral("Yakıt Satırı Eklenmiş"),
                                       core::Undone::Delete, core::reopen(QStringLiteral("Seferi")));
        return ShipmentDeletion::Changed;
    }
    if (shown && stored.headers.isEmpty() && !shown->notedRows(rows::LoadLines, seferNo).isEmpty()) {
        // Every load line went elsewhere: the window cannot open the shipment
        // again, so what is left goes when it reads as the window showed it.
        // Otherwise the refusal names the change, and the window stands on
        // what is left as it reads now: a second "Sil" takes it.
        const QString again = QStringLiteral("Kalanını Silmek İçin Lütfen \"Sil\" Düğmesine Yeniden Basınız.");
        if (const auto changed = changedBesideLines(c, *shown, seferNo, again)) {
            if (refusal) *refusal = *changed;
            if (after) *after = standingNow(c, seferNo, stored);
            return ShipmentDeletion::Changed;
        }
        standing = core::Basis{};   // checked above, beside the lines that went
    }
    core::BasisWrite t(c, standing);
    // Every line's revenue header first, then the lines; the trip's kept row
    // before them (a trip without its row is not written again as its lines go).
    for (qint64 k : stored.headers)
        if (!t.cancel(k))
            throw AppError(err::NoCurrentRecord, QStringLiteral("Yük satırının kaydı bulunamadı: %1").arg(k));
    c.execute(QStringLiteral("DELETE FROM Sefer_Ozet_Yd WHERE Sefer_No = ?"), {seferNo});
    for (qint64 line : loadLineNumbers(c, seferNo)) core::deleteRecord(c, kinds::loadLine(), line);
    t.cancel(stored.entries);
    t.commit();
    return ShipmentDeletion::Deleted;
}

}  // namespace

void setDeletionHook(std::function<void()> hook) { deletionHook() = std::move(hook); }

ShipmentDeletion deleteShipment(db::Connection& c, qint64 seferNo, const core::Basis* shown, QString* refusal,
                                core::Basis* after) {
    if (deletionHook()) deletionHook()();
    try {
        // What the delete takes it reads here, inside the transaction that deletes.
        db::Transaction whole(c);
        core::Basis next;
        const ShipmentDeletion outcome = deleteInTransaction(c, seferNo, shown, refusal, &next);
        if (outcome != ShipmentDeletion::Deleted) {
            if (outcome == ShipmentDeletion::Changed && after && !next.isEmpty()) *after = std::move(next);
            return outcome;
        }
        whole.commit();
        return outcome;
    } catch (const core::PostingChangedElsewhere&) {
        // Rolled back, nothing written: the change is named as it reads now.
        if (refusal)
            *refusal = shown ? changedElsewhereMessage(c, *shown, seferNo, RefusedAct::Delete)
                             : core::ChangedElsewhereMessage;
        return ShipmentDeletion::Changed;
    }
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
