#pragma once
// The widest cell text of each column of a list, taken as its read hands the
// rows to the grid: the layout after a long read then walks no row again
// (reading back and measuring every cell of a year's list held the window
// for most of a second after its last row).
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace ui {

class FlexGrid;

class WidestCellsAsRead {
public:
    // Measures in the grid's font, for the grid's columns as it has them now.
    explicit WidestCellsAsRead(const FlexGrid* grid);
    // One row's texts, by column (texts past the grid's columns are passed over).
    void take(const QStringList& cells);
    // ui::widestCells' shape: the pixels of each column's widest text without
    // the cell's margins, 0 for a column the grid hides or gives no width.
    QList<int> widest(const FlexGrid* grid) const;

private:
    int advanceSum(const QString& text, int stopAbove);
    const QFontMetrics metrics_;
    // A character's advance, measured once: Latin, Turkish and the other
    // letters of the lists in a flat table, the rest in a hash.
    std::array<int, 0x250> table_;
    QHash<char16_t, int> others_;
    QList<int> widest_;
    // The row before's texts: the lines of one trip or document repeat most
    // of their cells, and an equal text needs no look at its characters.
    std::vector<QString> before_;
    // Texts measured per column: one kerned narrower than its advances add up
    // to, repeated down the list (a name, a place), is measured once.
    std::vector<QSet<QString>> measured_;
};

}  // namespace ui
