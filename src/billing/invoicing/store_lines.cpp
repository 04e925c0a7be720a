#include "billing/invoicing/store_lines.h"

#include "core/elsewhere.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/basis.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/tables.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace billing::invoicing::store {

namespace {

core::RecordKind lineKindOver(const core::tables::Table& table) {
    // Each column read as the table reads it (core/tables.h): a line reads
    // the same in the invoice lists and in its shipment.
    // Shown by the lists, written by no invoice; the parties, vehicle and
    // goods as the codes the list reads their names through.
    const auto shown = [&](const char* name, const char* label) {
        core::Column column = table.shown(QString::fromUtf8(name), QString::fromUtf8(label));
        column.written = false;
        return column;
    };
    const auto invoice = [&](const char* name, const char* label, bool written) {
        core::Column column = table.shown(QString::fromUtf8(name), QString::fromUtf8(label));
        column.written = written;
        return column;
    };
    core::RecordKind kind{table.table, QStringLiteral("Kayit_No"),
                          {shown("Sefer_No", "Sefer No."),
                           shown("tarih", "Tarih"),
                           shown("irs_No", "Karne No."),
                           shown("Arac_No", "Plaka"),
                           shown("Gond", "Gönderen"),
                           shown("Alici", "Alıcı"),
                           shown("Yuk_Yeri", "Yükleme Yeri"),
                           shown("Yuk_ilce", "Yükleme Yeri"),
                           shown("Bos_Yeri", "Boşaltma Yeri"),
                           shown("Bos_ilce", "Boşaltma Yeri"),
                           shown("Mal_Kodu", "Malın Cinsi"),
                           shown("Miktar", "Adet/Kg"),
                           shown("Brm", "Birim"),
                           shown("B_Fiyat", "Fiyat"),
                           shown("Tutar_Ytl", "Tutar YTL"),
                           shown("Tutar_Usd", "Tutar USD"),
                           shown("Tutar_Euro", "Tutar EURO"),
                           shown("islem_Dvz", "Pr.Brm."),
                           invoice("Ftr", "Fatura", true),
                           invoice("Ftr_No", "Fatura No", true),
                           invoice("Ftr_Tarih", "Fatura Tarihi", true),
                           invoice("Ftr_MID1", "Fatura Hesabı", false)}};
    kind.part = QStringLiteral("Bu Sevkiyat");
    kind.reopenWhat = QStringLiteral("Listeyi");
    return kind;
}

// The kind's columns over the line y, each read as the kind reads it, as
// text: one result column each, joined by the unit separator as they are
// read (lineValuesAt). Joined in SQL, each `||` copied the text so far: the
// joins were a fifth of every read of lines.
QByteArray lineValuesSql() {
    QStringList parts;
    for (const core::Column& column : invoiceLineKind().columns) {
        QString read = core::readExpression(column);
        // Every column the reading names is the line's (an invoice stamp reads Ftr too).
        for (const core::Column& named : invoiceLineKind().columns) {
            const QString name = QLatin1Char('"') + named.name + QLatin1Char('"');
            read.replace(name, QStringLiteral("y.") + name);
        }
        parts << QStringLiteral("CAST(%1 AS TEXT)").arg(read);
    }
    if (parts.size() != LineCodeCount) throw std::logic_error("the invoice line kind's columns are not LineCodeCount");
    return parts.join(QStringLiteral(", ")).toUtf8();
}

const QByteArray& lineValues() {
    static const QByteArray sql = lineValuesSql();
    return sql;
}

}  // namespace

const core::RecordKind& invoiceLineKind() {
    static const core::RecordKind kind = lineKindOver(core::tables::loadLines());
    return kind;
}

const core::RecordKind& domesticInvoiceLineKind() {
    static const core::RecordKind kind = lineKindOver(core::tables::domesticLoadLines());
    return kind;
}

bool isInvoiceColumn(const core::Column& column) {
    return column.name.startsWith(QLatin1String("Ftr"), Qt::CaseInsensitive);
}

QString ShownLines::Line::value(const QString& column) const {
    // The values stand in the kind's order, one a column: found by the column's
    // name, the text walked to it (a save asks three of every line it writes).
    const auto& columns = invoiceLineKind().columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            qsizetype from = 0;
            for (std::size_t n = 0; n < i; ++n) {
                from = values.indexOf(QChar(31), from);
                if (from < 0) return {};
                ++from;
            }
            const qsizetype to = values.indexOf(QChar(31), from);
            return values.mid(from, to < 0 ? -1 : to - from);
        }
    throw std::logic_error("a column the invoice line kind does not read: " + column.toStdString());
}

