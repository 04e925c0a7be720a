#pragma once
// One description of a stored record kind as its window shows and writes it,
// and everything a save of a loaded record stands on, derived from it:
//
//  - the basis note at load: noteRecord(), inside the load's read snapshot;
//  - the check inside the save's (or delete's) write transaction:
//    requireRecord(), first, before anything is written;
//  - the refusal's words: the core wording of core/elsewhere.h, naming the
//    record as the kind calls it ("Bu Kayıt", "Bu Kart") and the label of the
//    first column that reads otherwise, focusing its box;
//  - the rows the save writes: the kind's door below (insertRecord,
//    updateRecord, deleteRecord), the kind's written columns of the row of
//    the key, nothing around them.
//
// Each column says how the window reads it, and the basis digests exactly
// that: a Null the window shows as "" reads as "", a Null number as 0, a date
// not stored stays not stored (and "" is no date either). So a record an
// earlier build or another tool left with Nulls, saved unchanged at another
// workstation, still reads as it did, and one whose shown value changed does not.
//
// A kind with no columns stands on its whole row (every column but User_Code
// and the ignored ones), as the one-row cards do.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "core/basis.h"
#include "core/elsewhere.h"

namespace db { class Connection; }

namespace core {

// How the window reads a stored value.
enum class Reads {
    AsStored,   // the value as stored, its type too
    Text,       // a text written back as shown: Null reads as ""
    Trimmed,    // a text the save stores trimmed: Null reads as "", blanks around do not count
    Number,     // a number: Null reads as 0, 0 and 0.0 alike
    Flag,       // a check box: anything but 0 is ticked, Null is not
    Day,        // a date, its day alone; Null (and "") stays a date not stored
};

// A column the window shows or writes.
struct Column {
    QString name;                  // the table's column
    Reads reads = Reads::AsStored;
    QString label = {};            // the box's caption, named by a refusal ("" names none)
    QString box = {};              // the box's objectName, focused by a refusal
    QString expression = {};       // in place of `reads`: how the window reads it, an SQL
                                   // expression over the row (the program's own text)
    bool written = true;           // the save writes it (updateRecord, insertRecord)
    bool noted = true;             // the basis stands on it (group()); false: a column the
                                   // save may write that no box of the record shows
};

// What the basis digests of a column: an SQL expression over the row.
QString readExpression(const Column& column);

// A stored record kind.
struct RecordKind {
    QString table;
    QString key;                       // the column a record is found and grouped by
    std::vector<Column> columns = {};  // what the window shows or writes; none: the whole row
    QStringList ignored = {};          // whole row: columns left out besides User_Code
    QString part = QStringLiteral("Bu Kayıt");    // how a refusal names the record
    QString reopenWhat = QStringLiteral("Kaydı"); // reopen()'s word for it (accusative)
    QString filter = {};               // rows of the table that are records of the kind

