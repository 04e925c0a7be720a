#pragma once
// The shipment reports' windows join the window registry by code name.
namespace shipmentreports {
void registerShipmentReportWindows();
}
