#pragma once
// The international transport contract "Taşıma Sözleşmesi": a letter confirming
// a transport order, one contract of Tasima_Soz1 at a time (KytId holds its ID,
// empty for a new one); saved, loaded by key (Enter in KytId, sent by the
// contract list), deleted, cleared with proposed numbers, and printed into
// "YdSozYD.xls". A borderless window closed with "Çıkış"; Enter moves no focus.
// The carbon-copy line TxtCC is printed, never stored.
//
// Where it differs from the window it replaces: "Yeni" proposes one above the
// highest number that reads as a whole number (ignoring the rest); the number
// test and the insert of a new contract are one transaction; read-only rights
// disable "Kayıt" and "Sil"; KytId is read as a whole number.
#include <optional>

#include "documents/cmr/recordedits.h"
#include "documents/cmr/store_standing.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace excel { class Workbook; }

class YDTASIMASOZLESMESI : public ui::Form {
public:
    YDTASIMASOZLESMESI();

    // The three letter lines as a new contract shows them.
    static const QString DefaultLine1, DefaultLine2, DefaultLine3;

    ui::DatePicker *DTYyn, *DTRev;
    ui::TextBox *TxtRevNo, *TxtDok;
    ui::ComboBox *CmbTo, *CmbFrm;
    ui::TextBox *TxtAtt, *TxtPg, *TxtFax, *TxtRefNo, *TxtSub, *TxtCC, *TxtNvln, *TxtYetkili;
    ui::TextBox *TxtAraNot1, *TxtAraNot2, *TxtAraNot3;
    ui::ComboBox *CmbMl, *CmbPlk;
    ui::TextBox* TxtYukYeri;
    ui::DatePicker *DtYuk, *DtTes;
    ui::TextBox *TxtBrt, *TxtEbd, *TxtGmrk, *TxtBosYeri, *TxtOd;
    ui::Button* BtnKyt;        // "Kayıt"
    ui::Button* StyleButon2;   // "Bul": the contract list
    ui::Button* BtnYeni;
    ui::Button* StyleButon1;   // "Excel": the print
    ui::Button* BtnSil;
    ui::Button* Command3;      // "Çıkış"
    ui::TextBox* KytId;        // the ID of the contract shown; empty: a new one
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
        *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21, *Label22,
        *Label23, *Label24;

    // The contract on screen written into the first sheet of a book of the template.
    void fillPrint(excel::Workbook& book) const;

protected:
    void onLoad() override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void connectHandlers();
    // The key of the record last shown clean: a declined load puts it back.
    QString shownKey_;
    // What the contract on screen stands on: the contract as loaded or last saved.
    documents::RecordBasis basis_;
    // The record on screen is as stored (or new): nothing unsaved.
    void markClean();
    void save();
    void remove();
    void newContract();
    void loadByKey();
    void print();
};
