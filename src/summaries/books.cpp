/*
 * Turns the texts of the two summary grids into filled template sheets. The paged sheet is steered
 * by markers in column A: the fill loop closes a page on reaching a "T" row, and a final scan
 * closes the last page and finds the "TT" row. Page and grand sums are built from the same shown
 * texts that are written as cells, not from stored values. The cover sheet has no pages or sums of
 * its own; it grows a row at a time and takes its totals ready-made.
 */
#include "summaries/books.h"

#include <algorithm>

#include "core/formats.h"
#include "core/money.h"
#include "platform/apperror.h"
#include "platform/text/format.h"

namespace summaries {

namespace {

// Empty texts leave the cell empty.
void put(excel::Sheet& sheet, int row, int column, const QString& text) {
    if (text.isEmpty())
        sheet.setValue(excel::CellAddress(row, column), QVariant());
    else
        sheet.setText(excel::CellAddress(row, column), text);
}

bool marked(const excel::Sheet& sheet, int row, const QString& marker) {
    // Only a text cell equal to the marker counts, so an empty cell or a number never ends a page.
    const QVariant v = sheet.value(excel::CellAddress(row, 1));
    return v.typeId() == QMetaType::QString && v.toString() == marker;
}

// Amounts are added in the minor units of the company's pattern.
int amountDecimals(const QString& pattern) {
    const int d = core::decimalsOfPattern(pattern);
    // A pattern that yields no decimal count is summed to six decimals.
    return d < 0 ? 6 : d;
}

struct SummarySums {
    double trips = 0, tons = 0, distance = 0;
    core::MoneySum ytl, usd;
    SummarySums()
        : ytl(amountDecimals(core::formats().LocalAmountFormat)),
          usd(amountDecimals(core::formats().Currency1AmountFormat)) {}
    void write(excel::Sheet& sheet, int row) const {
        // Column S is the 19th, so the five sums fill S to W, under the number columns the fill
        // loop writes.
        constexpr int S = 19;
        sheet.setNumber(excel::CellAddress(row, S), trips);
        sheet.setNumber(excel::CellAddress(row, S + 1), tons);
        sheet.setNumber(excel::CellAddress(row, S + 2), distance);
        sheet.setNumber(excel::CellAddress(row, S + 3), ytl.value());
        sheet.setNumber(excel::CellAddress(row, S + 4), usd.value());
    }
};

}  // namespace

void fillSummaryBook(excel::Sheet sheet, const SummaryHeading& heading, const std::vector<QStringList>& rows) {
    sheet.setText(excel::CellAddress(QStringLiteral("H3")), heading.title);
    sheet.setText(excel::CellAddress(QStringLiteral("H4")), heading.unet);
    sheet.setText(excel::CellAddress(QStringLiteral("V3")), heading.documentType);
    sheet.setText(excel::CellAddress(QStringLiteral("V4")), heading.documentNumber);
    // The grid's row count includes its heading row.
    const int pages = int(rows.size() + 1) / SummaryRowsPerPage;
    // Copied after the headings are set, so each page carries them, and before any summary row is
    // written, so no copy holds data. With 60 rows, 61 / 27 gives two copies, starting at rows 51
    // and 101.
    for (int k = 1; k <= pages; ++k) sheet.copyRows(1, SummaryPageRows, SummaryPageRows * k + 1);

    SummarySums page, grand;
    // Closes a page: writes its sums, then starts them again from zero. The grand distance grows
    // only here, so the last "T" row must be passed before the "TT" row is written.
    const auto subtotal = [&](int row) {
        page.write(sheet, row);
        grand.distance += page.distance;
        page = SummarySums();
    };
    int r = 7;
    for (const QStringList& cells : rows) {
        ++r;
        // The 28th summary row lands on row 35; if that is the "T" row, the page is closed there
        // and the row goes to 35 + 23 = 58, row 8 of the second page.
        if (marked(sheet, r, QStringLiteral("T"))) {
            subtotal(r);
            r += 23;   // from a subtotal row to the next page's first summary row
        }
        // Texts, the code columns one character a cell (C-G, I-L, N-Q).
        put(sheet, r, 1, cells.value(0));
        put(sheet, r, 2, cells.value(1));
        // A code shorter than its columns clears the cells left over, and characters beyond the
        // count are not written.
        const auto spread = [&](const QString& code, int firstColumn, int count) {
            for (int i = 0; i < count; ++i) put(sheet, r, firstColumn + i, code.mid(i, 1));
        };
        spread(cells.value(2), 3, 5);
        put(sheet, r, 8, cells.value(3));
        spread(cells.value(4), 9, 4);
        put(sheet, r, 13, cells.value(5));
        spread(cells.value(6), 14, 4);
        put(sheet, r, 18, cells.value(7));
        const double trips = core::shownNumber(cells.value(8)), tons = core::shownNumber(cells.value(9)),
                     distance = core::shownNumber(cells.value(10)), ytl = core::shownNumber(cells.value(11)),
                     usd = core::shownNumber(cells.value(12));
        const double numbers[] = {trips, tons, distance, ytl, usd};
        for (int i = 0; i < 5; ++i) sheet.setNumber(excel::CellAddress(r, 19 + i), numbers[i]);
        page.trips += trips;
        page.tons += tons;
        page.distance += distance;
        page.ytl.add(ytl);
        page.usd.add(usd);
        grand.trips += trips;
        grand.tons += tons;
        grand.ytl.add(ytl);
        grand.usd.add(usd);
    }
    // The last page's subtotal, then the grand total, within 64 rows.
    for (int row = r; row < r + 64; ++row) {
        if (marked(sheet, row, QStringLiteral("T"))) subtotal(row);
        if (marked(sheet, row, QStringLiteral("TT"))) {
            grand.write(sheet, row);
            break;
        }
    }
}

void fillCoverBook(excel::Sheet sheet, const std::vector<QStringList>& rows, const QStringList& totals) {
    int r = 2;
    for (const QStringList& cells : rows) {
        ++r;
        // The prototype row and the one below it move down with their formats.
        if (!cells.value(1).isEmpty()) sheet.copyRows(r, r + 1, r + 1);
        // Written after the copy, or this row's texts would be carried into the row below.
        put(sheet, r, 1, cells.value(0));
        put(sheet, r, 2, cells.value(1));
        for (int col = 2; col < 7; ++col) sheet.setNumber(excel::CellAddress(r, col + 1), core::shownNumber(cells.value(col)));
    }
    // Five rows fill 3 to 7, so the totals stand in row 8, rows 8 to 10 turn bold and row 9 is
    // unmerged.
    const int t = int(rows.size()) + 3;
    sheet.setBold(excel::RangeAddress(QStringLiteral("%1:%2").arg(t).arg(t + 2)));
    sheet.setText(excel::CellAddress(t, 1), QStringLiteral("TOPLAM"));
    for (int i = 0; i < 5; ++i) sheet.setNumber(excel::CellAddress(t, 3 + i), core::shownNumber(totals.value(i)));
    sheet.unmerge(excel::RangeAddress(QStringLiteral("%1:%1").arg(t + 1)));
}

}  // namespace summaries
