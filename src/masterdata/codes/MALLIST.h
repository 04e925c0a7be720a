#pragma once
// The goods picker "Mal Listesi": lists Mal_Tanim_Yd, narrows the list as the
// user types into the grid (picker.h) and hands the picked goods to the window
// named by the caller tag in TxtFrm:
//   "MLT"   MALTANIM: the code into TxtMalKod and MalKod, the focus there, Enter sent;
//   "SFT"   SEFERTANIM.CmbMl: the padded text (code padded to seven, description),
//           by the pick target the shipment registers (picktargets.h);
//   "SFLST" the shipment list's CmbMl: the same padded text.
// A tag whose window is not loaded counts as unknown: nothing is picked.
#include <QString>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class MALLIST : public ui::Form {
public:
    MALLIST();

    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;     // shows the search text; the user cannot type into it
    ui::HiddenBox* TxtFrm;   // the caller tag

    ui::Picker& picker() { return *picker_; }

    // The text a goods field of the shipment windows shows: the code trimmed and
    // padded with blanks to seven characters, then the description trimmed. A
    // code longer than seven characters throws AppError 5.
    static QString paddedText(const QString& code, const QString& description);

protected:
    void onLoad() override;

private:
    bool pick(int row, ui::Picker::By by);

    std::unique_ptr<ui::Picker> picker_;
};
