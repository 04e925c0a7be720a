#pragma once
// One description of each table more than one window shows: how each stored
// column reads, once. A window's view of the table (its core::RecordKind)
// takes from it the columns it shows, with its own labels and boxes, in the
// order it stands its boxes; no view reads a column otherwise. So a row two
// windows show, or one window writes and another stands on, reads the same
// in both: a value stored by an earlier build (a Null shown as "" or 0, a
// date with a time of day) reads as the window shows it, in each of them.
#include <QString>
#include <vector>

#include "core/recordkind.h"

namespace core::tables {

// The table as a record kind of its whole row: its key, and how each stored
// column reads (no label, no box: those are each window's).
struct Table : RecordKind {

    // The column of the name (letter case ignored) as a window shows it: read
    // as the table reads it, with the window's label and box. A column the
    // table does not describe is the program's fault and throws.
    Column shown(const QString& column, const QString& label = {}, const QString& box = {}) const;
    // The same, shown only on the rows where the column `where` (read as the
    // table reads it) is set: elsewhere it reads as nothing, whatever is
    // stored (an invoice's number on a line that is not invoiced).
    Column shownWhere(const QString& column, const QString& where, const QString& label = {},
                      const QString& box = {}) const;

    // How a statement over the row named `alias` asks the column: read as the
    // table reads it, its names qualified by the alias. A list asks a load
    // line whether it is invoiced as over("Ftr", "y"), a flag like the boxes
    // read it: anything but 0 is invoiced (another tool's -1 too).
    QString over(const QString& column, const QString& alias) const;
    // A condition over the row named `alias`: its column `column`, a code that
    // names another row (a card's id), reads as the code bound to ?`param` as
    // the loads find a typed key (core::keyNearSelect: Turkish letter case,
    // blanks around not counted), through the column's index. Bind the code
    // trimmed (core::trimmedKey).
    QString codeIs(const QString& column, const QString& alias, int param) const;
};

// An SQL expression: the rowid of the row of `codeTable` that a stored code
// (`code`, an SQL expression: a column of the statement or a parameter) names
// in its key column `codeColumn`, as the loads read it: the same code first
// (the index answers it), else the code read by the Turkish rules with the
// blanks around either side not counted, as another tool may have stored it,
// the index read only in the ranges where such codes lie. Null for none. A
// line whose goods code carries a trailing blank so finds its goods in every
// window that shows it.
QString codeRowOf(const QString& codeTable, const QString& codeColumn, const QString& code);

// Masraf_H_Yd: the rows of the expense vouchers (fuel, vehicle and other
// expenses) and of the shipments' trip expenses.
const Table& expenseRows();

// Sefer_H_Yd: the shipments' load lines, which the invoices list and mark.
const Table& loadLines();
// Sefer_H_Yi: the domestic lines, their columns read as the load lines' are.
const Table& domesticLoadLines();

}  // namespace core::tables
