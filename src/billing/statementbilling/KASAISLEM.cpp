#include "billing/statementbilling/KASAISLEM.h"

#include "billing/statementbilling/cashreceipt.h"
#include "billing/statementbilling/store_cash.h"
#include "core/context.h"
#include "core/catalogue.h"
#include "core/dayrates.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/accounts/store.h"
#include "masterdata/accounts/store_invoicing.h"
#include "masterdata/accounts/store_titles.h"
#include "platform/forms/picktargets.h"
#include "platform/apperror.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"

#include <QTimer>

namespace cs = billing::statementbilling::store;
using billing::statementbilling::CashBox;

namespace {

const QString kCashZero = QStringLiteral("0,00");
// A rate box of a YTL transaction that holds no number.
const QString kRateUnread = QStringLiteral("Döviz Kuru Geçersiz. Lütfen Kontrol Ediniz.");

QString cashShownAs(double value, const QString& pattern) {
    return text::formatNumber(core::roundToPattern(value, pattern), pattern);
}

// The account list's tag of a pick for the cash window's account.
const QString kCashCardPickTag = QStringLiteral("KasaCari");

// The dashboard's rate box of a currency; "" without a dashboard.
QString dashboardRate(bool usd) {
    const auto rates = core::dayRates();
    if (!rates) return QString();
    return usd ? rates->usd : rates->euro;
}

}  // namespace

KASAISLEM::KASAISLEM() : Form(QStringLiteral("KASAISLEM")) {
    setCaption(QStringLiteral("Kasa İşlemleri"));
    setBackColor(QColor(0xEB, 0xE8, 0xC5));   // &H00C5E8EB&
    setFormSize(7770, 6300);
    setEnterNavigation(false);
    placeControls();
    styleControls();
    connectAccountTitle();
    declareControls();
    connectHandlers();
    // The account list hands its pick ({code, trade title, title}) to the cash window.
    ui::registerPickTarget(QStringLiteral("CKARTLIST"), kCashCardPickTag,
                           {[] { return static_cast<ui::Form*>(ui::forms().find<KASAISLEM>()); },
                            [](ui::Form* w, const QStringList& values, bool) {
                                static_cast<KASAISLEM*>(w)->takePickedCard(values.value(0), values.value(2));
                            }});
    // The statement's "Tahsilat" hands over the id of the card whose title it wrote.
    ui::registerPickTarget(QStringLiteral("CARIEKSTRE"), QStringLiteral("Tahsilat"),
                           {[] { return static_cast<ui::Form*>(ui::forms().find<KASAISLEM>()); },
                            [](ui::Form* w, const QStringList& values, bool) {
                                static_cast<KASAISLEM*>(w)->takeStatementCard(values.value(0));
                            }});
}

