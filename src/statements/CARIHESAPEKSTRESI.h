#pragma once
// The account list "Cari Hesap Listesi", the way into the statements: the live
// cards of the open company, narrowed by class, group, id and part of the
// title, or found by typing a title into the completing combo. A double click
// on a row (or Enter in the combo) hands the account to the statement window
// CARIEKSTRE, which builds the statement on its activation. "Cari Hesaplar"
// opens an empty account card. The list writes nothing. An activation shows
// the whole list and empties the combo; it reads the cards only when the list
// shows a search, or when cards or classes were written in this process since
// they were read (db::tableChanges): a mere return reads nothing.
#include <array>
#include <optional>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class CARIHESAPEKSTRESI : public ui::Form {
public:
    CARIHESAPEKSTRESI();

    ui::Button *YENIKART, *CIK, *BtnHelp, *BtnAra;
    ui::Label *Label1, *Label7, *Label2, *Label3, *Label4;
    ui::ComboBox* CmbCrHsAd;
    ui::TextBox *TxtHspAd, *TxtA_Hs, *TxtGrp, *TxtCrKod;
    ui::FlexGrid* GRID1;

    // GRID1's eight columns: widths, captions, alignments.
    void GRDDZN();
    // "BtnAra": the list narrowed by the four filter boxes.
    void search();
    // The current row of GRID1 into the statement window; nothing on an empty row.
    void handOver();
    // The row of the title the box holds, among the rows of its title query;
    // false when several live cards have the title: the clerk chooses the row.
    bool chooseTitleRow();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The writes to the tables the list reads, counted now.
    using TableWrites = std::array<quint64, 2>;
    static TableWrites tableWrites();
    // When the whole list (unset while the grid shows a search or nothing) and
    // the combo's titles were read.
    std::optional<TableWrites> wholeListAt_, titlesAt_;

    void listAll();
    void listTitle();
    // False when the read was ended early (a newer activation, the window closed).
    bool fillTitles();
};
