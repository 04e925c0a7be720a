#pragma once
// The store part of what a document window of this folder stands on: the stored record it
// loaded (a CMR note, a carnet, an AVIS notice, a transport contract), so that
// its save and its delete never go over another workstation's change unseen.
//
// Each store describes its record once (a RecordKind: the table, the key and
// the columns its window shows or writes, each read as the window reads it)
// and keeps two small functions: the load-side note (noteRecord, inside the
// load's read snapshot) and the save-side check (requireRecord, first inside
// the save's or delete's write transaction). The basis is core's: one row
// group of the record's key over the shown columns alone, so a column the
// window never shows, and a Null where the window shows the empty text, change
// no stamp. The save returns the new basis read inside its transaction; the
// window takes it only after the commit.
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

#include "core/basis.h"
#include "core/ledger.h"

namespace db { class Connection; }

namespace documents {

// A column of the record that the window shows or writes.
struct ShownColumn {
    QString column;    // the table's column
    QString digest;    // how the window reads it, an SQL expression over the row ("" the column as stored)
    QString caption;   // the box's caption, named when another workstation changed it
    QString box;       // the box's objectName, focused then
};

// A stored record kind: its table, its key column and what its window shows.
struct RecordKind {
    QString table;
    QString key;
    std::vector<ShownColumn> columns;
};

// The digests of the usual columns: a text the save stores trimmed, one it
// stores as typed (Null reads as the empty text in both), a date (its day).
QString trimmedText(const QString& column);
QString typedText(const QString& column);
QString dayOf(const QString& column);

// What a window holds of the record on screen: the key it loaded (none for a
// new record), core's basis over its row, and the shown columns as loaded
// (so a refusal can name what another workstation changed).
struct RecordBasis {
    std::optional<qint64> key;
    core::Basis basis;
    QVariantList shown;

    bool holds(qint64 id) const { return key && *key == id; }
};

// Load side: the basis of the record of `id`, read inside the load's snapshot.
RecordBasis noteRecord(db::Connection& c, const RecordKind& kind, qint64 id);

// What the save or delete does with the record it stands on.
enum class Act { Save, Delete };
// What requireRecord found.
enum class Standing {
    New,                // no key: a new record
    Unchanged,          // the record loaded, as loaded: write it
    DeletedElsewhere,   // the record loaded was deleted at another workstation (only when `goneMayBeNew`)
    NoRow,              // a key the window did not load, and no row has it
};

// Save side, first inside the write transaction: the basis unchanged and the
// key held by it (core::BasisWrite, joining the save's transaction). Refuses with RecordRefused, nothing written:
//  - the record loaded was changed at another workstation ("değiştirilmiş",
//    naming the first shown field that changed and focusing its box);
//  - it was deleted there ("silinmiş"), unless `goneMayBeNew` (a save whose
//    Part stores such a record anew: DeletedElsewhere is answered);
//  - the key is not the record loaded and another record has it.
Standing requireRecord(db::Connection& c, const RecordKind& kind, std::optional<qint64> id, const RecordBasis& on,
                       Act act, bool goneMayBeNew = false);

// A save or delete refused because of another workstation; shown as the
// door's refusals are (core::showRefusal: the message, the focus on the box).
struct RecordRefused : core::PostingRefused {
    RecordRefused(QString message, QString box, bool deleted)
        : core::PostingRefused(core::Refusal{std::move(message), std::move(box)}), deleted(deleted) {}
    bool deleted;
};

// What the window says after a save that found its record deleted at another
// workstation and stored it anew (the CMR note, the AVIS notice and the
// transport contract store such a record as a new one, so the clerk's work is
// kept).
extern const QString StoredAnewMessage;

}  // namespace documents
