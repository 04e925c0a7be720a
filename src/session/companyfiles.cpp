#include "session/companyfiles.h"

#include <stdexcept>

namespace session {

namespace {

[[noreturn]] void notHandedIn() { throw std::logic_error("the company subsystem has not handed in its login steps"); }

CompanyFiles& files()
{
    static CompanyFiles f{[](const QString&) { notHandedIn(); }, []() -> QStringList { notHandedIn(); },
                          [](db::Connection&) -> QString { notHandedIn(); }};
    return f;
}

}  // namespace

void setCompanyFiles(CompanyFiles f)
{
    // An empty member keeps the step already in place, so calls may each hand in a part.
    if (f.repairLeftovers) files().repairLeftovers = std::move(f.repairLeftovers);
    if (f.withoutAccess) files().withoutAccess = std::move(f.withoutAccess);
    if (f.workingYear) files().workingYear = std::move(f.workingYear);
}

const CompanyFiles& companyFiles() { return files(); }

}  // namespace session
