/*
 * Converts between A1-style text and 1-based row and column numbers, holding what it converts to
 * the sheet's limits. Text must match a pattern first, then passes through columnNumber and
 * checkCell. Range text is split at the colon, both halves go through the same checks, and the
 * corners are sorted so that top <= bottom and left <= right. Bad input throws through reject,
 * except in columnNumber, which returns 0 and leaves the decision to its caller.
 */
#include "platform/excel/cellref.h"

#include "platform/apperror.h"

#include <QRegularExpression>

namespace excel {

namespace {

[[noreturn]] void reject(const QString& what) {
    throw AppError(err::CellAddressRejected, QStringLiteral("Geçersiz hücre adresi: %1").arg(what));
}

void checkCell(int row, int column, const QString& what) {
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns) reject(what);
}

}  // namespace

QString columnName(int column) {
    if (column < 1 || column > MaxColumns) reject(QString::number(column));
    QString s;
    // Column letters have no zero digit, so 1 is taken off before each division: 28 gives
    // remainder 1 ("B"), then 1 gives 0 ("A"), making "AB".
    while (column > 0) {
        const int rem = (column - 1) % 26;
        s.prepend(QChar('A' + rem));
        column = (column - 1) / 26;
    }
    return s;
}

int columnNumber(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < 'A' || u > 'Z') return 0;
        n = n * 26 + (u - 'A' + 1);
    }
    // Three letters can exceed the sheet: "XFD" is 16384 and passes, "XFE" gives 0.
    return n <= MaxColumns ? n : 0;
}

QString cellName(int row, int column) {
    checkCell(row, column, QStringLiteral("%1,%2").arg(row).arg(column));
    return columnName(column) + QString::number(row);
}

CellAddress::CellAddress(int r, int c) : row(r), column(c) {
    checkCell(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

CellAddress::CellAddress(const QString& a1) {
    // Dollars are matched but not kept. Seven digits at most keep toInt from overflowing; row 0 or
    // 9999999 still matches and is stopped by checkCell.
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = re.match(a1.trimmed());
    if (!m.hasMatch()) reject(a1);
    column = columnNumber(m.captured(1));
    row = m.captured(2).toInt();
    if (column == 0) reject(a1);
    checkCell(row, column, a1);
}

RangeAddress::RangeAddress(const CellAddress& a, const CellAddress& b)
    : top(std::min(a.row, b.row)), left(std::min(a.column, b.column)),
      bottom(std::max(a.row, b.row)), right(std::max(a.column, b.column)) {}

RangeAddress::RangeAddress(const QString& text) {
    const QString t = text.trimmed();
    const int colon = t.indexOf(':');
    if (colon < 0) {
        *this = RangeAddress(CellAddress(t));
        return;
    }
    // Dollars go before the shape is judged, so "$6:$4" counts as whole rows and becomes rows 4 to
    // 6.
    const QString a = t.left(colon).remove('$'), b = t.mid(colon + 1).remove('$');
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{1,3}$"));
    if (digits.match(a).hasMatch() && digits.match(b).hasMatch()) {
        const int r1 = a.toInt(), r2 = b.toInt();
        checkCell(r1, 1, text);
        checkCell(r2, 1, text);
        *this = rows(std::min(r1, r2), std::max(r1, r2));
    } else if (letters.match(a).hasMatch() && letters.match(b).hasMatch()) {
        const int c1 = columnNumber(a), c2 = columnNumber(b);
        if (c1 == 0 || c2 == 0) reject(text);
        *this = columns(std::min(c1, c2), std::max(c1, c2));
    } else {
        // Refused here so that the error quotes the whole text, not just the second half.
        if (b.contains(':')) reject(text);
        *this = RangeAddress(CellAddress(a), CellAddress(b));
    }
}

RangeAddress RangeAddress::rows(int first, int last) {
    checkCell(first, 1, QString::number(first));
    checkCell(last, 1, QString::number(last));
    RangeAddress r;
    r.top = first;
    r.bottom = last;
    r.left = 1;
    r.right = MaxColumns;
    return r;
}

RangeAddress RangeAddress::columns(int first, int last) {
    checkCell(1, first, QString::number(first));
    checkCell(1, last, QString::number(last));
    RangeAddress r;
    r.left = first;
    r.right = last;
    r.top = 1;
    r.bottom = MaxRows;
    return r;
}

// Whole rows or columns are written by their corners: rows 4 to 6 give "A4:XFD6".
QString RangeAddress::name() const {
    if (isSingleCell()) return cellName(top, left);
    return cellName(top, left) + ':' + cellName(bottom, right);
}

}  // namespace excel
