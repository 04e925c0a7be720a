#pragma once
// The fields the billing stores' refusals name, and how a billing window shows
// a refusal. A store never names a window's control: it names the field of the
// document (field:: below, or core::field:: of the ledger's door), and each
// window maps the fields it has a box for to its own controls.
#include <QString>

#include "billing/invoicing/invoicechecks.h"
#include "core/doorrefusal.h"
#include "core/ledger.h"
#include "core/money.h"

namespace billing {

namespace field {
// The debtor and the service item are the door's own fields: one name a box.
inline const QString& Account = core::field::Debit;                        // the debtor's title or code
inline const QString& Service = core::field::StockCode;                    // the service item
inline const QString Number = QStringLiteral("invoice.number");            // the invoice number
inline const QString Currency = QStringLiteral("invoice.currency");
inline const QString UsdRate = QStringLiteral("invoice.usdRate");
inline const QString EuroRate = QStringLiteral("invoice.euroRate");
inline const QString VatRate = QStringLiteral("invoice.vatRate");
inline const QString Description = QStringLiteral("invoice.description");
// The net and VAT of the invoice in a currency: each currency has its own boxes.
QString net(core::Currency currency);
QString vat(core::Currency currency);
// The field of a money box of an invoice in that currency.
QString ofMoneyBox(billing::invoicing::MoneyBox box, core::Currency currency);
}  // namespace field

// Shows a save's refusal: its message as the window's own messages are, and
// the focus on the box `boxes` maps its field to (visible and enabled); a field
// with no box, or none, moves the focus nowhere. Every billing window shows its
// store's refusals through this one.
void showRefusal(const core::Refusal& refusal, const core::RefusalBoxes& boxes);

}  // namespace billing
