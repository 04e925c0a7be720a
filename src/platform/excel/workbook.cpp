/*
 * Reads, edits and writes xlsx workbooks held in memory. Workbook owns a Book, and the Sheet
 * objects it gives out are light handles, a Book pointer and an index, usable only while that Book
 * lives. Opening unpacks the zip into named parts for Book to load; saving takes the parts from
 * Book and packs them again. In between, cells, rows, column spans and merges are edited in
 * SheetData, while page setup edits the sheet's XML directly. Formats are numbers into the book's
 * shared style table, so a format change derives a new number from the old one.
 */
#include "platform/excel/workbook.h"

#include "platform/apperror.h"
#include "platform/excel/book_p.h"
#include "platform/excel/formularefs.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cstdio>

namespace excel {

using detail::Book;
using detail::CellData;
using detail::ColSpan;
using detail::FormulaRef;
using detail::RowCells;
using detail::SheetData;

namespace {

// With this start 2024-01-31 is day 45322.
const QDate DayZero(1899, 12, 30);  // day 0 of the spreadsheet's date numbers
// Limits the cells one formatting or outline call may cover, since applyStyle creates those that
// are missing. Whole rows and columns are handled before this limit is tested.
constexpr long long MaxCellsPerCall = 4'000'000;

// Unpacks the whole archive into memory, keyed by part name. One unreadable part fails the whole
// call, so no partial workbook is handed on.
std::map<QString, QByteArray> readZip(const QString& path) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) throw AppError(err::TemplateUnreadable, QStringLiteral("Çalışma kitabı açılamadı: %1").arg(path));
    std::map<QString, QByteArray> parts;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    bool ok = true;
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) { ok = false; break; }
        const QString name = QString::fromUtf8(st.name);
        // Entries ending in a slash are folders and carry no content.
        if (name.endsWith('/')) continue;
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) { ok = false; break; }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        // A read shorter than the recorded size counts as a failure. The entry is closed either
        // way, and the loop then stops on ok.
        ok = zip_fread(f, data.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(f);
        parts[name] = data;
    }
    // The archive was only read, so it is dropped without writing, after success and failure
    // alike.
    zip_discard(z);
    if (!ok) throw AppError(err::TemplateUnreadable, QStringLiteral("Çalışma kitabı okunamadı: %1").arg(path));
    return parts;
}

// Writes to a .part file beside the target and renames it at the end, so a failure before that
// leaves an existing workbook as it was. The parts must include [Content_Types].xml, because at()
// throws without it.
void writeZip(const QString& path, const std::map<QString, QByteArray>& parts) {
    auto fail = [&path]() {
        throw AppError(err::PathFileAccess, QStringLiteral("Çalışma kitabı kaydedilemedi: %1").arg(path));
    };
    const QString temp = path + QStringLiteral(".part");
    QFile::remove(temp);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) fail();
    auto add = [&](const QString& name, const QByteArray& data) {
        // The final 0 leaves the buffer in our hands. libzip reads the bytes only in zip_close, so
        // parts must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src) return false;
        if (zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            zip_source_free(src);
            return false;
        }
        return true;
    };
    // The content types come first, as office programs write them.
    bool ok = add(QStringLiteral("[Content_Types].xml"), parts.at(QStringLiteral("[Content_Types].xml")));
    for (const auto& [name, data] : parts) {
        if (ok && name != QStringLiteral("[Content_Types].xml")) ok = add(name, data);
    }
    if (!ok) {
        zip_discard(z);
        QFile::remove(temp);
        fail();
    }
    if (zip_close(z) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(z);
        QFile::remove(temp);
        fail();
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        fail();
    }
}

[[noreturn]] void rejectRange(const RangeAddress& r) {
    throw AppError(err::CellAddressRejected, QStringLiteral("Geçersiz hücre aralığı: %1").arg(r.name()));
}

// A range over the whole sheet passes both this test and the next; applyStyle asks for rows first
// and so treats it as rows.
bool wholeRows(const RangeAddress& r) { return r.left == 1 && r.right == MaxColumns; }
bool wholeColumns(const RangeAddress& r) { return r.top == 1 && r.bottom == MaxRows; }

