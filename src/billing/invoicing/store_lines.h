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

namespace db { class Connection; }

namespace billing::invoicing::store {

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

// The codes a list reads after its col::Count cells, for the check of a line
// as shown: the names of a card, a vehicle, a place or the goods read through
// them, so that a card renamed is not a line changed.
extern const char* const LineCodeColumns;
constexpr int LineCodeCount = 8;
// Streams a list's statement whose columns are the col::Count cells, then the
// codes: the cells to onLine, and each line to `shown` when given.
void streamCells(db::Connection& c, const QString& sql, const QVariantList& params, ShownLines* shown,
                 const std::function<void(QStringList&)>& onLine);

// A line as a list would show it now, with what the list chose it by.
struct LineNow {
    QStringList cells;        // col::Count cells, as the list's statement gives them
    QStringList codes;        // LineCodeCount codes the names are read through
    QString debtor;           // Ftr_MID1
    bool invoiced = false;    // Ftr <> 0
    QString number;           // Ftr_No as stored
    bool revenueLive = true;  // its revenue posting is live (lines that have one)
};
using LinesNow = QHash<qint64, LineNow>;

// What an invoice of listed lines stands on: each line as the list showed it
// (its cells, by its Kayit_No), read by the list's own statement. A save stands
// on the lines it invoices and the lines it takes off its invoice, over what
// the list shows of them and the account they are billed to; another listed
// line, re-priced or invoiced meanwhile at another desk, does not refuse it.
// Windows carry it as one value beside the invoice's core::Basis.
class ShownLines {
public:
    struct Line {
        QStringList cells, codes;
    };
    // One line as read: its cells and codes, keyed by the Kayit_No cell.
    void note(const QStringList& cells, const QStringList& codes);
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

// The invoicing window's lines of the keys as they read now (a key with no
// line is left out): the cells as eachUninvoicedLine gives them, whoever the
// line is billed to and whether it is invoiced or not. One statement.
LinesNow linesNow(db::Connection& c, const QList<qint64>& keys);
// The same read for a list of another statement: `columns` selects the cells,
// then the codes (LineCodeColumns), over the line y, its vehicle a and goods m
// (its parameters first), from the
// tables named; `revenue`: the lines have a revenue posting (Kayit) to be live.
LinesNow linesNow(db::Connection& c, const QString& columns, const QVariantList& columnParams,
                  const QString& lineTable, const QString& vehicleTable, const QString& goodsTable, bool revenue,
                  const QList<qint64>& keys);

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
// `readNow` reads the lines it stands on (linesNow). The text is core's
// (core/elsewhere.h: "1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda
// Silinmiş. Kayıt Yapılmadı. <todo>"); `todo` says how the window reads the
// lines again.
std::optional<core::Refusal> lineChangedElsewhere(const ShownLines& shown, const QList<ListedLine>& lines,
                                                  const std::function<LinesNow(const QList<qint64>&)>& readNow,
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
