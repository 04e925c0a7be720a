#pragma once
// The cash window "Kasa İşlemleri": one collection or payment between a cash
// account and an account, opened only by the account statement ("Tahsilat" with
// the three hidden fields written, or a cash row's number written into KytNo
// followed by Enter). Its save, load and delete are the store's
// (store_cash.h); the amount arithmetic is cashamounts.h; the receipt is
// cashreceipt.h. The window holds no SQL.
#include <QString>
#include <optional>

#include "billing/statementbilling/cashamounts.h"
#include "billing/statementbilling/store_cash.h"
#include "core/basis.h"
#include "core/ledger.h"
#include "platform/forms/forms.h"

class KASAISLEM : public ui::Form {
public:
    KASAISLEM();

    ui::Button *YENI, *KAYDET, *StyleButon3, *Sil_, *CIK, *StyleButon2;
    ui::DatePicker *DtTrh, *DtVade;
    ui::TextBox *TxtEvrNo, *KytNo, *TxtAck;
    ui::ComboBox* CmbPrBrm;
    ui::TextBox *TxtYtl, *TxtUsd, *TxtEuro, *TxtKur;
    // The account's title, shown read-only.
    ui::TextBox* TxtCari;
    // Never shown: set by the openers, the load, the currency step and "Yeni".
    ui::ComboBox *CmbIslm, *CmbBrcHsp, *CmbAlcHsp;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    ui::Label *LblIslm, *LblBrc, *LblAlc;

    void KAYDETClick();
    void Sil_Click();
    void YENIClick();
    void StyleButon3Click();   // "Yazdır"
    // The load of KytNo's number (Enter in KytNo); true when it ran to its end.
    // Over unsaved typing it asks first (LoadQuestion); "Hayır" keeps what is
    // shown, its number back in KytNo.
    bool LoadByNumber();
    static const QString LoadQuestion;
    // A card picked from the card list (its code and title): the side the list
    // was opened for shows the title and holds that card.
    void takePickedCard(const QString& code, const QString& title);
    // The card of the statement's "Tahsilat" (its id): the credit side it
    // wrote holds it, so another card of its title is never taken for it.
    void takeStatementCard(const QString& id);

protected:
    void onLoad() override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void connectAccountTitle();
    void declareControls();
    void connectHandlers();
    void currencyPicked();     // a pick from the currency list
    void currencyLeft();       // the currency box left
    void currencyEnter();      // Enter in the currency box
    void amountLeft(billing::statementbilling::CashBox box);
    ui::TextBox* boxOf(billing::statementbilling::CashBox box) const;
    // A side's name written by the program: the account it names now is kept with it.
    void nameWritten(ui::ComboBox* side, std::optional<core::PostingAccount>& kept, QString& keptName);
    void enableAmountBox(ui::TextBox* box);
    ui::TextBox* amountBoxOf(core::Currency currency) const;
    void forgetLoadedAccounts();
    // The side the cash account does not take (the one "Cari Hesap" shows),
    // with the account it holds.
    struct AccountSide {
        ui::ComboBox* box;
        std::optional<core::PostingAccount>* kept;
        QString* keptName;
    };
    AccountSide accountSide();
    // Whether that side shows a title several live cards have and holds none of them.
    bool accountSideNeedsChoice();
    // The card list opened on that title: the clerk's pick is the card the side holds.
    void chooseCard();
    ui::ComboBox* choosingFor_ = nullptr;
    void showAccountTitle();
    // Notes the transaction just loaded or saved as the window shows it, for
    // the question of "Sil".
    void noteShown();
    // After a save: a document number typed over the saved one begins the
    // next transaction of the same card (startNextTransaction).
    bool justSaved_ = false;
    void startNextTransaction();

    // The accounts the last load found, the statement's "Tahsilat" handed
    // over or the clerk picked from the card list, with the names shown for them.
    std::optional<core::PostingAccount> loadedDebit_, loadedCredit_;
    core::Basis basis_;   // what the load (or the last save) read: the save checks it
    QString loadedDebitName_, loadedCreditName_;
    QString shownAs_;      // the account and amount of the transaction shown ("ABC LTD, 100,00 YTL")
    // The transaction shown as the load (or the last save) read it: a refusal
    // of one changed meanwhile names the field that reads otherwise.
    std::optional<billing::statementbilling::store::LoadedCashTransaction> shownTx_;
    std::optional<QString> unreadSaid_;   // the text last said to be no number
};