// The controls where the transaction shows them.
void KASAISLEM::placeControls() {
    constexpr int L = 120, F = 1800, H = 315;
    ui::place(this, {
        {YENI, "YENI", "Yeni", 120, 120, 1095, 375},
        {KAYDET, "KAYDET", "Kaydet", 1320, 120, 1095, 375},
        {StyleButon3, "StyleButon3", "Yazdır", 2520, 120, 1095, 375},
        {Sil_, "Sil_", "Sil", 3720, 120, 1095, 375},
        {CIK, "CIK", "Çıkış", 4920, 120, 1095, 375},
        {StyleButon2, "StyleButon2", "Yardım", 6120, 120, 1095, 375},
        {DtTrh, "DtTrh", "", F, 780, 1500, H},
        {DtVade, "DtVade", "", F, 1200, 1500, H},
        {TxtEvrNo, "TxtEvrNo", "", F, 1620, 2100, H},
        {KytNo, "KytNo", "", F + 2220, 1620, 900, H},
        {CmbIslm, "CmbIslm", "", 9000, 780, 3000, H},
        {CmbBrcHsp, "CmbBrcHsp", "", 9000, 1200, 3000, H},
        {CmbAlcHsp, "CmbAlcHsp", "", 9000, 1620, 3000, H},
        {TxtAck, "TxtAck", "", F, 2040, 5700, H},
        {CmbPrBrm, "CmbPrBrm", "", F, 2460, 1500, H},
        {TxtYtl, "TxtYtl", kCashZero, F, 2880, 2000, H},
        {TxtUsd, "TxtUsd", kCashZero, F, 3300, 2000, H},
        {TxtEuro, "TxtEuro", kCashZero, F, 3720, 2000, H},
        {TxtKur, "TxtKur", kCashZero, F, 4140, 2000, H},
        {TxtCari, "TxtCari", "", F, 4560, 5700, H},
        {Label1, "Label1", "Tarih", L, 840, 1600, 255},
        {Label2, "Label2", "Vade Tarihi", L, 1260, 1600, 255},
        {Label3, "Label3", "Evrak No.", L, 1680, 1600, 255},
        {Label4, "Label4", "Açıklama", L, 2100, 1600, 255},
        {Label5, "Label5", "Para Birimi", L, 2520, 1600, 255},
        {Label6, "Label6", "Tutar YTL", L, 2940, 1600, 255},
        {Label7, "Label7", "Tutar USD", L, 3360, 1600, 255},
        {Label8, "Label8", "Tutar EURO", L, 3780, 1600, 255},
        {Label9, "Label9", "Döviz Kuru", L, 4200, 1600, 255},
        {Label10, "Label10", "Cari Hesap", L, 4620, 1600, 255},
        {LblIslm, "LblIslm", "İşlem Türü", 7900, 840, 1000, 255},
        {LblBrc, "LblBrc", "Borçlu Hesap", 7900, 1260, 1000, 255},
        {LblAlc, "LblAlc", "Alacaklı Hesap", 7900, 1680, 1000, 255},
    });
}

// The hidden sides, bold captions, the currency list and the amount boxes.
void KASAISLEM::styleControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{CmbIslm, CmbBrcHsp, CmbAlcHsp, LblIslm, LblBrc, LblAlc})
        w->setVisible(false);
    for (ui::Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    CmbIslm->setSorted(true);
    CmbPrBrm->addItems({QStringLiteral("YTL"), QStringLiteral("USD"), QStringLiteral("EURO")});
    CmbPrBrm->setText(QStringLiteral("YTL"));
    // The currency completes whatever the pause flag says and keeps ordinary keys.
    CmbPrBrm->setCompletion(ui::Completion::TypingAlways);
    CmbPrBrm->setKeys(ui::ComboKeys::None);
    CmbPrBrm->setEnterMoves(false);
    for (ui::TextBox* b : {TxtYtl, TxtUsd, TxtEuro, TxtKur}) b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtUsd->setEnabled(false);
    TxtEuro->setEnabled(false);
    // Whose collection or payment it is: the account beside the cash account,
    // shown only (the hidden sides are what the save reads).
    TxtCari->setLocked(true);
    TxtCari->setFocusPolicy(Qt::NoFocus);
    // A title several cards have: a double click opens the card list again.
    TxtCari->onDblClick = [this] {
        if (accountSideNeedsChoice()) chooseCard();
    };
}

// The account shown beside the cash account follows the sides and the currency.
void KASAISLEM::connectAccountTitle() {
    for (ui::ComboBox* b : {CmbIslm, CmbBrcHsp, CmbAlcHsp, CmbPrBrm}) b->onChange = [this] { showAccountTitle(); };
    // A side written by the statement names its account as it stands at that
    // moment: the save posts to that account, renamed meanwhile or not.
    CmbBrcHsp->onChange = [this] {
        nameWritten(CmbBrcHsp, loadedDebit_, loadedDebitName_);
        showAccountTitle();
    };
    CmbAlcHsp->onChange = [this] {
        nameWritten(CmbAlcHsp, loadedCredit_, loadedCreditName_);
        showAccountTitle();
    };
}

