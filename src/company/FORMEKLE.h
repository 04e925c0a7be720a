#pragma once
// Adds a window name to the form names of the configuration database.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class FORMEKLE : public ui::Form {
public:
    FORMEKLE();

    ui::Label* Label1;
    ui::TextBox* TxtFrm;
    ui::Button *KAYDET, *CIK;

    void save();
};
