#pragma once
// The driver card "Şoför Tanımları": one driver of Sofor_Yd at a time, held in
// the window's controls. KytNo holds the loaded driver's ID (empty: a new
// driver); the driver list loads one by writing his ID there and calling
// KytNo_KeyPress with Enter. "Kaydet" stores him (and, when asked for, his
// personnel account) and either hands the name back to the window that opened
// the card (caller tag in TxtFrm) or says so and clears the card.
//
// Openers that hand a typed name over call takeHandOver(name, tag): the card is
// first cleared to a new driver, so its save never rewrites a loaded one.
#include <array>
#include <memory>

#include "core/basis.h"
#include "platform/forms/typingspot.h"
#include "masterdata/fleet/documentrow.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace fleet::store { struct Driver; }

class SOFORTANIM : public ui::Form {
public:
    SOFORTANIM();
    ~SOFORTANIM() override;

    ui::Button *BtnKyt, *BtnYeni, *BtnSil, *Command4, *Command3;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
        *Label12, *Label13, *Label14, *Label15, *Label16, *Label17;
    // "Tarihi" beside each dated document, and "FOTO" under the photo.
    ui::Label *Label18, *Label19, *Label20, *Label21, *Label22, *Label23, *Label24, *Label25, *Label26, *Label27,
        *Label28;
    ui::TextBox *TxtAdSyd, *TxtAdr, *TxtEvTel, *TxtCpTel, *TxtNot, *TxtAdrE, *TxtPas, *TxtSag, *TxtB, *TxtPsk,
        *TxtPrm;
    ui::TextBox* TxtKd;   // the personnel account's code; locked
    ui::ComboBox *CmbUlke1, *CmbUlke2, *CmbUlke3, *CmbUlke4, *CmbUlke5;
    ui::DatePicker *DtAdr, *DtPas, *Dtvz1, *Dtvz2, *Dtvz3, *Dtvz4, *Dtvz5, *DtSag, *Dtb, *DtPsk;
    // The locked "TANIMSIZ" boxes under the pickers.
    ui::TextBox *Text2, *Label30, *Label31, *Label32, *Label33, *Label34, *Label35, *Label36, *Label37, *Label38;
    ui::PictureBox* SoforImage;
    ui::TextBox* KytNo;   // the loaded driver's ID; the user cannot type into it
    ui::HiddenBox *TxtFrm, *Rsm, *TxtVz1, *TxtVz2, *TxtVz3, *TxtVz4, *TxtVz5;

    // The loader: Enter loads the live driver whose ID stands in KytNo; any other
    // key is refused with a message and not typed. Steps that fail are skipped.
    void KytNo_KeyPress(int& keyAscii);
    // "Yeni": every field empty, "0" premium, pickers hidden, no photo, no key.
    void ClearDriverCard();
    // A typed name handed over by another window with its caller tag.
    void takeHandOver(const QString& name, const QString& tag);

    // The visa rows and the other document rows, in the order of the window.
    std::array<fleet::DocumentRow*, 5> visaRows() const;
    std::array<fleet::DocumentRow*, 5> numberRows() const;   // ADR, passport, insurance, licence, psychotechnical

protected:
    void onLoad() override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void makeDocumentRows();
    void chainEnter();
    void connectHandlers();

    void save();
    void remove();
    void choosePhoto();
    void lookUpAccountByName();
    // Gives the saved name to the window named by the tag; false when the tag
    // names none (or that window is closed): the save then ends as without a tag.
    bool handBack(const QString& tag, const QString& name);
    qint64 key() const;
    QString photoFolder() const;
    // The driver's photo onto the card; a photo file found and not readable
    // as a picture is named to the clerk.
    void showPhoto(const fleet::store::Driver& d);

    struct Rows;
    std::unique_ptr<Rows> rows_;
    core::Basis basis_;   // what the loaded driver stands on; empty for a new one
    core::Values loaded_;   // the card's values as loaded or last saved; empty for a new driver
    ui::TypingSpot caret_{this};   // the box the focus last left, with its caret ("Hayır" puts it back)
    // The driver as the boxes hold it (a premium that is no number reads as Null).
    fleet::store::Driver shown() const;
};
