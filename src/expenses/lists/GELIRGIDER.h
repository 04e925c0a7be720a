#pragma once
// "Gelir Gider Tablosu": for a date range, the income, expense and profit of
// every vehicle of one kind (own or other vehicles, optionally narrowed to
// plates containing a text, optionally with the domestic set), the expense of
// those vehicles per type, and one plate's expense per type for the row picked
// in GRID1. "Excel" writes the tables into "KarZrrYi.xls".
//
// The table stands on four per-user TEMP views ("GG" + user code + 1 to 4,
// expenses/lists/store_incomeexpense.h), made at the load, when a date picker
// is left, and when "Yurtiçi Dahil" is ticked, and made again for the pickers'
// range by each fill, so that the tables, the drill-down and the workbook's
// title describe one range: the range of the last fill ("Göster" or the load).
// The window writes no table of the company file, so full and read-only rights
// open it alike.
#include <QDate>
#include <utility>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class GELIRGIDER : public ui::Form {
public:
    GELIRGIDER();

    ui::Button *StyleButon1, *Command5, *Command1;   // "Göster", "Excel", "Çıkış"
    ui::Label *Label10, *Label1, *Label2;
    ui::ComboBox* CmbPlk;
    ui::DatePicker *DtBas, *DtBit;
    ui::Frame* Frame2;
    ui::OptionButton *Option1, *Option2;             // "Şirket Araçları", "Diğer Araçlar"
    ui::CheckBox* ChYI;                              // "Yurtiçi Dahil"
    ui::Frame* Frames1;
    ui::FlexGrid *GRID1, *GRID3, *GRID2;
    ui::Label *Label5, *Label4, *Label3;
    ui::TextBox *TxtGel, *TxtGid, *TxtTtr;

    // GRID1 (plate, income, expense, profit), the three totals and GRID3 for
    // the pickers, options, plate text and box; GRID2 emptied. A failing read
    // leaves what it had not reached as it was.
    void FILTRELE();
    // The grids' captions, widths and alignments.
    void GRD1DZN();
    void GRD2DZN();
    void GRD3DZN();
    // Views 1 and 2 (and 3 and 4 while the box is ticked) made anew for the pickers' dates.
    void VWHZR();
    // GRID2: the expense per type of the plate in GRID1's current row, over the last fill's range and set.
    void drillDown();
    // "Excel": the grids and totals as shown into "KarZrrYi.xls".
    void Command5Click();

    // The first and last day of today's month in the working year (an
    // unreadable year throws, as the windows' default date does).
    static std::pair<QDate, QDate> defaultRange(const QString& workingYear, const QDate& today);

    // What the last fill covered (invalid dates before the first).
    QDate filledFrom, filledTo;
    bool filledDomestic = false;

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
};
