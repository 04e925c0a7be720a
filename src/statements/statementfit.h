#pragma once
// The account list and the account statement fit themselves to the main
// window's current outer size (the list when it loads and when it is
// activated, the statement when it loads): placed at 30, 30 twips, their main
// grids and frames sized from the window; controls not named keep their
// designed places. Each runs under the error trap; a size that would come out
// negative stops the procedure there (the steps done before stay) and is reported.
namespace ui { class Form; }

// The account list CARIHESAPEKSTRESI.
void FitAccountListToWindow(ui::Form& w);
// The account statement CARIEKSTRE: its tab frame Tb1, grids and balance block.
void FitStatementToWindow(ui::Form& w);
