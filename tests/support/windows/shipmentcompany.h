#pragma once
// A company of a test's program folder, prepared for shipments
// (shipmentdata.h) as the session's company.
#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "support/programfolder.h"
#include "support/windows/shipmentdata.h"

namespace shipmentdata {

// The company TEST made in `folder` as the session's company, under clerk 001,
// prepared for shipments and its number formats loaded: the fixture of the
// save's tests on one desk.
inline db::Connection& openPreparedCompany(TestProgramFolder& folder) {
    folder.createCompany(QStringLiteral("TEST"));
    core::session().CompanyConnectionString = folder.companyConnectionString(QStringLiteral("TEST"));
    core::session().UserCode = QStringLiteral("001");
    db::Connection& c = folder.company(QStringLiteral("TEST"));
    prepareCompany(c);
    core::LoadNumberFormats(c);
    return c;
}

}  // namespace shipmentdata