// The span of `cols` that holds column `c` alone, split out of a wider one.
ColSpan& columnSpan(std::vector<ColSpan>& cols, int c) {
    for (size_t i = 0; i < cols.size(); ++i) {
        // A copy, because the entry is erased below. Splitting span 2-6 at column 4 leaves 2-3,
        // 5-6 and 4-4, each with the old width and style.
        ColSpan s = cols[i];
        if (c < s.min || c > s.max) continue;
        if (s.min == s.max) return cols[i];
        cols.erase(cols.begin() + long(i));
        if (s.min < c) { ColSpan a = s; a.max = c - 1; cols.push_back(a); }
        if (c < s.max) { ColSpan b = s; b.min = c + 1; cols.push_back(b); }
        s.min = s.max = c;
        cols.push_back(s);
        // The vector was rebuilt on the way here, so a reference from an earlier call must not be
        // used after a later one.
        return cols.back();
    }
    ColSpan s;
    s.min = s.max = c;
    cols.push_back(s);
    return cols.back();
}

}  // namespace

// ---- SheetData ------------------------------------------------------------

namespace detail {

// Looks without inserting, unlike at, so reading a sheet adds no cells and does not change
// lastRow. Gives null when the cell does not exist.
CellData* SheetData::find(int row, int column) {
    auto r = cells.find(row);
    if (r == cells.end()) return nullptr;
    auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

const CellData* SheetData::find(int row, int column) const {
    // The cast only shares the lookup; the non-const find changes nothing itself.
    return const_cast<SheetData*>(this)->find(row, column);
}

CellData& SheetData::at(int row, int column) {
    auto& rc = cells[row];
    auto it = rc.find(column);
    if (it != rc.end()) return it->second;
    // A new cell shows the format of its row, else of its column, as in the spreadsheet.
    CellData c;
    // A negative style means the row has no format of its own; only then are the columns asked.
    if (auto r = rows.find(row); r != rows.end() && r->second.style >= 0) {
        c.style = r->second.style;
    } else {
        for (const auto& s : cols) {
            if (column >= s.min && column <= s.max && s.style >= 0) c.style = s.style;
        }
    }
    return rc.emplace(column, c).first->second;
}

}  // namespace detail

// ---- Workbook -------------------------------------------------------------

Workbook::Workbook() : book_(std::make_unique<Book>()) {
    book_->load(detail::newBookParts(), QString(), false);
    // Gives a new workbook its one sheet, so sheet(1) works at once, which buildFromSource relies
    // on.
    book_->addSheet(QStringLiteral("Sayfa1"));
}

Workbook Workbook::open(const QString& path) {
    // Tested ahead of readZip so that a missing file gives FileNotFound, while a file that is no
    // readable archive gives TemplateUnreadable.
    if (!QFileInfo(path).isFile())
        throw AppError(err::FileNotFound, QStringLiteral("Şablon dosyası bulunamadı: %1").arg(path));
    auto book = std::make_unique<Book>();
    book->load(readZip(path), path);
    return Workbook(std::move(book));
}

Workbook::Workbook(std::unique_ptr<detail::Book> book) : book_(std::move(book)) {}
// A move hands over the pointer and leaves the Book where it is, so Sheet handles taken earlier
// keep working under the new owner.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

int Workbook::sheetCount() const { return int(book_->sheets.size()); }

Sheet Workbook::sheet(int index) const {
    // Sheets count from 1. Refusing other numbers here lets Sheet::data() index the list without a
    // test of its own.
    if (index < 1 || index > sheetCount())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Çalışma sayfası yok: %1").arg(index));
    return Sheet(book_.get(), index);
}

// Case does not matter, which fits addSheet refusing names that differ only in case.
Sheet Workbook::sheet(const QString& name) const {
    for (int i = 0; i < sheetCount(); ++i) {
        if (book_->sheets[size_t(i)]->name.compare(name, Qt::CaseInsensitive) == 0) return Sheet(book_.get(), i + 1);
    }
    throw AppError(err::SubscriptOutOfRange, QStringLiteral("Çalışma sayfası yok: %1").arg(name));
}

Sheet Workbook::addSheet(const QString& name) {
    for (const auto& s : book_->sheets) {
        if (s->name.compare(name, Qt::CaseInsensitive) == 0)
            throw AppError(err::InvalidProcedureCall, QStringLiteral("Bu adda bir sayfa zaten var: %1").arg(name));
    }
    book_->addSheet(name);
    // Relies on Book::addSheet putting the new sheet last, so that the new count is its number.
    return Sheet(book_.get(), sheetCount());
}

// The name is held twice, in the workbook XML and in SheetData. The XML entry is found by the old
// name, so s.name may change only after the loop.
void Workbook::renameSheet(int index, const QString& name) {
    SheetData& s = sheet(index).data();
    for (auto sh : book_->workbook.child("workbook").child("sheets").children("sheet")) {
        if (QString::fromUtf8(sh.attribute("name").value()) == s.name) sh.attribute("name") = name.toUtf8().constData();
    }
    s.name = name;
}

void Workbook::save(const QString& path) const { writeZip(path, book_->save()); }

QString Workbook::sourcePath() const { return book_->sourcePath; }

// ---- Sheet: values --------------------------------------------------------

SheetData& Sheet::data() const { return *book_->sheets[size_t(index_ - 1)]; }

QString Sheet::name() const { return data().name; }

namespace {
// Readies a cell for a new value: old text, rich text and formula go, the format stays. The type
// and number are left as they were, so the caller must set the type, and the number where that
// type uses it.
CellData& valueCell(SheetData& s, const CellAddress& a) {
    CellData& c = s.at(a.row, a.column);
    c.formula.clear();
    c.arrayRef.clear();
    c.richXml.clear();
    c.text.clear();
    return c;
}
}  // namespace

void Sheet::setText(const CellAddress& cell, const QString& text) {
    CellData& c = valueCell(data(), cell);
    c.type = CellData::Text;
    c.text = text;
}

void Sheet::setNumber(const CellAddress& cell, double number) {
    CellData& c = valueCell(data(), cell);
    c.type = CellData::Number;
    c.number = number;
}

void Sheet::setDate(const CellAddress& cell, const QDate& date) {
    // An invalid date empties the cell but leaves its format.
    if (!date.isValid()) {
        clearContents(cell);
        return;
    }
    CellData& c = valueCell(data(), cell);
    c.type = CellData::Number;
    c.number = double(DayZero.daysTo(date));
    // Without a date format the day count would show as a plain number, and value() would return
    // it as one. A date format already there, such as one from a template, is kept.
    if (!book_->styles.isDateFormat(c.style)) c.style = book_->styles.withNumberFormat(c.style, "mm-dd-yy");
}

void Sheet::setDateTime(const CellAddress& cell, const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        clearContents(cell);
        return;
    }
    CellData& c = valueCell(data(), cell);
    c.type = CellData::Number;
    // The time is a fraction of the day: 2024-01-31 18:00 gives 45322 + 64800000 / 86400000 =
    // 45322.75.
    c.number = double(DayZero.daysTo(dateTime.date())) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    if (!book_->styles.isDateFormat(c.style)) c.style = book_->styles.withNumberFormat(c.style, "m/d/yy h:mm");
}

