#pragma once
#include <QList>
// The two rules every window keeps, whatever its table says: each visible
// control lies inside the window's client area, and each caption of a button,
// label, check or option box shows whole at its control's size.
//
// The tables give sizes for a desktop with narrow frames: buttons whose
// caption ran almost to their edge, and an outer window size around a thin
// border and caption bar. Qt draws wider frames, so the toolkit converts: a
// window's outer size becomes the client size those frames left for its
// controls (grown to hold every control the table places in it), buttons draw
// their captions with those narrow margins, and a caption that still
// would not fit is drawn in a smaller size of its font.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QStringList>

class QWidget;

namespace ui {

class FlexGrid;

// The frame that desktop drew around a window with a fixed single
// border: a border on every side and a caption bar above the client area.
constexpr int kOriginalBorderPixels = 3;
constexpr int kOriginalCaptionPixels = 19;
// Room kept below and beside the lowest and rightmost control when a window is
// grown to hold its controls.
constexpr int kClientMarginPixels = 4;
// The space between a button's edge and its caption, as that desktop drew it.
constexpr int kButtonTextMarginX = 3;
constexpr int kButtonTextMarginY = 1;
// A caption is never drawn smaller than this (points).
constexpr double kSmallestCaptionPoints = 7.0;

// The rectangle a caption of a button, label, check or option box is drawn in.
QRect captionRect(const QWidget* w);
// The font its caption is drawn in: its own font, or a smaller size of it when
// the caption would not show whole at the control's size.
QFont captionFont(const QWidget* w);
// Whether the caption shows whole in captionRect with the given font.
bool captionFits(const QWidget* w, const QFont& font);

// The extent of the controls placed in a window (its direct children and those of
// its frames and tab pages) that are not hidden and lie at or right of and below
// its top-left corner.
QRect controlsExtent(const QWidget* window);

// What breaks the two rules in a window, one line per fault naming the control
// (empty when the window keeps both). Only controls visible in the window count.
QStringList layoutFaults(const QWidget* window);

// The same rule for figures: each shown money column of a grid (cells aligned
// as align::Numbers) is widened to hold its widest figure whole; none is narrowed.
void fitFigureColumns(FlexGrid* grid);
// The pixels a cell needs to show a text whole in a grid's font.
int figureWidth(const FlexGrid* grid, const QString& text);
// Measures texts in one font for the widest: the advances of a text's
// characters, each measured once, add up to at least its width (kerning only
// narrows), so a text whose sum is no more than the widest so far cannot be
// wider and is not measured. A long list measures a few of its cells; a
// column of figures, plates or dates, whose texts add up alike, one.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : metrics_(font) {}
    // The sum of the text's character advances: no less than its width.
    int advanceSum(const QString& text);
    // The larger of widest and the text's width, measured only when the text
    // could be wider.
    int wider(int widest, const QString& text);
    int width(const QString& text) const { return metrics_.horizontalAdvance(text); }

private:
    const QFontMetrics metrics_;
    QHash<char16_t, int> advances_;
};

// The pixels of the widest cell text of each shown column in the grid's font,
// without the cell's margins (0 for a hidden column or one without text), by
// column. Each cell is read once; only texts that could be wider than the
// widest so far are measured.
QList<int> widestCells(const FlexGrid* grid);
// The same for one column, shown or not.
int widestCell(const FlexGrid* grid, int col);
// And for the other cells: the pixels each column misses to show its widest
// cell whole in the grid's font (0 for a column whose cells show whole or a
// hidden one), by column.
QList<int> cellShortfalls(const FlexGrid* grid);
// The same over widths the caller measured (widestCells).
QList<int> cellShortfalls(const FlexGrid* grid, const QList<int>& widest);
// Widens the columns whose cells are cut, the smallest shortfall first, into
// the free width the view has beside its last column, then into the width
// other columns have beyond their caption and widest cell (a column without a
// caption gives none): as many columns as that room allows show every cell
// whole, the rest take what is left. No caption or cell is cut for it and the
// grid does not grow wider than its view for it.
void fitColumnsToCells(FlexGrid* grid);
// The same over the widest cell texts the caller measured as its rows came
// (widestCells' shape: pixels by column, without the margins), so a long list
// is not read again for it.
void fitColumnsToCells(FlexGrid* grid, const QList<int>& widest);
// And for headers: each shown column is drawn wide enough to hold its header
// caption whole in the header's font and margins; none is narrowed. ColWidth
// keeps the width the window gave (what it reads back, lays out and exports by).
void fitHeaderColumns(FlexGrid* grid);
// The pixels a header section needs to show a caption whole.
int headerWidth(const FlexGrid* grid, const QString& caption);

}  // namespace ui
