#pragma once
// Registers the expense-voucher windows by code: YAKITALIM, ARACGIDER, GENELGIDER.
namespace expenses {
void registerVoucherWindows();
}
