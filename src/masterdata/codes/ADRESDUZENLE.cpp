/*
 * Edits one delivery address, with the hidden TxtMID and TxtID saying which account and which
 * record the visible boxes belong to. The address list fills the boxes and hands over basis_ and
 * loaded_, or empties everything for a new entry, before it shows the window. Saving and deleting
 * go through the store functions with that state, so an address changed elsewhere in the meantime
 * is refused. Leaving the country box rebuilds the city choices, so the country has to be settled
 * before the city.
 */
#include "masterdata/codes/ADRESDUZENLE.h"

#include "core/doorrefusal.h"

#include "core/context.h"
#include "core/places.h"
#include "masterdata/codes/ADRESLIST.h"
#include "masterdata/codes/store_addresses.h"
#include "platform/apperror.h"
#include "platform/forms/msgbox.h"

ADRESDUZENLE::ADRESDUZENLE() : Form(QStringLiteral("ADRESDUZENLE"))
{
    setCaption(QStringLiteral("Adres Bilgisi Düzenleme"));
    setBackColor(ui::windowBackground());
    setFormSize(7005, 3405);
    // No field moves on with Enter but the code: the caret waits there after
    // "Yeni", and the address typed next must not join it.
    setEnterNavigation(false);
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 360, 120, 1455, 360},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 1920, 120, 1455, 360},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 3480, 120, 1455, 360},
        {Command3, "Command3", QStringLiteral("Çıkış"), 5040, 120, 1455, 360},
        {Label1, "Label1", QStringLiteral("Adres Kodu"), 360, 765, 1215, 255},
        {TxtKD, "TxtKD", QString(), 1680, 720, 1935, 315},
        {Label2, "Label2", QStringLiteral("Adres"), 360, 1245, 1215, 255},
        {TxtAdr, "TxtAdr", QString(), 1680, 1200, 4815, 315},
        {Label3, "Label3", QStringLiteral("Ülke"), 360, 1725, 1215, 255},
        {CmbYuk, "CmbYuk", QString(), 1680, 1680, 2295, 315},
        {Label4, "Label4", QStringLiteral("Şehir"), 360, 2190, 1215, 255},
        {CmbYukIlce, "CmbYukIlce", QString(), 1680, 2145, 2295, 315},
        {TxtMID, "TxtMID", QString(), 0, 0, 0, 0},
        {TxtID, "TxtID", QString(), 0, 0, 0, 0},
    });
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .writing = {BtnKyt, BtnYeni, BtnSil},
             .edits = {TxtKD, TxtAdr, CmbYuk, CmbYukIlce}});
    TxtKD->setMaxLength(20);
    TxtAdr->setMaxLength(250);
    TxtKD->setSelectOnFocus(false);
    TxtKD->setSuccessor(TxtAdr, ui::EnterKey::Swallow);
    TxtAdr->setSelectOnFocus(false);
    for (ui::ComboBox* combo : {CmbYuk, CmbYukIlce}) {
        combo->setSorted(true);
        combo->setSelectOnFocus(false);
        // Backspace pauses the completion; Right arrow is only a caret move here.
        combo->setKeys(ui::ComboKeys::BackspaceOnly);
    }

    BtnKyt->onClick = [this] { save(); };
    // The question is asked here and not in BtnYeniClick, because the address list calls that
    // method directly after asking for itself.
    BtnYeni->onClick = [this] {
        if (mayDropUnsavedEdits(NewRecordQuestion)) BtnYeniClick();
        else typingSpot_.restore();
    };
    BtnSil->onClick = [this] { remove(); };
    // Kept open ("Hayır" to the close question), the clerk types on where they were.
    Command3->onClick = [this] {
        if (!unload()) typingSpot_.restore();
    };
    CmbYuk->onGotFocus = [this] {
        // The countries are read once, on the first visit to the box; without the count check each
        // return to it would add the names again.
        if (CmbYuk->listCount() == 0) fillCountries();
    };
    CmbYuk->onLostFocus = [this] { fillCities(); };
}

// Clears the code, address and number together with basis_ and loaded_, so the next save cannot
// reach the address shown before. TxtMID stays, which keeps the new address on the same account.
// The focus moves only in a visible window; the address list sets it itself after showing the
// entry.
void ADRESDUZENLE::BtnYeniClick()
{
    TxtKD->setText(QString());
    TxtID->setText(QString());
    TxtAdr->setText(QString());
    basis_.clear();
    loaded_.reset();
    setUnsavedEdits(false);
    // The clerk goes on in the first box, the code.
    if (isVisible()) TxtKD->setFocus(Qt::OtherFocusReason);
}

void ADRESDUZENLE::fillCountries()
{
    core::eachPlaceName(core::companyDb(), false, [this](const QString& name) { CmbYuk->addItem(name); });
}

