#pragma once
// "Özet İcmal": the load lines of a date range totalled per unloading country
// (lines, tonnes, the largest distance times the lines, YTL and USD), the
// home country left out, with the five totals below the grid; "Excel" fills
// "Kpkicmal.xls". The range is the working year at the load; the list is read
// at the load and on "Göster", and on returning to the window only when the
// dates or the country differ from the last read's (a year is a long read,
// not to be repeated at every activation). It writes nothing.
#include <QDate>
#include <optional>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class KAPAKICMAL : public ui::Form {
public:
    KAPAKICMAL();

    ui::Button *Command4, *Command1, *Command3;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    ui::DatePicker *DTBas, *DTBit;
    ui::ComboBox* CmbYuk;
    ui::FlexGrid* GRID1;
    ui::TextBox *TxtSef, *TxtMik, *TxtMes, *TxtYtl, *TxtUsd;

    // Reads the countries into the grid, then GRDDZN and HESAPLA.
    void FILTRELE();
    // The seven columns' headers, widths and alignments.
    void GRDDZN();
    // Zeros into empty number cells, and the five totals.
    void HESAPLA();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void excelClick();
    // Takes the room the program's window gives, as the summary table it is
    // opened from does: never less than the design, the grid the width and
    // height it gains, the totals kept under the grid's right end.
    void fitToMain();
    // The dates and trimmed country the grid was last read with, and the
    // change counts of the tables it read (db::tableChanges) as the read began.
    struct Range {
        QDate from, to;
        QString country;
        QList<quint64> writes;
        bool operator==(const Range&) const = default;
    };
    Range currentRange() const;
    std::optional<Range> readRange_;
    bool showingInLoad_ = false;   // the activation that showing in the load brings reads nothing
};
