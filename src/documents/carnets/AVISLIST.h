#pragma once
// The AVIS notice list "Avis Listesi": the notices departing within a range of
// days (both included), narrowed to one number, listed by "Göster"; a click on
// a row loads the notice into AVIS (its number into TxtKyt, Enter sent there)
// and closes the list. It writes nothing.
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class AVISLIST : public ui::Form {
public:
    AVISLIST();

    ui::Button* StyleButon1;   // "Göster"
    ui::Button* StyleButon2;   // "Çıkış"
    ui::Label *Label1, *Label2, *Label3;
    ui::TextBox* TxtId;
    ui::DatePicker* DtBas;
    ui::DatePicker* DtBit;
    ui::FlexGrid* Grid1;

    void FILTRELE();

protected:
    void onLoad() override;

private:
    void pick();
    void numberLeft();
};