void Sheet::setBool(const CellAddress& cell, bool value) {
    CellData& c = valueCell(data(), cell);
    c.type = CellData::Bool;
    c.number = value ? 1 : 0;
}

// Picks the setter by the type inside the variant. Integers pass through double, which is exact up
// to 2^53, and types without a case of their own are written as text.
void Sheet::setValue(const CellAddress& cell, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        clearContents(cell);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString: setText(cell, value.toString()); break;
    case QMetaType::QDate: setDate(cell, value.toDate()); break;
    case QMetaType::QDateTime: setDateTime(cell, value.toDateTime()); break;
    case QMetaType::Bool: setBool(cell, value.toBool()); break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::Short:
        setNumber(cell, value.toDouble());
        break;
    default: setText(cell, value.toString()); break;
    }
}

void Sheet::setFormula(const CellAddress& cell, const QString& formula) {
    QString f = formula.trimmed();
    // Kept without the sign, so =I4*J4 and I4*J4 are stored alike, and formula() puts it back. A
    // lone = leaves nothing and clears the cell.
    if (f.startsWith('=')) f.remove(0, 1);
    if (f.isEmpty()) {
        clearContents(cell);
        return;
    }
    CellData& c = valueCell(data(), cell);
    // No result is calculated here, and the old value would not belong to the new formula.
    c.type = CellData::Empty;
    c.formula = f;
}

