#pragma once
// The item card "Stok Karları": one stock or service item of Stok_Tanim. Its
// service part shows (code, name, group, unit, VAT rate) with the box "Hizmet"
// and the warehouse, so that the user makes a service or a stock item in a
// warehouse; every other stock field is a hidden control under its name, which
// the load fills and the save writes back (the item lives in the controls
// between the two). Other windows use:
//   - STOKKODTEXT with Enter, the load by code (the stock picker writes the
//     picked code, focuses the box and posts Enter);
//   - temizle(), the clearing, and YENI ("Yeni"), which runs it;
//   - SIDTEXT and KYT, the keys the load leaves: the loaded item's SID2 and the
//     Kayit_No of its live opening-stock posting (both empty: a new item);
//   - RESIMAC.FileName, the picture chosen last (or the stored one after a load),
//     which the save compares with IMAGE_PATH.
// Enter moves nowhere in this window; only STOKKODTEXT reacts to it.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/basis.h"
#include "core/ledger.h"
#include "masterdata/accounts/itemfields.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/forms/typingspot.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class HIZMETTANIM : public ui::Form {
public:
    HIZMETTANIM();

    // ---- the button row ----
    ui::Button *YENI, *StyleButon1, *KAYDET, *SIL, *CIK, *StyleButon2;

    // ---- the service part, shown ----
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    ui::TextBox* STOKKODTEXT;    // Stok_Kodu; Enter loads, F10 opens the stock picker
    ui::TextBox* STOKADTEXT;     // Stok_Adi
    ui::ComboBox* GRUPCOMBO;     // "Grup - Grupadi"; Stok_Grubu is its first two characters
    ui::ComboBox* BIRIM1COMBO;   // Birim1
    ui::ComboBox* KDVCOMBO;      // KDV

    // ---- the stock fields: ChHzmt and DEPOCOMBO shown, the others never ----
    ui::HiddenBox* SIDTEXT;      // SID2 of the loaded item; empty for a new one
    ui::PictureBox* STOKIMAGE;   // the item's picture, stretched; a double-click chooses one
    ui::HiddenBox* IMAGE_PATH;   // IMAGE_PATH as stored
    ui::HiddenBox* STOKKOD2TEXT;
    accounts::ItemNumberField *ENTEXT, *BOYTEXT, *YUKSEKLIKTEXT;
    ui::ComboBox* DEPOCOMBO;     // "Depo_Kodu - Depo_Adi"
    ui::CheckBox* ChHzmt;        // 1: a service (A_Hs 0); otherwise a stock item
    ui::HiddenBox* BARKODTEXT;
    accounts::ItemNumberField* TxtAlisFyt;   // unit purchase price of the opening stock, YTL
    accounts::ItemNumberField* FYT1TEXT;
    ui::PlainCombo* PARABIRIM1;
    accounts::ItemNumberField* FYT2TEXT;
    ui::PlainCombo* PARABIRIM2;
    accounts::ItemNumberField* FYT3TEXT;
    ui::PlainCombo* PARABIRIM3;
    accounts::ItemNumberField* BAKIYETEXT;   // opening quantity in the first unit
    ui::HiddenBox* KYT;                      // Kayit_No of the opening-stock posting
    accounts::ItemNumberField* TxtLotNo;     // lot of the opening stock
    ui::HiddenBox *TxtMin, *TxtMax;
    ui::PlainCombo* BIRIM2COMBO;
    accounts::ItemNumberField* CARPAN;       // first units in one second unit

    // The picture dialog: its file name is the picture chosen last.
    struct PictureDialog {
        QString FileName;
    } RESIMAC;

    // Empties the card for a new item: keys, code, name, prices, units, VAT,
    // sizes, quantity, lot, purchase price and picture; the currencies show
    // "YTL" and the card is a service again (warehouse empty and disabled, lot
    // "0" and disabled). Group and minimum and maximum stock stay.
    void temizle();
    // Enter in STOKKODTEXT: the live item of that code onto the card. True
    // when an item was loaded; false leaves the card as it was (Enter then
    // empties it for a new item under the code typed).
    bool LoadByNumber();
    // "Kaydet": the card's item with its opening stock, then the card cleared.
    void KAYDETClick();
    // "Sil": the loaded item and its opening stock retired, then "Yeni".
    void SILClick();

protected:
    void onLoad() override;
    void onActivate() override;
    void onKeyDown(int& keyCode, int shift) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void setFieldRules();
    void connectHandlers();
    // The two unit lists from BRM, the typed texts kept.
    void fillUnitLists();
    quint64 unitsFilledAt_ = 0;
    // The service flag's state: a service has no warehouse and lot "0", both disabled.
    void showServiceState();
    void showPrice(ui::TextBox* box, const QString& currency, const std::optional<double>& price);
    void showPicture(const QString& storedPath);
    void choosePicture();
    void openPicker();

    // The item as the boxes hold it, read as the save reads it (a number box
    // that holds no number throws, error 13).
    accounts::store::ItemSave itemOnScreen() const;
    // The card as it now stands is what the clerk has not changed: the item
    // the save compares with (loaded_: only after a load), the boxes the
    // question before another item compares with (shownTexts_, shownCode_),
    // and what "Çıkış" and the title bar's close ask about.
    void noteShownItem();
    QStringList shownTexts() const;
    // True when the card may give way to another item: nothing typed on it
    // since it was shown, or the clerk answers "Evet".
    bool mayLeaveShownItem();
    // True when nothing typed on the card (its code included) would be lost,
    // or the clerk answers "Evet" to the question.
    bool mayDropShownCard(const QString& question);
    std::shared_ptr<const accounts::store::ItemSave> loaded_;
    QStringList shownTexts_;
    QString shownCode_;

    // The opening quantity and purchase price as the load showed them: a save
    // that finds both unchanged keeps the stored opening value.
    std::optional<double> loadedQuantity_, loadedPrice_;
    // What the item was loaded with (its row and opening posting): a save over
    // what another workstation changed meanwhile is refused.
    core::Basis basis_;
    // The box the focus last left, with its caret ("Hayır" puts it back).
    ui::TypingSpot caret_{this};
};