// What the window declares of its controls.
void KASAISLEM::declareControls() {
    declare({.needs = core::companyOpen,
             .left = 30,
             .top = 30,
             .sendsBackdropBack = true,
             .writing = {KAYDET, Sil_},
             // The number box only loads: what it holds is no edit.
             .edits = {DtTrh, DtVade, TxtEvrNo, TxtAck, CmbPrBrm, TxtYtl, TxtUsd, TxtEuro, TxtKur},
             // "Yeni" leaves the clerk where a transaction is typed first.
             .newRecordField = TxtEvrNo});
}

// The Enter order, the number, currency and amount boxes, and the buttons.
void KASAISLEM::connectHandlers() {
    // ---- Enter order: the hidden fields are passed over ----
    TxtEvrNo->setSuccessor(TxtAck, ui::EnterKey::Swallow);
    TxtAck->setSuccessor(CmbPrBrm, ui::EnterKey::Swallow);
    // The amount boxes and the rate move on as Tab does: the other amount
    // boxes stand disabled, so an amount goes on to the rate and the rate to
    // "Kaydet" (leaving a box runs its amount step first).
    for (ui::TextBox* b : {TxtYtl, TxtUsd, TxtEuro}) b->setSuccessor(TxtKur, ui::EnterKey::Swallow);
    TxtKur->setSuccessor(KAYDET, ui::EnterKey::Swallow);
    KytNo->onKeyPress = [this](int& key) {
        if (key != 13) return;
        if (LoadByNumber()) key = 0;
    };
    CmbPrBrm->onKeyPress = [this](int& key) {
        if (key == 13) currencyEnter();
    };
    // After a save the caret waits in the document number, selected: the
    // first key typed over the whole of it begins the next transaction, so the
    // one just saved is never rewritten by the next one's typing. A key typed
    // within the number (or after typing elsewhere) corrects the saved one.
    TxtEvrNo->onKeyPress = [this](int& key) {
        if (!justSaved_ || key < 32) return;
        justSaved_ = false;
        if (hasUnsavedEdits() || TxtEvrNo->selectedText() != TxtEvrNo->text()) return;
        startNextTransaction();
    };
    CmbPrBrm->onClick = [this] { currencyPicked(); };
    CmbPrBrm->onLostFocus = [this] { currencyLeft(); };
    TxtYtl->onLostFocus = [this] { amountLeft(CashBox::Ytl); };
    TxtUsd->onLostFocus = [this] { amountLeft(CashBox::Usd); };
    TxtEuro->onLostFocus = [this] { amountLeft(CashBox::Euro); };
    TxtKur->onLostFocus = [this] { amountLeft(CashBox::Rate); };

    YENI->onClick = [this] { YENIClick(); };
    KAYDET->onClick = [this] { KAYDETClick(); };
    StyleButon3->onClick = [this] { StyleButon3Click(); };
    Sil_->onClick = [this] { Sil_Click(); };
    CIK->onClick = [this] { unload(); };
}

void KASAISLEM::onLoad() {
    QStringList types;
    core::eachCashTransactionTypeName(core::companyDb(), [&](const QString& name) { types << name; });
    CmbIslm->clearList();
    CmbIslm->addItems(types);
    const QDate day = ui::WorkDate();
    DtTrh->setValue(day);
    DtVade->setValue(day);
    // The first box the clerk types into; the dates stand at the working day.
    TxtEvrNo->setFocus(Qt::OtherFocusReason);
}

void KASAISLEM::showAccountTitle() {
    // The account is the side the cash account of the currency does not take.
    QString title;
    if (const auto currency = core::currencyOf(CmbPrBrm->text())) {
        db::Connection& c = core::companyDb();
        const auto cash = cs::cashAccountOf(c, *currency);
        const bool cashCredit = cs::cashGoesToCredit(c, CmbIslm->text(), cash ? cash->account.cls : 100);
        title = (cashCredit ? CmbBrcHsp : CmbAlcHsp)->text();
    }
    if (TxtCari->text() != title) TxtCari->setText(title);
}

ui::TextBox* KASAISLEM::amountBoxOf(core::Currency currency) const {
    switch (currency) {
    case core::Currency::USD: return TxtUsd;
    case core::Currency::EURO: return TxtEuro;
    case core::Currency::YTL: break;
    }
    return TxtYtl;
}

