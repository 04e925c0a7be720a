#pragma once
// The CMR list "CMR Listesi": every note of the table CMR by issue date, narrowed
// while the user types into the grid (sender and receiver names and countries
// are searched), and the picked note handed to the CMR window by its ID: into
// CMR.TxtNo, the focus there, Enter sent, which loads it. Opened by the CMR
// window's "Bul"; it writes nothing.
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/picker.h"

class CMRLIST : public ui::Form {
public:
    CMRLIST();

    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;   // shows the search text; the user cannot type into it

    // The list read again for the search text, and its columns laid out.
    void FILTRELE() { picker_->requery(); }
    ui::Picker& picker() { return *picker_; }

protected:
    // On screen before it reads: the first notes show while the rest come.
    void onLoad() override {
        showWindow();
        picker_->load();
    }

private:
    bool pick(int row);

    std::unique_ptr<ui::Picker> picker_;
};
