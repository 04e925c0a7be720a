/*
 * Leaves the fitting itself to ui::fitGridWindow, called inside ui::trap.
 */
#include "shipmentreports/listfit.h"

#include "platform/forms/mainfit.h"
#include "platform/forms/trap.h"

void FitShipmentListToWindow(ui::Form& w) {
    ui::trap([&] { ui::fitGridWindow(w, 1250, 4700, true); });
}
