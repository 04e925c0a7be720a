#pragma once
#include <QString>
#include <QStringList>

namespace session {

// The session's part of "--setup": in the program folder, the program's
// executable under the name the login reads its version from
// ("DravonikYD.Exe", a link to programPath) and the updater "onlineupdate.Exe"
// stamped with the version the login expects, so the first login downloads
// nothing. Entries already there are kept. Returns one Turkish line per thing
// made; throws AppError when one cannot be made.
QStringList addSessionSetupSteps(const QString& programFolder, const QString& programPath);

// The version the login expects of the updater.
inline const QString UpdaterVersion = QStringLiteral("1.0.0.4");

}  // namespace session
