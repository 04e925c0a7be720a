#pragma once
// The notice report chooser of the shipment entry window: one of four notice
// outputs of the shipment shown there, started with "Gönder".
#include <functional>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

// The notice outputs of the shipment entry window. That window sets them when
// it registers; a notice it does not offer (yet) is an empty function, which
// "Gönder" passes over.
struct NoticeProcedures {
    std::function<void()> TOPLUAVIS;   // bulk AVIS notice
    std::function<void()> GONDAVIS;    // AVIS notice window
    std::function<void()> VRSIHB;      // arrival notice
    std::function<void()> CKSIHB;      // departure notice
};
NoticeProcedures& noticeProcedures();

class RPR : public ui::Form {
public:
    RPR();

    ui::Frame* Frame1;
    ui::OptionButton *OpTAvis, *OpAvis, *OpCkihb, *OpVrihb;
    ui::Button *StyleButon4, *StyleButon6;

    void send();
};
