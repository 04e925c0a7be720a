#pragma once
// The shipment statement "Sevkiyat Ekstresi": revenue lines of the shipments
// and expense records of a date range in one grid by date, filtered by vehicle
// and account, with the revenue and expense totals and their difference. The
// user groups the lines into tours (a left click writes TxtTur into the "Tur"
// column, any other button raises TxtTur, "Sırala" sorts by tour); the grid as
// it stands feeds the statement workbook ("Ekstre") and the tour report.
//
// The list is read from two per-user TEMP views (TURR<user>1 and 2) built at
// the load and whenever a date field is left, dropped at the close; the window
// writes nothing else, so full and read-only rights open it alike.
//
// Files: SEVKEKSTRE.cpp (controls, load, list, tours), SEVKEKSTRE_output.cpp
// (the two workbooks); the SQL in store_statement.*.
#include <QString>
#include <optional>

#include "core/money.h"
#include "platform/apperror.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class SEVKEKSTRE : public ui::Form {
public:
    SEVKEKSTRE();

    ui::Button *BtnFltr, *Command3, *StyleButon1, *Command1, *StyleButon2;
    ui::ComboBox *CmbPlk, *CmbGon;
    ui::DatePicker *DTBas, *DTBit;
    ui::TextBox* TxtTur;
    ui::FlexGrid* GRID1;
    ui::TextBox *TxtGel, *TxtGid, *TxtTtr;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;

    // The statement of the views into the grid (the caption row and one empty
    // row when nothing matches), then GRD1DZN and HESAPLA. A failing read
    // leaves the grid and the totals as they were.
    void FILTRELE();
    // Eleven columns with their captions, widths and alignments.
    void GRD1DZN();
    // The revenue and expense sums of the amount cells, each empty cell given
    // the zero text; the first amount that is no number is kept as the
    // failure. FILTRELE takes them as its rows come.
    struct Totals {
        Totals();
        void take(QString& incomeCell, QString& expenseCell);
        core::MoneySum income, expense;
        QString zero;   // the local amount pattern's zero
        std::optional<AppError> failure;
    };
    // The three total boxes; a failure kept is thrown instead.
    void HESAPLA(const Totals& t);

    // Both views dropped and built again for the dates in the pickers; the grid stays.
    void rebuildViews();

    // "Ekstre": the grid and the totals into "SevkEkstreYi.xls".
    void Command3Click();
    // "Tur Raporu": the grid cut into tours, and the vehicle summary, into "TurRprYi.xls".
    void StyleButon1Click();

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;

private:
    void gridMouseDown(int button);
    void tourNumberLeft();
    void sortByTour();
};
