#include "billing/invoicing/linecolumns.h"

#include <QFontMetrics>
#include <algorithm>

#include "billing/invoicing/store_lines.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/flexgrid.h"
#include "platform/text/format.h"

namespace billing::invoicing {

namespace {

// The pixels the widest date "dd.mmmm.yyyy" can take: the widest month name
// between the widest digits, whichever day and year the lines have.
int widestLineDate(const ui::FlexGrid* grid) {
    const QFontMetrics metrics(grid->font());
    QChar digit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(digit)) digit = QChar(d);
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString date = QString(2, digit) + u'.' + text::monthName(month) + u'.' + QString(4, digit);
        widest = std::max(widest, ui::figureWidth(grid, date));
    }
    return widest;
}


void widenTo(ui::FlexGrid* grid, int col, int pixels) {
    if (grid->ColWidth(col) <= 0 || pixels <= grid->columnWidth(col)) return;
    grid->setColWidth(col, ui::toTwips(pixels));
}

}  // namespace

void fitLineColumns(ui::FlexGrid* grid) {
    widenTo(grid, store::col::Tarih, widestLineDate(grid));
    // The widest carnet number and plate, each measured once (a long list
    // measures a few of its cells).
    for (const int col : {int(store::col::KarneNo), int(store::col::Plaka)})
        widenTo(grid, col, ui::figureWidth(grid, QString()) + ui::widestCell(grid, col));
}

void fitLineColumns(ui::FlexGrid* grid, const QList<int>& widest) {
    widenTo(grid, store::col::Tarih, widestLineDate(grid));
    const int margin = ui::figureWidth(grid, QString());
    for (const int col : {int(store::col::KarneNo), int(store::col::Plaka)})
        widenTo(grid, col, margin + widest.value(col));
}

void showCellsWhole(ui::FlexGrid* grid, const QList<int>& widest) {
    const int margin = ui::figureWidth(grid, QString());
    for (int col = 0; col < grid->Cols() && col < widest.size(); ++col)
        if (col != store::col::Mark && widest[col] > 0) widenTo(grid, col, margin + widest[col]);
}

WidestAsRead::WidestAsRead(const ui::FlexGrid* grid)
    : widths_(grid->font()), widest_(grid->Cols(), 0), measured_(size_t(grid->Cols())), shown_(size_t(grid->Cols())) {
    for (int col = 0; col < grid->Cols(); ++col)
        shown_[size_t(col)] = grid->ColWidth(col) > 0 && !grid->isColumnHidden(col);
}

void WidestAsRead::take(const QStringList& cells) {
    const int cols = std::min(int(cells.size()), int(widest_.size()));
    for (int col = 0; col < cols; ++col) {
        const QString& t = cells.at(col);
        // A text whose characters' advances add up to no more than the widest
        // so far cannot be wider (kerning only narrows); a kerned one repeated
        // down the list (a sender, a place) is measured once.
        if (!shown_[size_t(col)] || t.isEmpty() || widths_.advanceSum(t) <= widest_[col] ||
            measured_[size_t(col)].contains(t))
            continue;
        measured_[size_t(col)].insert(t);
        widest_[col] = std::max(widest_[col], widths_.width(t));
    }
}

}  // namespace billing::invoicing
