#pragma once
// What the database layer does below Qt SQL: the functions and the collation
// registered on each raw SQLite handle, and the mapping of SQLite failures to the
// runtime's error numbers.
#include <QString>
#include <QVariant>

#include "platform/apperror.h"

struct sqlite3;
class QSqlError;

namespace db::detail {

// Replaces NOCASE and LIKE with the Turkish rules and adds the Jet functions.
void registerFunctions(sqlite3* handle);

// Values on their way into and out of a statement (Empty/Null, flags, dates).
QVariant toSql(const QVariant& v);
QVariant fromSql(const QVariant& v);

// A failure of SQLite (extended result code and message) as an AppError.
// Our own SQL functions report "AppError <n>: ..." and keep their number n.
AppError mapError(int sqliteCode, const QString& message, const QString& statement);
AppError mapError(const QSqlError& error, const QString& statement);

}  // namespace db::detail
