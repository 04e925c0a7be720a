#pragma once
// The TIR carnet register "Karne Tanımları": one carnet of Karne_Tanim at a
// time (TxtId holds its ID, empty for a new one), handed to a tractor, a
// trailer and a driver and marked as returned; the list under it shows the
// unassigned carnets or all of them, narrowed to one number. Enter in TxtId
// (sent by the carnet picker) and a click on a list row load a carnet. Enter
// moves no focus in this window.
//
// Where it differs from the register it replaces: a new carnet's ID goes into
// TxtId after its save, so a second "Kaydet" rewrites it instead of adding a
// copy; TxtId is read as a whole number, so any other text loads and deletes
// nothing; "Liste" tells the picker that the pick is for this window.
#include <optional>

#include "documents/cmr/recordedits.h"
#include "documents/cmr/store_standing.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/typingspot.h"

class KARNETANIM : public ui::Form {
public:
    KARNETANIM();

    ui::Button* BtnKyt;
    ui::Button* BtnYeni;
    ui::Button* BtnSil;
    ui::Button* Command4;   // "Liste": the carnet picker
    ui::Button* Command3;   // "Çıkış"
    ui::Frame* Frame1;
    ui::Label* Label1;
    ui::TextBox* TxtKrn;
    ui::TextBox* TxtId;     // the ID of the carnet shown; empty: a new carnet
    ui::Label* Label6;
    ui::ComboBox* CmbPlk;   // tractors (Dorse 0)
    ui::Label* Label7;
    ui::ComboBox* CmbDrs;   // trailers (any other Dorse)
    ui::Label* Label8;
    ui::ComboBox* CmbSfr;
    ui::OptionButton* OpGd;
    ui::OptionButton* OpDn;
    ui::Label* Label2;
    ui::DatePicker* DTBas;
    ui::Label* Label3;
    ui::DatePicker* DtBit;
    ui::Label* Label4;
    ui::DatePicker* DtVer;
    ui::Label* Label5;
    ui::CheckBox* Check2;   // returned
    ui::DatePicker* Dtiade; // shown only while returned
    ui::PictureBox* Image1; // the list's ticked box
    ui::PictureBox* Image2; // the list's empty box
    ui::Label* Label9;
    ui::TextBox* TxtNoAra;
    ui::CheckBox* OpAll;    // "Tümünü Göster"
    ui::Button* Fltr;       // "Göster"
    ui::FlexGrid* GRID1;

    // The list rebuilt from OpAll and TxtNoAra, then laid out.
    void FILTRELE();
    // The list's columns and the returned pictures of column 10.
    void GRD1DZN();
    // Each text column as wide as its widest cell at least.
    void widenToTheirCells();

protected:
    void onLoad() override;

private:
    // The key of the record last shown clean: a declined load puts it back.
    QString shownKey_;
    // What the carnet on screen stands on: the carnet as loaded or last saved.
    documents::RecordBasis basis_;
    // The carnet on screen is there because it was just saved: a number typed
    // anew is the next carnet, added (the same number saves over it again).
    ui::SavedHold savedHold_;
    // The record on screen is as stored (or new): nothing unsaved.
    void markClean();
    // Whether the list shows the carnet of this ID.
    bool listed(qint64 id) const;
    void save();
    void remove();
    void newCarnet();
    // Loads the carnet of TxtId; nothing when there is none.
    void loadByKey();
    void rowClick();
};
