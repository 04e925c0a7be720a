#pragma once
// "Hakkımızda": the program's version and the maker's address. Any key or
// "Çıkış" closes it.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class About : public ui::Form {
public:
    About();

    ui::PictureBox* Image2 = nullptr;
    ui::Label* LblVer = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label6 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* Label7 = nullptr;
    ui::Button* StyleButon1 = nullptr;

protected:
    void onLoad() override;
    void onKeyDown(int& keyCode, int shift) override;
};
