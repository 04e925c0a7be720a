#include "billing/invoicing/windows.h"

#include "billing/invoicing/CARI.h"

namespace billing {

void registerInvoicingWindows() {
    // No menu opens it: the statement's drill-down and the invoice list do.
    ui::forms().registerWindow<CARI>(QStringLiteral("CARI"));
}

}  // namespace billing