// Visits existing cells only and creates none. Cleared cells stay in the map with their formats,
// so they still count for lastRow and lastColumn.
void Sheet::clearContents(const RangeAddress& range) {
    for (auto& [r, cells] : data().cells) {
        if (r < range.top || r > range.bottom) continue;
        for (auto& [c, cell] : cells) {
            if (c < range.left || c > range.right) continue;
            cell.type = CellData::Empty;
            cell.text.clear();
            cell.richXml.clear();
            cell.formula.clear();
            cell.arrayRef.clear();
        }
    }
}

QVariant Sheet::value(const CellAddress& cell) const {
    const CellData* c = data().find(cell.row, cell.column);
    // A formula cell gives no value, just like an empty one; formula() tells the two apart.
    if (!c || !c->formula.isEmpty()) return {};
    switch (c->type) {
    case CellData::Empty: return {};
    case CellData::Text:
    case CellData::Error: return c->text;
    case CellData::Bool: return c->number != 0;
    case CellData::Number:
        if (book_->styles.isDateFormat(c->style)) {
            // Rounding down keeps the time part positive before day 0: -0.25 becomes day -1 and
            // 0.75 of a day, which is 18:00.
            const double days = std::floor(c->number);
            const QDate d = DayZero.addDays(qint64(days));
            const qint64 ms = qRound64((c->number - days) * 86400000.0);
            // A whole day number comes back as QDate, one with a time part as QDateTime.
            if (ms == 0) return d;
            // A fraction just below 1 can round to 86400000, which is no valid time of day, so it
            // is held at the last millisecond.
            return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(std::min<qint64>(ms, 86399999))));
        }
        return c->number;
    }
    return {};
}

QString Sheet::text(const CellAddress& cell) const {
    const QVariant v = value(cell);
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 reads 0.3.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: return v.toString();
    }
}

QString Sheet::formula(const CellAddress& cell) const {
    const CellData* c = data().find(cell.row, cell.column);
    return c && !c->formula.isEmpty() ? '=' + c->formula : QString();
}

// Cells that carry only a format count too. An empty sheet gives 0.
int Sheet::lastRow() const {
    const auto& cells = data().cells;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if (!it->second.empty()) return it->first;
    }
    return 0;
}

int Sheet::lastColumn() const {
    int last = 0;
    for (const auto& [r, cells] : data().cells) {
        // Columns are in order within a row, so the last key is its rightmost cell; rows end at
        // different columns, hence the maximum.
        if (!cells.empty()) last = std::max(last, cells.rbegin()->first);
    }
    return last;
}

// ---- Sheet: formats -------------------------------------------------------

namespace {

// Applies `derive` to the format of every cell of `range`; whole rows and
// columns get the format as rows and columns, and their existing cells too.
void applyStyle(SheetData& s, const RangeAddress& range, const std::function<int(int)>& derive) {
    // Remembers the result for each old format: a range of 10,000 cells that share two formats
    // calls derive twice.
    std::map<int, int> memo;
    auto d = [&](int xf) {
        auto it = memo.find(xf);
        if (it == memo.end()) it = memo.emplace(xf, derive(xf)).first;
        return it->second;
    };
    if (wholeRows(range)) {
        for (int r = range.top; r <= range.bottom; ++r) {
            auto& rd = s.rows[r];
            // A negative style means none is set, so the new format is then derived from format 0.
            rd.style = d(std::max(0, rd.style));
            if (auto it = s.cells.find(r); it != s.cells.end()) {
                // A cell's own format wins over that of its row, so existing cells must change as
                // well. Each starts from its own format, not from the row's.
                for (auto& [c, cell] : it->second) cell.style = d(cell.style);
            }
        }
        return;
    }
    if (wholeColumns(range)) {
        for (int c = range.left; c <= range.right; ++c) {
            // This reference is good only until the next columnSpan call, so it is used up within
            // one pass.
            auto& span = columnSpan(s.cols, c);
            span.style = d(std::max(0, span.style));
        }
        for (auto& [r, cells] : s.cells) {
            for (auto& [c, cell] : cells) {
                if (c >= range.left && c <= range.right) cell.style = d(cell.style);
            }
        }
        return;
    }
    // Widened before the multiplication, because the cell count of a large range can overflow an
    // int.
    if (static_cast<long long>(range.bottom - range.top + 1) * (range.right - range.left + 1) > MaxCellsPerCall)
        rejectRange(range);
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            // Missing cells are created here, so formatting an empty range can raise lastRow and
            // lastColumn.
            auto& cell = s.at(r, c);
            cell.style = d(cell.style);
        }
    }
}

}  // namespace

