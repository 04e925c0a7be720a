#pragma once
// The CMR window "Cmr Formu": one consignment note of the table CMR at a time.
//  - CMR.cpp        the controls, opening, "Yeni", "Kayıt", "Sil", the load by
//                   ID (Enter in TxtNo), the Enter sequence and the checks
//  - CMR_assist.cpp the name, plate and terms completion, the account lookup
//                   on leaving a name box, the country and terms lists
//  - CMR_print.cpp  "Excel": the note into CMRYD.xls through the layout "CMR"
// The key box TxtNo holds the ID of the row on screen (empty: no row yet). Other
// windows write the boxes by these names: the CMR list hands an ID into TxtNo
// and sends Enter; a shipment's hand-off fills the parties, places, plate,
// weight, carnet number and date.
#include <optional>

#include "documents/cmr/recordedits.h"
#include "documents/cmr/store.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class CMR : public ui::Form {
public:
    CMR();

    ui::Button *BtnKyt, *StyleButon2, *BtnYeni, *StyleButon1, *BtnSil, *Command3;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
        *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21, *Label22,
        *Label23, *Label24, *Label25, *Label26, *Label27, *Label28, *Label29, *Label30;

    ui::TextBox* TxtCmrNo;
    ui::TextBox* TxtNo;   // the ID of the row on screen; empty for a note without a row
    ui::TextBox* TxtKrn;
    // sender
    ui::ComboBox* CmbGndAd;
    ui::TextBox* TxtGndAdr;
    ui::PlainCombo* TxtGndIl;
    ui::PlainCombo* TxtGndUlke;
    // receiver
    ui::ComboBox* CmbAlcAd;
    ui::TextBox* TxtAlcAdr;
    ui::PlainCombo* TxtAlcIl;
    ui::PlainCombo* TxtAlcUlke;
    // loading and unloading places
    ui::TextBox* TxtYukYeri;
    ui::TextBox* TxtBosYeri;
    // second firm
    ui::PlainCombo* CmbFrm2;
    ui::TextBox* TxtFrm2;
    ui::PlainCombo* TxtFrm2Ulke;
    ui::PlainCombo* TxtFrm2Il;
    // attached documents, vehicle
    ui::TextBox *TxtEk1, *TxtEk2, *TxtEk3;
    ui::ComboBox* CmbPlk;
    ui::TextBox* TxtAgr;
    // goods lines: goods, statistic number, gross kg, volume
    ui::TextBox *TxtYuk1, *TxtYuk2, *TxtYuk3, *TxtYuk4, *TxtYuk5;
    ui::TextBox *TxtIst1, *TxtIst2, *TxtIst3, *TxtIst4, *TxtIst5;
    ui::TextBox *TxtBrt1, *TxtBrt2, *TxtBrt3, *TxtBrt4, *TxtBrt5;
    ui::TextBox *TxtHcm1, *TxtHcm2, *TxtHcm3, *TxtHcm4, *TxtHcm5;
    // sender's instructions, terms, issue
    ui::TextBox *TxtGndTal1, *TxtGndTal2, *TxtGndTal3, *TxtGndTal4, *TxtGndTal5;
    ui::ComboBox* TxtSts;
    ui::TextBox* TxtTp;   // the total, kept but never shown
    ui::TextBox* TxtDYeri;
    ui::DatePicker* DtDTrh;

    // The note as the boxes hold it (trimmed, but the terms and the total), under
    // the ID of TxtNo when it reads as one.
    documents::cmr::store::CmrNote note() const;
    // The ID TxtNo holds: a whole number above 0, else nothing.
    std::optional<qint64> key() const;

    // Print (CMR_print.cpp): the note on screen into CMRYD.xls, shown to the user.
    void printNote();

protected:
    void onLoad() override;

private:
    // The key of the record last shown clean: a declined load puts it back.
    QString shownKey_;
    // What the note on screen stands on: the note as loaded or last saved.
    documents::RecordBasis basis_;
    // The record on screen is as stored (or new): nothing unsaved.
    void markClean();
    void placeControls();
    void placeLabels();
    void placeBoxes();
    void limitBoxes();
    void setUpNavigation();
    void setUpAssistance();   // CMR_assist.cpp
    void newNote();
    void saveNote();
    void deleteNote();
    // Enter in TxtNo: true when a note was loaded (the key is then swallowed).
    bool loadByKey();
    void showNote(const documents::cmr::store::CmrNote& n);
    void checkNumber(ui::TextBox* box, const QString& message);
    // A number box whose text is no number: marked (red, its message as tool tip); empty message: unmarked.
    static void markNumber(ui::TextBox* box, const QString& message);
    // The weight and the volumes hold numbers (or nothing): else the box's message and its focus, false.
    bool numbersValid();
    // Leaving a name box: the party's address, country, city and place from its account.
    void lookUpParty(bool sender);
    void rebuildList(ui::ComboBox* box, bool terms);
};
