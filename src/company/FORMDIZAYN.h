#pragma once
// The layout editor: the cells and print flags of one print layout (Dzyn) in
// a grid, and the invoice template recorded for it.
#include "company/filedialog.h"
#include "core/basis.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class FORMDIZAYN : public ui::Form {
public:
    FORMDIZAYN();

    ui::Button *YENI, *KAYDET, *Sil_, *CIK, *XPButon5, *StyleButon3;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5;
    ui::ComboBox *CmbDzyn, *CmbDky;
    ui::TextBox *TxtFtr, *TxtAln, *TxtYty;
    ui::CheckBox* ChkAct;
    ui::FlexGrid* GRID1;
    ui::HiddenBox *TxtRow, *TxtID;
    company::FileDialog LOGOAC;

    // Lists the layout named in CmbDzyn and shows its template.
    void FILTRELE();
    // Columns, headers, widths and print marks of the grid.
    void GRD1DZN();

    void pickRow();
    void putEntry();     // "Ekle"
    void clearEntry();   // "Yeni"
    void save();
    void deleteRow();

    // The layout the grid shows: what a save writes under.
    QString shownLayout() const { return shownLayout_; }

protected:
    void onLoad() override;

private:
    void setMark(int row, bool printed);
    void emptyEntry();
    QString shownLayout_;
    // The listed layout's rows and template: its save and delete stand on them.
    core::Basis basis_;
};
