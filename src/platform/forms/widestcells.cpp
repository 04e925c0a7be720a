#include "platform/forms/widestcells.h"

#include <algorithm>

#include "platform/forms/flexgrid.h"

namespace ui {

WidestCellsAsRead::WidestCellsAsRead(const FlexGrid* grid)
    : metrics_(grid->font()), widest_(grid->Cols(), 0), before_(size_t(grid->Cols())),
      measured_(size_t(grid->Cols())) {
    table_.fill(-1);
}

int WidestCellsAsRead::advanceSum(const QString& text, int stopAbove) {
    int sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        int advance;
        if (u < table_.size()) {
            advance = table_[u];
            if (advance < 0) advance = table_[u] = metrics_.horizontalAdvance(ch);
        } else {
            auto it = others_.constFind(u);
            if (it == others_.cend()) it = others_.insert(u, metrics_.horizontalAdvance(ch));
            advance = it.value();
        }
        sum += advance;
        if (sum > stopAbove) return sum;
    }
    return sum;
}

void WidestCellsAsRead::take(const QStringList& cells) {
    const int cols = std::min(int(cells.size()), int(widest_.size()));
    for (int col = 0; col < cols; ++col) {
        const QString& t = cells.at(col);
        QString& before = before_[size_t(col)];
        if (t.isEmpty() || t == before) continue;
        before = t;
        // The advances of a text's characters add up to no less than its
        // width (kerning only narrows): a text whose sum is no more than the
        // widest so far cannot be wider and is not measured.
        int& widest = widest_[col];
        if (advanceSum(t, widest) <= widest) continue;
        QSet<QString>& measured = measured_[size_t(col)];
        if (measured.contains(t)) continue;
        measured.insert(t);
        widest = std::max(widest, metrics_.horizontalAdvance(t));
    }
}

QList<int> WidestCellsAsRead::widest(const FlexGrid* grid) const {
    QList<int> out(grid->Cols(), 0);
    for (int col = 0; col < out.size() && col < widest_.size(); ++col)
        if (grid->ColWidth(col) > 0 && !grid->isColumnHidden(col)) out[col] = widest_[col];
    return out;
}

}  // namespace ui
