#pragma once
// The listed load lines' grid, shared by the invoicing window and the
// statement's invoice panel: its short text columns take the width of what
// they show, so no date, carnet number or plate is cut in its cell.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/forms/fit.h"

namespace ui {
class FlexGrid;
}

namespace billing::invoicing {

// Widens (never narrows) the date column to the longest date its format gives
// (day, month name, year) and the carnet number and plate columns to their
// widest cell, in the grid's font; the other columns, their order and their
// captions stay. Call it when the rows are in.
void fitLineColumns(ui::FlexGrid* grid);
// The same over the widest cells the caller measured (ui::widestCells), so a
// long list's cells are read once for the whole layout.
void fitLineColumns(ui::FlexGrid* grid, const QList<int>& widest);

// The last step of the lines' layout, after the view's room went to the cut
// columns (ui::fitColumnsToCells): a column whose cells are still cut (a
// sender "Müller Logistik GmbH", a country) is widened to its widest cell,
// `widest` as ui::widestCells measured it, and the grid scrolls sideways
// rather than show a name cut with no room left. The mark column stays.
void showCellsWhole(ui::FlexGrid* grid, const QList<int>& widest);

// The widest cell text of each shown column (ui::widestCells' shape), taken
// as a list's lines come: the layout after a long read then walks no row
// again. Which columns are shown is taken from the grid when made, before
// the read.
class WidestAsRead {
public:
    explicit WidestAsRead(const ui::FlexGrid* grid);
    void take(const QStringList& cells);
    const QList<int>& widest() const { return widest_; }

private:
    ui::TextWidths widths_;
    QList<int> widest_;
    std::vector<QSet<QString>> measured_;
    std::vector<bool> shown_;
};

}  // namespace billing::invoicing
