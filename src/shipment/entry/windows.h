#pragma once
// The shipment windows, registered by code name so that the menu, the
// dashboard and the lists open them, and what the master-data pickers and cards
// hand back to them, registered by tag.

namespace shipment {

// Registers SEFERTANIM and the shipment's pick targets and reference checks.
// Called by the program at start and by test fixtures; running it again changes nothing.
void registerShipmentWindows();

// The tags the shipment window gives the master-data pickers and cards, and what
// each delivery fills (picks.cpp).
void registerShipmentPicks();

}  // namespace shipment
