#pragma once
#include <optional>
// The cities "Şehir Bilgileri": an entry frame (code, name, country), a filter
// frame and a grid of the cities of Plk_Kod_Yi. A new city takes the code typed
// in "Kod", or the next code of the one city numbering (core::addCity) when none
// was typed; a city picked from the grid can be given another name, country or
// code: the pick reads the city afresh with what it stands on, and its save is
// refused when another workstation deleted or changed it meanwhile. Enter
// walks code, name, country, "Kaydet". "Yeni", a click on another city and
// "Çıkış" ask before they drop what the clerk typed in the entry frame.
// The country is chosen by its name from the countries of Plk_Kod.
#include "core/basis.h"
#include "core/recordkind.h"
#include "masterdata/codes/definition.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class SEHIRLER : public ui::Form {
public:
    SEHIRLER();

    ui::Button* BtnKyt;
    ui::Button* BtnDzn;
    ui::Button* CIK;
    ui::Frame* Frames2;
    ui::Label* Label1;
    ui::TextBox* TxtKd;
    ui::Label* Label2;
    ui::TextBox* TxtShr;
    ui::Label* Label3;
    ui::ComboBox* CmbUlke;
    ui::HiddenBox* TxtId;   // the ID of the city being changed; empty: a new city
    ui::Frame* Frames1;
    ui::Label* Label4;
    ui::TextBox* TxtArail;
    ui::Label* Label5;
    ui::TextBox* TxtAraUlke;
    ui::Button* BtnAra;
    ui::FlexGrid* GRID1;

    // Fills the grid with the cities the two filter boxes let through: the header
    // row and one empty row when none.
    void FILTRELE();
    // The grid's four columns: headers, widths and alignments.
    void GRD1DZN();

protected:
    void onLoad() override;

private:
    void pick();
    void clear();
    void save();

    ui::TypingSpot typingSpot_{this};
    core::Basis basis_;   // what the picked city stands on; empty for a new one
    // The picked city's country as loaded (its code and the name shown): while
    // the box shows that name the city keeps that code.
    QString loadedCountry_, loadedCountryCode_;
    core::Values loaded_;   // what a save would have written of the boxes as picked
    // The country code the box names: the loaded one while it shows the loaded name.
    std::optional<QString> countryShown() const;
};
