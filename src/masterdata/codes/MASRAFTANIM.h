#pragma once
#include "core/basis.h"
// The expense types "Masraf Tanımları": one type of Masraf_Tanim_Yd at a time,
// by the definition-window pattern (definition.h) with these differences: the
// code box is locked, and "Yeni" fills it with the next code (the highest plus
// one); a group must be chosen before "Kaydet"; Enter in the code box (sent by
// the picker MASRAFLIST, which writes the code into TxtMsrfKod and MsrfKod)
// loads the type, and a code without a type goes to the error reporter; a
// delete keeps the deleted code in the code box, so "Kaydet" adds a new type
// under it. A type live expense rows carry is not deleted. "Yeni", a pick
// from the list and "Çıkış" ask before they drop a typed name or group.
#include <memory>

#include "masterdata/codes/definition.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class MASRAFTANIM : public ui::Form {
public:
    MASRAFTANIM();
    // Back to the box the clerk typed in last, after a "Hayır".
    void backToTyping() const { definition_->backToTyping(); }

    ui::Button* BtnKyt;
    ui::Button* BtnYeni;
    ui::Button* BtnSil;
    ui::Button* Command4;
    ui::Button* Command3;
    ui::Label* Label1;
    ui::TextBox* TxtMsrfKod;
    ui::Label* Label2;
    ui::TextBox* TxtMsrfBilg;
    ui::Label* Label3;
    ui::DropDownList* CmbSnf;
    ui::HiddenBox* MsrfKod;   // the code of the type on screen; empty: a new type

private:
    void newType();
    void loadByCode();
    // Fills the name and group from the type of a code; false when there is none.
    bool showType(const QString& code, core::Basis& basis);
    void resetGroups();

    std::unique_ptr<codes::Definition> definition_;
    QString keptCode_;   // the code a delete leaves in the code box
};
