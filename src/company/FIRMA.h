#pragma once
// The firm's identity record (Firma_Bilgileri), one row kept by this window only.
#include "company/store.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class FIRMA : public ui::Form {
public:
    FIRMA();

    ui::Button *BtnKyt, *CIK;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
        *Label11, *Label12, *Label13, *Label14, *Label15, *Label16;
    ui::TextBox *TxtUnv, *TxtTamUnv, *TxtVn, *TxtVd, *TxtAdr, *TxtUnet, *TxtİcmlNo, *TxtTel1, *TxtTel2, *TxtFax,
        *TxtYetBel, *TxtYetBelNo, *Txtİcml, *TxtGenMud, *TxtSevkS;
    ui::DatePicker* DtYet;

    void save();

protected:
    void onLoad() override;

private:
    // Each text column with its box.
    QList<QPair<QString company::store::Firm::*, ui::TextBox*>> fields() const;

    // The certificate date is stored only once the user has set it; until then
    // the picker shows the working date but the column stays empty.
    bool yetkiDateSet_ = false;
    bool settingDate_ = false;
    // The data as loaded (or last saved): the save stands on it.
    core::Basis basis_;
    // What the boxes held right after the load (or the last save): the save
    // writes only what differs from it.
    company::store::Firm loaded_;
    company::store::Firm gathered() const;
};
