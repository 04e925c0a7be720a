#pragma once
// The company databases of MUHASEBE with code, name and working year; a pick
// copies the chosen company's records into the company window or the settings
// window, whichever is shown.
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class SIRKETLIST : public ui::Form {
public:
    SIRKETLIST();

    ui::FlexGrid* GRID1;
    ui::Frame* Frames1;
    ui::Button* xxx;

    void fillList();
    // Copies the company of the grid's current row into the shown window, then closes.
    void pick();

protected:
    void onLoad() override;
};
