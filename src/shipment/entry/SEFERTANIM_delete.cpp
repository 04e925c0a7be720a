// "Sil" of the shipment entry window: the shipment loaded by its number (SfrNo)
// deleted in one transaction (shipment::store::deleteShipment), then the
// window cleared, standing on what the window shows (its basis). One another
// workstation deleted first is said to be gone, as the cash, invoice and
// voucher windows say it; one changed there is refused naming what changed;
// the window keeps either.
#include "core/context.h"
#include "platform/forms/msgbox.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_deletion.h"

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
    const auto deletion = shipment::store::deleteShipment(c, number, &ShownBasis, &changed);
    if (deletion == shipment::store::ShipmentDeletion::Changed) {
        ui::msgBox(changed);
        return;
    }
    if (deletion == shipment::store::ShipmentDeletion::Invoiced) {
        ui::msgBox(QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez"));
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
    UnsavedChanges = 0;
}
