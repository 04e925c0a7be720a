#pragma once
// The account card "Cari Kartlar": one customer or supplier of Hesaplar, its
// class and group, currency, address with country and city, opening balances
// per currency, notes and discounts. Other windows use:
//   - Knm, the caller tag, and UNVANTEXT, written by the shipment window through
//     takeFromShipment();
//   - MID2TEXT with Enter, the load by code (the account picker, the statements);
//   - showClassAndGroup(), with which a card loaded onto the window shows its
//     class and group.
// Enter moves to the next field in tab order, over the VAT tick box, and from
// a page's last field to "Kaydet"; MID2TEXT's loads the card instead.
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "masterdata/accounts/amountfield.h"
#include "platform/forms/typingspot.h"
#include "core/basis.h"
#include "core/ledger.h"
#include "masterdata/accounts/store.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class QLineEdit;

class CARIKART : public ui::Form {
public:
    CARIKART();

    // ---- the button row ----
    ui::Button *YENI, *StyleButon1, *KAYDET, *SIL, *CIK;

    // ---- header ----
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    ui::TextBox *MID2TEXT, *UNVANTEXT, *TAMUNVANTEXT, *VDTEXT, *VNTEXT;
    ui::ComboBox *CARITURCOMBO, *GRUPCOMBO, *PARACOMBO;
    ui::TextBox* YETKILITEXT;
    ui::CheckBox* KDV;

    ui::TabControl* TabKontrol1;

    // ---- page 0, "Detay Bilgileri" ----
    ui::Label *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20;
    ui::TextBox* ADRTEXT;
    ui::ComboBox *CmbUlke, *ILCOMBO;
    ui::TextBox *ILCETEXT, *EMAILTEXT, *WEBTEXT, *TEL1TEXT, *TEL2TEXT, *FAXTEXT, *GSMTEXT;

    // ---- page 1, "Devir Bakiyesi" ----
    ui::Label *Label21, *Label22, *Label23, *Label24, *Label25;
    accounts::AmountField *YTLBORC, *YTLALACAK, *DVZ1BORC, *DVZ1ALACAK, *DVZ2BORC, *DVZ2ALACAK;

    // ---- page 2, "Notlar" ----
    ui::MemoBox* NOTLARTEXT;

    // ---- page 3, "İskontolar" ----
    ui::Label *Label26, *Label27, *Label28;
    accounts::AmountField *ISKTEXT1, *ISKTEXT2, *ISKTEXT3;

    // ---- boxes the user never sees ----
    ui::HiddenBox* Knm;       // the caller tag of the shipment window
    ui::HiddenBox* DUZENLE;   // MID1 of the card on screen; empty for a new card
    ui::HiddenBox* TxtUlke;   // Plaka_Kod of the chosen country
    ui::HiddenBox* TxtIl;     // Plaka_Kod of the chosen city
    ui::HiddenBox *CKD1, *CKD2, *CKD3;   // Kayit_No of the YTL, USD and EURO opening postings