core::RowValues ShownLines::Line::reading() const {
    return core::readingOf(invoiceLineKind(), values.split(QChar(31)));
}

const char* const LineCodeColumns = lineValues().constData();

QString lineValuesAt(const db::Row& r, int first) {
    // Each value's UTF-8 as SQLite renders it (a Null as ""), then one decoding.
    QByteArray joined;
    joined.reserve(256);
    for (int i = first; i < first + LineCodeCount; ++i) {
        if (i > first) joined += '\x1f';
        joined += r.bytes(i);
    }
    return QString::fromUtf8(joined);
}

namespace {

// The 18 columns of the grid over Sefer_H_Yd y, its vehicle a and goods m; the
// four number patterns are the first four parameters. A party's title is its
// first live card; a place is the country's name and the city, Null when the
// country is unknown.
#define INVOICING_LINE_COLUMNS \
    "SELECT y.Sefer_No, FORMAT(y.tarih, 'dd.mmmm.yyyy'), y.irs_No, a.Plaka, " \
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Gond AND h.Sil = 0 LIMIT 1), " \
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Alici AND h.Sil = 0 LIMIT 1), " \
    "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Yuk_Yeri LIMIT 1)) || ' ' || TRIM(y.Yuk_ilce), " \
    "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Bos_Yeri LIMIT 1)) || ' ' || TRIM(y.Bos_ilce), " \
    "m.Mal_Bilgisi, y.Miktar, y.Brm, FORMAT(y.B_Fiyat, ?), FORMAT(y.Tutar_Ytl, ?), FORMAT(y.Tutar_Usd, ?), " \
    "FORMAT(y.Tutar_Euro, ?), y.Kayit_No, y.islem_Dvz, y.Ftr, "

// The lines' order: by goods code and loading place, a place's lines as they
// were entered. Every line is sorted before the first one comes: walking the
// goods code's index instead left SQLite to sort each code's lines between two
// rows, and a code of 10,000 lines held the window with no event answered.
// The read's first step runs off the window's thread (db::StepAside), its
// later ones on it. The unary plus keeps the column's collation.
#define LINES_ORDER "ORDER BY +y.Mal_Kodu, y.Yuk_Yeri, y.Kayit_No"

QVariantList patterns() {
    const core::NumberFormats& f = core::formats();
    return {f.LocalPriceFormat, f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
}

}  // namespace

void streamCells(db::Connection& c, const QString& sql, const QVariantList& params, ShownLines* shown,
                 const std::function<void(QStringList&)>& onLine) {
    QStringList cells;
    cells.reserve(col::Count);
    c.each(sql, params, [&](const db::Row& r) {
        cells.clear();
        for (int i = 0; i < col::Count; ++i) cells << r.text(i);
        if (shown) shown->note(cells, lineValuesAt(r, col::Count));
        onLine(cells);
    });
}

namespace {

// The goods of the line y, found as every window finds a line's goods: a code
// stored with blanks around or in the other letter case still names them.
QByteArray goodsJoin(const char* goodsTable) {
    return QStringLiteral("JOIN %1 m ON m.rowid = %2 ")
        .arg(QLatin1String(goodsTable),
             core::tables::codeRowOf(QLatin1String(goodsTable), QStringLiteral("Mal_Kodu"), QStringLiteral("y.Mal_Kodu")))
        .toUtf8();
}

// The description of a line table (the international or the domestic lines).
const core::tables::Table& tableOfLines(const QString& table) {
    return table.compare(core::tables::domesticLoadLines().table, Qt::CaseInsensitive) == 0
               ? core::tables::domesticLoadLines()
               : core::tables::loadLines();
}

// Whether the line y is invoiced, as its table reads the flag: anything but 0.
QByteArray invoicedLine() { return core::tables::loadLines().over(QStringLiteral("Ftr"), QStringLiteral("y")).toUtf8(); }

const QByteArray& uninvoicedLinesSql() {
    // The debtor is the fifth parameter (after the four patterns), its id as
    // the loads read it: blanks around a stored id do not keep a line off the list.
    static const QByteArray sql =
        QByteArray(INVOICING_LINE_COLUMNS) + lineValues() +
        " FROM Sefer_H_Yd y JOIN Kayit k ON k.Kayit_No = y.Kayit_No AND k.Sil = 0 "
        "JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No " +
        goodsJoin("Mal_Tanim_Yd") + "WHERE " +
        core::tables::loadLines().codeIs(QStringLiteral("Ftr_MID1"), QStringLiteral("y"), 5).toUtf8() + " AND NOT " +
        invoicedLine() + " AND date(y.tarih) BETWEEN ? AND ? " LINES_ORDER;
    return sql;
}

}  // namespace

