#pragma once
// The AVIS notice "Avis Formu": one notice of Avis at a time (TxtKyt holds its
// number, empty for a new one), saved, loaded by number (Enter in TxtKyt, sent
// by the notice list), deleted, cleared, and printed into "AVISYD.xls". The
// shipment window fills some of its boxes directly; a save then stores them as
// typed. Enter moves no focus here. Where it differs from the form it replaces:
// a new notice's number goes into TxtKyt after its save, so a second "Kayıt"
// rewrites it; read-only rights disable "Sil" too; names reach SQL bound.
#include <optional>

#include "documents/cmr/recordedits.h"
#include "documents/cmr/store_standing.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace excel { class Workbook; }

class AVIS : public ui::Form {
public:
    AVIS();

    ui::Button* BtnKyt;        // "Kayıt"
    ui::Button* StyleButon2;   // "Bul": the notice list
    ui::Button* BtnYeni;
    ui::Button* StyleButon1;   // "Excel": the print
    ui::Button* BtnSil;
    ui::Button* Command3;      // "Çıkış"
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
        *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19;
    ui::TextBox* TxtKyt;       // the notice's number; locked
    ui::ComboBox* CmbFrm;      // sender
    ui::ComboBox* CmbTo;       // receiver
    ui::MemoBox* TxtInf;
    ui::MemoBox* TxtAbl;       // unloading address
    ui::MemoBox* TxtZl;        // customs office
    ui::ComboBox* CmbPlk;
    ui::DatePicker* DtDatum;   // departure
    ui::TextBox *TxtStd, *TxtAnz, *TxtBrt, *TxtCbm;
    ui::ComboBox* CmbFr;       // transport terms
    ui::TextBox *TxtWr, *TxtTr, *TxtDk;
    ui::ComboBox* CmbPrd;      // producer
    ui::TextBox *TxtBnk, *TxtErk;

protected:
    void onLoad() override;

private:
    // The key of the record last shown clean: a declined load puts it back.
    QString shownKey_;
    // What the notice on screen stands on: the notice as loaded or last saved.
    documents::RecordBasis basis_;
    // The record on screen is as stored (or new): nothing unsaved.
    void markClean();
    void save();
    void remove();
    void newNotice();
    void loadByNumber();
    // "Excel": the cards read, then the template filled and shown.
    void print();
    // The notice on screen written into the first sheet of a book of the
    // template: the cards' full titles and addresses as read before.
    struct PrintCards;
    void fillPrint(excel::Workbook& book, const PrintCards& cards) const;
    // Whether the sender's text was last changed by the clerk's keys (a key is being handled).
    bool senderTyped_ = false, keyInSender_ = false;
};
