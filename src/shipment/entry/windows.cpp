#include "shipment/entry/windows.h"

#include "company/RPR.h"
#include "platform/forms/form.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/references.h"

namespace shipment {

namespace {
// A notice of the chooser runs on the shipment window that is loaded; none, nothing.
std::function<void()> onShipmentWindow(void (SEFERTANIM::*procedure)()) {
    return [procedure] {
        if (SEFERTANIM* w = ui::forms().find<SEFERTANIM>()) (w->*procedure)();
    };
}
}  // namespace

void registerShipmentWindows() {
    ui::forms().registerWindow<SEFERTANIM>(QStringLiteral("SEFERTANIM"));
    NoticeProcedures& notices = noticeProcedures();
    notices.TOPLUAVIS = onShipmentWindow(&SEFERTANIM::TOPLUAVIS);
    notices.GONDAVIS = onShipmentWindow(&SEFERTANIM::GONDAVIS);
    notices.VRSIHB = onShipmentWindow(&SEFERTANIM::VRSIHB);
    notices.CKSIHB = onShipmentWindow(&SEFERTANIM::CKSIHB);
    registerShipmentPicks();
    registerShipmentReferences();
}

}  // namespace shipment
