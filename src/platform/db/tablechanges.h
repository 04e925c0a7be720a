#pragma once
// A number that moves whenever rows of a table may have changed: a write
// committed in this process through any connection, or any commit of another
// process (another workstation) to an open file that holds the table. A window
// that filled a list from a table keeps the number it filled at; a number that
// moved since means rows may differ, and the list is filled again; an unmoved
// one means nobody committed to the file meanwhile (see docs/forms-behaviour.md).
#include <QString>

namespace db {

// The count for `table` (letter case ignored); it only grows. Other processes'
// commits are counted by file (PRAGMA data_version): any commit of theirs to
// a file moves the count of every table in it.
quint64 tableChanges(const QString& table);

}  // namespace db
