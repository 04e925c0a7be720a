// "Sil" of the shipment entry window: the shipment loaded by its number (SfrNo)
// deleted in one transaction (shipment::store::deleteShipment), then the
// window cleared, standing on what the window shows (its basis). One another
// workstation deleted first is said to be gone, as the cash, invoice and
// voucher windows say it; one changed there is refused naming what changed;
// the window keeps either. One whose every load line went elsewhere cannot be
// opened again: what is left goes when it reads as the window showed it, and
// when it does not the clerk is told what changed and a second "Sil" takes it.
#include "core/context.h"
#include "platform/forms/msgbox.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_costs.h"
#include "shipment/store_deletion.h"
#include "shipment/store_invoicing.h"

namespace {

// An invoiced shipment is not deleted. One holding a VAT or payment whose trip
// expense another tool removed (its "Kaydet" sends the clerk here) says what
// comes first: its invoice taken off.
QString invoicedRefusal(db::Connection& c, qint64 number) {
    const QString refused = QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez");
    if (shipment::store::tripExpensesWithoutPosting(c, number).empty()) return refused;
    const QString invoice = shipment::store::firstInvoiceOf(c, number).value_or(QString());
    return refused + QStringLiteral(". Sefer Masrafının Kalan KDV ve Ödeme Kayıtlarıyla Silinmesi İçin Önce ") +
           (invoice.isEmpty() ? QStringLiteral("Faturayı") : QStringLiteral("%1 No.lu Faturayı").arg(invoice)) +
           QStringLiteral(" İptal Ediniz.");
}

}  // namespace

void SEFERTANIM::connectDelete() {
    BtnSil->onClick = [this] { BtnSilClick(); };
}

void SEFERTANIM::BtnSilClick() {
    if (!fullRights()) return;
    if (ui::msgBox(QStringLiteral("Dikkat Sefer Kaydı Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return;
    db::Connection& c = core::companyDb();
    bool whole = false;
    const qint64 number = SfrNo->text().trimmed().toLongLong(&whole);
    if (!whole) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    QString changed;
    core::Basis standingNow;
    const auto deletion = shipment::store::deleteShipment(c, number, &ShownBasis, &changed, &standingNow);
    if (deletion == shipment::store::ShipmentDeletion::Changed) {
        // Every line gone elsewhere and the rest changed: told so, the window
        // stands on what is left as it reads now, for the clerk's next "Sil".
        if (!standingNow.isEmpty()) ShownBasis = std::move(standingNow);
        ui::msgBox(changed);
        return;
    }
    if (deletion == shipment::store::ShipmentDeletion::Invoiced) {
        ui::msgBox(invoicedRefusal(c, number));
        return;
    }
    if (deletion == shipment::store::ShipmentDeletion::Gone) {
        ui::msgBox(shipment::store::kShipmentAlreadyDeleted);
        return;
    }
    temizle();
    // The deleted number is gone with its shipment.
    TxtSfrNo->setText(QString());
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    nothingUnsaved();
}
