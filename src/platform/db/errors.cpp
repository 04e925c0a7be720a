// SQLite failures as the runtime's error numbers, so that the error reporter
// finds their texts in Hata_Kod. The list is in docs/platform.md.
#include <sqlite3.h>

#include <cerrno>

#include <QRegularExpression>
#include <QSqlError>

#include "platform/db/sqlite_glue.h"

namespace db::detail {
namespace {

int numberFor(int code, const QString& message) {
    // Our own SQL functions name their number in the message.
    static const QRegularExpression own(QStringLiteral("AppError (-?\\d+):"));
    if (const auto m = own.match(message); m.hasMatch()) return m.captured(1).toInt();

    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return err::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL: return err::FieldCannotBeNull;
    case SQLITE_CONSTRAINT_FOREIGNKEY: return err::IntegrityViolation;
    case SQLITE_CONSTRAINT_CHECK: return err::ValidationRule;
    default: break;
    }
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        // Without extended codes only the message tells the kinds apart.
        if (message.contains("UNIQUE constraint") || message.contains("PRIMARY KEY"))
            return err::DuplicateKey;
        if (message.contains("NOT NULL constraint")) return err::FieldCannotBeNull;
        if (message.contains("CHECK constraint")) return err::ValidationRule;
        return err::IntegrityViolation;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return err::RecordLocked;
    case SQLITE_MISMATCH: return err::TypeMismatch;
    case SQLITE_RANGE: return err::InvalidProcedureCall;
    case SQLITE_TOOBIG: return err::Overflow;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return err::DatabaseCorrupt;
    case SQLITE_FULL: return err::DiskFull;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_NOMEM: return err::PathFileAccess;
    default: break;
    }
    if (message.contains("no such table")) return err::TableNotFound;
    if (message.contains("Parameter count mismatch")) return err::InvalidProcedureCall;
    return err::SyntaxError;
}

}  // namespace

AppError mapError(int code, const QString& message, const QString& statement) {
    QString text = message;
    if ((code & 0xff) == SQLITE_READONLY && !message.contains(QStringLiteral("AppError ")))
        text = QStringLiteral("Veritabanı salt okunur, değişiklik yazılamadı. (SQLite: %1)").arg(message);
    if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
    return AppError(numberFor(code, message), text);
}

AppError mapError(sqlite3* handle, const QString& statement) {
    const int code = sqlite3_extended_errcode(handle);
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
    // A read-only file is the installation's matter, not the user's: the text
    // names the file and where to look.
    if ((code & 0xff) == SQLITE_READONLY) {
        const char* file = sqlite3_db_filename(handle, "main");
        const QString name = file && *file ? QString::fromUtf8(file) : QStringLiteral("(geçici veritabanı)");
        QString text = QStringLiteral("Veritabanı dosyası salt okunur, değişiklik yazılamadı: %1\n"
                                      "Dosyanın, klasörünün ya da paylaşımın yazma iznini kontrol ediniz. (SQLite: %2)")
                           .arg(name, message);
        if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
        // Its own number: the reporter shows this text, which names the file,
        // with the stored one (a plain 75 told the user nothing of which file).
        return AppError(err::PermissionDenied, text);
    }
    // A full disk met while creating the journal or syncing comes as an I/O or
    // open failure; the system's error number tells it from other ones.
    const int primary = code & 0xff;
    const int system = sqlite3_system_errno(handle);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && (system == ENOSPC || system == EDQUOT)) {
        QString text = QStringLiteral("Disk dolu: %1 (SQLite: %2)")
                           .arg(QString::fromUtf8(sqlite3_db_filename(handle, "main")), message);
        if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
        return AppError(err::DiskFull, text);
    }
    return mapError(code, message, statement);
}

AppError mapError(const QSqlError& error, const QString& statement) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString message = error.databaseText();
    if (message.isEmpty()) message = error.driverText();
    return mapError(ok ? code : SQLITE_ERROR, message, statement);
}

}  // namespace db::detail
