// The fuel editor of the shipment entry window: the source and vehicle
// options and clearing the editor. The lines themselves, their checks and the
// lists come with the fuel tab's own handlers.
#include "core/formats.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"

void SEFERTANIM::connectFuelOptions() {
    Option1->onClick = [this] { Option1Click(); };
    Option2->onClick = [this] { Option2Click(); };
    Option3->onClick = [this] { Option3Click(); };
    Option4->onClick = [this] { Option4Click(); };
}

void SEFERTANIM::Option1Click() {
    CmbPetCr->setEnabled(false);
    CmbPetCr->clearList();
    CmbPetCr->setText(QString());
}

void SEFERTANIM::Option2Click() {
    CmbPet->setEnabled(false);
    CmbPet->clearList();
    CmbPet->setText(QString());
}

void SEFERTANIM::Option3Click() { CmbPet->setEnabled(true); }

void SEFERTANIM::Option4Click() { CmbPetCr->setEnabled(true); }

void SEFERTANIM::StyleButon11Click() {
    for (ui::ComboBox* c : {CmbPetCr, CmbPet, CmbStk, CmbYktBrm}) c->setText(QString());
    TxtRow4->setText(QString());
    TxtPetAck->setText(QString());
    const core::NumberFormats& f = core::formats();
    TxtMktr1->setText(text::formatNumber(0, f.QuantityFormat));
    TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
    TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
    DtPet->setValue(DtSefer->value());
}
