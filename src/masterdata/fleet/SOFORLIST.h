#pragma once
// The driver list "Şoför Listesi": the live drivers with their telephones,
// narrowed while the user types part of a name into the grid (picker.h). A pick
// (Enter or a click) hands the driver to the driver card while the card is open
// and visible, by writing his ID into its KytNo and calling its loader, and
// closes the list; Esc closes it without a pick. A row is handed on only after
// it was read again as a live driver, so the blank row of an empty list or a
// driver deleted meanwhile leaves the card as it is.
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class SOFORLIST : public ui::Form {
public:
    SOFORLIST();

    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;   // shows the search text; the user cannot type into it

    // The grid's four columns with their headers and widths.
    void GRD1DZN();
    ui::Picker& picker() { return *picker_; }

protected:
    void onLoad() override;
    void onKeyPress(int& keyAscii) override;

private:
    bool pick(int row, ui::Picker::By by);

    std::unique_ptr<ui::Picker> picker_;
};
