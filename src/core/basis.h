#pragma once
// What a loaded document stands on, and the only way to write it back.
//
// A document's load reads, inside one read snapshot (db::ReadTransaction), its
// own rows and the stamps of everything it will rewrite: the ledger postings it
// carries and the groups of its own rows (a shipment's load lines, a voucher's
// row, an invoice's lines, ...). The store hands this Basis back with the
// document; the window keeps it as one plain value and gives it back to the
// save or the delete.
//
// The save or delete of a loaded document is one BasisWrite: it begins the
// transaction, requires the basis unchanged before anything else (one
// statement per table, whatever the number of postings), is the only holder
// of the ledger's rewrite and of the checks that a row or posting written is
// held by the basis (a number typed over another document's is not), and
// hands out the new basis, read inside the transaction, only once the commit
// succeeded: a failed commit leaves the caller's basis as it was. No window
// reads stamps itself.
//
// A stamp digests the business columns: a row's clerk code (User_Code) and the
// row ids a save renews with the same meaning are left out, so a desk that saves
// a document unchanged under another clerk code changes no stamp, and one that
// changes a price, an amount or a line does.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "core/ledger.h"
#include "core/posting.h"
#include "platform/db/db.h"

namespace core {

// Rows of one table that a document stands on, grouped by a key column: the
// group of key k is every row whose keyColumn equals k and that meets
// `filter` (none is a group too: a row added there later changes its stamp).
// A group stands only on what the document shows:
//  - `ignored` columns (besides User_Code, always left out) are not digested:
//    an id the save renews, a column it rewrites with the same meaning;
//  - `digestAs` digests, in place of a column, an SQL expression over the row
//    (column names unqualified): what the document reads of the column, e.g.
//    "CASE WHEN Ftr <> 0 THEN Ftr_Tarih END" for a date shown only on an
//    invoiced line, "NULLIF(Ftr_No, '')" where Null and "" read alike;
//  - `filter` is an SQL condition over the row (column names unqualified):
//    only rows meeting it belong to the group, e.g. a shipment's own trip
//    expenses and not a fuel voucher saved under the shipment's number;
//  - `columns`, when given, are the only columns digested (a record kind's
//    shown columns, core/recordkind.h): a column the window never shows
//    changes no stamp.
// The expressions are the program's own text, never the user's.
// A text key is compared by the program's Turkish rules of letter case: the
// group of "ipek1" is the group of "İPEK1", as the load finds it.
struct RowGroup {
    QString table;
    QString keyColumn;
    QStringList ignored = {};
    QHash<QString, QString> digestAs = {};
    QString filter = {};
    QStringList columns = {};

    // A name that tells groups apart: table and key column, and the filter
    // and the digested expressions where a group has them.
    QString name() const;
};

// One row of a group: its digested values by column name, each its type and
// value as the stamp digests them (a digested expression under its column's
// name). A refusal compares the rows noted with the rows now to name the row
// and the column that read otherwise.
using RowValues = QHash<QString, QByteArray>;

class Basis {
public:
    // Notes the stamps of the postings (ledger header and lines; an empty
    // stamp for a gone header): five statements however many entries.
    // Entries of 0 or below are ignored.
    void notePostings(db::Connection& c, const QList<qint64>& entries);
    void notePosting(db::Connection& c, qint64 entry) { notePostings(c, {entry}); }
    // Notes the stamps of the groups of the keys: one statement.
    void noteRows(db::Connection& c, const RowGroup& group, const QVariantList& keys);
    void noteRows(db::Connection& c, const RowGroup& group, const QVariant& key) { noteRows(c, group, QVariantList{key}); }
    // Notes the group of one key from its rows as the caller read them, each
    // appended by appendDigested in rowid order as noteRows reads them, `name`
    // being group.name() and `names` the column of each value: a record kind
    // notes its row through a statement of its own (core/recordkind.h).
    void noteDigested(const RowGroup& group, const QString& name, const QVariant& key, const QByteArray& text,
                      const QStringList& names);

