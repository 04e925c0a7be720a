#pragma once
// The listed load lines' grid, shared by the invoicing window and the
// statement's invoice panel: its short text columns take the width of what
// they show, so no date, carnet number or plate is cut in its cell.

namespace ui {
class FlexGrid;
}

namespace billing::invoicing {

// Widens (never narrows) the date column to the longest date its format gives
// (day, month name, year) and the carnet number and plate columns to their
// widest cell, in the grid's font; the other columns, their order and their
// captions stay. Call it when the rows are in.
void fitLineColumns(ui::FlexGrid* grid);

}  // namespace billing::invoicing
