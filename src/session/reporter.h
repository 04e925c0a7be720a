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

// The text ReportError shows for a number, without showing it.
QString errorMessageText(const QString& numberText);

}  // namespace session