// The lambda turns a cell's present format number into the one to use instead, so cells that
// differed before are handled apart. The other setters that call applyStyle have the same form.
void Sheet::setNumberFormat(const RangeAddress& range, const QString& format) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withNumberFormat(xf, format); });
}

void Sheet::setBold(const RangeAddress& range, bool bold) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withBold(xf, bold); });
}

void Sheet::setItalic(const RangeAddress& range, bool italic) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withItalic(xf, italic); });
}

void Sheet::setFont(const RangeAddress& range, const QString& name, double size) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withFont(xf, name, size); });
}

void Sheet::setHAlign(const RangeAddress& range, HAlign align) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withHAlign(xf, align); });
}

void Sheet::setWrap(const RangeAddress& range, bool wrap) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withWrap(xf, wrap); });
}

void Sheet::setBorders(const RangeAddress& range, BorderStyle style) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withBorder(xf, detail::Styles::AllEdges, style); });
}

void Sheet::setOutline(const RangeAddress& range, BorderStyle style) {
    // An outline is written into cells and has no row or column form, so whole rows and columns
    // are refused.
    if (wholeRows(range) || wholeColumns(range)) rejectRange(range);
    if (static_cast<long long>(range.bottom - range.top + 1) * (range.right - range.left + 1) > MaxCellsPerCall)
        rejectRange(range);
    std::map<std::pair<int, int>, int> memo;
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            // For A1:C3, A1 gets Top and Left, B1 gets Top, and B2 gets nothing. A single cell
            // gets all four edges.
            const int edges = (r == range.top ? detail::Styles::Top : 0) | (r == range.bottom ? detail::Styles::Bottom : 0) |
                              (c == range.left ? detail::Styles::Left : 0) | (c == range.right ? detail::Styles::Right : 0);
            // Inner cells are passed over before at is called, which would create them.
            if (!edges) continue;
            auto& cell = data().at(r, c);
            // The result depends on the edges as well as the old format, so both make up the key.
            const auto key = std::make_pair(cell.style, edges);
            auto it = memo.find(key);
            if (it == memo.end()) it = memo.emplace(key, book_->styles.withBorder(cell.style, edges, style)).first;
            cell.style = it->second;
        }
    }
}

void Sheet::setFill(const RangeAddress& range, const QColor& colour) {
    applyStyle(data(), range, [&](int xf) { return book_->styles.withFill(xf, colour); });
}

CellFormat Sheet::format(const CellAddress& cell) const {
    const SheetData& s = data();
    int style = 0;
    // Asks in the same order as SheetData::at, cell, row, then column, but creates nothing. With
    // none of them set it describes format 0.
    if (const CellData* c = s.find(cell.row, cell.column)) {
        style = c->style;
    } else if (auto r = s.rows.find(cell.row); r != s.rows.end() && r->second.style >= 0) {
        style = r->second.style;
    } else {
        for (const auto& span : s.cols) {
            if (cell.column >= span.min && cell.column <= span.max && span.style >= 0) style = span.style;
        }
    }
    return book_->styles.describe(style);
}

void Sheet::setColumnWidth(int column, double characters) {
    CellAddress(1, column);  // checks the column
    // Splitting the column out first leaves the width of its neighbours in a shared span
    // unchanged.
    auto& span = columnSpan(data().cols, column);
    span.width = characters;
    span.customWidth = true;
}

double Sheet::columnWidth(int column) const {
    for (const auto& s : data().cols) {
        if (column >= s.min && column <= s.max) return s.width;
    }
    // No span covers the column. rowHeight answers the same way for a row without an entry.
    return -1;
}

void Sheet::setRowHeight(int row, double points) {
    CellAddress(row, 1);  // checks the row
    auto& rd = data().rows[row];
    rd.height = points;
    // A negative height takes the custom mark away, so the -1 from rowHeight can be passed back
    // in.
    rd.customHeight = points >= 0;
}

double Sheet::rowHeight(int row) const {
    const auto& rows = data().rows;
    const auto it = rows.find(row);
    return it == rows.end() ? -1 : it->second.height;
}

