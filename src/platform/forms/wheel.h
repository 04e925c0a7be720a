#pragma once
// Mouse-wheel paging of grids. One window at a time is hooked; a wheel turn
// anywhere over it, its controls included (combos, date fields and tab bars do not
// change by the wheel then; grids never scroll by it), moves the top row of the grid that
// last had the focus, in any window, by that grid's step: its height divided by
// the height of its row 0 (row 1 for a few lists), taken when it got the focus.
// A notch is 120 units of angle; finer wheels and touch pads add up to notches.
#include <QPointer>

#include "platform/forms/flexgrid.h"

namespace ui {

class Form;

// The grid the wheel pages and its rows per notch; set by a grid when it gets the focus.
inline QPointer<FlexGrid> WheelGrid;
inline double WheelStep = 0;

// Hooks the window for wheel paging (at its load and, as a rule, each activation);
// the window hooked before is released. Hooking the same window again changes nothing.
void HookMouseWheel(Form* window);
// Releases the window when it is the one hooked; any other window: nothing.
void UnhookMouseWheel(Form* window);
// The window hooked now (nullptr when none).
Form* HookedWindow();

// The top row after one notch: the step subtracted (turned away from the user) or
// added (towards the user), rounded to the nearest whole row with halves to the
// even one, kept between the first scrollable row and the last row.
int wheelTopRow(int topRow, double step, int rows, int fixedRows, bool awayFromUser);

}  // namespace ui
