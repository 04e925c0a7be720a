#include "billing/statementbilling/windows.h"

#include "billing/invoicing/CARI.h"
#include "billing/statementbilling/KASAISLEM.h"
#include "billing/statementbilling/statementinvoicing.h"
#include "platform/forms/forms.h"
#include "statements/opening.h"

namespace billing {

void registerStatementBillingWindows() {
    // No menu opens it: the statement's "Tahsilat" and its cash rows do.
    ui::forms().registerWindow<KASAISLEM>(QStringLiteral("KASAISLEM"));
    registerStatementInvoicing();
    // The statement's invoice rows open in the invoicing window.
    statements::setInvoiceOpener([](const QString& number, bool readOnly) {
        CARI* w = ui::forms().get<CARI>();
        if (!w) return;
        // Asked before the rights change: a read-only window asks nothing.
        if (!w->mayOpenAnother()) {
            w->showWindow();
            return;
        }
        w->setReadOnly(readOnly);
        w->FTRAC(number);
        w->showWindow();
        w->bringToFront();
        w->Chkİsr->setValue(1);
    });
}

}  // namespace billing
