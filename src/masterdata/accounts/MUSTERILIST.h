#pragma once
// The customer list "Müşteri Listesi": every live account card but the
// retail-sales account, by code, with its tax, address and contact columns;
// "Excel" writes the list into the template "MstrLstYD.xls" from row 7 on and
// opens it for the user. It only reads: read-only rights show the same window.
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class MUSTERILIST : public ui::Form {
public:
    MUSTERILIST();

    ui::Button *BtnYzdr, *StyleButon1, *BtnCik;
    ui::FlexGrid* GRID1;

    // Reads the cards into the grid (two rows, heading and an empty one, when
    // there is none), then lays the grid out.
    void FILTRELE();
    // Twelve columns with their headings, widths and alignments.
    void GRD1DZN();
    // "Excel": the grid's rows as text into the template's sheet, from row 7.
    void BtnYzdrClick();

protected:
    void onLoad() override { FILTRELE(); }
};
