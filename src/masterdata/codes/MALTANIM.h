#pragma once
// The goods definitions "Mal Tanımları": one goods of Mal_Tanim_Yd edited at a
// time, by the definition-window pattern (definition.h). "Liste" opens the goods
// picker MALLIST with the caller tag "MLT", whose pick writes the code into
// TxtMalKod and MalKod and sends Enter.
#include <memory>

#include "masterdata/codes/definition.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class MALTANIM : public ui::Form {
public:
    MALTANIM();
    // Whether another goods may take the place of the one on screen: nothing
    // typed in its value boxes since its load, or the clerk agrees to drop it.
    bool mayOpenAnother() { return definition_->mayReplaceTyping(codes::LoadQuestion); }
    // Back to the box the clerk typed in last, after a "Hayır".
    void backToTyping() const { definition_->backToTyping(); }

    ui::Button* BtnKyt;
    ui::Button* BtnYeni;
    ui::Button* BtnSil;
    ui::Button* Command4;
    ui::Button* StyleButon1;
    ui::Label* Label1;
    ui::TextBox* TxtMalKod;
    ui::Label* Label2;
    ui::MemoBox* TxtMalBilg;
    ui::Label* Label3;
    ui::TextBox* TxtGrub;
    ui::Label* Label4;
    ui::TextBox* TxtBrm;
    ui::HiddenBox* MalKod;   // the code of the goods on screen; empty: a new goods

private:
    std::unique_ptr<codes::Definition> definition_;
};
