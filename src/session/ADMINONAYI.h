#pragma once
// Administrator approval: an administrator's name and password grant the
// logged-in user read and write rights on the module in TxtFrm.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class ADMINONAYI : public ui::Form {
public:
    ADMINONAYI();

    ui::Label* Label1;
    ui::TextBox* Text1;        // administrator's login name
    ui::Label* Label2;
    ui::PasswordBox* Text2;    // administrator's password
    ui::HiddenBox* TxtFrm;     // module code, written by the opener
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* Label5;
    ui::Button* command1;      // "Onayla"
    ui::Button* command2;      // "Çıkış"

    void Approve();

protected:
    void onLoad() override;
};
