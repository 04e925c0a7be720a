#pragma once
// The two postings an invoice makes: the sale (a money and goods line of one
// unit of the billed item, debtor to item) and its VAT (a money line, debtor
// to the VAT account), built in one place for the invoicing window's save and
// the statement's. Where the two saves differ they say so by name.
#include <QDate>
#include <QString>

#include "core/ledger.h"
#include "core/money.h"
#include "masterdata/accounts/itemstore.h"

namespace billing::invoicing {

// The invoice as its checks left it: amounts in the invoice's currency.
struct InvoicePostingFacts {
    QDate date, dueDate;
    core::PostingAccount debtor;         // class, group and id of the debited card
    core::PostingAccount vatAccount;     // the VAT type's credit account
    const accounts::store::PostingItem* item = nullptr;
    QString number;                      // in decimal digits
    QString description;
    core::Currency currency = core::Currency::YTL;
    double rate = 0;                     // 0 for YTL
    double net = 0, vat = 0, vatRate = 0;
};

// What differs between the two saves.
struct InvoicePostingRules {
    int creditClass = 0;                 // the class the sale credits the item under
    bool secondUnit = false;             // the sale carries the item's second unit
    bool vatLineInWarehouse = true;      // the VAT line keeps the sale's warehouse
    bool vatDescriptionTrimmed = true;   // the VAT line's text without outer blanks
};

struct InvoicePostings {
    core::Posting sale;   // core::Kind::GoodsLine
    core::Posting vat;    // core::Kind::MoneyLine
};

// A foreign invoice posts the YTL amount at its rate beside the foreign one;
// a YTL invoice posts no foreign amount.
InvoicePostings invoicePostings(const InvoicePostingFacts& f, const InvoicePostingRules& rules);

}  // namespace billing::invoicing