void KASAISLEM::enableAmountBox(ui::TextBox* box) {
    for (ui::TextBox* b : {TxtYtl, TxtUsd, TxtEuro}) b->setEnabled(b == box);
}

void KASAISLEM::currencyPicked() {
    // Each line on its own: one that fails leaves the next to run.
    const auto cur = core::currencyOf(CmbPrBrm->text());
    if (cur && *cur != core::Currency::YTL) {
        const bool usd = *cur == core::Currency::USD;
        ui::TextBox* box = amountBoxOf(*cur);
        ui::ignoreErrors([&] { TxtKur->setText(dashboardRate(usd)); });
        ui::ignoreErrors([&] { enableAmountBox(box); });
        ui::ignoreErrors([&] { box->setFocus(Qt::OtherFocusReason); });
    } else {
        ui::ignoreErrors([&] { enableAmountBox(TxtYtl); });
        ui::ignoreErrors([&] { TxtYtl->setFocus(Qt::OtherFocusReason); });
        for (ui::TextBox* b : {TxtYtl, TxtKur, TxtUsd, TxtEuro}) b->setText(kCashZero);
    }
}

void KASAISLEM::currencyLeft() {
    auto known = core::currencyOf(CmbPrBrm->text());
    if (!known) {
        known = core::Currency::YTL;
        CmbPrBrm->setText(core::currencyText(*known));
    }
    db::Connection& c = core::companyDb();
    const core::Currency currency = *known;
    ui::TextBox* box = amountBoxOf(currency);
    if (currency == core::Currency::YTL) {
        for (ui::TextBox* b : {TxtKur, TxtUsd, TxtEuro}) b->setText(kCashZero);
    } else {
        TxtKur->setText(dashboardRate(currency == core::Currency::USD));
    }
    enableAmountBox(box);
    box->setFocus(Qt::OtherFocusReason);
    // The cash account goes to the side the type gives the cash class: the
    // debit of a collection, the credit of a payment (never over its payee).
    if (const auto cash = cs::cashAccountOf(c, currency)) {
        ui::ComboBox* side = cs::cashGoesToCredit(c, CmbIslm->text(), cash->account.cls) ? CmbAlcHsp : CmbBrcHsp;
        side->setText(cash->name);
    }
}

void KASAISLEM::currencyEnter() {
    const auto currency = core::currencyOf(CmbPrBrm->text());
    if (!currency) return;
    // A currency typed counts as one picked: its amount box opens, and leaving
    // the currency box takes the rate and the cash account as a pick does.
    ui::TextBox* box = amountBoxOf(*currency);
    if (!box->isEnabled()) enableAmountBox(box);
    box->setFocus(Qt::OtherFocusReason);
}

void KASAISLEM::nameWritten(ui::ComboBox* side, std::optional<core::PostingAccount>& kept, QString& keptName) {
    // Emptied (a list refilled, "Yeni"): whoever empties it forgets the account too.
    const QString name = side->text();
    if (name.trimmed().isEmpty() || (kept && name == keptName)) return;
    kept.reset();
    keptName.clear();
    if (const auto account = cs::accountNamed(core::companyDb(), name)) {
        kept = *account;
        keptName = name;
        return;
    }
    // A title several live cards have names none of them: the clerk chooses
    // one from the card list, opened once the writer is done (it would else
    // come forward over the list).
    if (accounts::store::liveCardsOfTitle(core::companyDb(), name).size() > 1)
        QTimer::singleShot(0, this, [this] {
            if (accountSideNeedsChoice()) chooseCard();
        });
}

KASAISLEM::AccountSide KASAISLEM::accountSide() {
    bool cashCredit = false;
    if (const auto currency = core::currencyOf(CmbPrBrm->text())) {
        db::Connection& c = core::companyDb();
        const auto cash = cs::cashAccountOf(c, *currency);
        cashCredit = cs::cashGoesToCredit(c, CmbIslm->text(), cash ? cash->account.cls : 100);
    }
    if (cashCredit) return {CmbBrcHsp, &loadedDebit_, &loadedDebitName_};
    return {CmbAlcHsp, &loadedCredit_, &loadedCreditName_};
}

