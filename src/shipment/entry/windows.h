#pragma once
// The shipment windows, registered by code name so that the menu, the
// dashboard and the lists open them.

namespace shipment {

// Registers SEFERTANIM. Called by the program at start and by test fixtures.
void registerShipmentWindows();

}  // namespace shipment
