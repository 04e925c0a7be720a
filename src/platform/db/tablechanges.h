#pragma once
// How many times rows of a table were written and committed in this process,
// through any connection. A window that filled a list from a table keeps the
// count it filled at; a count that moved since means another window saved rows
// there, and the list is filled again (see docs/forms-behaviour.md).
#include <QString>

namespace db {

// The count of committed writes to `table` (letter case ignored) since the
// first call of this function; 0 until a write after that.
quint64 tableChanges(const QString& table);

}  // namespace db
