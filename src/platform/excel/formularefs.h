#pragma once
// Finding and rewriting the cell references inside a formula, so that copied
// rows carry their relative references along and inserted or deleted rows and
// columns keep the references of the sheet pointing at the same cells.
#include <QString>

#include <functional>

namespace excel::detail {

struct FormulaRef {
    enum Kind { Cell, Area, Rows, Columns } kind = Cell;
    QString sheet;           // the sheet named before "!", empty when unqualified
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;   // Rows: columns are 0; Columns: rows are 0
    bool absR1 = false, absC1 = false, absR2 = false, absC2 = false;
};

// Calls `fn` for every reference outside string literals; `fn` may change the
// coordinates, or return false to turn the reference into #REF!.
QString rewriteFormulaRefs(const QString& formula, const std::function<bool(FormulaRef&)>& fn);

// The span [a, b] of one axis after rows or columns are inserted (delta > 0,
// before `at`) or deleted (delta < 0, |delta| of them from `at`); false when the
// whole span was deleted.
bool shiftSpan(int& a, int& b, int at, int delta);

// The offset by which a formula moves when its cell is copied: relative parts
// move, absolute ones stay; false when a part would leave the sheet.
bool translateRef(FormulaRef& ref, int dRow, int dColumn);

// One position on one axis after an insert or delete; 0 when it was deleted.
int shiftPosition(int p, int at, int delta);

}  // namespace excel::detail
