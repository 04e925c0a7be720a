/*
 * Fits the carnet register's form through the shared grid fitter, under the trap.
 */
#include "documents/carnets/carnetfit.h"

#include "platform/forms/mainfit.h"
#include "platform/forms/trap.h"

void FitCarnetFormToWindow(ui::Form& w) {
    ui::trap([&] { ui::fitGridWindow(w, 1250, 4700, true); });
}
