/*
 * Finds the cell references inside a formula's text, lets a callback change each one, and puts the
 * formula back together with everything else copied as it stood. The scanner skips string literals
 * and tries parseRef only where a name could begin; parseRef reads an optional sheet prefix and
 * one or two sides through parsePart. The remaining functions are arithmetic on row and column
 * numbers, for inserted or deleted lines and for a moved formula. Throughout, a row or column of 0
 * means that the reference does not have one.
 */
#include "platform/excel/formularefs.h"

#include "platform/excel/cellref.h"

namespace excel::detail {

namespace {

bool isNameChar(QChar ch) { return ch.isLetterOrNumber() || ch == '_' || ch == '.'; }

struct Part {
    int row = 0, column = 0;
    bool absRow = false, absColumn = false;
};

// One side of a reference at `pos`: "$A$1", "A", "$12"; the end position or -1.
int parsePart(const QString& f, int pos, Part& part) {
    const int n = int(f.size());
    int p = pos;
    bool absC = false;
    if (p < n && f[p] == '$') { absC = true; ++p; }
    // Up to four letters and eight digits are read, one more than a valid side has, so "ABCD1"
    // fails in columnNumber instead of being cut to "ABC".
    const int lettersStart = p;
    while (p < n && p - lettersStart < 4 && f[p].isLetter() && f[p].unicode() < 128) ++p;
    const QString letters = f.mid(lettersStart, p - lettersStart);
    bool absR = false;
    int q = p;
    if (q < n && f[q] == '$') { absR = true; ++q; }
    const int digitsStart = q;
    while (q < n && q - digitsStart < 8 && f[q].isDigit()) ++q;
    const QString digits = f.mid(digitsStart, q - digitsStart);
    part = {};
    if (!letters.isEmpty()) {
        part.column = columnNumber(letters);
        if (part.column == 0) return -1;
        part.absColumn = absC;
    } else if (absC) {
        absR = true;  // "$12": the dollar belonged to the row
    }
    if (!digits.isEmpty()) {
        part.row = digits.toInt();
        if (part.row < 1 || part.row > MaxRows) return -1;
        part.absRow = absR;
        return q;
    }
    // A lone column such as "A" passes with row 0, since it may be half of "A:C"; "A$" does not.
    if (letters.isEmpty() || absR) return -1;
    return p;
}

// A reference starting at `pos`, with its optional sheet prefix; the end or -1.
int parseRef(const QString& f, int pos, FormulaRef& ref, QString& prefix) {
    const int n = int(f.size());
    int p = pos;
    prefix.clear();
    ref = {};
    // In a quoted sheet name '' stands for one quote: 'It''s'!A1 gives the sheet It's, while the
    // prefix keeps the text as written, up to and including the "!".
    if (f[p] == '\'') {
        int q = p + 1;
        QString name;
        while (q < n) {
            if (f[q] == '\'') {
                if (q + 1 < n && f[q + 1] == '\'') { name += '\''; q += 2; continue; }
                break;
            }
            name += f[q++];
        }
        if (q + 1 >= n || f[q + 1] != '!') return -1;
        prefix = f.mid(p, q + 2 - p);
        ref.sheet = name;
        p = q + 2;
    } else {
        int q = p;
        while (q < n && isNameChar(f[q])) ++q;
        if (q > p && q < n && f[q] == '!') {
            prefix = f.mid(p, q + 1 - p);
            ref.sheet = f.mid(p, q - p);
            p = q + 1;
        }
    }
    Part a, b;
    int e = parsePart(f, p, a);
    if (e < 0) return -1;
    bool range = false;
    // When the second side does not parse or has another shape, the first stands alone: in
    // "A1:OFFSET(" only A1 is the reference, and the colon is left to the scanner.
    if (e < n && f[e] == ':') {
        const int e2 = parsePart(f, e + 1, b);
        if (e2 > 0) {
            const bool sameShape = (a.row > 0) == (b.row > 0) && (a.column > 0) == (b.column > 0);
            if (sameShape) { range = true; e = e2; }
        }
    }
    // What follows can show that this was no reference: "LOG10(" is a function call, although
    // LOG10 alone would be a cell.
    if (e < n && (isNameChar(f[e]) || f[e] == '(' || f[e] == '!' || f[e] == '$')) return -1;
    if (!range) {
        // This also drops plain numbers: the 12 in "A1+12" parses as row 12.
        if (a.row == 0 || a.column == 0) return -1;  // a lone column or row is no reference
        ref.kind = FormulaRef::Cell;
        b = a;
    } else if (a.row > 0 && a.column > 0) {
        ref.kind = FormulaRef::Area;
    } else if (a.row > 0) {
        ref.kind = FormulaRef::Rows;
    } else {
        ref.kind = FormulaRef::Columns;
    }
    ref.r1 = a.row; ref.c1 = a.column; ref.absR1 = a.absRow; ref.absC1 = a.absColumn;
    ref.r2 = b.row; ref.c2 = b.column; ref.absR2 = b.absRow; ref.absC2 = b.absColumn;
    return e;
}

QString partText(int row, int column, bool absRow, bool absColumn) {
    QString s;
    if (column > 0) s += (absColumn ? "$" : "") + columnName(column);
    if (row > 0) s += (absRow ? "$" : "") + QString::number(row);
    return s;
}

// The sheet is not written here, and for a single cell only the first corner counts, so changes to
// r2 or c2 are lost.
QString refText(const FormulaRef& r) {
    const QString a = partText(r.r1, r.c1, r.absR1, r.absC1);
    if (r.kind == FormulaRef::Cell) return a;
    return a + ':' + partText(r.r2, r.c2, r.absR2, r.absC2);
}

}  // namespace

// A false from `fn` puts #REF! after the kept sheet prefix. On true, `fn` must leave the numbers
// within the sheet: columnName throws on a column that is too large, but rows are written
// unchecked.
QString rewriteFormulaRefs(const QString& formula, const std::function<bool(FormulaRef&)>& fn) {
    QString out;
    out.reserve(formula.size() + 8);
    const int n = int(formula.size());
    int i = 0;
    while (i < n) {
        const QChar ch = formula[i];
        if (ch == '"') {  // a string literal, "" inside it is one quote
            int q = i + 1;
            while (q < n) {
                if (formula[q] == '"') {
                    if (q + 1 < n && formula[q + 1] == '"') { q += 2; continue; }
                    break;
                }
                ++q;
            }
            out += formula.mid(i, q + 1 - i);
            i = q + 1;
            continue;
        }
        // Without this test the scan could start in the middle of a name and take its tail for a
        // cell.
        const bool boundary = i == 0 || !(isNameChar(formula[i - 1]) || formula[i - 1] == '$' ||
                                          formula[i - 1] == '\'' || formula[i - 1] == '#');
        if (boundary && (ch == '$' || ch == '\'' || ch.isLetterOrNumber() || ch == '_')) {
            FormulaRef ref;
            QString prefix;
            const int end = parseRef(formula, i, ref, prefix);
            if (end > 0) {
                out += prefix + (fn(ref) ? refText(ref) : QStringLiteral("#REF!"));
                i = end;
                continue;
            }
            // Not a reference: copy the whole name so that its tail is not taken for one.
            int q = i;
            if (ch == '\'') {
                out += ch;
                i = q + 1;
                continue;
            }
            while (q < n && (isNameChar(formula[q]) || formula[q] == '$')) ++q;
            out += formula.mid(i, std::max(1, q - i));
            i = std::max(i + 1, q);
            continue;
        }
        out += ch;
        ++i;
    }
    return out;
}

// Moves the span a..b for `delta` lines inserted before `at`, or for -delta lines deleted from
// `at` on. False means the whole span was deleted; a and b are then unchanged.
bool shiftSpan(int& a, int& b, int at, int delta) {
    if (delta > 0) {
        if (a >= at) a += delta;
        if (b >= at) b += delta;
        return true;
    }
    const int count = -delta, end = at + count - 1;
    if (b < at) return true;
    if (a > end) {
        a -= count;
        b -= count;
        return true;
    }
    // The ends are cut to what survives. Deleting 4 and 5 turns 3..8 into 3..6 and 5..9 into 4..7;
    // for 4..5 it gives 4 and 3, an empty span.
    const int na = a < at ? a : at;
    const int nb = b > end ? b - count : at - 1;
    if (nb < na) return false;
    a = na;
    b = nb;
    return true;
}

// Returns 0 for a deleted position, which no 1-based line can have: deleting 4 and 5 maps 5 to 0
// and 6 to 4.
int shiftPosition(int p, int at, int delta) {
    if (delta > 0) return p >= at ? p + delta : p;
    const int count = -delta;
    if (p < at) return p;
    if (p < at + count) return 0;
    return p - count;
}

// Absolute and absent coordinates stay put. On false the reference may be partly moved already, so
// its numbers must not be used.
bool translateRef(FormulaRef& ref, int dRow, int dColumn) {
    auto move = [](int& v, bool abs, int d, int max) {
        if (v == 0 || abs) return true;
        v += d;
        return v >= 1 && v <= max;
    };
    return move(ref.r1, ref.absR1, dRow, MaxRows) && move(ref.r2, ref.absR2, dRow, MaxRows) &&
           move(ref.c1, ref.absC1, dColumn, MaxColumns) && move(ref.c2, ref.absC2, dColumn, MaxColumns);
}

}  // namespace excel::detail
