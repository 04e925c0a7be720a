#pragma once
// What a loaded document stands on, and the check its save makes of it.
//
// A document's load reads, inside one read snapshot (db::ReadTransaction), its
// own rows and the stamps of everything it will rewrite: the ledger postings it
// carries and the groups of its own rows (a shipment's load lines, a voucher's
// row, an invoice's lines, ...). The store hands this Basis back with the
// document; the window keeps it as one value and gives it back to the save.
// The save, first inside its transaction, requires the basis unchanged (one
// statement per table, whatever the number of postings), requires every row
// and posting it rewrites to be held by it (a number typed over another
// document's is not), writes, and returns the new basis read inside the same
// transaction. No window reads stamps itself.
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
#include <functional>

#include "core/ledger.h"

namespace db { class Connection; }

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
//    expenses and not a fuel voucher saved under the shipment's number.
// The expressions are the program's own text, never the user's.
struct RowGroup {
    QString table;
    QString keyColumn;
    QStringList ignored = {};
    QHash<QString, QString> digestAs = {};
    QString filter = {};

    // A name that tells groups apart: table and key column, and the filter
    // and the digested expressions where a group has them.
    QString name() const;
};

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

    bool holdsPosting(qint64 entry) const { return m_postings.contains(entry); }
    bool holdsRows(const RowGroup& group, const QVariant& key) const;
    QList<qint64> postings() const { return m_postings.keys(); }
    bool isEmpty() const { return m_postings.isEmpty() && m_rows.isEmpty(); }
    void forgetPosting(qint64 entry) { m_postings.remove(entry); }
    void clear();
    // Takes in what another basis holds (the other's stamps win).
    void merge(const Basis& other);

    // Throws PostingChangedElsewhere(field) unless every posting and row group
    // noted still reads as noted. Call it first inside the save's transaction;
    // one statement per table. Remembers that it held for the rest of that
    // transaction (see rewrite below).
    void requireUnchanged(db::Connection& c, const QString& field = {}) const;
    // Throws PostingChangedElsewhere(field) unless the basis holds the group
    // of the key / the posting: a save rewrites only what it loaded.
    void requireHolds(const RowGroup& group, const QVariant& key, const QString& field = {}) const;
    void requireHoldsPosting(qint64 entry, const QString& field = {}) const;

    // The stamps as noted (tests, diagnostics).
    EntryStamp postingStamp(qint64 entry) const { return m_postings.value(entry); }
    QByteArray rowsStamp(const RowGroup& group, const QVariant& key) const;

private:
    static QString rowKey(const RowGroup& group, const QVariant& key);
    QHash<qint64, EntryStamp> m_postings;
    struct Rows {
        RowGroup group;
        QVariant key;
        QByteArray stamp;
    };
    QHash<QString, Rows> m_rows;   // by rowKey
    mutable quint64 m_checkedIn = 0;   // write transaction whose requireUnchanged held
    mutable const db::Connection* m_checkedOn = nullptr;
    friend qint64 rewrite(db::Connection&, qint64, const Posting&, Kind, const Basis&, const QString&);
};

// The stamps of many postings at once (the same as entryStamp of each): five
// statements. Entries without a header get the empty stamp.
QHash<qint64, EntryStamp> entryStamps(db::Connection& c, const QList<qint64>& entries);
// The stamps of the groups of the keys, in the keys' order: one statement.
QList<QByteArray> rowStamps(db::Connection& c, const RowGroup& group, const QVariantList& keys);

// Tests: a document's load calls afterLoad() when its snapshot has ended and
// before the window shows what it read, where another desk's change may come.
void setAfterLoadHook(std::function<void()> hook);
void afterLoad();

// The door's rewrite of a posting a document loaded: refuses with
// PostingChangedElsewhere(field) unless the basis holds the entry and its
// posting still has the noted stamp (checked already when the basis's
// requireUnchanged held in this transaction, else read here), then rewrites.
qint64 rewrite(db::Connection& c, qint64 entry, const Posting& p, Kind kind, const Basis& basis,
               const QString& field = {});

}  // namespace core