// ---- Sheet: merges --------------------------------------------------------

void Sheet::merge(const RangeAddress& range) {
    if (range.isSingleCell()) return;
    if (wholeRows(range) || wholeColumns(range)) rejectRange(range);
    SheetData& s = data();
    // Merges must not overlap, so those touching the range are dissolved first.
    unmerge(range);
    s.merges.push_back(range);
    for (auto& [r, cells] : s.cells) {
        if (r < range.top || r > range.bottom) continue;
        for (auto& [c, cell] : cells) {
            // The top left cell speaks for the merged area and keeps its content; the others lose
            // theirs but keep their formats.
            if (c < range.left || c > range.right || (r == range.top && c == range.left)) continue;
            cell.type = CellData::Empty;
            cell.text.clear();
            cell.richXml.clear();
            cell.formula.clear();
        }
    }
}

void Sheet::unmerge(const RangeAddress& range) {
    auto& m = data().merges;
    // One shared cell is enough to remove a whole merge: unmerging B2 dissolves A1:C3.
    m.erase(std::remove_if(m.begin(), m.end(), [&](const RangeAddress& a) { return a.intersects(range); }), m.end());
}

QList<RangeAddress> Sheet::merges() const {
    QList<RangeAddress> out(data().merges.begin(), data().merges.end());
    // Sorted by top row, then left column, since the stored order depends on the edits made. The
    // result is a copy, so changing it leaves the sheet alone.
    std::sort(out.begin(), out.end(), [](const RangeAddress& a, const RangeAddress& b) {
        return std::tie(a.top, a.left) < std::tie(b.top, b.left);
    });
    return out;
}

// ---- Sheet: copying, inserting, deleting ----------------------------------

void Sheet::copyRows(int first, int last, int destination) {
    if (first > last) std::swap(first, last);
    const int count = last - first + 1;
    // Both ends of the source and of the target are checked before anything changes.
    CellAddress(first, 1);
    CellAddress(last, 1);
    CellAddress(destination, 1);
    CellAddress(destination + count - 1, 1);
    const int offset = destination - first;
    if (offset == 0) return;
    SheetData& s = data();

    std::map<int, RowCells> cells;
    std::map<int, detail::RowData> rows;
    // Copied out before the target is cleared, because the two may overlap: copying rows 1-3 to
    // row 2 would otherwise lose rows 2 and 3.
    for (auto it = s.cells.lower_bound(first); it != s.cells.end() && it->first <= last; ++it) cells.insert(*it);
    for (auto it = s.rows.lower_bound(first); it != s.rows.end() && it->first <= last; ++it) rows.insert(*it);
    std::vector<RangeAddress> merges;
    for (const auto& m : s.merges) {
        // Only merges that lie wholly within the source rows are copied.
        if (m.top >= first && m.bottom <= last) merges.push_back(m);
    }

    const int destLast = destination + count - 1;
    for (int r = destination; r <= destLast; ++r) {
        s.cells.erase(r);
        s.rows.erase(r);
    }
    // A merge goes as soon as it touches one target row, even if it reaches beyond them.
    std::erase_if(s.merges, [&](const RangeAddress& m) { return m.top <= destLast && m.bottom >= destination; });

    for (auto& [r, rc] : cells) {
        for (auto& [c, cell] : rc) {
            if (!cell.formula.isEmpty()) {
                // Copying row 5 to row 8 passes a row offset of 3. The column offset is 0, as the
                // copy moves only up or down.
                cell.formula = detail::rewriteFormulaRefs(cell.formula, [&](FormulaRef& ref) {
                    return detail::translateRef(ref, offset, 0);
                });
            }
        }
        s.cells[r + offset] = std::move(rc);
    }
    for (const auto& [r, rd] : rows) s.rows[r + offset] = rd;
    for (auto m : merges) {
        m.top += offset;
        m.bottom += offset;
        s.merges.push_back(m);
    }
}