const char* const UninvoicedLinesSql = uninvoicedLinesSql().constData();

namespace {
QString lineColumnsSql() {
    return QString::fromUtf8(QByteArray(INVOICING_LINE_COLUMNS) + lineValues());
}
QString invoiceLinesSql() {
    // The number is the fifth parameter (after the four patterns).
    return lineColumnsSql() + QStringLiteral(" FROM Sefer_H_Yd y JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No ") +
           QString::fromUtf8(goodsJoin("Mal_Tanim_Yd")) + QStringLiteral("WHERE ") + QString::fromUtf8(invoicedLine()) +
           QStringLiteral(" AND ") +
           core::tables::loadLines().codeIs(QStringLiteral("Ftr_No"), QStringLiteral("y"), 5) +
           QStringLiteral(" " LINES_ORDER);
}
}  // namespace
#undef INVOICING_LINE_COLUMNS
#undef LINES_ORDER

void freeAside(ShownLines&& lines) {
    if (lines.isEmpty()) return;
    auto held = std::make_shared<ShownLines>(std::move(lines));
    // The task holds the only reference: the lines go wherever it runs.
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

void eachInvoiceLine(db::Connection& c, const QString& number, const std::function<void(QStringList&)>& onLine,
                     ShownLines* shown) {
    QVariantList params = patterns();
    params << core::trimmedKey(number);
    streamCells(c, invoiceLinesSql(), params, shown, onLine);
}

void eachUninvoicedLine(db::Connection& c, const LineFilter& f, const std::function<void(QStringList&)>& onLine,
                        ShownLines* shown) {
    QVariantList params = patterns();
    params << core::trimmedKey(f.Ftr_MID1) << f.from << f.to;
    streamCells(c, QString::fromUtf8(uninvoicedLinesSql()), params, shown, onLine);
}

ListedLines uninvoicedLines(db::Connection& c, const LineFilter& f) {
    ListedLines out;
    eachUninvoicedLine(c, f, [&](QStringList& cells) { out.rows << std::move(cells); }, &out.shown);
    core::afterLoad();
    return out;
}

void ShownLines::note(const QStringList& cells, const QString& values) {
    bool whole = false;
    const qint64 key = cells.value(col::KayitNo).trimmed().toLongLong(&whole);
    if (whole) m_lines.insert(key, {cells, values});
}

void ShownLines::noteAll(const LinesNow& now) {
    for (auto it = now.cbegin(); it != now.cend(); ++it) m_lines.insert(it.key(), {it->cells, it->values});
}

namespace {

// A check's read of the lines: in the cells' places the key and the mark
// alone, then the kind's columns; over the line y alone.
QString checkColumns() {
    QStringList cells;
    for (int i = 0; i < col::Count; ++i)
        cells << (i == col::KayitNo ? QStringLiteral("y.Kayit_No") : i == col::Mark ? QStringLiteral("y.Ftr")
                                                                                     : QStringLiteral("NULL"));
    return QStringLiteral("SELECT ") + cells.join(QStringLiteral(", ")) + QStringLiteral(", ") +
           QString::fromUtf8(lineValues());
}

}  // namespace

LinesNow linesNow(db::Connection& c, const QString& columns, const QVariantList& columnParams,
                  const QString& lineTable, const QString& vehicleTable, const QString& goodsTable, bool revenue,
                  const QList<qint64>& keys, bool cells) {
    LinesNow out;
    if (keys.isEmpty()) return out;
    QJsonArray array;
    for (qint64 k : keys) array.append(k);
    QVariantList params = cells ? columnParams : QVariantList();
    params << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    // Joined as the lists join, but a line whose vehicle or goods is gone is
    // still read (its cell then differs from the one shown). A check reads
    // nothing of them: the line's own columns hold them by their codes.
    // `columns` ends with the cells and the kind's columns (LineCodeColumns).
    const QString sql = (cells ? columns : checkColumns()) +
                        QStringLiteral(", y.Ftr_MID1, y.Ftr_No, %4, %1 FROM %2 y %3"
                                       "WHERE y.Kayit_No IN (SELECT value FROM json_each(?)) "
                                       "ORDER BY y.Kayit_No")
                            .arg(revenue ? QStringLiteral("EXISTS (SELECT 1 FROM Kayit k WHERE "
                                                          "k.Kayit_No = y.Kayit_No AND k.Sil = 0)")
                                         : QStringLiteral("1"),
                                 lineTable,
                                 cells ? QStringLiteral("LEFT JOIN %1 a ON a.ID = y.Arac_No LEFT ")
                                                 .arg(vehicleTable) +
                                             QString::fromUtf8(goodsJoin(goodsTable.toUtf8().constData()))
                                       : QString(),
                                 tableOfLines(lineTable).over(QStringLiteral("Ftr"), QStringLiteral("y")));
    c.each(sql, params, [&](const db::Row& r) {
        LineNow l;
        for (int i = 0; i < col::Count; ++i) l.cells << r.text(i);
        l.values = lineValuesAt(r, col::Count);
        const qint64 key = l.cells.at(col::KayitNo).trimmed().toLongLong();
        if (out.contains(key)) return;   // a second vehicle or goods row of one code: the first
        const int after = col::Count + LineCodeCount;
        l.debtor = r.text(after);
        l.number = r.text(after + 1);
        l.invoiced = r.integer(after + 2) != 0;
        l.revenueLive = r.integer(after + 3) != 0;
        out.insert(key, std::move(l));
    });
    return out;
}

LinesNow linesNow(db::Connection& c, const QList<qint64>& keys, bool cells) {
    return linesNow(c, lineColumnsSql(), patterns(), QStringLiteral("Sefer_H_Yd"),
                    QStringLiteral("Arac_Tanim_Yd"), QStringLiteral("Mal_Tanim_Yd"), true, keys, cells);
}

namespace {

// The grid column a kind's column shows in: the one its heading names; -1
// for one the grid does not show (the invoice's own).
int gridColumnOf(const core::Column& column) {
    static const char* const headings[col::Count] = {
        "Sefer No.", "Tarih", "Karne No.", "Plaka", "Gönderen", "Alıcı", "Yükleme Yeri", "Boşaltma Yeri",
        "Malın Cinsi", "Adet/Kg", "Birim", "Fiyat", "Tutar YTL", "Tutar USD", "Tutar EURO", "KytNo", "Pr.Brm.", ""};
    if (isInvoiceColumn(column)) return -1;
    for (int i = 0; i < col::Count; ++i)
        if (column.label == QString::fromUtf8(headings[i])) return i;
    return -1;
}

QString lineName(const QStringList& shown) {
    const QString trip = shown.value(col::SeferNo).trimmed();
    return trip.isEmpty() ? QStringLiteral("Seçilen Sevkiyatlardan Biri")
                          : QStringLiteral("%1 No.lu Seferin Sevkiyatı").arg(trip);
}

core::Refusal lineRefusal(const QStringList& shown, const QString& what, const QString& field, const QString& todo) {
    return {core::elsewhere(lineName(shown), what, core::Undone::Save, todo), field};
}

core::Refusal lineChanged(const QStringList& shown, const QString& label, const QString& field, const QString& todo) {
    return {core::changedElsewhere(lineName(shown), label, core::Undone::Save, todo), field};
}

// Only an opened invoice holds lines: those it listed invoiced.
bool heldWhenRead(const QString& held, const QStringList& cells) {
    const QString stamp = cells.value(col::Mark).trimmed();
    return !held.isEmpty() && !stamp.isEmpty() && stamp != QLatin1String("0");
}

// The first shown column of the kind that reads otherwise in `now` than in
// `was`, named by its label and, where the grid's cell shows the change, the
// cell before and after (`withCells`: the line as now read with its cells);
// "" when every shown column reads as it did.
QString changedShownColumn(const ShownLines::Line& was, const LineNow& now,
                           const std::function<LineNow()>& withCells) {
    if (was.values == now.values) return {};
    const core::RecordKind& kind = invoiceLineKind();
    // The invoice's own columns are told otherwise (lineChangedElsewhere).
    QStringList invoiceColumns;
    for (const core::Column& column : kind.columns)
        if (isInvoiceColumn(column)) invoiceColumns << column.name;
    const core::ColumnChange change =
        core::changedColumnOf(kind, was.reading(), core::readingOf(kind, now.values.split(QChar(31))), invoiceColumns);
    if (!change.column) return {};
    const core::Column& column = *change.column;
    const int cell = gridColumnOf(column);
    if (cell < 0) return column.label;
    const QString shown = was.cells.value(cell).trimmed(), reads = withCells().cells.value(cell).trimmed();
    // A name read through a code shows the code's new name; a figure its
    // new amount. A cell that reads the same names the column alone.
    if (shown == reads) return column.label;
    return QStringLiteral("%1: \"%2\" İken \"%3\"").arg(column.label, shown, reads);
}

}  // namespace

std::optional<core::Refusal> lineChangedElsewhere(const ShownLines& shown, const QList<ListedLine>& lines,
                                                  const std::function<LinesNow(const QList<qint64>&, bool)>& readNow,
                                                  const QString& heldBy,
                                                  const std::optional<QString>& debtor, const QString& field,
                                                  const QString& todo) {
    const QString held = heldBy.trimmed();
    // The lines stood on: marked, or held by the invoice when read (a line
    // taken off it). A save writes only what its list read.
    QList<qint64> standing;
    for (const ListedLine& l : lines) {
        if (!shown.holds(l.Kayit_No)) return core::Refusal{core::ChangedElsewhereMessage, field};
        if (l.marked || heldWhenRead(held, shown.line(l.Kayit_No).cells)) standing << l.Kayit_No;
    }
    const LinesNow now = readNow(standing, false);
    for (const qint64 key : standing) {
        const ShownLines::Line was = shown.line(key);
        const bool wasHeld = heldWhenRead(held, was.cells);
        const auto it = now.constFind(key);
        if (it == now.cend() || (!wasHeld && !it->revenueLive))
            return core::Refusal{core::deletedElsewhere(lineName(was.cells), core::Undone::Save, todo), field};
        if (wasHeld ? (!it->invoiced || it->number.trimmed() != held) : it->invoiced) {
            if (it->invoiced && !it->number.trimmed().isEmpty())
                return lineRefusal(was.cells,
                                   QStringLiteral("%1 No.lu Faturaya Kaydedilmiş").arg(it->number.trimmed()), field,
                                   todo);
            return lineRefusal(was.cells, QStringLiteral("Faturadan Çıkarılmış"), field, todo);
        }
        if (debtor && !wasHeld && it->debtor.trimmed() != debtor->trimmed())
            return lineChanged(was.cells, invoiceLineKind().column(QStringLiteral("Ftr_MID1"))->label, field, todo);
        // A card, vehicle, place or goods renamed is no line changed: the line
        // holds each by its code.
        const auto withCells = [&] { return readNow({key}, true).value(key, *it); };
        if (const QString changed = changedShownColumn(was, *it, withCells); !changed.isEmpty())
            return lineChanged(was.cells, changed, field, todo);
    }
    return std::nullopt;
}

QList<qint64> markInvoiceLines(db::Connection& c, const core::RecordKind& kind, const ShownLines& shown,
                               const QList<ListedLine>& lines, const QString& number, const QDate& date,
                               const QString& heldBy) {
    const QString held = heldBy.trimmed();
    const QVariant day = date.isValid() ? QVariant(text::isoDate(date)) : QVariant();
    const QString ftrName = QStringLiteral("Ftr"), numberName = QStringLiteral("Ftr_No"),
                  dayName = QStringLiteral("Ftr_Tarih");
    // The lines that change alike, written together: marked or not, stood on
    // or not (a line the save does not stand on is written only while no
    // invoice holds it), and which of the three columns differ from what the
    // list read. The statements grow with the kinds of change, not the lines.
    struct Change {
        bool marked = false, stoodOn = false;
        int columns = 0;   // bits: Ftr, Ftr_No, Ftr_Tarih
        QList<qint64> keys;
    };
    std::vector<Change> changes;
    for (const ListedLine& l : lines) {
        const ShownLines::Line was = shown.line(l.Kayit_No);
        const QString loadedDay = was.value(dayName);
        const QVariant loadedFtr = was.value(ftrName).toInt(), loadedNumber = was.value(numberName),
                       loadedDate = loadedDay.isEmpty() ? QVariant() : QVariant(loadedDay);
        const QVariant nowFtr = l.marked ? 1 : 0, nowNumber = l.marked ? number : QString();
        const int columns = (core::sameValue(loadedFtr, nowFtr) ? 0 : 1) |
                            (core::sameValue(loadedNumber, nowNumber) ? 0 : 2) | (core::sameValue(loadedDate, day) ? 0 : 4);
        if (columns == 0) continue;
        const bool stoodOn = l.marked || heldWhenRead(held, was.cells);
        auto it = std::find_if(changes.begin(), changes.end(), [&](const Change& x) {
            return x.marked == l.marked && x.stoodOn == stoodOn && x.columns == columns;
        });
        if (it == changes.end()) it = changes.insert(changes.end(), Change{l.marked, stoodOn, columns, {}});
        it->keys << l.Kayit_No;
    }
    core::RecordKind free = kind;
    free.filter = QStringLiteral("NOT ") + tableOfLines(kind.table).over(ftrName, QLatin1Char('"') + kind.table + QLatin1Char('"'));
    QList<qint64> gone;
    for (const Change& change : changes) {
        core::Values now;
        if (change.columns & 1) now.insert(ftrName, change.marked ? 1 : 0);
        if (change.columns & 2) now.insert(numberName, change.marked ? number : QString());
        if (change.columns & 4) now.insert(dayName, day);
        const QSet<qint64> written = core::updateRecords(c, change.stoodOn ? kind : free, change.keys, now);
        if (change.marked)
            for (qint64 key : change.keys)
                if (!written.contains(key)) gone << key;
    }
    // In the order the lines were listed.
    QList<qint64> ordered;
    for (const ListedLine& l : lines)
        if (gone.contains(l.Kayit_No) && !ordered.contains(l.Kayit_No)) ordered << l.Kayit_No;
    return ordered;
}

int uninvoiceLines(db::Connection& c, const core::RecordKind& kind, const QString& number) {
    QList<qint64> keys;
    // The lines invoiced under the number, each read as its table reads it:
    // the flag anything but 0, the number blanks around not counted.
    const core::tables::Table& table = tableOfLines(kind.table);
    const QString self = QLatin1Char('"') + kind.table + QLatin1Char('"');
    c.each(QStringLiteral("SELECT Kayit_No FROM %1 WHERE %2 AND %3")
               .arg(self, table.over(QStringLiteral("Ftr"), self), table.codeIs(QStringLiteral("Ftr_No"), self, 1)),
           {core::trimmedKey(number)}, [&](const db::Row& r) { keys << r.integer(0); });
    const core::Values loaded{{QStringLiteral("Ftr"), 1}}, now{{QStringLiteral("Ftr"), 0}};
    int done = 0;
    for (const qint64 key : keys) done += core::updateRecord(c, kind, key, loaded, now) > 0 ? 1 : 0;
    return done;
}

std::optional<core::Refusal> lineOfAnotherAccount(const ShownLines& shown, const QList<ListedLine>& lines,
                                                  const LinesNow& now, const QString& cardId, const QString& title,
                                                  const std::function<std::optional<QString>(const QString&)>& titleOf,
                                                  const QString& field, const QString& todo) {
    for (const ListedLine& l : lines) {
        if (!l.marked) continue;
        const auto it = now.constFind(l.Kayit_No);
        if (it == now.cend() || it->debtor.trimmed() == cardId.trimmed()) continue;
        const QString debtor = it->debtor.trimmed();
        const QString billedTo = titleOf(debtor).value_or(debtor).trimmed();
        return core::Refusal{QStringLiteral("%1 \"%2\" Hesabına Ait: \"%3\" Hesabına Faturalanamaz. Kayıt Yapılmadı. %4")
                                 .arg(lineName(shown.line(l.Kayit_No).cells), billedTo, title.trimmed(), todo),
                             field};
    }
    return std::nullopt;
}

QString readLinesAgain(const QString& button) {
    return QStringLiteral("Lütfen Listeyi \"%1\" İle Yeniden Alınız.").arg(button);
}

QString unmarkOrReadAgain(const QString& button) {
    return QStringLiteral("Lütfen Sevkiyatın İşaretini Kaldırınız Ya Da Listeyi \"%1\" İle Yeniden Alınız.").arg(button);
}

std::optional<QString> debtorTitleOfLine(db::Connection& c, qint64 kayitNo) {
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT h.UNVAN FROM Sefer_H_Yd y JOIN Hesaplar h ON h.MID1 = y.Ftr_MID1 AND h.Sil = 0 "
                          "WHERE y.Kayit_No = ? LIMIT 1"),
           {kayitNo}, [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace billing::invoicing::store
