/*
 * Turns the facts of one invoice into two ledger postings, filling the sale first and altering a
 * copy of it into the VAT line, with one helper giving both their amounts.
 */
#include "billing/invoicing/invoiceposting.h"

#include "platform/apperror.h"

namespace billing::invoicing {

namespace {

void setAmounts(core::Posting& p, const InvoicePostingFacts& f, double amount) {
    // A YTL amount is taken as it is, since its rate is 0; 100 USD at a rate of 1.5 gives 150
    // local, 100 in currency 1 and 0 in currency 2.
    p.amountLocal = f.currency == core::Currency::YTL ? amount : f.rate * amount;
    p.amountCurrency1 = f.currency == core::Currency::USD ? amount : 0;
    p.amountCurrency2 = f.currency == core::Currency::EURO ? amount : 0;
}

}  // namespace

InvoicePostings invoicePostings(const InvoicePostingFacts& f, const InvoicePostingRules& rules) {
    if (!f.item) throw AppError(err::InvalidProcedureCall, QStringLiteral("Fatura kalemi yok."));
    const accounts::store::PostingItem& item = *f.item;
    core::Posting p;
    p.date = f.date;
    p.dueDate = f.dueDate;
    p.debit = f.debtor;
    p.credit = {rules.creditClass, item.Stok_Grubu, item.SID2};
    p.documentType = 1;
    p.documentNumber = f.number;
    p.transactionType = 2;
    p.description = f.description;
    p.currency = f.currency;
    p.rate = f.rate;
    setAmounts(p, f, f.net);
    p.unitPrice = p.amountLocal;
    p.vat = f.vatRate;
    p.stockCode = item.SID2;
    p.qtyOut1 = 1;
    p.unit1 = item.Birim1;
    if (rules.secondUnit) p.unit2 = item.Birim2;
    p.warehouse = QStringLiteral("01");

    // Because this starts from a copy, a field added to the sale above also reaches the VAT line
    // unless it is reset below.
    core::Posting v = p;
    v.transactionType = 3;
    if (rules.vatDescriptionTrimmed) v.description = f.description.trimmed();
    v.credit = f.vatAccount;
    setAmounts(v, f, f.vat);
    v.unitPrice = 0;
    v.stockCode.clear();
    v.qtyOut1 = 0;
    v.unit1.clear();
    v.unit2.clear();
    if (!rules.vatLineInWarehouse) v.warehouse.clear();
    return {p, v};
}

}  // namespace billing::invoicing
