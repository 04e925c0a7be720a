#include "billing/invoicing/windows.h"

#include "billing/invoicing/CARI.h"
#include "billing/invoicing/FATURALIST.h"

namespace billing {

void registerInvoicingWindows() {
    // No menu opens it: the statement's drill-down and the invoice list do.
    ui::forms().registerWindow<CARI>(QStringLiteral("CARI"));
    // Only CARI's "Fatura Aç" opens it.
    ui::forms().registerWindow<FATURALIST>(QStringLiteral("FATURALIST"));
}

}  // namespace billing
