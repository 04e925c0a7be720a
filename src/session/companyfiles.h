#pragma once
// What the login asks of the company files: the company subsystem keeps them
// and comes after the login in the build order, so it hands these in when its
// windows are registered (company::registerCompanyWindows) and the login
// includes nothing of it.
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }

namespace session {

struct CompanyFiles {
    // Mends what a creation, rename or picture save killed half-way left in the
    // program folder (MUHASEBE and images), leaving younger files alone.
    std::function<void(const QString& programFolder)> repairLeftovers;
    // Company codes no user has an access row for.
    std::function<QStringList()> withoutAccess;
    // The working year of the open company's record (AppError 94 when Null).
    std::function<QString(db::Connection&)> workingYear;
};

void setCompanyFiles(CompanyFiles files);
// The steps handed in; a step asked before the company subsystem handed it in
// is the program's fault and throws std::logic_error.
const CompanyFiles& companyFiles();

}  // namespace session
