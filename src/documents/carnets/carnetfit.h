#pragma once
// The carnet register fits itself to the main window's current outer size when
// it loads, as the shipment list does: placed at 30, 30 twips, its grid and
// frame sized from the window. Runs under the error trap.
namespace ui { class Form; }

void FitCarnetFormToWindow(ui::Form& w);
