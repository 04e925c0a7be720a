/*
 * Makes the shipment window openable by its code name and points the chooser's four notice
 * callbacks at methods of the window's Papers, then runs the pick-target and reference-check
 * registrations.
 */
#include "shipment/entry/windows.h"

#include "company/RPR.h"
#include "platform/forms/form.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/references.h"

namespace shipment {

namespace {
// A notice of the chooser runs on the shipment window that is loaded; none, nothing.
std::function<void()> onShipmentWindow(void (entry::TransportPapers::*procedure)()) {
    // Only the method pointer is captured; the window is looked up at each call, so no callback
    // keeps a pointer to a closed window.
    return [procedure] {
        if (SEFERTANIM* w = ui::forms().find<SEFERTANIM>()) (w->Papers.*procedure)();
    };
}
}  // namespace

void registerShipmentWindows() {
    ui::forms().registerWindow<SEFERTANIM>(QStringLiteral("SEFERTANIM"));
    NoticeProcedures& notices = noticeProcedures();
    notices.TOPLUAVIS = onShipmentWindow(&entry::TransportPapers::TOPLUAVIS);
    notices.GONDAVIS = onShipmentWindow(&entry::TransportPapers::GONDAVIS);
    notices.VRSIHB = onShipmentWindow(&entry::TransportPapers::VRSIHB);
    notices.CKSIHB = onShipmentWindow(&entry::TransportPapers::CKSIHB);
    registerShipmentPicks();
    registerShipmentReferences();
}

}  // namespace shipment
