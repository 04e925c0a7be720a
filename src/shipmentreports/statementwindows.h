#pragma once
// The shipment statement joins the window registry by code name.
namespace shipmentreports {
// SEVKEKSTRE.
void registerShipmentStatementWindows();
}
