#pragma once
// The expense-type picker "Masraf Listesi": lists Masraf_Tanim_Yd, narrows the
// list as the user types into the grid (picker.h; the name and the group are
// searched, never the code) and hands the picked type to MASRAFTANIM, its only
// caller: the code into TxtMsrfKod and MsrfKod, the focus there, Enter sent.
// Unlike the goods picker, a search without a match leaves the grid with its
// header row alone, and column 0 is aligned left and to the bottom.
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class MASRAFLIST : public ui::Form {
public:
    MASRAFLIST();

    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;   // shows the search text; the user cannot type into it

    ui::Picker& picker() { return *picker_; }

protected:
    void onLoad() override;

private:
    bool pick(int row);
    // The picker leaves one empty row under an empty result; this list shows none.
    void dropEmptyRow();

    std::unique_ptr<ui::Picker> picker_;
    int listedRows_ = 0;   // rows of the last requery
};