bool KASAISLEM::accountSideNeedsChoice() {
    const AccountSide side = accountSide();
    const QString name = side.box->text();
    if (name.trimmed().isEmpty()) return false;
    const auto cards = accounts::store::liveCardsOfTitle(core::companyDb(), name);
    if (cards.size() < 2) return false;
    return !(*side.kept && name == *side.keptName);
}

void KASAISLEM::chooseCard() {
    const AccountSide side = accountSide();
    const QString title = side.box->text().trimmed();
    CKARTLIST* picker = ui::forms().show<CKARTLIST>();
    if (!picker) return;
    choosingFor_ = side.box;
    picker->setCallerTag(kCashCardPickTag);
    picker->GRID1->setFocus(Qt::OtherFocusReason);
    // The live cards of the title alone, for the clerk to choose from.
    picker->chooseAmong(title);
}

void KASAISLEM::takeStatementCard(const QString& id) {
    const auto card = accounts::store::liveCardById(core::companyDb(), id.trimmed());
    if (!card || card->UNVAN != CmbAlcHsp->text()) return;
    loadedCredit_ = core::PostingAccount{card->Ana_Hs, card->Grupkod, card->MID1};
    loadedCreditName_ = card->UNVAN;
}

void KASAISLEM::takePickedCard(const QString& code, const QString& title) {
    const auto card = accounts::store::liveAccountByCode(core::companyDb(), code);
    if (!card) return;
    const AccountSide side = accountSide();
    const bool debit = (choosingFor_ ? choosingFor_ : side.box) == CmbBrcHsp;
    choosingFor_ = nullptr;
    std::optional<core::PostingAccount>& kept = debit ? loadedDebit_ : loadedCredit_;
    QString& keptName = debit ? loadedDebitName_ : loadedCreditName_;
    // Held before it is shown: the title alone would name no card.
    kept = core::PostingAccount{card->Ana_Hs, card->Grupkod, card->MID1};
    keptName = title;
    (debit ? CmbBrcHsp : CmbAlcHsp)->setText(title);
    showAccountTitle();
    showWindow();
}

ui::TextBox* KASAISLEM::boxOf(CashBox box) const {
    switch (box) {
    case CashBox::Ytl: return TxtYtl;
    case CashBox::Usd: return TxtUsd;
    case CashBox::Euro: return TxtEuro;
    case CashBox::Rate: break;
    }
    return TxtKur;
}

void KASAISLEM::amountLeft(CashBox box) {
    // A box refuses its own text that is no number, once per text, and keeps
    // the focus; no other box is worked out from it (a rate typed wrong
    // would empty the amounts the clerk typed). An emptied rate of a USD or
    // EURO transaction is no rate either: the amounts stand.
    ui::TextBox* left = boxOf(box);
    const QString typed = left->text();
    const auto currency = core::currencyOf(CmbPrBrm->text());
    const bool foreign = currency && *currency != core::Currency::YTL;
    const bool unread = typed.trimmed().isEmpty() ? box == CashBox::Rate && foreign
                                                  : !core::shownNumberIfAny(typed).has_value();
    if (unread) {
        if (unreadSaid_ == typed) return;
        unreadSaid_ = typed;
        const auto rateSaid = currency ? core::rateRefusal(*currency, std::nullopt) : std::nullopt;
        ui::msgBox(box != CashBox::Rate ? *core::amountRefusal(std::nullopt)
                   : rateSaid           ? *rateSaid
                                        : kRateUnread);
        if (left->isVisible() && left->isEnabled()) left->setFocus(Qt::OtherFocusReason);
        return;
    }
    unreadSaid_.reset();
    billing::statementbilling::CashAmounts t{TxtYtl->text(), TxtUsd->text(), TxtEuro->text(), TxtKur->text()};
    const core::NumberFormats& f = core::formats();
    billing::statementbilling::CashPatterns p;
    p.select = [](core::Currency cur) {
        return cur == core::Currency::YTL   ? core::SelectAmountFormat()
               : cur == core::Currency::USD ? core::SelectCurrency1AmountFormat()
                                            : core::SelectCurrency2AmountFormat();
    };
    p.local = f.LocalAmountFormat;
    p.usd = f.Currency1AmountFormat;
    p.euro = f.Currency2AmountFormat;
    p.dashboardUsdRate = dashboardRate(true);
    billing::statementbilling::cashAmountStep(box, CmbPrBrm->text(), t, p);
    const auto put = [](ui::TextBox* b, const QString& s) {
        if (b->text() != s) b->setText(s);
    };
    put(TxtYtl, t.ytl);
    put(TxtUsd, t.usd);
    put(TxtEuro, t.euro);
    put(TxtKur, t.rate);
}

