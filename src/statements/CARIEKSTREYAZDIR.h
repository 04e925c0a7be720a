#pragma once
// "Cari Ekstre Yazdır": how the open account statement goes into a workbook.
// Six column options (the YTL amounts always stay), the landscape or portrait
// template, "Gönder" (the export, CARIEKSTREYAZDIR_export.cpp) and "Çıkış".
// The statement's "Yazdır" opens it; it starts from the same values at each
// opening, stays open after "Gönder" and writes nothing.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class CARIEKSTRE;

class CARIEKSTREYAZDIR : public ui::Form {
public:
    CARIEKSTREYAZDIR();

    ui::Button *StyleButon1, *StyleButon2, *xxx;   // "Gönder", "Çıkış", the hidden "X"
    ui::CheckBox *OpYtlStn, *OpUsd, *OpEuro;       // amount columns: YTL (always), USD, EURO
    ui::CheckBox *OpYtlKum, *OpUsdKum, *OpEuKum;   // running-balance columns
    ui::OptionButton *Opyty, *Opdky;               // "Yatay", "Dikey"
    ui::Label* Label1[8];                          // the captions right of the boxes

    // The statement window's grid and kept balances into the chosen template,
    // shown to the user. Nothing when the statement window is not open.
    void exportStatement();

protected:
    void onLoad() override;
};
