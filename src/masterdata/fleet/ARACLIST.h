#pragma once
// The vehicle list "Araç Listesi": the live vehicles with plate and driver in
// plate order, narrowed while the user types part of a plate, make or model
// into the grid (picker.h). A pick (Enter or a click) reads the vehicle again
// and writes it into the vehicle card's controls, its key first, loading the
// card when it was closed (without showing it); then the list closes. The
// header row, the blank row of an empty list and a vehicle deleted meanwhile
// are refused with "Lütfen Geçerli bir Kayıt Seçiniz", the card untouched
// (Enter then reads the list again). Esc closes without a pick.
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class ARACTANIM;
namespace fleet::store { struct StoredVehicle; }

class ARACLIST : public ui::Form {
public:
    ARACLIST();

    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;   // shows the search text; the user cannot type into it

    ui::Picker& picker() { return *picker_; }

    // Writes a stored vehicle into the card's controls in the order of the
    // card's load: each number before its date, so that the card's picker rule
    // runs first; Null texts become "", a Null tonnage or driver "0", a Null
    // date the working date. A step that fails is skipped.
    static void fillCard(ARACTANIM* card, const fleet::store::StoredVehicle& v);

protected:
    void onLoad() override;
    void onKeyPress(int& keyAscii) override;

private:
    bool pick(int row, ui::Picker::By by);

    std::unique_ptr<ui::Picker> picker_;
};
