// The vehicle, driver and party fields of the shipment entry window: their
// lists, filled once at the first focus; the checks run when they are left;
// and the hand-off of a plate, name or title that is not on file to the card
// or picker that adds or finds it. The cards and the picker write their answer
// into these fields themselves. Every read goes through the store of the
// table's own subsystem, with the typed text bound.
#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "core/context.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/accounts/store.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "masterdata/fleet/SOFORTANIM.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/forms/forms.h"
#include "platform/text/turkish.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/cardkeys.h"
#include "shipment/columns.h"

using shipment::entry::HeadFields;

using namespace shipment::columns;

namespace {

// The whole text selected, as the focus arriving left it: filling a list at
// the first focus loses that selection, and a text the window filled in for
// the clerk (the plate's driver) must be replaced by what he types.
void selectWhole(ui::ComboBox* combo) {
    combo->setSelStart(0);
    combo->setSelLength(int(combo->text().size()));
}

// Appends items to a sorted combo in one pass: sorted first, added in order.
void addSorted(ui::ComboBox* combo, QStringList items) {
    std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) { return text::compare(a, b) < 0; });
    combo->setSorted(false);
    for (const QString& item : items) combo->addItem(item);
    combo->setSorted(true);
}

}  // namespace

void HeadFields::connectPartyFields() {
    // ---- tractor: completing, Enter on to the driver ----
    ctl.CmbPlk->setSorted(true);
    ctl.CmbPlk->setSuccessor(ctl.CmbSfr);
    ctl.CmbPlk->onGotFocus = [this] {
        if (!ctl.CmbPlk->text().isEmpty()) PreviousPlate = ctl.CmbPlk->text();
        fillPlateList(ctl.CmbPlk);
        selectWhole(ctl.CmbPlk);
    };
    ctl.CmbPlk->onLostFocus = [this] { CmbPlkCheck(); };

    // ---- trailer: no completion, no key steps, Enter stays ----
    ctl.CmbPlk2->setSorted(true);
    ctl.CmbPlk2->setCompletion(ui::Completion::Off);
    ctl.CmbPlk2->setKeys(ui::ComboKeys::None);
    ctl.CmbPlk2->setEnterMoves(false);
    ctl.CmbPlk2->onGotFocus = [this] { fillPlateList(ctl.CmbPlk2); };
    ctl.CmbPlk2->onLostFocus = [this] { CmbPlk2Check(); };

    // ---- driver: completing, in the order read, Enter on to the position number ----
    ctl.CmbSfr->setSuccessor(ctl.TxtPozNo);
    ctl.CmbSfr->onGotFocus = [this] {
        DriverOnFocus = ctl.CmbSfr->text();
        fillDriverList();
        selectWhole(ctl.CmbSfr);
    };
    ctl.CmbSfr->onLostFocus = [this] { CmbSfrCheck(); };
    // Noted before Enter moves on: the leave the driver check then asks about.
    ctl.CmbSfr->onKeyPress = [this](int& key) {
        if (key == 13) driverLeftByEnter_ = true;
    };

    // ---- sender and receiver: completing, Enter on to their country (the key passed on) ----
    w.CmbGon->setSorted(true);
    w.CmbGon->setSuccessor(w.CmbYuk, ui::EnterKey::PassOn);
    w.CmbGon->onGotFocus = [this] {
        fillTitleList(w.CmbGon);
        selectWhole(w.CmbGon);
    };
    w.CmbGon->onLostFocus = [this] { CmbGonCheck(); };
    w.CmbAl->setSorted(true);
    w.CmbAl->setSuccessor(w.CmbBos, ui::EnterKey::PassOn);
    w.CmbAl->onGotFocus = [this] {
        fillTitleList(w.CmbAl);
        selectWhole(w.CmbAl);
    };
    w.CmbAl->onLostFocus = [this] { CmbAlCheck(); };

    // ---- intermediary: completes, but has no key steps, no select-all, and Enter stays ----
    w.CmbAraci->setSorted(true);
    w.CmbAraci->setKeys(ui::ComboKeys::None);
    w.CmbAraci->setSelectOnFocus(false);
    w.CmbAraci->setEnterMoves(false);
    w.CmbAraci->onGotFocus = [this] { fillTitleList(w.CmbAraci); };
    w.CmbAraci->onLostFocus = [this] { CmbAraciCheck(); };
}

