#pragma once
// The company subsystem's part of "--setup": the default picture the company
// window shows ("LOGO.BMP" in the program folder) when a company has no logo.
#include <QString>
#include <QStringList>

namespace company {

// Writes a small default "LOGO.BMP" into programFolder; a file of that name
// already there is kept. Returns one Turkish line per
// file written; throws AppError when it cannot be written.
QStringList addCompanySetupSteps(const QString& programFolder);

}  // namespace company
