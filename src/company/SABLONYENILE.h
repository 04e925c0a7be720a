#pragma once
// Fetches the ticked templates again from the update server, over the copies
// in Sablon, and names the ones that could not be fetched.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SABLONYENILE : public ui::Form {
public:
    SABLONYENILE();

    ui::CheckBox *Check1, *Check2, *Check3, *Check4, *Check5, *Check6, *Check7, *Check8, *Check9, *Check10,
        *Check11, *Check12;
    ui::Frame* MESGUL;
    ui::ProgressBar* Bar;
    ui::Button *command1, *command2;

    // The boxes with their template files, in the order they are fetched.
    QList<QPair<ui::CheckBox*, QString>> templates() const;
    void refresh();
};