namespace {

// Moves everything of sheet `s` on one axis: delta > 0 inserts before `at`,
// delta < 0 deletes -delta rows or columns from `at`.
void shiftAxis(Book& book, SheetData& s, bool rowAxis, int at, int delta) {
    using detail::shiftPosition;
    using detail::shiftSpan;
    const int max = rowAxis ? MaxRows : MaxColumns;
    auto spanOk = [max](int a, int b) { return a >= 1 && b <= max; };

    // Formulas of the whole book that point into this sheet.
    book.rewriteRefsTo(s, [&](FormulaRef& r) {
        // The reference is shifted in place, and false reports one that is lost or would leave the
        // sheet. Whole columns are untouched by a row shift, and whole rows by a column shift.
        if (rowAxis && r.kind != FormulaRef::Columns) return shiftSpan(r.r1, r.r2, at, delta) && spanOk(r.r1, r.r2);
        if (!rowAxis && r.kind != FormulaRef::Rows) return shiftSpan(r.c1, r.c2, at, delta) && spanOk(r.c1, r.c2);
        return true;
    });

    // Collected in a new map, because a row shifted in place could land on one that has not moved
    // yet.
    std::map<int, RowCells> cells;
    for (auto& [r, rc] : s.cells) {
        if (rowAxis) {
            const int nr = shiftPosition(r, at, delta);
            // Inserting 2 rows at 5 takes row 5 to 7; deleting 2 at 5 takes row 7 to 5. Rows whose
            // new position falls outside the sheet are dropped.
            if (nr >= 1 && nr <= max) cells[nr] = std::move(rc);
            continue;
        }
        RowCells moved;
        for (auto& [c, cell] : rc) {
            const int nc = shiftPosition(c, at, delta);
            if (nc >= 1 && nc <= max) moved[nc] = std::move(cell);
        }
        if (!moved.empty()) cells[r] = std::move(moved);
    }
    s.cells = std::move(cells);
    for (auto& [r, rc] : s.cells) {
        for (auto& [c, cell] : rc) {
            if (cell.arrayRef.isEmpty()) continue;
            // The array range is stored as text, so it is parsed, shifted and written back as a
            // name.
            RangeAddress a(cell.arrayRef);
            const bool ok = rowAxis ? shiftSpan(a.top, a.bottom, at, delta) : shiftSpan(a.left, a.right, at, delta);
            if (ok) cell.arrayRef = a.name();
        }
    }

    if (rowAxis) {
        std::map<int, detail::RowData> rows;
        for (const auto& [r, rd] : s.rows) {
            const int nr = shiftPosition(r, at, delta);
            if (nr >= 1 && nr <= max) rows[nr] = rd;
        }
        s.rows = std::move(rows);
    } else {
        std::vector<ColSpan> cols;
        for (auto c : s.cols) {
            if (shiftSpan(c.min, c.max, at, delta) && c.min <= max) {
                // A span pushed partly over the last column is cut there; one wholly beyond it was
                // dropped by the test above.
                c.max = std::min(c.max, max);
                cols.push_back(c);
            }
        }
        s.cols = std::move(cols);
    }

    std::vector<RangeAddress> merges;
    for (auto m : s.merges) {
        const bool ok = rowAxis ? shiftSpan(m.top, m.bottom, at, delta) : shiftSpan(m.left, m.right, at, delta);
        // Deleting row 6 shrinks a merge A5:A6 to one cell, which is no merge any more. A merge
        // pushed past the edge is dropped whole, not cut.
        if (ok && !m.isSingleCell() && m.bottom <= MaxRows && m.right <= MaxColumns) merges.push_back(m);
    }
    s.merges = std::move(merges);

    // Inserted rows or columns take the formats of the row above or the column to the left.
    if (delta > 0 && at > 1) {
        if (rowAxis) {
            if (auto it = s.rows.find(at - 1); it != s.rows.end() && it->second.style >= 0) {
                for (int r = at; r < at + delta; ++r) s.rows[r].style = it->second.style;
            }
            if (auto it = s.cells.find(at - 1); it != s.cells.end()) {
                const RowCells above = it->second;
                for (const auto& [c, cell] : above) {
                    // Format 0 is what a cell has anyway, so skipping it avoids filling the new
                    // rows with needless cells.
                    if (!cell.style) continue;
                    for (int r = at; r < at + delta && r <= MaxRows; ++r) s.cells[r][c].style = cell.style;
                }
            }
        } else {
            for (auto& [r, rc] : s.cells) {
                const auto it = rc.find(at - 1);
                // Only rows that have a formatted cell just left of the gap get new cells.
                if (it == rc.end() || !it->second.style) continue;
                const int style = it->second.style;
                for (int c = at; c < at + delta && c <= MaxColumns; ++c) rc[c].style = style;
            }
        }
    }
}

void checkCount(int count) {
    // The callers turn the count into a signed delta, so a negative one would swap inserting and
    // deleting.
    if (count < 1) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz satır/sütun sayısı: %1").arg(count));
}

}  // namespace

