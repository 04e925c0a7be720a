#pragma once
// The summary table "Yurt İçi Eşya Taşımacılığı İcmal Tablosu": a date range's
// trips of the company's own vehicles or of the others, optionally of one
// transport type, one row per goods and route (SummaryTable computes them),
// with four heading boxes from the company record for the printed table.
// "Excel" writes the grid page by page into "icmalYD.xls"; "Özet İcmal" opens
// the cover summary by code. It writes nothing to any database.
#include <QDate>
#include <utility>
#include <vector>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

namespace summaries { class SummaryTable; }

class ICMAL : public ui::Form {
public:
    ICMAL();

    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    ui::TextBox *TxtUnv, *TxtUnt, *TxtBelT, *TxtBelN;
    ui::DatePicker *DtBas, *DtBit;
    ui::Frame* Frame1;
    ui::OptionButton *Option1, *Option2;
    ui::CheckBox* ChkMes;
    ui::ComboBox* CmbTasTur;
    ui::Button *Command4, *Command1, *StyleButon14, *Command3, *Command2;
    ui::FlexGrid* GRID1;

    // Rebuilds the grid from the controls as they stand, then lays it out.
    void HESAPLA();
    // Headers, widths and alignments of the 13 columns; data rows with an empty
    // column 0 removed, one kept at least.
    void DZN();

    // The range the window opens on: the first and last day of today's month in
    // the working year.
    static std::pair<QDate, QDate> defaultRange(const QString& workingYear, const QDate& today);

protected:
    void onLoad() override;

private:
    // Wider on a wide program window, the type box as wide as its longest type.
    void fitToMain();
    // The grid laid out after the rows of the table's finished passes.
    void layOutRows(const summaries::SummaryTable& table);
    // "Excel": the grid into the template, page by page.
    void excelClick();
    bool settingUp_ = false;   // the load sets the options: their clicks read nothing
};