    bool holdsPosting(qint64 entry) const { return m_postings.contains(entry); }
    bool holdsRows(const RowGroup& group, const QVariant& key) const;
    // The stamp noted for the group of the key (empty when not held): a refusal
    // names the part of a document that reads otherwise.
    QByteArray rowsStamp(const RowGroup& group, const QVariant& key) const;
    // The rows of the group of the key as noted, in rowid order; empty when
    // not held or when there were none.
    QList<RowValues> notedRows(const RowGroup& group, const QVariant& key) const;
    QList<qint64> postings() const { return m_postings.keys(); }
    bool isEmpty() const { return m_postings.isEmpty() && m_rows.isEmpty(); }
    void forgetPosting(qint64 entry) { m_postings.remove(entry); }
    void clear();

    // The stamp of a posting as noted (tests, diagnostics).
    EntryStamp postingStamp(qint64 entry) const { return m_postings.value(entry); }

private:
    friend class BasisWrite;
    // Throws PostingChangedElsewhere(field) unless every posting and row group
    // noted still reads as noted: one statement per table. The postings' rows
    // read go to `stored` when given.
    void requireUnchanged(db::Connection& c, const QString& field,
                          QHash<qint64, StoredPosting>* stored = nullptr) const;

    static QString rowKey(const RowGroup& group, const QVariant& key);
    static QString rowKey(const QString& groupName, const QVariant& key);
    QHash<qint64, EntryStamp> m_postings;
    struct Rows {
        RowGroup group;
        QString name;        // group.name()
        QVariant key;
        QByteArray stamp;
        QByteArray text;     // what the stamp digests, its rows in rowid order
        QStringList names;   // the column of each digested value
    };
    QHash<QString, Rows> m_rows;   // by rowKey
};

namespace detail {
// A posting as a save rewrote it: the posting, its kind and the batch its
// goods line took (0 without one).
struct WrittenPosting {
    Posting posting;
    Kind kind = Kind::Header;
    qint64 batch = 0;
    bool operator==(const WrittenPosting&) const = default;
};
}  // namespace detail

// The save or delete of a loaded document: its write transaction, standing on
// the basis the document was loaded (or last saved) with.
//
//     core::BasisWrite t(c, shown);           // BEGIN IMMEDIATE, then the basis checked
//     t.requireHolds(Group, key);             // the rows it rewrites are the loaded ones
//     ... write rows; t.rewrite(entry, posting, kind) for a held posting ...
//     t.next().noteRows(c, Group, key);       // what the document stands on now
//     shown = t.commit();                     // only once the commit succeeded
//
// The constructor begins the transaction and throws PostingChangedElsewhere
// (field) unless every posting and row group of the basis still reads as
// noted, before anything is read or written; a save that is refused or
// throws rolls back when the scope ends. Any write begun inside a read
// snapshot (db::ReadTransaction) throws: a load does not turn into a save.
// Inside a transaction of the caller's (a save unit with file steps, another
// workstation's work in the tests) it joins it, and commit() hands the next
// basis to the caller, whose outcome the outer commit decides; a window's
// store opens it outside any transaction, so its commit is the one that
// keeps the write.
//
// The delete of a loaded record asks first whether the record is still there:
// one another workstation deleted meanwhile is "gone" (the delete's own
// outcome, nothing written), not a refusal. It begins with CheckLater, asks,
// and then calls requireUnchanged() before anything is written:
//
//     core::BasisWrite t(c, shown, core::BasisWrite::CheckLater{});
//     if (!live) return false;                // gone: said as such
//     t.requireUnchanged();                   // changed: refused
//
// Nothing is written, cancelled or committed through a scope whose basis was
// not checked (a logic error: the write throws).
class BasisWrite {
public:
    struct CheckLater {};
    BasisWrite(db::Connection& c, const Basis& loaded, const QString& field = {});
    // Begins the transaction without checking the basis yet.
    BasisWrite(db::Connection& c, const Basis& loaded, CheckLater, const QString& field = {});
    BasisWrite(const BasisWrite&) = delete;
    BasisWrite& operator=(const BasisWrite&) = delete;

    // Throws PostingChangedElsewhere(field) unless every posting and row group
    // of the loaded basis still reads as noted (the check the first constructor
    // makes; a scope begun with CheckLater makes it here, once).
    void requireUnchanged();