void Sheet::insertRows(int row, int count) {
    checkCount(count);
    CellAddress(row, 1);
    shiftAxis(*book_, data(), true, row, count);
}

void Sheet::deleteRows(int row, int count) {
    checkCount(count);
    CellAddress(row, 1);
    // The minus sign makes it a deletion: deleteRows(5, 2) removes rows 5 and 6.
    shiftAxis(*book_, data(), true, row, -count);
}

void Sheet::deleteColumns(int column, int count) {
    checkCount(count);
    CellAddress(1, column);
    shiftAxis(*book_, data(), false, column, -count);
}

// ---- Sheet: page setup ----------------------------------------------------

void Sheet::setOrientation(Orientation orientation) {
    auto ws = data().doc.child("worksheet");
    auto ps = detail::worksheetChild(ws, "pageSetup");
    // A paper size already in the sheet is kept.
    if (!ps.attribute("paperSize")) ps.append_attribute("paperSize") = "9";  // A4
    // Removed first, so a repeated call leaves one attribute and Default leaves none.
    ps.remove_attribute("orientation");
    if (orientation != Orientation::Default)
        ps.append_attribute("orientation") = orientation == Orientation::Landscape ? "landscape" : "portrait";
    // Margins already in the sheet are kept; the values here are in inches.
    if (!ws.child("pageMargins")) {
        auto m = detail::worksheetChild(ws, "pageMargins");
        for (auto [a, v] : {std::pair{"left", "0.7"}, {"right", "0.7"}, {"top", "0.75"}, {"bottom", "0.75"},
                            {"header", "0.3"}, {"footer", "0.3"}})
            m.append_attribute(a) = v;
    }
}

Orientation Sheet::orientation() const {
    const QString o = QString::fromUtf8(data().doc.child("worksheet").child("pageSetup").attribute("orientation").value());
    // A missing or unknown value reads as Default.
    return o == "landscape" ? Orientation::Landscape : o == "portrait" ? Orientation::Portrait : Orientation::Default;
}

void Sheet::setFitToPageWidth(bool on) {
    auto ws = data().doc.child("worksheet");
    // The scaling is switched on in sheetPr and its extent given in pageSetup;
    // fitToHeight 0 leaves the number of pages down to the rows.
    auto pr = detail::worksheetChild(ws, "sheetPr");
    auto fit = pr.child("pageSetUpPr");
    if (!fit) {
        // pageSetUpPr comes after tabColor and outlinePr.
        fit = pr.append_child("pageSetUpPr");
    }
    // Removed whether switching on or off, so no second attribute appears; the two extents below
    // are treated the same way.
    fit.remove_attribute("fitToPage");
    if (on) fit.append_attribute("fitToPage") = "1";
    auto ps = detail::worksheetChild(ws, "pageSetup");
    if (!ps.attribute("paperSize")) ps.append_attribute("paperSize") = "9";  // A4
    ps.remove_attribute("fitToWidth");
    ps.remove_attribute("fitToHeight");
    if (on) {
        ps.append_attribute("fitToWidth") = "1";
        ps.append_attribute("fitToHeight") = "0";
    }
    if (!ws.child("pageMargins")) {
        auto m = detail::worksheetChild(ws, "pageMargins");
        for (auto [a, v] : {std::pair{"left", "0.7"}, {"right", "0.7"}, {"top", "0.75"}, {"bottom", "0.75"},
                            {"header", "0.3"}, {"footer", "0.3"}})
            m.append_attribute(a) = v;
    }
}

bool Sheet::fitsToPageWidth() const {
    const auto ws = data().doc.child("worksheet");
    // A missing extent counts as 1, so fitToPage by itself means one page both ways and gives
    // false here. Only an explicit height of 0, as setFitToPageWidth writes it, gives true.
    return ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool() &&
           ws.child("pageSetup").attribute("fitToWidth").as_int(1) == 1 &&
           ws.child("pageSetup").attribute("fitToHeight").as_int(1) == 0;
}

}  // namespace excel
