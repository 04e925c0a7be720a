#pragma once
// The stock picker "Stok Kart Listesi": every live item with its group and its
// balance in the first unit, narrowed as the user types into the grid
// (picker.h: by code or second code from the start, name or group name
// anywhere, barcode or group code exactly). A pick by Enter or click, while
// the item card is visible, writes the code into HIZMETTANIM.STOKKODTEXT,
// focuses it and posts Enter (the card loads the item); the picker closes.
// Without the visible card a click does nothing and Enter searches again. Esc
// closes the picker. The list is read a page at a time (the next page as the
// user scrolls or pages down), so the first rows never wait for the balances of
// the rest.
#include <QList>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class STOKLISTKISA : public ui::Form {
public:
    STOKLISTKISA();

    ui::FlexGrid* GRID1;
    ui::TextBox* SQLTEXT;   // shows the search text; the user cannot type into it

    ui::Picker& picker() { return *picker_; }

    // The grid refilled for the search text, then laid out.
    void FILTRELE();
    // The six headed columns with their widths and alignments.
    void DZN();

protected:
    void onLoad() override;
    void onActivate() override;
    void onKeyPress(int& keyAscii) override;

private:
    enum class Decision { Handed, Refused, NotHandled };
    Decision decide(int row);

    std::unique_ptr<ui::Picker> picker_;
};