    // "Yeni": a clean card (every field emptied, the home country with its
    // cities, "YTL", VAT unticked, no class or group) with the focus in "Ünvanı".
    void YENIClick();
    // The shipment window's hand-over of a typed name that no account has: a new
    // card carrying the caller tag and the name as its short title, in the
    // country of the shipment's line (countryName; empty or unknown: the home country).
    void takeFromShipment(const QString& tag, const QString& typedName, const QString& countryName = QString());
    // A card put on screen shows its class ("120   ALICILAR") and group ("01   Genel"):
    // the group list is filled for that class, so leaving the class box unchanged
    // keeps the group.
    void showClassAndGroup(const QString& classText, const QString& groupText);
    // Enter in MID2TEXT: the live card of that code is loaded with its opening
    // balances; an unknown code makes a new card carrying the code. A load that
    // fails (a class or group without its row) leaves a clean card, as "Yeni".
    // Over changes typed on the card shown it asks first; "Hayır" keeps that
    // card and its code, and the answer is false.
    bool LoadByNumber();
    // "Kaydet": the card and its opening balances stored; a tag registered as a
    // pick target (the shipment's "SfrGnd", "SfrAlc") gets {code, short title}.
    void KAYDETClick();
    // "Sil": the card on screen retired with its opening balances.
    void SILClick();

protected:
    void onLoad() override;

private:
    // "Kaydet"'s steps: the boxes a save needs, the card they hold (nullopt
    // when the class is no number), its save with the refusal said in its box
    // (nullopt when refused), and the saved card shown.
    bool boxesAccepted();
    std::optional<accounts::store::CardSave> cardOnScreen();
    // The row as the boxes hold it, read as the save reads it; nullopt when the
    // class box holds no class. A discount box that holds no number throws
    // (error 13), as the save's reading does.
    std::optional<accounts::store::Account> cardInBoxes() const;
    // The card on screen as it now stands is what the clerk has not changed:
    // the row the save compares with (loaded_) and the boxes the question
    // before another card compares with (shownTexts_, shownCode_).
    void noteShownCard();
    QStringList shownTexts() const;
    std::optional<accounts::store::Account> loaded_;
    QStringList shownTexts_;
    QString shownCode_;
    std::optional<accounts::store::SavedCard> saveShowingRefusals(const accounts::store::CardSave& s);
    void showSaved(const accounts::store::SavedCard& saved);
    // The opening boxes by currency (YTL, USD, EURO) and the entry numbers they stand under.
    std::array<ui::TextBox*, accounts::store::kCurrencies> debitBoxes() const;
    std::array<ui::TextBox*, accounts::store::kCurrencies> creditBoxes() const;
    std::array<ui::TextBox*, accounts::store::kCurrencies> entryBoxes() const;
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void connectHandlers();
    // What Enter on the code did: a new card's typing kept (a code no card
    // has: it stays unsaved), the screen showing what the code asked for, or
    // nothing, the clerk having kept the changes typed on the card shown.
    enum class CodeEntered { TypingKept, Shown, Declined };
    CodeEntered loadByNumber();
    // True when the card on screen may give way to another: nothing typed on
    // it since it was shown, or the clerk answers "Evet".
    bool mayLeaveShownCard();
    // The box the focus last left, with its caret ("Hayır" puts it back).
    ui::TypingSpot caret_{this};
    // The card on screen is there because it was just saved: a title typed
    // over its whole title begins the next card, as "Yeni" does.
    bool justSaved_ = false;
    // What the card on screen was loaded with (its row and the openings of
    // CKD1 to CKD3): a save over what another workstation changed meanwhile is refused.
    core::Basis basis_;
    void connectEnterWalk();
    QWidget* firstFieldOfShownPage() const;
    void fillClasses();
    void showHomeCountry();
    void fillCities(const QString& countryCode);
    void listCities(const QString& countryCode);
    std::optional<QString> citiesOf_;   // the country whose cities the city box holds
    quint64 citiesFilledAt_ = 0;        // db::tableChanges of the cities when they were listed
    // The group list emptied and filled with the groups of a class (none when
    // the text names no class, then false); the list stands for that class.
    bool fillGroups(const QString& cls);
    void classLeft();
    // A list box left with a text: kept when its code (codeOf, as the save
    // reads it) is an item's, else completed to the item it names or begins;
    // else the message said (once per text) and the focus kept there, and
    // false. Left empty, or for a button, it says nothing ("Kaydet" asks).
    bool listBoxLeft(ui::ComboBox* box, const QString& message, QString (*codeOf)(const QString&));
    QString unnamedSaid_;   // the text last said to name no item
    void countryLeft();
    void cityLeft();
    void emptyCardBoxes();
    void showOpening(core::Currency currency, const std::optional<accounts::store::OpeningPosting>& opening,
                     ui::TextBox* credit, ui::TextBox* debit, ui::TextBox* key);
    // The class the group list and text stand for (nullopt: none yet).
    std::optional<QString> groupsClass_;
    // The texts the program filled, while the clerk has not chosen another
    // ("" none): the default group put in when the class changed, a new card's
    // "YTL". Each is selected when the caret enters its box, and a text typed
    // over it wins; a choice, a load or "Yeni" ends it.
    QString groupFilled_;
    QString currencyFilled_;
};