// ---- lists ------------------------------------------------------------------------------

void HeadFields::fillPlateList(ui::ComboBox* field) {
    if (field->listCount() > 0) return;
    ui::Hourglass busy;
    const std::optional<QStringList> plates = fleet::store::livePlatesUpTo(core::companyDb(), PlateListLimit);
    if (!plates) {
        PlateListTooLong = 1;
        return;
    }
    PlateListTooLong = 0;
    addSorted(field, *plates);
}

void HeadFields::fillDriverList() {
    if (ctl.CmbSfr->listCount() > 0) return;
    ui::Hourglass busy;
    fleet::store::eachLiveDriverName(core::companyDb(), [this](const QString& name) { ctl.CmbSfr->addItem(name); });
}

void HeadFields::fillTitleList(ui::ComboBox* field) {
    if (field->listCount() > 0) return;
    ui::Hourglass busy;
    QStringList titles;
    accounts::store::eachLiveTitle(core::companyDb(), [&titles](const QString& t) { titles << t; });
    addSorted(field, titles);
}

// ---- vehicle and driver ---------------------------------------------------------------

void HeadFields::CmbPlkCheck() { checkPlate(ctl.CmbPlk, QStringLiteral("SfrArc"), true); }

void HeadFields::CmbPlk2Check() { checkPlate(ctl.CmbPlk2, QStringLiteral("SfrArc2"), false); }

