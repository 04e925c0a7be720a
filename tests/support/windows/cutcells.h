#pragma once
// The cells of a grid that its columns cut: each shown cell's text measured in
// the grid's font (ui::figureWidth) against its column's width on screen.
#include <QString>
#include <QStringList>

#include "platform/forms/fit.h"
#include "platform/forms/flexgrid.h"

namespace testgrids {

// "text (needed in width)" for every data cell wider than its column, row by
// row; hidden columns are passed over.
inline QStringList cutCells(const ui::FlexGrid* g) {
    QStringList cut;
    for (int c = 0; c < g->Cols(); ++c) {
        if (g->ColWidth(c) <= 0 || g->isColumnHidden(c)) continue;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            const QString t = g->TextMatrix(r, c);
            if (!t.isEmpty() && ui::figureWidth(g, t) > g->columnWidth(c))
                cut << QStringLiteral("%1 (%2 in %3)").arg(t).arg(ui::figureWidth(g, t)).arg(g->columnWidth(c));
        }
    }
    return cut;
}

}  // namespace testgrids
