#pragma once
// The contract list "Yurt Dışı Sözleşme Listesi": the contracts whose sender
// contains the text typed into the grid, whose addressee is it or whose number
// equals it; Enter on a row or a click loads the contract into the contract
// window (its ID into KytId, Enter sent there) and closes the list. It writes nothing.
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class YDSOZLESMELIST : public ui::Form {
public:
    YDSOZLESMELIST();

    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;   // the search text; the user cannot type into it

    ui::Picker& picker() { return *picker_; }

protected:
    void onLoad() override;

private:
    bool pick(int row);

    std::unique_ptr<ui::Picker> picker_;
};
