// Places and vehicles (the city list of a country, a plate's list and
// details) and the keyboard: which combos complete, which pause on Backspace,
// which fields select their text, the Enter chain and its save.
#include <QApplication>

#include "core/context.h"
#include "core/places.h"
#include "expenses/vouchers/voucherform.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/accounts/store.h"
#include "masterdata/fleet/store.h"

namespace expenses {

namespace voucherfields {

// A combo that completes what is typed, with or without the pause keys.
void typeAhead(ui::ComboBox* c, bool pauseKeys) {
    if (!c) return;
    c->setCompletion(ui::Completion::Typing);
    c->setKeys(pauseKeys ? ui::ComboKeys::Convention : ui::ComboKeys::None);
}

void plain(ui::ComboBox* c) {
    if (!c) return;
    c->setCompletion(ui::Completion::Off);
    c->setKeys(ui::ComboKeys::None);
}

}  // namespace voucherfields

namespace vf = voucherfields;

void ExpenseVoucherForm::connectFields() {
    using Kind = store::VoucherKind;
    // ---- completion and pause keys ----
    switch (kind()) {
    case Kind::Fuel:
        for (ui::ComboBox* c : {CmbPlk, CmbYkt, CmbEvrTur, CmbYer1, CmbYer2}) vf::typeAhead(c, true);
        // The supplier has no key handling of its own: it gets the usual pause
        // keys so Backspace deletes there as elsewhere.
        vf::typeAhead(TxtAlFrm, true);
        vf::plain(CmbKdv);
        vf::plain(CmbPrBrm);
        CmbPrBrm->setSelectOnFocus(false);
        TxtKm->setSelectOnFocus(false);
        break;
    case Kind::Vehicle:
        for (ui::ComboBox* c : {CmbPlk, CmbYkt, CmbAlFrm, CmbEvrTur, CmbPrBrm, CmbYer1, CmbYer2}) vf::typeAhead(c, true);
        CmbPrBrm->setSelectOnFocus(false);
        vf::plain(CmbKdv);
        break;
    case Kind::Other:
        vf::typeAhead(CmbYkt, true);
        // The account's title completes as in the other two windows.
        vf::typeAhead(CmbAlFrm, true);
        for (ui::ComboBox* c : {CmbEvrTur, CmbKdv, CmbPrBrm}) vf::plain(c);
        CmbPrBrm->setSelectOnFocus(false);
        break;
    }

    // ---- the Enter chain: combos keep the key, text boxes swallow it ----
    for (const auto& [from, to] : d_.enterChain) {
        auto* field = findChild<QWidget*>(from);
        auto* control = ui::controlOf(field);
        if (!field || !control) continue;
        if (to == QLatin1String("BtnKyt") && d_.enterSaves) {
            // Enter saves: "Kaydet" takes the focus (the box's LostFocus step
            // runs first) and a queued Enter clicks it.
            control->onKeyPress = [this](int& key) {
                if (key != 13) return;
                key = 0;
                if (!BtnKyt->isEnabled() || !BtnKyt->isVisible())
                    throw AppError(err::InvalidProcedureCall, QStringLiteral("Kaydet düğmesine geçilemiyor."));
                BtnKyt->setFocus(Qt::OtherFocusReason);
                ui::postKey(nullptr, Qt::Key_Return);
            };
            continue;
        }
        auto* next = findChild<QWidget*>(to);
        const bool combo = dynamic_cast<ui::ComboBox*>(field) != nullptr;
        control->setSuccessor(next, combo ? ui::EnterKey::PassOn : ui::EnterKey::Swallow);
    }

    // ---- list boxes whose text the save looks up: never left naming nothing ----
    CmbYkt->onLostFocus = [this] { listBoxLeft(CmbYkt, QStringLiteral("Masraf Tanımı Bulunamadı.")); };
    const QString supplierBox = supplierCaption();
    supplier()->onLostFocus = [this, supplierBox] {
        listBoxLeft(supplier(), QStringLiteral("%1 Kutusundaki Hesap Bulunamadı.").arg(supplierBox));
        supplierLeft();
    };
    CmbEvrTur->onLostFocus = [this] { listBoxLeft(CmbEvrTur, QStringLiteral("Lütfen Geçerli Değer Giriniz.")); };

    // ---- places and vehicles ----
    if (CmbYer1) CmbYer1->onLostFocus = [this] { fillCities(); };
    if (kind() == Kind::Fuel) {
        CmbPlk->onClick = [this] { FILTRELE(); };
        CmbPlk->onLostFocus = [this] { fuelPlateLeft(); };
    }
    if (kind() == Kind::Vehicle) CmbPlk->onLostFocus = [this] { vehicleDetails(); };
}

void ExpenseVoucherForm::listBoxLeft(ui::ComboBox* box, const QString& message) {
    const QString typed = box->text();
    if (typed.trimmed().isEmpty()) return;
    // Left for a button ("Kaydet" says it by its own refusal, "Yeni" empties it).
    const bool forButton = dynamic_cast<ui::Button*>(QApplication::focusWidget()) != nullptr;
    const int item = box->itemNamedBy(typed);
    if (item >= 0) {
        if (box->list(item) != typed) box->setText(box->list(item));
        return;
    }
    if (forButton || typed == unnamedSaid_) return;
    unnamedSaid_ = typed;
    ui::msgBox(message);
    if (box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

void ExpenseVoucherForm::supplierLeft() {
    const QString title = supplier()->text();
    // Left for a button: "Kaydet" refuses the title by its own message, "Yeni" empties it.
    if (dynamic_cast<ui::Button*>(QApplication::focusWidget()) != nullptr) return;
    if (loadedSupplier_ && loadedSupplier_->title == title) return;
    if (!store::supplierTitleShared(core::companyDb(), kind(), title)) return;
    chooseSupplier();
}

void ExpenseVoucherForm::chooseSupplier() {
    CKARTLIST* picker = ui::forms().show<CKARTLIST>();
    if (!picker) return;
    picker->setCallerTag(supplierPickTag(d_.code));
    picker->GRID1->setFocus(Qt::OtherFocusReason);
    // The live cards of the title alone, for the clerk to choose from.
    picker->chooseAmong(supplier()->text().trimmed());
}

void ExpenseVoucherForm::takePickedSupplier(const QString& code) {
    const auto card = accounts::store::liveAccountByCode(core::companyDb(), code);
    if (!card) return;
    // Held before it is shown: the title alone names none of the cards that have it.
    loadedSupplier_ = store::LoadedSupplier{card->UNVAN, core::PostingAccount{card->Ana_Hs, card->Grupkod, card->MID1}};
    supplier()->setText(card->UNVAN);
    showWindow();
}

void ExpenseVoucherForm::fillCities() {
    QStringList cities;
    core::eachCityNameOfCountryName(core::companyDb(), CmbYer1->text().trimmed(),
                                    [&](const QString& name) { cities << name; });
    // Emptied only once the read has succeeded.
    CmbYer2->clearList();
    CmbYer2->setText(QString());
    CmbYer2->addItems(cities);
}

void ExpenseVoucherForm::fuelPlateLeft() {
    if (CmbPlk->text() == listedPlate_) return;
    refillList();
}

void ExpenseVoucherForm::vehicleDetails() {
    if (CmbPlk->text() == listedPlate_) return;
    db::Connection& c = core::companyDb();
    refillList();
    const auto v = fleet::store::vehicleWithPlate(c, CmbPlk->text());
    if (!v) {
        for (ui::TextBox* b : {TxtMrk, TxtMdl, TxtTon}) b->setText(QString());
        return;
    }
    TxtMrk->setText(v->Marka);
    TxtMdl->setText(v->Model);
    TxtTon->setText(v->Tonaj.isEmpty() ? QStringLiteral("0") : v->Tonaj);
}

}  // namespace expenses
