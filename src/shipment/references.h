#pragma once
// The shipment's part in the in-use checks of master records (core/references.h):
// a live load line or trip expense carrying a vehicle, goods, an expense type
// or an account refuses the card's delete; an account's first address is given
// to its load lines that never had one.

namespace shipment {

// Registers the checks with core. Called by the shipment's window registration
// and by whatever runs the stores without windows; registers once however often called.
void registerShipmentReferences();

}  // namespace shipment