    // The rows the basis notes: the key's row over the shown columns alone,
    // each read as the window reads it.
    RowGroup group() const;
    // The column of the name (case ignored); nullptr when the kind has none.
    const Column* column(const QString& name) const;
};

// A plain text read as the window reads it: stored trimmed, or as typed.
Column trimmedColumn(const QString& name, const QString& label, const QString& box);
Column textColumn(const QString& name, const QString& label, const QString& box);
Column dayColumn(const QString& name, const QString& label, const QString& box);

// Load side, inside the load's read snapshot: notes the record of the key.
void noteRecord(db::Connection& c, Basis& basis, const RecordKind& kind, const QVariant& key);

// One part of a record a save stands on: the rows of a group under a key,
// with the name a refusal gives the part ("" for the record itself) and,
// where the group is a kind's, the kind that labels its columns.
struct RecordPart {
    RowGroup group;
    QVariant key;
    QString what = {};
    const RecordKind* kind = nullptr;
};

// What a save or delete found of the record it loaded, inside its transaction.
struct Found {
    RecordStanding standing = RecordStanding::Unchanged;
    QString what;    // the part that reads otherwise ("" the record itself)
    QString label;   // the label of its first column that reads otherwise, "" when none can be named
    QString box;     // that column's box
};

// Where the parts stand: Gone when `stands` says the record is no longer
// there (asked first); else Unchanged when every part of the basis still
// reads as noted and it holds each part; else Changed, naming the first part
// and column that read otherwise. Nothing is written.
Found findRecord(db::Connection& c, const Basis& basis, const QList<RecordPart>& parts,
                 const std::function<bool()>& stands);

// The first of the kind's labelled columns (in the kind's order) whose value in
// the row of the key reads now otherwise than the basis noted (changedColumnOf);
// nullptr when none can be named: nothing changed, the basis does not hold the
// row, a row added or taken away, or only columns without a label changed. Only reads: for a save
// that stands on more than the row (a core::BasisWrite over the row and its
// postings) to name the box once its check refused.
const Column* changedColumn(db::Connection& c, const Basis& basis, const RecordKind& kind, const QVariant& key);

// ---- Which column of a row reads otherwise: named by the column's name, never
// by its place, so a column added to a kind or moved in it is named as it is.

// What reads otherwise between two readings of one row of a kind.
struct ColumnChange {
    bool changed = false;            // some column compared reads otherwise
    const Column* column = nullptr;  // the first of the kind's labelled columns that does, in the kind's
                                     // order; nullptr when only columns without a label do
    explicit operator bool() const { return changed; }
};

// Two readings of one row of the kind (each its values by column name, letter
// case ignored: as the basis digests them, Basis::notedRows and rowValues, or
// as a window read them, readingOf) compared by name: the kind's labelled
// columns first, in the kind's order, the first that reads otherwise named;
// then every other column either reading holds, a change that names no box.
// A column one reading lacks reads as nothing: a row there in one reading
// alone reads otherwise in each of its columns. `skipped` columns are not
// compared (a caller names them otherwise).
ColumnChange changedColumnOf(const RecordKind& kind, const RowValues& was, const RowValues& now,
                             const QStringList& skipped = {});

// What reads otherwise between two readings of a row group of many rows
// (Basis::notedRows, rowValues), the rows matched by their value of `rowKey`
// (a column each row holds once, e.g. its posting number): the first row of
// `was`, in the order given, that another desk took away or changed, else the
// first row of `now` that `was` lacks.
struct RowChange {
    enum What { None, Gone, Changed, Added };
    What what = None;
    int row = -1;          // Gone, Changed: its index in `was`; Added: in `now`
    ColumnChange column;   // Changed: the column that reads otherwise
    explicit operator bool() const { return what != None; }
};
RowChange changedRowOf(const RecordKind& kind, const QList<RowValues>& was, const QList<RowValues>& now,
                       const QString& rowKey, const QStringList& skipped = {});

// A reading of one row from its values in the order of the kind's columns, one
// value a column (a row a window read column by column from a statement built
// over the kind's columns); a value missing reads as nothing.
RowValues readingOf(const RecordKind& kind, const QStringList& values);

// The refusal's words for what was found (Changed or Gone), in core's wording:
//   "<part> Başka Bir İş İstasyonunda Değiştirilmiş (<what or label>). Kayıt Yapılmadı. Lütfen Kaydı Yeniden Açınız."
//   "<part> Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı "Yeni" İle Yeniden Giriniz."
// A delete refused on a record deleted elsewhere asks nothing more.
QString refusalText(const RecordKind& kind, const Found& found, Undone undone);

// Save side, first inside the save's or delete's write transaction: throws
// PostingRefused (the refusal's words, the focus on the changed box) unless
// the record of the key reads as the basis noted it. `stands` says whether
// the record is still there; by default, whether a row of the key is.
void requireRecord(db::Connection& c, const Basis& basis, const RecordKind& kind, const QVariant& key, Undone undone,
                   const std::function<bool()>& stands = {});

// Whether a row of the key is there (the kind's filter met).
bool recordExists(db::Connection& c, const RecordKind& kind, const QVariant& key);

// ---- The kind's door: the one way its rows are read back by key, inserted,
// updated and deleted. A store writes its kind's table through these alone.
// The writes refuse (std::logic_error) a kind whose table is not registered
// (core/kinds.h), and hold the door's DoorScope while they write.

// A record's values as its save writes them, by column name (the key column
// may be among them where the clerk can change the key).
using Values = QHash<QString, QVariant>;

// The key as stored of the record a typed key names: compared by the Turkish
// rules of letter case, blanks around not counted ("ipek1 " names "İPEK1");
// several such, the first by rowid. The stored form is what every later
// statement of the save uses, so a key stored with trailing blanks or in the
// other case is found, kept and written back as it is. nullopt when no row of
// the kind (its filter met) has it, or nothing is typed.
//
// One look-up through the key's index, however large the table: the key
// column is declared COLLATE TURKCE (or NOCASE, which the db layer makes
// TURKCE), so its index answers the exact key in either letter case. Past
// it, a key typed or stored with blanks around (space, tab, line breaks) can
// lie only where blanks sort, below every printable character under TURKCE:
// the typed key with blanks after it (between "KEY" and "KEY!") or one that
// begins with a blank (below "!"); those two ranges are read, never a trim()
// over every row. A number is found as it is.
std::optional<QVariant> storedKey(db::Connection& c, const RecordKind& kind, const QVariant& typed);

// The blanks a typed key is trimmed of (those of SQL's trim(x, char(32, 9, 10, 13))).
QString trimmedKey(const QString& typed);

// A SELECT of `columns` from `table` of the rows whose key (the column
// `key`, its name as written in the statement) reads, trimmed, as the text
// bound to parameter ?`param` (bound trimmed: trimmedKey) by the Turkish rules
// of letter case, and that meet `also` (an SQL condition, "" none): the two
// ranges of storedKey, each a branch of a UNION ALL reading the key's index
// (a bare range is what the planner takes; an OR of the two beside an ORDER
// BY or a filter it may read the table through instead). In no order.
QString keyNearSelect(const QString& columns, const QString& table, const QString& key, const QString& also, int param);

// Whether a live row of `table` other than the one of id `id` holds a code, as
// the loads find a typed one (Turkish letter case and blanks around not
// counted; `Sil` = 0 live): the key's index answers the code as typed, and one
// stored with blanks around it is looked for only past that, both in one
// statement. Built once a table (its statements kept), asked at every save.
class KeyTakenTest {
public:
    KeyTakenTest(const QString& table, const QString& keyColumn, const QString& idColumn);
    bool takenByAnother(db::Connection& c, const QString& code, const QVariant& id) const;

private:
    QString exact_;         // the code as typed, ?3; the id not to count, ?2
    QString exactOrNear_;   // that, then the trimmed code (?1) by keyNearSelect
};

// Whether two values a save would write are the same: Nulls alike, numbers by
// value (0 and 0.0; whole numbers exactly, however large), anything else as
// text, letter case and blanks counting.
bool sameValue(const QVariant& a, const QVariant& b);

// What the clerk changed: the columns of `now` whose value differs from what
// the save would have written right after the load (`loaded`, gathered from
// the boxes as the load filled them). A column missing from `loaded` counts as
// changed.
Values changedValues(const Values& loaded, const Values& now);

// The update of a loaded record: writes only the columns the clerk changed
// (changedValues), in the row of the key as stored, nothing else. A stored
// form the window cannot show (a date it does not read, Nulls shown as "")
// is kept until the clerk types over it; an unchanged save writes nothing and
// so refuses no other desk. Returns the number of columns written (0: none
// changed). A column the kind does not write is the program's fault and throws.
int updateRecord(db::Connection& c, const RecordKind& kind, const QVariant& storedKey, const Values& loaded,
                 const Values& now);

// The rows of many keys that change alike (a list marking its lines): the
// kind's written columns of `now` in the rows of the keys as stored (the
// kind's filter met), nothing else, in one statement. The keys of the rows
// written. A column the kind does not write or does not have throws.
QSet<qint64> updateRecords(db::Connection& c, const RecordKind& kind, const QList<qint64>& storedKeys,
                           const Values& now);

// The same for the rows that meet an SQL condition over the row (its
// parameters `conditionParams`, after the values' own): many rows filled
// alike by a rule, in one statement. The number of rows written.
int updateRecordsWhere(db::Connection& c, const RecordKind& kind, const QString& condition,
                       const QVariantList& conditionParams, const Values& now);

// A new record: the key and the given columns, the rest as the table's
// defaults make them.
void insertRecord(db::Connection& c, const RecordKind& kind, const QVariant& key, const Values& values);

// Deletes the record of the key as stored (the kind's filter met); the number
// of rows deleted.
int deleteRecord(db::Connection& c, const RecordKind& kind, const QVariant& storedKey);

}  // namespace core
