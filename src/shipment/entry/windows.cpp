#include "shipment/entry/windows.h"

#include "platform/forms/form.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/references.h"

namespace shipment {

void registerShipmentWindows() {
    ui::forms().registerWindow<SEFERTANIM>(QStringLiteral("SEFERTANIM"));
    registerShipmentPicks();
    registerShipmentReferences();
}

}  // namespace shipment
