// What the master-data pickers and cards hand back to the shipment window, by
// the tag the window gave them when it opened them. Each handler writes the
// values into SEFERTANIM's fields; the delivering window closes itself.
#include <utility>

#include "core/context.h"
#include "core/transport.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/MALLIST.h"
#include "platform/forms/basics.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/picktargets.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/cardkeys.h"
#include "shipment/entry/windows.h"

namespace shipment {

namespace {

using PickFill = std::function<void(SEFERTANIM* w, const QStringList& values, bool click)>;

void shipmentPickTarget(const QString& source, const QString& tag, PickFill fill) {
    ui::registerPickTarget(source, tag,
                           {[] { return static_cast<ui::Form*>(ui::forms().find<SEFERTANIM>()); },
                            [fill = std::move(fill)](ui::Form* w, const QStringList& values, bool click) {
                                fill(static_cast<SEFERTANIM*>(w), values, click);
                            }});
}

// The card of a code picked or saved: the box shows its title and holds its
// key, so another card of the same title is never taken for it.
void showPickedCard(ui::ComboBox* box, const QString& code, const QString& title) {
    box->setText(title);
    const auto card = accounts::store::liveAccountByCode(core::companyDb(), code);
    shipment::entry::cardkeys::holdInBox(box, title, card ? card->MID1 : QString());
}

// An account list's pick: cells {code, trade title, title}; the title goes into the field.
void accountListTarget(const char* tag, ui::ComboBox* SEFERTANIM::*field) {
    shipmentPickTarget(QStringLiteral("CKARTLIST"), QLatin1String(tag),
                       [field](SEFERTANIM* w, const QStringList& values, bool) {
                           showPickedCard(w->*field, values.value(0), values.value(2));
                       });
}

// An account card's save: values {code, title}; the title joins the field's list and is shown.
void accountCardTarget(const char* tag, ui::ComboBox* SEFERTANIM::*field) {
    shipmentPickTarget(QStringLiteral("CARIKART"), QLatin1String(tag),
                       [field](SEFERTANIM* w, const QStringList& values, bool) {
                           (w->*field)->addItem(values.value(1));
                           showPickedCard(w->*field, values.value(0), values.value(1));
                       });
}

// An address list's pick: cells {number, code, address, city, country} into the
// loading (SFTYUK) or unloading (SFTBOS) side.
void addressListTarget(const char* tag, bool loading) {
    shipmentPickTarget(QStringLiteral("ADRESLIST"), QLatin1String(tag), [loading](SEFERTANIM* w, const QStringList& v, bool) {
        ui::HiddenBox* number = loading ? w->TxtAdr1 : w->TxtAdr2;
        ui::TextBox* code = loading ? w->TxtYukAdr : w->TxtBosAdr;
        ui::ComboBox* country = loading ? w->CmbYuk : w->CmbBos;
        ui::ComboBox* city = loading ? w->CmbYukIlce : w->CmbBosIlce;
        number->setText(v.value(0));
        code->setText(v.value(1));
        code->setToolTip(v.value(2));
        country->setText(v.value(4));
        city->setText(v.value(3));
        // The focus walks through the country and the city box, so that their own
        // leave steps run on the written names as on typed ones.
        w->showWindow();
        for (QWidget* f : {static_cast<QWidget*>(country), static_cast<QWidget*>(city), static_cast<QWidget*>(code)})
            f->setFocus(Qt::OtherFocusReason);
    });
}

// A vehicle card's save with the tractor (SfrArc) or trailer (SfrArc2) tag:
// values {plate}; shown in its field, added to both plate lists.
void vehicleCardTarget(const char* tag, ui::ComboBox* SEFERTANIM::*field) {
    shipmentPickTarget(QStringLiteral("ARACTANIM"), QLatin1String(tag),
                       [field](SEFERTANIM* w, const QStringList& values, bool) {
                           (w->*field)->setText(values.value(0));
                           w->CmbPlk->addItem(values.value(0));
                           w->CmbPlk2->addItem(values.value(0));
                       });
}

}  // namespace

void registerShipmentPicks() {
    accountListTarget("SfrGnd", &SEFERTANIM::CmbGon);
    accountListTarget("SfrAlc", &SEFERTANIM::CmbAl);
    accountListTarget("SfrAraci", &SEFERTANIM::CmbAraci);
    accountListTarget("SfrAVCr", &SEFERTANIM::CmbAvCr);
    accountListTarget("SfrPet", &SEFERTANIM::CmbPet);
    accountListTarget("SfrPetCr", &SEFERTANIM::CmbPetCr);
    accountListTarget("SfrAlFrm", &SEFERTANIM::CmbAlFrm);
    accountCardTarget("SfrGnd", &SEFERTANIM::CmbGon);
    accountCardTarget("SfrAlc", &SEFERTANIM::CmbAl);

    // The goods list's pick: cells {code, description, unit, group}; the padded
    // text goes into the goods field, which takes the focus (the window comes
    // forward first on a click).
    shipmentPickTarget(QStringLiteral("MALLIST"), QStringLiteral("SFT"), [](SEFERTANIM* w, const QStringList& v, bool click) {
        w->CmbMl->setText(MALLIST::paddedText(v.value(0), v.value(1)));
        if (click) w->showWindow();
        w->CmbMl->setFocus(Qt::OtherFocusReason);
    });

    // The carnet list's pick: cells {ID, number, start, end, plate, trailer};
    // the number into the carnet box and Enter there, as if typed (to the box
    // itself: the list's closing moves the focus meanwhile).
    shipmentPickTarget(QStringLiteral("KARNELIST"), QStringLiteral("SFT"), [](SEFERTANIM* w, const QStringList& v, bool) {
        w->TxtIrs->setText(v.value(1));
        w->showWindow();
        w->TxtIrs->setFocus(Qt::OtherFocusReason);
        ui::postKey(w->TxtIrs, Qt::Key_Return);
    });

    addressListTarget("SFTYUK", true);
    addressListTarget("SFTBOS", false);

    // The route list is opened by the shipment window only, without a tag: cells
    // {number, transport type, loading country, city, unloading country, city, distance}.
    shipmentPickTarget(QStringLiteral("GUZERGAHLIST"), QString(), [](SEFERTANIM* w, const QStringList& v, bool) {
        bool ok = false;
        const int type = v.value(1).trimmed().toInt(&ok);
        if (ok && !core::transportTypeItem(type).isEmpty()) w->CmbTasTur->setText(core::transportTypeItem(type));
        w->CmbYuk->setText(v.value(2));
        w->CmbYukIlce->setText(v.value(3));
        w->CmbBos->setText(v.value(4));
        w->CmbBosIlce->setText(v.value(5));
        w->TxtMsf->setText(v.value(6));
    });

    // The driver card's save: values {name}; shown in the driver field and added to its list.
    shipmentPickTarget(QStringLiteral("SOFORTANIM"), QStringLiteral("SfrSfr"), [](SEFERTANIM* w, const QStringList& v, bool) {
        w->CmbSfr->setText(v.value(0));
        w->CmbSfr->addItem(v.value(0));
    });

    vehicleCardTarget("SfrArc", &SEFERTANIM::CmbPlk);
    vehicleCardTarget("SfrArc2", &SEFERTANIM::CmbPlk2);
}

}  // namespace shipment
