#pragma once
// The shipment list fits itself to the main window's current outer size when
// it loads: placed at 30, 30 twips, its grid and filter frame sized from the
// window (other controls keep their designed places). Runs under the error
// trap; a size that would come out negative stops it there and is reported.
namespace ui { class Form; }

void FitShipmentListToWindow(ui::Form& w);
