#include "shell/shell.h"

#include "billing/invoicing/windows.h"
#include "billing/statementbilling/windows.h"
#include "company/windows.h"
#include "documents/carnets/windows.h"
#include "documents/cmr/windows.h"
#include "expenses/lists/windows.h"
#include "expenses/vouchers/windows.h"
#include "masterdata/accounts/windows.h"
#include "masterdata/codes/windows.h"
#include "masterdata/fleet/windows.h"
#include "platform/forms/form.h"
#include "session/reporter.h"
#include "session/windows.h"
#include "shell/About.h"
#include "shell/MAIN.h"
#include "shell/YENILIKLER.h"
#include "shipment/entry/windows.h"
#include "shipment/references.h"
#include "shipmentreports/windows.h"
#include "statements/windows.h"
#include "summaries/windows.h"

namespace shell {

void registerShellWindows() {
    ui::forms().registerWindow<MAIN>(QStringLiteral("MAIN"));
    ui::forms().registerWindow<About>(QStringLiteral("About"));
    ui::forms().registerWindow<YENILIKLER>(QStringLiteral("YENILIKLER"));
}

void registerProgramWindows() {
    session::registerSessionWindows();
    registerShellWindows();
    company::registerCompanyWindows();
    masterdata::registerCodeWindows();
    masterdata::registerAccountWindows();
    masterdata::registerFleetWindows();
    shipment::registerShipmentWindows();
    billing::registerInvoicingWindows();
    billing::registerStatementBillingWindows();
    shipmentreports::registerShipmentReportWindows();
    statements::registerStatementWindows();
    documents::registerCarnetWindows();
    documents::registerCmrWindows();
    summaries::registerSummaryWindows();
    expenses::registerVoucherWindows();
    expenses::registerListWindows();
    registerProgramReferences();
    session::installErrorReporter();
}

void registerProgramReferences() {
    shipment::registerShipmentReferences();
}

}  // namespace shell