void KASAISLEM::forgetLoadedAccounts() {
    basis_.clear();
    shownAs_.clear();
    shownTx_.reset();
    loadedDebit_.reset();
    loadedCredit_.reset();
    loadedDebitName_.clear();
    loadedCreditName_.clear();
}

// The next transaction of the card on screen: the type, the sides with the
// cards they hold and the dates stay, as the statement's "Tahsilat" wrote
// them; the number, description and amounts are the new one's to type.
void KASAISLEM::startNextTransaction() {
    justSaved_ = false;
    for (ui::TextBox* b : {TxtEvrNo, KytNo, TxtAck}) b->setText(QString());
    for (ui::TextBox* b : {TxtYtl, TxtUsd, TxtEuro}) b->setText(kCashZero);
    basis_.clear();
    shownTx_.reset();
    shownAs_.clear();
    setUnsavedEdits(false);
}

void KASAISLEM::YENIClick() {
    if (!mayDropUnsavedEdits(NewRecordQuestion)) return;
    justSaved_ = false;
    for (ui::TextBox* b : {TxtEvrNo, KytNo, TxtAck}) b->setText(QString());
    for (ui::ComboBox* b : {CmbIslm, CmbBrcHsp, CmbAlcHsp}) b->setText(QString());
    CmbPrBrm->setText(QStringLiteral("YTL"));
    for (ui::TextBox* b : {TxtYtl, TxtUsd, TxtEuro}) b->setText(kCashZero);
    TxtKur->setText(QStringLiteral("0,0000"));
    enableAmountBox(TxtYtl);
    forgetLoadedAccounts();
    setUnsavedEdits(false);
}

