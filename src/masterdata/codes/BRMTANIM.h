#pragma once
#include "core/basis.h"
#include "core/recordkind.h"
// The units "Birim Tanımları": every unit of BRM in a grid above an editor for
// one unit. A click on a grid row loads that unit; the hidden ID names the unit
// "Kaydet" rewrites (empty: a new unit, whose ID it then takes, so a second
// "Kaydet" of the same name changes the unit just added, while a name typed
// anew after the save adds the next unit: ui::SavedHold). A clicked unit
// whose name is changed is renamed. The factor is kilograms per unit, a
// Turkish number. "Yeni", a click on another unit and "Çıkış" ask before they
// drop what the clerk typed in the name or the factor.
#include "masterdata/codes/definition.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class BRMTANIM : public ui::Form {
public:
    BRMTANIM();

    ui::Button* BtnKyt;
    ui::Button* BtnYeni;
    ui::Button* BtnSil;
    ui::Button* Command2;
    ui::Label* Label1;
    ui::TextBox* TxtBrm;
    ui::Label* Label2;
    ui::NumberField* TxtKg;
    ui::HiddenBox* ID;   // the ID of the unit in the editor; empty: a new unit
    ui::FlexGrid* GRID1;

protected:
    void onLoad() override;

private:
    // Lists every unit and lays the grid out.
    void fill();
    void pick();
    void save();
    void remove();
    void clear();

    ui::TypingSpot typingSpot_{this};
    ui::SavedHold savedHold_;
    core::Basis basis_;   // what the picked unit stands on; empty for a new one
    core::Values loaded_;   // what a save would have written of the boxes as picked or saved
    core::Values shown() const;
};
