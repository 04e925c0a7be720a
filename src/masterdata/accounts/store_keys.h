#pragma once
// A record found by the key the clerk types, by the key's index alone.
//
// A key column is declared COLLATE TURKCE, so its index already answers a key
// typed in the other Turkish case. What the index cannot answer directly is a
// key typed or stored with blanks around it (space, tab, line breaks): those
// are looked for only where such keys lie in the index. Blanks and control
// characters weigh their code unit under TURKCE, below every printable
// character, so a stored key that reads as the typed one once trimmed is
// either the typed key with blanks after it (between "KEY" and "KEY!") or
// begins with a blank (below "!"). Both ranges are a few rows at most, however
// large the table, where a comparison over trim() reads every row.
#include <QString>
#include <QVariant>
#include <optional>

namespace core { struct RecordKind; }
namespace db { class Connection; }

namespace masterdata {

// The blanks a typed key is trimmed of (those of SQL's trim(x, char(32, 9, 10, 13))).
QString trimmedKey(const QString& typed);

// A SELECT of `columns` from `table` of the rows whose key (the column
// `key`, its name as written in the statement) reads, trimmed, as the text
// bound to parameter ?`param` (bound trimmed: trimmedKey) by the Turkish rules
// of letter case, and that meet `also` (an SQL condition, "" none). Two
// branches joined by UNION ALL, each reading the key's index in one of the two
// ranges above, whatever else the statement asks (a bare range is what the
// planner takes; an OR of the two beside an ORDER BY or a filter it may read
// the table through instead). In no order.
QString keyNearSelect(const QString& columns, const QString& table, const QString& key, const QString& also, int param);

// The key as stored of the record a typed key names, as core::storedKey finds
// it (the exact key first, then by the Turkish rules of letter case, blanks
// around not counted, the first row by rowid), the second step bounded by the
// key's index. nullopt when no row of the kind (its filter met) has it, or
// nothing is typed.
std::optional<QVariant> storedKeyByIndex(db::Connection& c, const core::RecordKind& kind, const QVariant& typed);

}  // namespace masterdata