void HeadFields::checkPlate(ui::ComboBox* field, const QString& tag, bool tractor) {
    if (PlateListTooLong == 1) {
        // Too many vehicles to list: a plate the vehicle card appended goes again.
        const QString typed = field->text();
        field->clearList();
        field->setText(typed);
    }
    const QString typed = field->text();
    const QString plate = typed.trimmed();
    if (plate.isEmpty()) return;
    std::optional<ui::Hourglass> busy(std::in_place);
    const std::optional<fleet::store::PlateVehicle> vehicle = fleet::store::vehicleWithPlate(core::companyDb(), typed);
    if (!vehicle) {
        // Not on file: the vehicle card adds it (never from a read-only window).
        if (w.fullRights())
            if (ARACTANIM* card = ui::forms().show<ARACTANIM>()) card->takeHandOver(plate, tag);
        field->setText(plate);
        return;
    }
    if (!tractor) return;
    ctl.CmbSfr->setText(vehicle->driverName);
    if (!vehicle->Sirket_Araci)
        throw AppError(err::InvalidUseOfNull, QStringLiteral("Aracın şirket aracı bilgisi boş"));
    const bool companyVehicle = *vehicle->Sirket_Araci != 0;
    // Posted fuel lines were booked for one kind of vehicle: the other kind is refused.
    const bool postedFuel = w.GRID4->Rows() > 1 && !w.GRID4->TextMatrix(1, grid4::Issue).isEmpty();
    if (postedFuel && companyVehicle != w.CompanyVehicle) {
        busy.reset();
        ui::msgBox(QStringLiteral("Seçilen Araç işlenmiş yakıt İşlemleri için uygun değil.\n"
                                  "Lütfen Farklı araç seçin veya yakıt işlemlerini iptal edin."));
        field->setText(PreviousPlate);
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    w.CompanyVehicle = companyVehicle;
    switchFuelOptions();
    // The plate check also offers "Firma Aracı" for a company vehicle only.
    w.Option1->setEnabled(w.CompanyVehicle);
}

void HeadFields::switchFuelOptions() {
    if (w.CompanyVehicle) {
        w.CmbPetCr->setEnabled(false);
        w.Option2->setValue(true);
        w.Fuel.Option2Click();
        w.Option1->setValue(true);
        w.Fuel.Option1Click();
        w.Option4->setEnabled(false);
    } else {
        w.CmbPetCr->setEnabled(true);
        w.Option3->setValue(true);
        w.Fuel.Option3Click();
        w.Option4->setValue(true);
        w.Fuel.Option4Click();
        w.Option4->setEnabled(true);
    }
}

namespace {

// What a text typed into "Şoför" is taken for, by its form alone.
enum class PlateForm {
    Plate,   // a plate for sure: a Turkish one, or a foreign one of short letter groups and a number
    Maybe,   // letters and digits in groups as a plate has, but a name with a number too ("ALİ 2")
    Name     // no digit: a person's name
};

// A Turkish plate: the province in two digits, one to three letters, two to
// five digits, with or without the blanks between. A foreign one ("B AB 1234",
// "WX 12345", "1-ABC-123"): letters and digits in groups, both in it; sure only
// when no letter group is longer than a plate's (three) and the digits are at
// least two, for a name followed by a number ("HASAN KAYA 2") has that form too.
PlateForm plateForm(const QString& typed) {
    static const QRegularExpression turkish(QStringLiteral("^\\d{2} *[A-ZÇĞİÖŞÜa-zçğıöşü]{1,3} *\\d{2,5}$"));
    static const QRegularExpression foreign(QStringLiteral("^(?=.*\\d)(?=.*[^\\d\\s.-])[\\w]{1,4}([ .-]?[\\w]{1,5}){0,3}$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression longWord(QStringLiteral("[^\\W\\d_]{4,}"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    const QString t = typed.trimmed();
    if (turkish.match(t).hasMatch()) return PlateForm::Plate;
    const bool digit = std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.isDigit(); });
    if (!digit) return PlateForm::Name;
    const auto digits = std::count_if(t.begin(), t.end(), [](QChar ch) { return ch.isDigit(); });
    if (t.size() <= 15 && foreign.match(t).hasMatch() && digits >= 2 && !longWord.match(t).hasMatch())
        return PlateForm::Plate;
    return PlateForm::Maybe;
}

}  // namespace

void HeadFields::CmbSfrCheck() {
    const bool byEnter = std::exchange(driverLeftByEnter_, false);
    const QString typed = ctl.CmbSfr->text();
    if (typed.trimmed().isEmpty()) return;
    if (fleet::store::driverWithName(core::companyDb(), typed)) return;
    const QString keptDriver = DriverOnFocus.trimmed().isEmpty() ? QStringLiteral("-") : DriverOnFocus.trimmed();
    // A plate on file is no driver: typed in the order of the screen, the
    // trailer's plate lands here (Enter goes from "Plaka" to "Şoför"). It goes
    // to an empty "Plaka 2", else it is named; the driver is kept either way.
    if (fleet::store::vehicleWithPlate(core::companyDb(), typed)) {
        const QString plate = typed.trimmed();
        ctl.CmbSfr->setText(DriverOnFocus);
        if (ctl.CmbPlk2->text().trimmed().isEmpty() && plate.compare(ctl.CmbPlk->text().trimmed(), Qt::CaseInsensitive) != 0) {
            ctl.CmbPlk2->setText(plate);
            return;
        }
        ui::msgBox(QStringLiteral("%1 bir araç plakasıdır, şoför olarak alınmadı. Şoför: %2").arg(plate, keptDriver));
        return;
    }
    // Not on file and surely written as a plate is, Turkish or foreign: a
    // trailer not on file, not a new driver. Named, the driver kept; no driver
    // card, so the Enters that follow make no driver of it.
    const PlateForm form = plateForm(typed);
    if (form == PlateForm::Plate) {
        ctl.CmbSfr->setText(DriverOnFocus);
        ui::msgBox(QStringLiteral("%1 bir araç plakasına benziyor, şoför olarak alınmadı. Şoför: %2")
                       .arg(typed.trimmed(), keptDriver));
        return;
    }
    // Any other name not on file: the driver card adds him, and its save makes
    // a driver and a personnel account. Left with Enter, the Enters the clerk
    // types on for the next boxes would walk the card to its save: he is asked
    // first, and only "Evet" opens it; the Enter typed on answers "Hayır",
    // which keeps the driver the box held and makes nothing. A name that could
    // be a plate is asked however the box was left. Left by a click, another
    // name opens the card at once, as the clerk's next step is a click too.
    if (!w.fullRights()) return;
    if ((byEnter || form == PlateForm::Maybe) &&
        ui::msgBox(NewDriverQuestion.arg(typed.trimmed()), ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) {
        ctl.CmbSfr->setText(DriverOnFocus);
        return;
    }
    if (SOFORTANIM* card = ui::forms().show<SOFORTANIM>()) card->takeHandOver(typed.trimmed(), QStringLiteral("SfrSfr"));
}

const QString HeadFields::NewDriverQuestion =
    QStringLiteral("%1 Adlı Şoför Kayıtlı Değil. Şoför Kartı Açılsın mı?\n"
                   "Kartta Kaydedilirse Yeni Bir Şoför Ve Personel Hesabı Açılır. "
                   "Şoförü Değiştirmemek İçin Hayır'a Basınız.");

// ---- parties ------------------------------------------------------------------------------

void HeadFields::CmbGonCheck() { lookUpParty(w.CmbGon, w.TxtAdr1, w.CmbYuk, w.CmbYukIlce, QStringLiteral("SfrGnd")); }

void HeadFields::CmbAlCheck() { lookUpParty(w.CmbAl, w.TxtAdr2, w.CmbBos, w.CmbBosIlce, QStringLiteral("SfrAlc")); }

void HeadFields::lookUpParty(ui::ComboBox* field, ui::HiddenBox* address, ui::ComboBox* country, ui::ComboBox* city,
                             const QString& tag) {
    const QString typed = field->text();
    if (typed.trimmed().isEmpty()) return;
    // A delivery address chosen brought its own country and city.
    const QString chosen = address->text().trimmed();
    if (!chosen.isEmpty() && chosen != QLatin1String("0")) return;
    db::Connection& c = core::companyDb();
    // The title as typed: the retail-sales account's too.
    if (!accounts::store::liveAccountWithTitle(c, typed)) {
        handTitleOver(field, tag);
        return;
    }
    // A title several live cards have: the clerk chooses the card.
    if (shipment::entry::cardkeys::needsChoice(field)) {
        shipment::entry::cardkeys::chooseCard(field, tag);
        return;
    }
    // The country and city of the card the box holds (picked from the card
    // list), else of the one live card of the title.
    const std::optional<QString> held = shipment::entry::cardkeys::heldInBox(field);
    if (const std::optional<accounts::store::CardPlace> place =
            held ? accounts::store::livePlaceOfCard(c, *held) : accounts::store::livePlaceOfTitle(c, typed.trimmed())) {
        country->setText(place->country);
        city->setText(place->city);
    }
}

void HeadFields::CmbAraciCheck() { w.Advances.checkAccountTitle(w.CmbAraci, QStringLiteral("SfrAraci")); }

void HeadFields::handTitleOver(ui::ComboBox* field, const QString& tag) {
    const QString typed = field->text();
    CKARTLIST* picker = ui::forms().show<CKARTLIST>();
    if (!picker) return;
    picker->setCallerTag(tag);
    picker->GRID1->setFocus(Qt::OtherFocusReason);
    picker->setSearchText(typed);
    if (picker->firstTitle().isEmpty()) {
        // No candidate: the account card adds the title (never from a read-only
        // window, which then keeps what was typed).
        ui::forms().unload<CKARTLIST>();
        if (!w.fullRights()) return;
        // The sender's card in the loading country, the receiver's in the unloading one.
        const ui::ComboBox* country = tag == QLatin1String("SfrGnd")   ? w.CmbYuk
                                      : tag == QLatin1String("SfrAlc") ? w.CmbBos
                                                                       : nullptr;
        if (CARIKART* card = ui::forms().show<CARIKART>())
            card->takeFromShipment(tag, typed, country ? country->text() : QString());
    }
    field->setText(QString());
}
