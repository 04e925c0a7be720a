#pragma once
// The carnet picker "Karne Listesi": a window of its own listing the carnets
// whose number or plates contain the text typed into its grid (the unassigned
// ones, or all with "Tümünü Göster", which counts from the next key on). A
// click hands the row to the pick target its opener's tag names (written into
// TxtFrm): cells {ID, Karne No., Baş.Tarihi, Bit.Tarihi, Plaka, Dorse}. The
// shipment ("SFT") takes the number into its carnet box, the register
// ("KARNETANIM") the ID into its key box, each with Enter sent there. Enter and
// Esc in the grid only list again. It writes nothing.
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class KARNELIST : public ui::Form {
public:
    KARNELIST();

    // The register's tag (the shipment's, "SFT", is its own).
    static inline const QString RegisterTag = QStringLiteral("KARNETANIM");

    ui::CheckBox* OpAll;   // "Tümünü Göster"
    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;   // the search text; the user cannot type into it
    ui::HiddenBox* TxtFrm; // who asked for the pick

    ui::Picker& picker() { return *picker_; }
    // The list rebuilt for the search text and the tick as they stand (the
    // register calls it after a save, so the saved carnet shows at once).
    void FILTRELE();

protected:
    void onLoad() override;

private:
    bool pick(int row, ui::Picker::By by);

    std::unique_ptr<ui::Picker> picker_;
};
