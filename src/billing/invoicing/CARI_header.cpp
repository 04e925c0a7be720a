// The header boxes of CARI: the account (its VAT option and the list), the
// service item (its VAT rate), the VAT rate and the currency.
#include "billing/invoicing/CARI.h"
#include "billing/invoicing/serviceitem.h"

#include "core/context.h"
#include "core/money.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picktargets.h"
#include "platform/text/format.h"

namespace {

// The account list's tag of a pick for the account box.
const QString kInvoiceCardPickTag = QStringLiteral("FtrCari");

}  // namespace

void CARI::connectHeader() {
    // The account list hands its pick ({code, trade title, title}) to the window.
    ui::registerPickTarget(QStringLiteral("CKARTLIST"), kInvoiceCardPickTag,
                           {[] { return static_cast<ui::Form*>(ui::forms().find<CARI>()); },
                            [](ui::Form* w, const QStringList& values, bool) {
                                static_cast<CARI*>(w)->takePickedCard(values.value(0), values.value(2));
                            }});
    // Enter (and Right arrow, which sends it) in the account box goes on to the number.
    CmbHsp->setSuccessor(TxtFtr, ui::EnterKey::PassOn);
    CmbHsp->onGotFocus = [this] { editsBeforeAccount_ = hasUnsavedEdits(); };
    CmbHsp->onLostFocus = [this] { leaveAccount(); };
    Cmbİcr->onGotFocus = [this] { serviceListOnFocus(); };
    Cmbİcr->onLostFocus = [this] { leaveService(); };
    CmbKdv->onLostFocus = [this] { leaveVatRate(); };
    CmbPr->onClick = [this] { HESAPLA(); };
    CmbPr->onLostFocus = [this] { HESAPLA(); };
    // A changed rate or a typed net or VAT changes only the YTL figures of a
    // foreign invoice.
    for (ui::TextBox* box : {TxtDvzKur, TxtDvz2Kur, TxtTplmUsd, TxtKdvUsd, TxtTplmEuro, TxtKdvEuro})
        box->onLostFocus = [this] { showLocalEquivalents(); };
}

void CARI::leaveAccount() {
    const QString title = CmbHsp->text();
    if (title.isEmpty()) return;
    if (editsBeforeAccount_) {
        // Marks or typing the list would drop: the list's own account left
        // as it was keeps them; another one asks first, and "Hayır" puts the
        // list's account back.
        if (!shownCardId_.isEmpty() && title.trimmed() == shownTitle_) return;
        if (!mayListAgain()) {
            CmbHsp->setText(shownTitle_);
            return;
        }
    }
    listAccount();
    // A title several live cards have: the clerk chooses the card.
    if (titleNeedsChoice(CmbHsp->text().trimmed())) chooseCard();
}

void CARI::listAccount() {
    if (!FILTRELE()) {
        // Esc during the read: the list and its marks stay, and so does the
        // account they were read for, which the invoice posts to.
        if (!shownCardId_.isEmpty() && CmbHsp->text() != shownTitle_) CmbHsp->setText(shownTitle_);
        return;
    }
    // The account's VAT option goes with its list. Selecting an option raises
    // its click, which recomputes the totals.
    const auto card = shownCardId_.isEmpty() ? std::nullopt
                                             : accounts::store::liveCardById(core::companyDb(), shownCardId_);
    if (card && card->KDV == 1)
        OpKdvD->setValue(true);
    else
        OpKdvH->setValue(true);
}

std::optional<QString> CARI::cardOfTitle(const QString& title) const {
    db::Connection& c = core::companyDb();
    const QString t = title.trimmed();
    // Held while the box shows the title it was held under and the card is
    // live, renamed meanwhile or not (as the save posts to it).
    const auto heldUnder = [&](const QString& id, const QString& heldTitle) {
        return !id.isEmpty() && t == heldTitle.trimmed() && accounts::store::liveTitleById(c, id.trimmed()).has_value();
    };
    if (heldUnder(shownCardId_, shownTitle_)) return shownCardId_;
    if (heldUnder(chosenCardId_, chosenTitle_)) return chosenCardId_;
    const std::vector<accounts::store::TitledCard> cards = accounts::store::liveCardsOfTitle(c, t);
    if (cards.size() != 1) return std::nullopt;
    return cards.front().account.id;
}

bool CARI::titleNeedsChoice(const QString& title) const {
    if (title.trimmed().isEmpty() || cardOfTitle(title)) return false;
    return accounts::store::liveCardsOfTitle(core::companyDb(), title.trimmed()).size() > 1;
}

void CARI::chooseCard() {
    CKARTLIST* picker = ui::forms().show<CKARTLIST>();
    if (!picker) return;
    picker->setCallerTag(kInvoiceCardPickTag);
    picker->GRID1->setFocus(Qt::OtherFocusReason);
    // The live cards of the title alone, for the clerk to choose from.
    picker->chooseAmong(CmbHsp->text().trimmed());
}

void CARI::takePickedCard(const QString& code, const QString& title) {
    const auto card = accounts::store::liveAccountByCode(core::companyDb(), code);
    if (!card) return;
    // Marks or typing over another account's list were asked about when the
    // box was left; over the list of this very title they are asked now.
    if (hasUnsavedEdits() && !mayListAgain()) return;
    chosenCardId_ = card->MID1;
    chosenTitle_ = title.trimmed();
    CmbHsp->setText(title);
    listAccount();
    showWindow();
}

void CARI::serviceListOnFocus() {
    // Filled once; with no live service it is asked again at the next focus.
    if (Cmbİcr->listCount() == 0) {
        const QString typed = Cmbİcr->text();
        Cmbİcr->clearList();
        accounts::store::eachLiveServiceName(core::companyDb(), [&](const QString& name) { Cmbİcr->addItem(name); });
        Cmbİcr->setText(typed);
    }
    ui::ignoreErrors([this] {
        Cmbİcr->setSelStart(0);
        Cmbİcr->setSelLength(int(Cmbİcr->text().size()));
    });
}

void CARI::leaveService() {
    const QString name = Cmbİcr->text().trimmed();
    if (name.isEmpty()) return;
    if (const QString shared = billing::invoicing::sharedServiceName(core::companyDb(), name); !shared.isEmpty()) {
        ui::msgBox(shared);
        Cmbİcr->setText(QString());
        return;
    }
    const auto item = accounts::store::liveItemByName(core::companyDb(), name);
    if (!item) {
        ui::msgBox(QStringLiteral("Belirtilen Hizmet Tanımı Bulunamadı."));
        Cmbİcr->setText(QString());
        return;
    }
    // The save posts with this item while the box shows this name.
    service_ = {item->SID2, Cmbİcr->text()};
    // The new rate counts once the rate box is left.
    CmbKdv->setText(text::format(QVariant(item->KDV), {}));
}

void CARI::leaveVatRate() {
    const auto rate = text::parseNumber(CmbKdv->text().trimmed());
    if (!rate) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        CmbKdv->setText(QStringLiteral("18"));
    } else if (const auto no = core::vatRateRefusal(rate)) {
        // A rate no invoice can carry: the totals go back to the default rate
        // and the box keeps the focus for the right one.
        ui::msgBox(*no);
        CmbKdv->setText(QStringLiteral("18"));
        CmbKdv->setFocus();
    } else {
        CmbKdv->setText(text::format(QVariant(*rate), {}));
    }
    HESAPLA();
}
