// Addresses and the rewriting of references inside formulas.
#include "platform/apperror.h"
#include "platform/excel/cellref.h"
#include "platform/excel/formularefs.h"

#include <gtest/gtest.h>

using namespace excel;
using excel::detail::FormulaRef;

// Checks how address text becomes row and column numbers, and how references inside a formula
// follow inserted, deleted or copied cells. The formula tests go through small helpers that pass a
// callback to rewriteFormulaRefs; the callback changes each FormulaRef in place and returns
// whether it still points at something. Rows and columns count from 1, with the row first.
TEST(ExcelAddress, ReadsCellsRowsAndColumns) {
    EXPECT_EQ(CellAddress("B7"), CellAddress(7, 2));
    // Lower case and dollar signs are accepted; AA is 26 + 1 = 27.
    EXPECT_EQ(CellAddress("$aa$10"), CellAddress(10, 27));
    EXPECT_EQ(CellAddress("XFD1048576"), CellAddress(MaxRows, MaxColumns));
    EXPECT_EQ(RangeAddress("A4:S4").name(), "A4:S4");
    // Corners given in reverse are put in order, top left first.
    EXPECT_EQ(RangeAddress("C3:A1").name(), "A1:C3");
    EXPECT_EQ(RangeAddress("5:7"), RangeAddress::rows(5, 7));
    EXPECT_EQ(RangeAddress("G:H"), RangeAddress::columns(7, 8));
    EXPECT_EQ(columnName(1), "A");
    EXPECT_EQ(columnName(26), "Z");
    EXPECT_EQ(columnName(28), "AB");
    EXPECT_EQ(columnName(MaxColumns), "XFD");
}

TEST(ExcelAddress, RefusesWhatIsNoAddressWithItsOwnNumber) {
    // XFE1 and A1048577 lie just one past the last column and the last row.
    for (const char* bad : {"", "7B", "A0", "B", "ABCD1", "XFE1", "A1048577", "A1:B", "A 1", "A1:B2:C3"}) {
        try {
            RangeAddress r{QString::fromUtf8(bad)};
            ADD_FAILURE() << "accepted " << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::CellAddressRejected) << bad;
        }
    }
    EXPECT_THROW(CellAddress(0, 1), AppError);
    EXPECT_THROW(CellAddress(1, MaxColumns + 1), AppError);
}

namespace {
// A whole-column reference such as B:B has no rows to shift, so it is kept before shiftSpan is
// reached. A false result becomes #REF!.
QString shiftRows(const QString& f, int at, int delta) {
    return detail::rewriteFormulaRefs(f, [&](FormulaRef& r) {
        return r.kind == FormulaRef::Columns || detail::shiftSpan(r.r1, r.r2, at, delta);
    });
}
QString shiftColumns(const QString& f, int at, int delta) {
    return detail::rewriteFormulaRefs(f, [&](FormulaRef& r) {
        return r.kind == FormulaRef::Rows || detail::shiftSpan(r.c1, r.c2, at, delta);
    });
}
QString moveBy(const QString& f, int dr, int dc) {
    return detail::rewriteFormulaRefs(f, [&](FormulaRef& r) { return detail::translateRef(r, dr, dc); });
}
}  // namespace

TEST(ExcelFormulaRefs, RowsInsertedAndDeleted) {
    // A negative delta deletes that many rows starting at at: with 7 and -2, rows 7 and 8 go and
    // row 9 becomes 7, so G6:G9 ends as G6:G7.
    struct Case { const char* formula; int at; int delta; const char* expected; };
    const Case cases[] = {
        {"SUM(G6:G9)", 8, 2, "SUM(G6:G11)"},          // inserted inside: the range grows
        {"SUM(G6:G9)", 6, 1, "SUM(G7:G10)"},          // inserted above: it moves
        {"SUM(G6:G9)", 10, 3, "SUM(G6:G9)"},          // below: unchanged
        {"$A$5*B5", 5, 1, "$A$6*B6"},                 // absolute references move with their cells
        {"SUM(G6:G9)", 7, -2, "SUM(G6:G7)"},          // deleted inside: shrinks
        {"A5+1", 5, -1, "#REF!+1"},                   // the cell itself deleted
        {"SUM(A2:A3)", 1, -5, "SUM(#REF!)"},
        {"A10&\"A5\"", 5, 2, "A12&\"A5\""},           // text in quotes is no reference
        {"Sayfa2!A5+'Bir Sayfa'!B6", 5, 1, "Sayfa2!A6+'Bir Sayfa'!B7"},
        {"SUM(3:4)+SUM(B:B)", 2, 1, "SUM(4:5)+SUM(B:B)"},
        {"LOG10(A5)+ROUND(A5,2)", 1, 1, "LOG10(A6)+ROUND(A6,2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(shiftRows(c.formula, c.at, c.delta), c.expected) << c.formula;
}

TEST(ExcelFormulaRefs, ColumnsDeletedAndCopiesMoved) {
    EXPECT_EQ(shiftColumns("SUM(F9:M9)", 7, -1), "SUM(F9:L9)");
    EXPECT_EQ(shiftColumns("K9-H9", 8, -1), "J9-#REF!");
    EXPECT_EQ(shiftColumns("$K$8+K9", 3, 2), "$M$8+M9");
    EXPECT_EQ(moveBy("K8+F9*$B$1", 1, 0), "K9+F10*$B$1");
    // When a formula is copied, unlike on insertion, a part behind a dollar sign stays: A$1
    // changes only its column, $A2 only its row, 2 + 3 = 5.
    EXPECT_EQ(moveBy("A$1+$A2", 3, 1), "B$1+$A5");
    // Row 1 - 1 = 0 is off the sheet.
    EXPECT_EQ(moveBy("A1", -1, 0), "#REF!");
}
