#pragma once
// The company's other expenses, without vehicle or places.
#include "expenses/vouchers/voucherform.h"

class GENELGIDER : public expenses::ExpenseVoucherForm {
public:
    GENELGIDER();
    // The window's descriptor: controls in tab order, captions, Enter chain, list columns.
    static const expenses::VoucherDescriptor& descriptor();
};