void ADRESDUZENLE::fillCities()
{
    // The city box starts again from the country left behind, even an unchanged one.
    CmbYukIlce->clearList();
    CmbYukIlce->setText(QString());
    const std::optional<QString> country = core::countryCodeByName(core::companyDb(), CmbYuk->text().trimmed());
    // A blank or unknown country leaves the city box empty, with no names to choose from.
    if (!country) return;
    core::eachCityNameOf(core::companyDb(), *country, [this](const QString& name) { CmbYukIlce->addItem(name); });
}

// The caller must fill the boxes first, as ADRESLIST::editAddress does: the snapshot is taken from
// their present text, so a box filled afterwards would count as the clerk's change.
void ADRESDUZENLE::holdLoaded(core::Basis basis, const QString& countryCode, const QString& cityCode)
{
    basis_ = std::move(basis);
    setUnsavedEdits(false);
    loaded_ = codes::store::AddressEntry::Loaded{TxtMID->text(), TxtKD->text(),   TxtAdr->text(), CmbYuk->text(),
                                                 CmbYukIlce->text(), countryCode, cityCode};
}

void ADRESDUZENLE::save()
{
    using codes::store::AddressRefusal;
    // An empty TxtID keeps id at 0, which stands for a new address. A filled one must be a
    // positive number: "12" gives 12, while "0" or "abc" throws before anything is written.
    qint64 id = 0;
    if (!TxtID->text().trimmed().isEmpty()) {
        bool ok = false;
        id = TxtID->text().trimmed().toLongLong(&ok);
        if (!ok || id <= 0) throw AppError(err::NoCurrentRecord, QStringLiteral("Adres bulunamadı: %1").arg(TxtID->text()));
    }
    // An address another workstation deleted or changed since the list handed
    // it over is refused with the message, nothing written, the boxes kept.
    codes::store::AddressSaved saved;
    if (!core::saveShowingRefusals(this, [&] {
            codes::store::AddressEntry entry{id,           TxtMID->text(), TxtKD->text(), TxtAdr->text(),
                                             CmbYuk->text(), CmbYukIlce->text()};
            entry.loaded = loaded_;
            saved = codes::store::saveAddress(core::companyDb(), entry, basis_);
        }))
        return;
    const auto refuse = [](const QString& text, QWidget* field) {
        ui::msgBox(text);
        field->setFocus(Qt::OtherFocusReason);
    };
    // Refusals over missing or unknown input come back as a value, unlike the conflicts shown
    // above. Each one names its problem, puts the caret in the box to mend and leaves the window
    // open.
    switch (saved.refusal) {
    case AddressRefusal::NoAddress: return refuse(QStringLiteral("Lütfen Adres Bilgisini Giriniz."), TxtAdr);
    case AddressRefusal::NoCountry: return refuse(QStringLiteral("Lütfen Ülke Bilgisini Giriniz."), CmbYuk);
    case AddressRefusal::NoCity: return refuse(QStringLiteral("Lütfen Şehir Bilgisini Giriniz."), CmbYukIlce);
    case AddressRefusal::UnknownCountry: return refuse(QStringLiteral("Ülke Tanımı Bulunamadı."), CmbYuk);
    case AddressRefusal::UnknownCity: return refuse(QStringLiteral("Şehir Tanımı Bulunamadı."), CmbYukIlce);
    case AddressRefusal::None: break;
    }
    // The store may have generated the code, so the box takes the one it returned.
    TxtKD->setText(saved.Adr_Kd);
    // Cleared before unload() below, so that closing does not ask about typing that is already
    // stored.
    setUnsavedEdits(false);
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    if (auto* list = ui::forms().find<ADRESLIST>()) list->FILTRELE();
    unload();
}

void ADRESDUZENLE::remove()
{
    if (ui::msgBox(QStringLiteral("Seçilen Adres Bilgisi Silinecektir. Devam edilsin mi?"), ui::Buttons::YesNo,
                   ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    bool ok = false;
    const qint64 id = TxtID->text().trimmed().toLongLong(&ok);
    // An address another workstation changed since the list handed it over is
    // refused with the message, nothing deleted.
    bool deleted = false;
    // With no number in TxtID, ok is false and the delete is skipped, ending in the "not found"
    // message below. A refused delete returns here instead, as its message has already been shown.
    if (ok && !core::saveShowingRefusals(this, [&] {
            // An empty basis is passed as a null pointer, so the store is not given a blank one to
            // compare with.
            deleted = codes::store::deleteAddress(core::companyDb(), id, basis_.isEmpty() ? nullptr : &basis_);
        }))
        return;
    if (!deleted) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    setUnsavedEdits(false);
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
}
