#pragma once
// The summary tables' workbooks, filled from the grids' texts alone: the
// summary table page by page into "icmalYD.xls", the cover summary row by row
// into "Kpkicmal.xls". No database is read here, so the window calls them
// with no statement or transaction open.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/excel/workbook.h"

namespace summaries {

// The four heading texts the summary window's boxes hold.
struct SummaryHeading {
    QString title, unet, documentType, documentNumber;
};

// The summary table's template layout: 50-row pages, summary rows 8 to 34, the
// page subtotal row marked "T" in column A, the grand total marked "TT".
inline constexpr int SummaryPageRows = 50;
inline constexpr int SummaryRowsPerPage = 27;

// Fills the first sheet of the summary template from the grid's data rows (13
// texts each): the heading into H3, H4, V3 and V4, the page copied once for
// every 27 grid rows (heading included), each row into its page with the code
// columns one character a cell, each page's subtotal at its "T" row and the
// grand total at the first "TT" row within 64 rows after the last summary row.
// A number column that does not read as a number is err::TypeMismatch.
void fillSummaryBook(excel::Sheet sheet, const SummaryHeading& heading, const std::vector<QStringList>& rows);

// Fills the first sheet of the cover summary template: the grid's rows (7
// texts each) from row 3, a row with a country name first moving the
// prototype row and the row below it down by one; then the totals block
// (texts of the five total boxes) at the row after the last one.
void fillCoverBook(excel::Sheet sheet, const std::vector<QStringList>& rows, const QStringList& totals);

}  // namespace summaries