void KASAISLEM::KAYDETClick() {
    cs::CashTransaction t;
    t.key = KytNo->text();
    t.date = DtTrh->value();
    t.dueDate = DtVade->value();
    t.documentNumber = TxtEvrNo->text();
    t.type = CmbIslm->text();
    t.debit = CmbBrcHsp->text();
    t.credit = CmbAlcHsp->text();
    t.description = TxtAck->text();
    t.currency = CmbPrBrm->text();
    t.local = TxtYtl->text();
    t.usd = TxtUsd->text();
    t.euro = TxtEuro->text();
    t.rate = TxtKur->text();
    t.loadedDebit = loadedDebit_;
    t.loadedCredit = loadedCredit_;
    t.loadedDebitName = loadedDebitName_;
    t.loadedCreditName = loadedCreditName_;
    t.basis = basis_;
    t.shownAs = shownTx_;
    cs::CashSaveOutcome out;
    // The door's refusals (a card gone meanwhile, the transaction changed at
    // another workstation) are said on their box, never as an error report.
    const core::Currency cur = core::currencyOf(t.currency).value_or(core::Currency::YTL);
    const core::RefusalBoxes boxes{{core::field::Debit, TxtCari},
                                   {core::field::Credit, TxtCari},
                                   {core::field::AmountLocal, amountBoxOf(cur)},
                                   {core::field::AmountCurrency1, amountBoxOf(cur)},
                                   {core::field::AmountCurrency2, amountBoxOf(cur)},
                                   {core::field::Rate, TxtKur},
                                   {cs::field::Key, KytNo},
                                   {cs::field::DocumentNumber, TxtEvrNo},
                                   {cs::field::Description, TxtAck},
                                   {cs::field::Type, CmbIslm},
                                   {cs::field::DebitSide, CmbBrcHsp},
                                   {cs::field::CreditSide, CmbAlcHsp},
                                   {cs::field::Account, TxtCari},
                                   {cs::field::Local, TxtYtl},
                                   {cs::field::Usd, TxtUsd},
                                   {cs::field::Euro, TxtEuro}};
    const auto save = [&] {
        try {
            out = cs::saveCashTransaction(core::companyDb(), t);
        } catch (core::PostingRefused& refused) {
            // The card gone meanwhile: named with its box.
            accounts::store::nameGoneCard(refused.refusal, QStringLiteral("Cari Hesap"), TxtCari->text());
            throw;
        }
    };
    if (!core::saveShowingRefusals(this, save, boxes))
        return;
    // A YTL transaction posts no rate: its empty rate box reads 0. A foreign
    // one keeps the box as typed, refused, with the amounts beside it.
    if (cur == core::Currency::YTL && !(out.refusal && out.refusal->message == cs::kNoAmount) &&
        TxtKur->text().trimmed().isEmpty())
        TxtKur->setText(QStringLiteral("0"));
    if (out.refusal) {
        accounts::store::nameGoneCard(*out.refusal, QStringLiteral("Cari Hesap"), TxtCari->text());
        // The box at fault takes the focus (the hidden fields cannot).
        core::showRefusal(this, *out.refusal, boxes);
        // A title several cards have: the list to choose from.
        if (out.refusal->field == cs::field::Account && accountSideNeedsChoice()) chooseCard();
        return;
    }
    // Shown only once the posting is committed.
    TxtEvrNo->setText(out.documentNumber);
    KytNo->setText(QString::number(out.entry));
    // The window holds the transaction as saved: its next save checks against that.
    basis_ = std::move(out.basis);
    shownTx_ = std::move(out.saved);
    noteShown();
    setUnsavedEdits(false);
    // The caret waits where the next transaction begins, its document number,
    // never on "Kaydet" (whose Enter would save this one again).
    focusNewRecordField();
    justSaved_ = true;
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
}

const QString KASAISLEM::LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir İşlem Açıyorsunuz. İşlem Açılsın mı?");

bool KASAISLEM::LoadByNumber() {
    const auto l = cs::loadCashTransaction(core::companyDb(), KytNo->text());
    if (!l) {
        ui::msgBox(cs::kNotFound);
        return false;
    }
    // The typing on screen is not dropped unasked; kept, the number box shows
    // the number of what the boxes hold again.
    if (!mayDropUnsavedEdits(LoadQuestion)) {
        KytNo->setText(shownTx_ ? QString::number(shownTx_->key) : QString());
        return false;
    }
    // The boxes take the stored transaction: what was typed before is dropped.
    setUnsavedEdits(false);
    justSaved_ = false;
    const core::NumberFormats& f = core::formats();
    forgetLoadedAccounts();
    basis_ = l->basis;
    shownTx_ = *l;
    DtTrh->setValue(l->date);
    DtVade->setValue(l->dueDate);
    TxtEvrNo->setText(l->documentNumber);
    CmbIslm->setText(l->type);
    TxtAck->setText(l->description);
    CmbPrBrm->setText(l->currency);
    TxtKur->setText(cashShownAs(l->rate, QStringLiteral("##,###0.0000")));
    TxtYtl->setText(cashShownAs(l->local, f.LocalAmountFormat));
    TxtUsd->setText(cashShownAs(l->usd, f.Currency1AmountFormat));
    TxtEuro->setText(cashShownAs(l->euro, f.Currency2AmountFormat));
    // Debit first, then credit: an account that is gone ends the load.
    const auto side = [&](const cs::LoadedAccount& a, ui::ComboBox* box, std::optional<core::PostingAccount>& kept,
                          QString& keptName) {
        if (!a.found)
            throw AppError(err::NoCurrentRecord, QStringLiteral("Hesap bulunamadı: %1-%2-%3")
                                                     .arg(a.account.cls)
                                                     .arg(a.account.group, a.account.id));
        if (!a.name) return;
        // Held before it is shown: a title other cards share stays this card.
        kept = a.account;
        keptName = *a.name;
        box->setText(*a.name);
    };
    side(l->debit, CmbBrcHsp, loadedDebit_, loadedDebitName_);
    side(l->credit, CmbAlcHsp, loadedCredit_, loadedCreditName_);
    noteShown();
    if (!l->typeNamed) {
        ui::msgBox(cs::kTypeUnknown);
        return false;
    }
    // The lists change, the texts the load wrote stay.
    const QString credit = CmbAlcHsp->text(), debit = CmbBrcHsp->text();
    CmbAlcHsp->clearList();
    for (int i = 0; i < l->creditNulls; ++i) ui::msgBox(cs::kNullName);
    CmbAlcHsp->addItems(l->creditNames);
    CmbBrcHsp->clearList();
    CmbBrcHsp->addItems(l->debitNames);
    if (CmbAlcHsp->text() != credit) CmbAlcHsp->setText(credit);
    if (CmbBrcHsp->text() != debit) CmbBrcHsp->setText(debit);
    if (l->debitNulls > 0) throw AppError(err::InvalidUseOfNull, QStringLiteral("Borçlu hesap listesinde boş ad."));
    return true;
}

