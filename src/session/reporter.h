#pragma once
// The error reporter: every failure a handler does not foresee reaches the user
// as one message, its text looked up by number in Hata_Kod of config.mdb.
#include <QString>

#include "platform/apperror.h"

// Shows "Belirtilen Hata Algılandı : " and the stored text of the number, or the
// general message when Hata_Kod holds no row for it (or cannot be read).
// Works before login: it needs only ConfigConnectionString.
void ReportError(int number);
void ReportError(const AppError& e);
// The number as the trap produces it: decimal text, trimmed here.
void ReportError(const QString& numberText);

namespace session {

// Plugs ReportError into the forms layer's error trap (at program start and in
// test fixtures).
void installErrorReporter();

// The text ReportError shows for a number, without showing it. When config.mdb
// itself cannot be read, a text naming it (missing, or unreadable).
QString errorMessageText(const QString& numberText);

// The error log: each reported failure as one line (time, user, window, number
// and the full text, SQLite's message and statement included), in
// $XDG_STATE_HOME/DravonikYD/hatalar.log (~/.local/state when unset). Past
// MaxErrorLogBytes the log becomes hatalar.log.1 and a new one begins.
constexpr qint64 MaxErrorLogBytes = 1024 * 1024;
QString errorLogPath();
void logError(int number, const QString& text);

}  // namespace session