    // Throws PostingChangedElsewhere(field) unless the loaded basis holds the
    // group of the key / the posting: a save rewrites only what it loaded.
    void requireHolds(const RowGroup& group, const QVariant& key, const QString& field = {}) const;
    void requireHoldsPosting(qint64 entry, const QString& field = {}) const;
    bool holdsPosting(qint64 entry) const { return m_loaded.holdsPosting(entry); }
    // core::entryState, answered from the rows the check read while this
    // scope has not written the posting.
    EntryState entryState(qint64 entry) const;
    // The first money line (Cari_H, by ID) of a held posting as the check read
    // it, while this scope has not written the posting: an empty row where it
    // had none; nullptr where the check did not read the posting (the caller
    // reads it itself).
    const StoredRow* checkedMoneyLine(qint64 entry) const;

    // The ledger's rewrite of a posting the document loaded (core/ledger.h's
    // rules): refuses with PostingChangedElsewhere(field) unless the basis
    // holds the entry. The number it stands under.
    qint64 rewrite(qint64 entry, const Posting& p, Kind kind, const QString& field = {});
    // Cancels (Sil = 1) or removes the document's postings, as the ledger's
    // CancelPosting, CancelPostings, RemovePosting and RemovePostingWithMoneyLine;
    // the next basis no longer holds them.
    bool cancel(qint64 entry, std::optional<QString> userCode = {});
    void cancel(const QList<qint64>& entries, std::optional<QString> userCode = {});
    void remove(qint64 entry);
    void removeWithMoneyLine(qint64 entry);

    // The basis the document stands on after this write, noted by the store
    // inside the transaction: the loaded one to begin with (without what was
    // cancelled or removed here); a store that rewrote a posting or rows notes
    // them again, or sets it whole.
    Basis& next() { return m_next; }

    // Commits; the next basis, handed out only when the commit succeeded (a
    // failed commit throws and leaves the caller's basis as it was).
    Basis commit();

private:
    // A write through a scope whose basis was not checked is the program's fault.
    void requireChecked() const;
    // Whether none of the postings, as the check read them, is a purchase.
    bool leavesPurchases(const QList<qint64>& entries) const;
    // A posting cancelled or removed: neither noted nor held any more.
    void forget(qint64 entry);
    // The patterns this save's rewrites round with, read again only when the
    // company's settings moved.
    const QStringList& patterns();

    db::Transaction m_t;
    db::Connection& m_c;
    const Basis m_loaded;
    Basis m_next;
    QString m_field;
    bool m_checked = false;
    QHash<qint64, StoredPosting> m_stored;   // the held postings' rows as the check read them
    detail::RewriteMemo m_memo;              // what this save's rewrites share
    // The postings this save rewrote in place, and what with: noted at the
    // commit with their stamps, for a later save of the same posting.
    QHash<qint64, detail::WrittenPosting> m_written;
    std::optional<QStringList> m_patterns;
    db::TableVersion m_patternsVersion;
};

// Where a record of one row group (a card, a document of one row) stands,
// checked inside the caller's write transaction: Gone when `stands` says the
// record is no longer there (asked first: a failed check inside the caller's
// transaction would end it, and a caller may go on, e.g. to store a deleted
// document anew); else Unchanged when every part of the basis still reads as
// noted and it holds the group of each key in `rows` (BasisWrite joins the
// transaction); else Changed. Nothing is written; the caller refuses in its
// own words (naming what changed) or goes on.
enum class RecordStanding { Unchanged, Changed, Gone };
struct HeldRows {
    RowGroup group;
    QVariant key;
};
RecordStanding recordStanding(db::Connection& c, const Basis& basis, const QList<HeldRows>& rows,
                              const std::function<bool()>& stands, const QString& field = {});

// The stamps of many postings at once (the same as entryStamp of each): five
// statements. Entries without a header get the empty stamp.
QHash<qint64, EntryStamp> entryStamps(db::Connection& c, const QList<qint64>& entries);
// The stamps of the groups of the keys, in the keys' order: one statement.
QList<QByteArray> rowStamps(db::Connection& c, const RowGroup& group, const QVariantList& keys);

// Appends one row's values at `plan` (indices into the row) to a group's
// digest text, as every read of a group digests a row.
void appendDigested(QByteArray& text, const db::Row& row, const QList<int>& plan);

// The rows of the group of the key as they read now, as Basis::notedRows: one
// statement.
QList<RowValues> rowValues(db::Connection& c, const RowGroup& group, const QVariant& key);

// Tests: a document's load calls afterLoad() when its snapshot has ended and
// before the window shows what it read, where another desk's change may come.
void setAfterLoadHook(std::function<void()> hook);
void afterLoad();

}  // namespace core
