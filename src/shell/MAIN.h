#pragma once
// The dashboard: the borderless child window that lies behind every module
// window, with three frames of shortcut buttons, the day's USD and EURO rates
// and the name of the active company. What its rate boxes show is published to
// core/dayrates.h for the other windows; the login writes Label4.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class MAIN : public ui::Form {
public:
    MAIN();

    ui::Label* Label1 = nullptr;
    ui::Label* Label4 = nullptr;   // "AKTİF ŞİRKET  :  " + company code, written by the login
    ui::Button* StyleButon4 = nullptr;   // "Kurları Yenile"
    ui::Button* StyleButon5 = nullptr;   // "Kurları Kaydet"
    ui::Label* Label2 = nullptr;
    ui::TextBox* TxtDvz1Kur = nullptr;   // USD selling rate, "###,##0.0000"
    ui::Label* Label3 = nullptr;
    ui::TextBox* TxtDvz2Kur = nullptr;   // EURO selling rate
    ui::Frame* Frame1 = nullptr;   // "İŞLEMLER"
    ui::Frame* Frame2 = nullptr;   // "TANIMLAR"
    ui::Frame* Frame3 = nullptr;   // "RAPORLAR"

    // Frame1
    ui::Button* StyleButon8 = nullptr;
    ui::Button* Command1 = nullptr;
    ui::Button* Command3 = nullptr;
    ui::Button* Command4 = nullptr;
    ui::Button* Command14 = nullptr;
    ui::Button* Command15 = nullptr;
    ui::Button* Command16 = nullptr;
    ui::Button* StyleButon11 = nullptr;
    ui::Button* StyleButon13 = nullptr;
    // Frame2
    ui::Button* Command6 = nullptr;
    ui::Button* Command7 = nullptr;
    ui::Button* Command8 = nullptr;
    ui::Button* Command9 = nullptr;
    ui::Button* Command10 = nullptr;
    ui::Button* Command11 = nullptr;
    ui::Button* Command12 = nullptr;
    ui::Button* StyleButon10 = nullptr;
    ui::Button* Command17 = nullptr;
    ui::Button* Command13 = nullptr;
    // Frame3
    ui::Button* Command20 = nullptr;
    ui::Button* Command5 = nullptr;
    ui::Button* StyleButon1 = nullptr;
    ui::Button* StyleButon3 = nullptr;
    ui::Button* StyleButon6 = nullptr;
    ui::Button* StyleButon7 = nullptr;
    ui::Button* StyleButon9 = nullptr;
    ui::Button* StyleButon12 = nullptr;

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
    // Click, double click or press on the bare surface: back behind the module windows.
    void onMouseDown(int button, int shift, int x, int y) override;
    void onClick() override;
    void onDblClick() override;

private:
    void buildShortcuts();
    void publishRates();
};
