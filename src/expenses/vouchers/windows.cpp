/*
 * Ties each voucher window class to a text code in the shared ui::forms() registry.
 */
#include "expenses/vouchers/windows.h"

#include "expenses/vouchers/ARACGIDER.h"
#include "expenses/vouchers/GENELGIDER.h"
#include "expenses/vouchers/YAKITALIM.h"

namespace expenses {

void registerVoucherWindows() {
    // The compiler does not check the code text against the class named beside it.
    ui::forms().registerWindow<YAKITALIM>(QStringLiteral("YAKITALIM"));
    ui::forms().registerWindow<ARACGIDER>(QStringLiteral("ARACGIDER"));
    ui::forms().registerWindow<GENELGIDER>(QStringLiteral("GENELGIDER"));
}

}  // namespace expenses
