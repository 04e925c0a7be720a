#pragma once
// The store part of what a document window of this folder stands on: the stored
// record it loaded (a CMR note, a carnet, an AVIS notice, a transport
// contract), so that its save and its delete never go over another
// workstation's change unseen.
//
// Each store describes its record once, as core describes a record kind
// (core/recordkind.h: the table, the key and the columns its window shows or
// writes, each read as the window reads it, with the caption a refusal names
// and the box it focuses), and keeps two small functions: the load-side note
// (noteRecord, inside the load's read snapshot) and the save-side check
// (requireRecord, first inside the save's or delete's write transaction).
// A column the window never shows, a Null where the window shows the empty
// text and a date not stored where none is shown change no stamp. The save
// returns the new basis read inside its transaction; the window takes it only
// after the commit.
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/ledger.h"
#include "core/recordkind.h"

namespace db { class Connection; }

namespace documents {

// A document's record kind and its columns are core's.
using ShownColumn = core::Column;
using RecordKind = core::RecordKind;

// What a window holds of the record on screen: the key it loaded (none for a
// new record) and core's basis over its row.
struct RecordBasis {
    std::optional<qint64> key;
    core::Basis basis;
    // What the save of the record as loaded would write, by column: the save
    // writes only what differs from it (none noted: every column).
    core::Values loaded;

    bool holds(qint64 id) const { return key && *key == id; }
};

// Load side: the basis of the record of `id`, read inside the load's snapshot.
RecordBasis noteRecord(db::Connection& c, const RecordKind& kind, qint64 id);

// Notes in `b` what the save of the record as loaded would write: `values`,
// the store's own values of the record read (in the order of the kind's
// written columns), with the texts the kind reads trimmed trimmed, as the
// window hands its boxes back. A store whose values refuse what is stored (a
// text longer than its column) notes nothing: its save then writes every column.
RecordBasis withLoaded(RecordBasis b, const RecordKind& kind, const std::function<QVariantList()>& values);
// The save's values by column name, in the kind's written order.
core::Values byColumn(const RecordKind& kind, const QVariantList& values);
// The update of the record loaded (Standing::Unchanged): only the columns
// whose value differs from what was loaded (core::updateRecord), so a stored
// form the window cannot show (a date it does not read, a Null shown as "")
// stays until the clerk types over it. The number of columns written.
int updateRecord(db::Connection& c, const RecordKind& kind, qint64 id, const RecordBasis& on, const QVariantList& values);
// A new record through the kind's door (core::insertRecord): the kind's
// written columns, under the next ID the table issues. The new ID.
qint64 insertRecord(db::Connection& c, const RecordKind& kind, const QVariantList& values);
// The kind's written columns, quoted, in its order: what a read of a record
// selects, so the store's values and its reads name the columns once.
QString columnList(const RecordKind& kind);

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
// key held by it (core::findRecord, joining the save's transaction). Refuses
// with RecordRefused, nothing written:
//  - the record loaded was changed at another workstation (core's wording,
//    naming the first shown field that changed and focusing its box);
//  - it was deleted there, unless `goneMayBeNew` (a save that stores such a
//    record anew: DeletedElsewhere is answered);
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

// The refusal of a text longer than its column, naming the field by its
// caption: "<caption> En Fazla N Karakter Olabilir." (the windows' own words).
QString tooLongMessage(const QString& caption, int size);

}  // namespace documents
