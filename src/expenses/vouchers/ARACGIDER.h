#pragma once
// Other expenses of a vehicle, with odometer; shows the vehicle's make, model and tonnage.
#include "expenses/vouchers/voucherform.h"

class ARACGIDER : public expenses::ExpenseVoucherForm {
public:
    ARACGIDER();
    // The window's descriptor: controls in tab order, captions, Enter chain, list columns.
    static const expenses::VoucherDescriptor& descriptor();
};
