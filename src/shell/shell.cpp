/*
 * Fills the window registry when the program starts and wires the hooks that lower layers call
 * back into. registerProgramWindows runs the subsystems' registrations, then the reference checks,
 * then the error reporter, and last the wrapper that handles workbook failures.
 */
#include "shell/shell.h"

#include "billing/invoicing/windows.h"
#include "billing/statementbilling/windows.h"
#include "company/windows.h"
#include "core/dayrates.h"
#include "documents/carnets/windows.h"
#include "documents/cmr/windows.h"
#include "expenses/lists/windows.h"
#include "expenses/vouchers/windows.h"
#include "masterdata/accounts/windows.h"
#include "masterdata/codes/windows.h"
#include "masterdata/fleet/windows.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/reporter.h"
#include "session/windows.h"
#include "shell/About.h"
#include "shell/MAIN.h"
#include "shell/YENILIKLER.h"
#include "shell/rates.h"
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
    // core calls the rate refresh through this hook, so it needs no knowledge of the shell.
    core::setDayRatesRefresher([] { RefreshExchangeRates(); });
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
    // This wraps the reporter it finds in place, so it has to follow installErrorReporter.
    tellWhereWorkbooksWent();
}

void tellWhereWorkbooksWent() {
    // A workbook that could not be opened or printed is saved all the same: the
    // stored text says only what failed, the layer's sentence names the file.
    const ui::ErrorReporter stored = ui::setErrorReporter({});
    // The previous reporter is captured by value because the local variable ends with this
    // function while the wrapper lives on.
    ui::setErrorReporter([stored](int number, const QString& text) {
        // A 482 that comes with a sentence goes on to the message below; a 482 with blank text, or
        // another number such as 53, goes to the previous reporter unchanged.
        if ((number != err::ExternalProgramMissing && number != err::PrinterError) || text.trimmed().isEmpty()) {
            stored(number, text);
            return;
        }
        // The previous reporter is bypassed on this path, so the log entry has to be written here.
        session::logError(number, text);
        ui::msgBox(session::errorMessageText(QString::number(number)) + QStringLiteral("\n") + text.trimmed());
    });
    // Printing takes many seconds before the job reaches the queue: the user is told when it did.
    excel::setPrintedHook([](const QString& printer, const QString&) {
        // The hook's second argument is left unused; the message needs only the printer's name.
        ui::msgBox(QStringLiteral("Yazdırma işi \"%1\" yazıcısına gönderildi.").arg(printer));
    });
}

void registerProgramReferences() {
    shipment::registerShipmentReferences();
}

}  // namespace shell
