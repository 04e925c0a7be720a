#pragma once
// The four large child windows fit themselves to the main window's current
// outer size when they load (the account list also when it is activated):
// placed at 30, 30 twips, sized from the main window, their main grids and
// frames sized from the window. Controls not named keep their designed places.
// Each runs under the error trap; a size that would come out negative stops the
// procedure there (the steps done before stay) and is reported.
namespace ui { class Form; }

// The shipment list SEFERLIST and the carnet register KARNETANIM.
void FitShipmentListToWindow(ui::Form& w);
void FitCarnetFormToWindow(ui::Form& w);
// The account list CARIHESAPEKSTRESI.
void FitAccountListToWindow(ui::Form& w);
// The account statement CARIEKSTRE: its tab frame Tb1, grids and balance block.
void FitStatementToWindow(ui::Form& w);

namespace shell {
// The main window's outer size in twips (0 without a main window).
int mainWidthTwips();
int mainHeightTwips();
}  // namespace shell
