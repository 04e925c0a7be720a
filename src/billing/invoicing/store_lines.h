#pragma once
// The shipment lines the invoicing window lists: the uninvoiced lines of one
// debtor in a date range, and the debtor of a listed line. Each line is handed
// on as the 18 texts of the window's grid, amounts already in the company's
// patterns (core::formats()).
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/money.h"
#include "core/recordkind.h"

namespace db { class Connection; class Row; }

namespace billing::invoicing::store {

// The load line as the invoicing lists show it and an invoice marks it: the
// columns a list shows (those shown through another record by the code they
// name: the vehicle, the parties, the places, the goods), labelled as the
// lists head them, then the invoice columns: Ftr, Ftr_No and Ftr_Tarih, the
// only ones an invoice writes, and Ftr_MID1, the account it is billed to.
// The international lines (Sefer_H_Yd) and the domestic ones (Sefer_H_Yi)
// are one kind over two tables.
const core::RecordKind& invoiceLineKind();
const core::RecordKind& domesticInvoiceLineKind();
// Whether a column of the kind is one of the invoice's own (Ftr, Ftr_No,
// Ftr_Tarih, Ftr_MID1), not one the list shows.
bool isInvoiceColumn(const core::Column& column);

// The grid's columns, in the order the reads hand them on.
namespace col {
enum : int {
    SeferNo = 0, Tarih, KarneNo, Plaka, Gonderen, Alici, YuklemeYeri, BosaltmaYeri, Mal, Miktar, Birim,
    Fiyat, TutarYtl, TutarUsd, TutarEuro, KayitNo, ParaBirimi, Mark,
    Count
};
}

// One debtor's account id (Ftr_MID1) and the range of line dates, both ends included.
struct LineFilter {
    QString Ftr_MID1;
    QDate from, to;
};

class ShownLines;

// The lines of the debtor in the range that are not invoiced (Ftr 0), whose
// revenue posting is live and whose vehicle and goods code exist, ordered by
// goods code and loading place. Streams; the cells may be moved out. With
// `shown`, each line is noted there as the list shows it before it is handed on.
void eachUninvoicedLine(db::Connection& c, const LineFilter& f, const std::function<void(QStringList& cells)>& onLine,
                        ShownLines* shown = nullptr);

// The statement of eachUninvoicedLine: the four number patterns (price, YTL,
// USD, EURO), then the debtor and the two ISO dates.
extern const char* const UninvoicedLinesSql;

// The lines an invoice number holds (Ftr 1 with that number), whoever their
// parties are, in the list's order and cells.
void eachInvoiceLine(db::Connection& c, const QString& number, const std::function<void(QStringList& cells)>& onLine,
                     ShownLines* shown = nullptr);

// What a list reads after its col::Count cells, for the check of a line as
// shown: the line kind's columns over the line y, each read as the kind reads
// it, as text (a card, a vehicle, a place or the goods held by its code, so
// that a card renamed is not a line changed), LineCodeCount result columns.
extern const char* const LineCodeColumns;
constexpr int LineCodeCount = 22;
// The LineCodeColumns of a row from its column `first` as one text, the
// values joined by the unit separator (char 31), a Null as "".
QString lineValuesAt(const db::Row& r, int first);
// Streams a list's statement whose columns are the col::Count cells, then
// LineCodeColumns: the cells to onLine, and each line to `shown` when given.
void streamCells(db::Connection& c, const QString& sql, const QVariantList& params, ShownLines* shown,
                 const std::function<void(QStringList&)>& onLine);

// A line as a list would show it now, with what the list chose it by.
struct LineNow {
    QStringList cells;        // col::Count cells, as the list's statement gives them
    QString values;           // the kind's columns as read (LineCodeColumns)
    QString debtor;           // Ftr_MID1
    bool invoiced = false;    // Ftr <> 0
    QString number;           // Ftr_No as stored
    bool revenueLive = true;  // its revenue posting is live (lines that have one)
};
using LinesNow = QHash<qint64, LineNow>;

// What an invoice of listed lines stands on: each line as the list showed it
// (its cells, by its Kayit_No) and the line kind's columns as read, noted
// from the list's own statement as it streams: a basis note of each line
// would read 4,000 lines a second time. A save stands
// on the lines it invoices and the lines it takes off its invoice, over what
// the list shows of them and the account they are billed to; another listed
// line, re-priced or invoiced meanwhile at another desk, does not refuse it.
// Windows carry it as one value beside the invoice's core::Basis.
class ShownLines {
public:
    struct Line {
        QStringList cells;
        QString values;   // the kind's columns as read (LineCodeColumns)
        // The kind's column of the name as read (a column the kind lacks is
        // the program's fault and throws).
        QString value(const QString& column) const;
        // Every column of the kind as read, by name.
        core::RowValues reading() const;
    };
    // One line as read: its cells and the kind's columns, keyed by the Kayit_No cell.
    void note(const QStringList& cells, const QString& values);
    // Every line of `now` as it reads.
    void noteAll(const LinesNow& now);
    bool holds(qint64 key) const { return m_lines.contains(key); }
    // The line as read (empty when not held).
    Line line(qint64 key) const { return m_lines.value(key); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear() { m_lines.clear(); }

private:
    QHash<qint64, Line> m_lines;
};

// Frees lines a list noted as shown off the window's thread (a pool thread):
// 20,000 lines hold about half a million texts, and freeing them where a read
// ended held the window with no event answered. The texts are shared values,
// counted safely across threads; nothing else may refer to these lines.
void freeAside(ShownLines&& lines);

// The invoicing window's lines of the keys as they read now (a key with no
// line is left out): the cells as eachUninvoicedLine gives them, whoever the
// line is billed to and whether it is invoiced or not. One statement.
// Without `cells`, what a check compares alone: of the cells only the key's
// and the mark's (the others ""), the kind's columns, the debtor, the number
// and whether it is invoiced and live; the line's row read without its
// vehicle, goods, parties and places and with no figure formatted.
LinesNow linesNow(db::Connection& c, const QList<qint64>& keys, bool cells = true);
// The same read for a list of another statement: `columns` selects the cells,
// then LineCodeColumns, over the line y, its vehicle a and goods m
// (its parameters first), from the
// tables named; `revenue`: the lines have a revenue posting (Kayit) to be live.
LinesNow linesNow(db::Connection& c, const QString& columns, const QVariantList& columnParams,
                  const QString& lineTable, const QString& vehicleTable, const QString& goodsTable, bool revenue,
                  const QList<qint64>& keys, bool cells = true);

// A listed line as an invoice save takes it: its key and whether it is marked.
struct ListedLine {
    qint64 Kayit_No = 0;
    bool marked = false;
};
// The check an invoice save makes first in its transaction: every listed line
// is one the list read (else core::ChangedElsewhereMessage), and every line it
// stands on (marked, or held by the invoice when read) reads as shown: there,
// with a live revenue posting, not invoiced (or, held, still on `heldBy`),
// billed to `debtor` when given, its shown cells unchanged. The refusal names
// the line (its shipment number) and what changed; nullopt when all stand.
// `readNow` reads the lines it stands on (linesNow) without their cells
// (`cells` false) and, for a refusal that names a cell, that line with them.
// The text is core's (core/elsewhere.h: "1 No.lu Seferin Sevkiyatı Başka Bir
// İş İstasyonunda Silinmiş. Kayıt Yapılmadı. <todo>"); `todo` says how the
// window reads the lines again.
std::optional<core::Refusal> lineChangedElsewhere(const ShownLines& shown, const QList<ListedLine>& lines,
                                                  const std::function<LinesNow(const QList<qint64>&, bool cells)>& readNow,
                                                  const QString& heldBy,
                                                  const std::optional<QString>& debtor, const QString& field,
                                                  const QString& todo);

// The check that an invoice posts to the account its lines are billed to:
// the first marked line of `now` (linesNow of the lines stood on) billed to
// another card than `cardId`, refused naming the line, the account it is
// billed to (`titleOf` its card, else its id) and `title`, the account the
// invoice posts to, then `todo`, what the clerk can do; nullopt when every
// marked line is that card's.
std::optional<core::Refusal> lineOfAnotherAccount(const ShownLines& shown, const QList<ListedLine>& lines,
                                                  const LinesNow& now, const QString& cardId, const QString& title,
                                                  const std::function<std::optional<QString>(const QString&)>& titleOf,
                                                  const QString& field, const QString& todo);

// The invoice columns an invoice save writes into its listed lines, through
// the kind's door (core::updateRecord): of each line only the columns whose
// value differs from what the list read, in the row of its key. A marked line
// takes 1, the number and the date; a line listed but not marked 0, "" and
// the date. A line the save does not stand on (listed, not marked, not held
// by the invoice when read) is written only while it is not invoiced: another
// desk may have invoiced it meanwhile. Inside the save's transaction, after
// lineChangedElsewhere: the keys of marked lines whose row is gone (nothing
// written to them).
QList<qint64> markInvoiceLines(db::Connection& c, const core::RecordKind& kind, const ShownLines& shown,
                               const QList<ListedLine>& lines, const QString& number, const QDate& date,
                               const QString& heldBy);

// The lines an invoice number holds (Ftr 1 under the number as stored) taken
// off it as a delete does: Ftr 0, through the kind's door; the number and the
// date stay. The number of lines.
int uninvoiceLines(db::Connection& c, const core::RecordKind& kind, const QString& number);

// What the clerk does about a line refused: read the list again with the
// window's button ("Göster", the statement panel's "Ara"), or open the invoice
// again when it was opened.
QString readLinesAgain(const QString& button);
QString unmarkOrReadAgain(const QString& button);

// A list as a window shows it: the rows' cells and the lines as shown.
struct ListedLines {
    QList<QStringList> rows;
    ShownLines shown;
};

// eachUninvoicedLine read whole with the lines as shown.
ListedLines uninvoicedLines(db::Connection& c, const LineFilter& f);

// The short title of the live card that a line (by its Kayit_No) is billed to;
// nullopt when the line or such a card is missing.
std::optional<QString> debtorTitleOfLine(db::Connection& c, qint64 kayitNo);

}  // namespace billing::invoicing::store
