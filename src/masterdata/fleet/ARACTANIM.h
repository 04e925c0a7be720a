#pragma once
// The vehicle card "Araç Tanımları": one tractor or trailer of Arac_Tanim_Yd at
// a time, held in the window's controls. KytNo holds the loaded vehicle's ID
// (empty: a new vehicle); the vehicle list loads one by writing the stored row
// into the controls. "Kaydet" stores it and either hands the plate back to the
// shipment entry window that opened the card (caller tag "SfrArc" or "SfrArc2"
// in TxtFrm) and closes, or says so and keeps the card, now holding the saved
// vehicle's key: a second "Kaydet" of the same plate changes it, a plate typed
// anew adds the next vehicle (ui::SavedHold).
//
// The driver combo turns a name into the driver's ID in TxtSfrNo when it is
// left; a name no live driver has opens the driver card with the tag "ArcTnm",
// whose save hands the new name back into the combo.
//
// Each document row shows its date picker exactly while its number holds more
// than blanks, and every change of a number that is not blank puts the working
// date into its picker (a window that writes a stored vehicle writes each number
// before its date).
#include <array>
#include <memory>

#include "core/basis.h"
#include "masterdata/codes/definition.h"
#include "masterdata/fleet/documentrow.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class ARACTANIM : public ui::Form {
public:
    ARACTANIM();
    ~ARACTANIM() override;

    ui::Button *BtnKyt, *BtnYeni, *BtnSil, *Command4, *Command3;
    // The captions of the left part, the documents and their "Tarihi".
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    ui::Label *Label7, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
    ui::Label *Label20, *Label21, *Label22, *Label23, *Label24, *Label25, *Label26, *Label27;
    ui::TextBox *TxtPlaka, *TxtMrk, *TxtMdl;
    ui::ComboBox *CmbShb, *CmbSfr;
    ui::DatePicker* DtTes;
    ui::OptionButton *OpCek, *OpDors;
    ui::CheckBox* ChkSrktArc;
    // The document numbers and their pickers, top to bottom.
    ui::TextBox *TxtUyg, *TxtVz, *TxtTrf, *TxtKsk, *TxtYkart, *TxtRdr, *Txte3, *TxtTk;
    ui::DatePicker *DtUyg, *DtVz, *DtTrf, *DtKsk, *DtYkart, *DtRdr, *Dte3, *DtTk;
    // The locked "TANIMSIZ" boxes under the pickers; Label36 (tachograph) is hidden.
    ui::TextBox *Text2, *Label30, *Label31, *Label32, *Label33, *Label34, *Label35, *Label36;
    // Never shown: the key, the driver's ID, the caller tag, the tonnage and the carnets.
    ui::HiddenBox *KytNo, *TxtSfrNo, *TxtFrm, *TxtTon, *TxtKrn, *TxtKrnDon;
    ui::Label *Label15, *Label16, *Label17;   // "Tonaj", "Çıkış Karne No.", "Dönüş Karne No." (hidden)
    ui::DatePicker *DtKrn, *DtKrnDon;

    // The eight document number boxes and their pickers, in the order of the card
    // (the order of fleet::store::VehicleDocumentColumns).
    std::array<ui::TextBox*, 8> documentNumbers() const;
    std::array<ui::DatePicker*, 8> documentPickers() const;

    // "Yeni": a new vehicle with empty fields, the working date in every picker,
    // no key and no driver; the caller tag, the options and the check box stay.
    void NewVehicle();
    // A typed plate handed over by the shipment entry window with its tag: the
    // card is first reset to a new vehicle, so its save never rewrites a loaded one.
    void takeHandOver(const QString& plate, const QString& tag);
    // The tonnage rule, run when TxtTon is left: the text read as a number and
    // written back; what is no number shows "Lütfen Geçerli Kayıt Giriniz" and becomes "0".
    void TxtTon_LostFocus();
    // What the vehicle the list wrote into the card stands on (the list's
    // load reads it with the row), and what the save would write of the card
    // as the list filled it; "Yeni" and a delete drop both.
    void holdBasis(core::Basis basis);

protected:
    void onLoad() override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void makeDocumentRows();
    void connectFields();
    void chainEnter();
    void connectButtons();

    void save();
    void remove();
    void lookUpDriver();
    // Gives the saved plate to the window named by the tag (a pick target, picktargets.h); false
    // when the tag names none or that window is closed (the save then ends as
    // without a tag).
    bool handBack(const QString& tag, const QString& plate);
    qint64 key() const;
    // The vehicle as the boxes hold it (a tonnage that is no number reads as 0).
    fleet::store::Vehicle shown() const;

    std::array<std::unique_ptr<fleet::DocumentRow>, 8> rows_;
    core::Basis basis_;
    // The box the clerk typed in last: a "Hayır" to "Yeni" or "Çıkış" goes back there.
    ui::TypingSpot typingSpot_{this};
    ui::SavedHold savedHold_;
    core::Values loaded_;   // the card's values as loaded or last saved; empty for a new vehicle
};
