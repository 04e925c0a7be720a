#pragma once
// Cell and range addresses of a worksheet: "B7", "A4:S4", or 1-based row and
// column numbers. A text that is no address is refused with
// err::CellAddressRejected, as the spreadsheet program refused it.
#include <QString>

namespace excel {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// 1 -> "A", 27 -> "AA"; the column must lie in 1..MaxColumns.
QString columnName(int column);
// "A" -> 1, "aa" -> 27; 0 when the text is no column name.
int columnNumber(const QString& letters);
// (7, 2) -> "B7".
QString cellName(int row, int column);

struct CellAddress {
    int row = 1;
    int column = 1;
    CellAddress() = default;
    CellAddress(int r, int c);               // throws on rows or columns out of range
    CellAddress(const QString& a1);          // "B7", "$B$7"; throws on anything else
    CellAddress(const char* a1) : CellAddress(QString::fromUtf8(a1)) {}
    QString name() const { return cellName(row, column); }
    bool operator==(const CellAddress&) const = default;
};

// A rectangle of cells, both corners included.
struct RangeAddress {
    int top = 1, left = 1, bottom = 1, right = 1;
    RangeAddress() = default;
    RangeAddress(const CellAddress& c) : top(c.row), left(c.column), bottom(c.row), right(c.column) {}
    RangeAddress(const CellAddress& a, const CellAddress& b);
    // "A1", "A1:C3", "4:6" (whole rows), "G:H" (whole columns); throws on anything else.
    RangeAddress(const QString& text);
    RangeAddress(const char* text) : RangeAddress(QString::fromUtf8(text)) {}
    static RangeAddress rows(int first, int last);
    static RangeAddress columns(int first, int last);

    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool intersects(const RangeAddress& o) const {
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
    bool isSingleCell() const { return top == bottom && left == right; }
    QString name() const;  // "A1" or "A1:C3"
    bool operator==(const RangeAddress&) const = default;
};

}  // namespace excel
