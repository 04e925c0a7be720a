// The CMR window's help with parties and places: the name, plate and terms boxes
// complete what is typed from their lists; leaving a name box copies the
// account's address, country and city into an untouched party; the country and
// terms lists are read again at every focus, keeping the typed text.
#include "core/context.h"
#include "core/places.h"
#include "documents/cmr/CMR.h"
#include "masterdata/accounts/store.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"

void CMR::setUpAssistance()
{
    // The name boxes: Backspace pauses completion, Right arrow sends Enter (the
    // convention's keys); Enter moves to the party's address (setUpNavigation).
    for (ui::ComboBox* b : {CmbGndAd, CmbAlcAd}) {
        b->setCompletion(ui::Completion::Typing);
        b->setKeys(ui::ComboKeys::Convention);
    }
    // The plate and the terms complete too; a Backspace in them pauses their own
    // completion, or it would put back the tail it just took away.
    for (ui::ComboBox* b : {CmbPlk, TxtSts}) {
        b->setCompletion(ui::Completion::Typing);
        b->setKeys(ui::ComboKeys::BackspaceOnly);
    }
    CmbGndAd->onKeyPress = [this](int& ascii) {
        if (ascii == ui::key::Back) TxtGndAdr->setText(QString());
    };
    CmbAlcAd->onKeyPress = [this](int& ascii) {
        if (ascii == ui::key::Back) TxtAlcAdr->setText(QString());
    };
    // A sender of blanks has no address.
    CmbGndAd->onChange = [this] {
        const QString t = CmbGndAd->text();
        if (ui::AutoCompleteSkip != 1 && !t.isEmpty() && t.trimmed().isEmpty()) TxtGndAdr->setText(QString());
    };
    CmbGndAd->onLostFocus = [this] { lookUpParty(true); };
    CmbAlcAd->onLostFocus = [this] { lookUpParty(false); };

    for (ui::ComboBox* b : {static_cast<ui::ComboBox*>(TxtGndUlke), static_cast<ui::ComboBox*>(TxtAlcUlke),
                            static_cast<ui::ComboBox*>(TxtFrm2Ulke)})
        b->onGotFocus = [this, b] { rebuildList(b, false); };
    TxtSts->onGotFocus = [this] { rebuildList(TxtSts, true); };
}

void CMR::lookUpParty(bool sender)
{
    ui::ComboBox* name = sender ? CmbGndAd : CmbAlcAd;
    ui::TextBox* address = sender ? TxtGndAdr : TxtAlcAdr;
    ui::ComboBox* country = sender ? TxtGndUlke : TxtAlcUlke;
    ui::ComboBox* city = sender ? TxtGndIl : TxtAlcIl;
    ui::TextBox* place = sender ? TxtYukYeri : TxtBosYeri;

    const QString title = name->text().trimmed();
    if (title.isEmpty()) {
        if (!sender) address->setText(QString());
        return;
    }
    const std::optional<accounts::store::CardAddress> card =
        accounts::store::addressOfFullTitle(core::companyDb(), title);
    // Only an untouched party is filled, and never with an empty value.
    if (!card || !address->text().trimmed().isEmpty() || !city->text().trimmed().isEmpty()) return;
    if (!card->Adres.isEmpty()) {
        address->setText(card->Adres);
        place->setText(card->Adres);
    }
    if (!card->Ulkes.isEmpty()) country->setText(card->Ulkes);
    if (!card->il.isEmpty()) city->setText(card->il);
}

void CMR::rebuildList(ui::ComboBox* box, bool terms)
{
    const QString typed = box->text();
    box->clearList();
    // A list that cannot be read stays as far as it came; the typed text comes back either way.
    try {
        QStringList items;
        const auto add = [&](const QString& s) { items << s; };
        if (terms)
            documents::cmr::store::eachTerms(core::companyDb(), add);
        else
            core::eachPlaceName(core::companyDb(), false, add);
        box->addItems(items);
    } catch (const AppError&) {
    }
    box->setText(typed);
    box->setSelStart(0);
    box->setSelLength(typed.size());
}