void KASAISLEM::Sil_Click() {
    const QString text = KytNo->text().trimmed();
    if (text.isEmpty()) return;
    // Only the transaction the window shows (loaded or saved here) is deleted:
    // a number typed over "Kayıt No" without its Enter shows nothing of its
    // transaction.
    bool whole = false;
    const qint64 key = text.toLongLong(&whole);
    if (!whole || !basis_.holdsPosting(key)) {
        ui::msgBox(cs::kNumberNotShown);
        KytNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ui::msgBox(QStringLiteral("%1 No.lu İşlem (%2) Silinecektir. Devam Edilsin mi?").arg(key).arg(shownAs_),
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // The transaction stands on what the window loaded: one another
    // workstation changed since is refused with the message, nothing deleted.
    bool deleted = false;
    if (!core::saveShowingRefusals(this, [&] {
            deleted = cs::deleteCashTransaction(core::companyDb(), key, &basis_, shownTx_ ? &*shownTx_ : nullptr);
        }))
        return;
    if (!deleted) {
        ui::msgBox(cs::kAlreadyDeleted);
        return;
    }
    for (ui::TextBox* b : {TxtEvrNo, KytNo, TxtAck}) b->setText(QString());
    for (ui::ComboBox* b : {CmbIslm, CmbBrcHsp, CmbAlcHsp}) b->setText(QString());
    for (ui::TextBox* b : {TxtYtl, TxtUsd, TxtEuro}) b->setText(kCashZero);
    TxtKur->setText(QStringLiteral("0,0000"));
    forgetLoadedAccounts();
    // The window shows no transaction now: its number typed again is one
    // deleted here, not at another workstation.
    basis_.clear();
    shownTx_.reset();
    setUnsavedEdits(false);
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
}

void KASAISLEM::noteShown() {
    // The account and the amount of the transaction's own currency, as shown.
    const auto currency = core::currencyOf(CmbPrBrm->text()).value_or(core::Currency::YTL);
    shownAs_ = QStringLiteral("%1, %2 %3")
                   .arg(TxtCari->text().trimmed(), amountBoxOf(currency)->text().trimmed(),
                        core::currencyText(currency));
}

void KASAISLEM::StyleButon3Click() {
    billing::statementbilling::CashReceipt r;
    r.type = CmbIslm->text();
    r.credit = CmbAlcHsp->text();
    r.debit = CmbBrcHsp->text();
    r.description = TxtAck->text();
    r.currency = CmbPrBrm->text();
    r.local = TxtYtl->text();
    r.usd = TxtUsd->text();
    r.euro = TxtEuro->text();
    r.date = DtTrh->value();
    const AccountSide side = accountSide();
    if (*side.kept && side.box->text() == *side.keptName) r.card = *side.kept;
    billing::statementbilling::showCashReceipt(core::companyDb(), r);
}
