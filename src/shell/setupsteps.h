#pragma once
// The shell's part of "--setup": the update folder the program serves to
// itself (templates, transaction catalogue), copied from the build.
#include <QString>
#include <QStringList>

namespace shell {

// Copies every file under updateSource into programFolder/update/, keeping
// files already there. Returns one Turkish line per file copied; throws
// AppError when the source is missing or a file cannot be copied.
QStringList addShellSetupSteps(const QString& programFolder, const QString& updateSource);

// The update server of a program folder: its update/ folder as a file URL.
QString updateBaseUrlFor(const QString& programFolder);

}  // namespace shell
