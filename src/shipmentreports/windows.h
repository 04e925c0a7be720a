#pragma once
// The shipment reports' windows join the window registry by code name:
// SEFERLIST (the shipment list) and SEVKEKSTRE (the shipment statement).
namespace shipmentreports {
void registerShipmentReportWindows();
}
