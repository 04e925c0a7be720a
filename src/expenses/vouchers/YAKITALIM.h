#pragma once
// Fuel bought for a vehicle, with litres, odometer and shipment number.
#include "expenses/vouchers/voucherform.h"

class YAKITALIM : public expenses::ExpenseVoucherForm {
public:
    YAKITALIM();
    // The window's descriptor: controls in tab order, captions, Enter chain, list columns.
    static const expenses::VoucherDescriptor& descriptor();
};
