#pragma once
// What an invoice's boxes must hold before a save writes anything, shared by
// the invoicing window's save and the statement's: the number read as the
// company's invoice counter reads it, the money passed through the money rules
// (only the rate the invoice posts with is read), and the description within
// its column.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

#include "core/money.h"

namespace billing::invoicing {

// The invoice number of a typed text: control characters dropped, blanks
// trimmed, a whole number from 1 as Ftr_Bas reads it ("0900" and "+900" are
// 900); nullopt otherwise. The postings, the Fatura row and the stamps carry
// it in decimal digits, so one number is one invoice.
std::optional<qint64> invoiceNumberOf(const QString& typed);
// The texts earlier saves may have stored for the number (its digits after
// leading zeros or a plus, within the number box's 15 characters); the check
// for a number in use looks for all of them.
QStringList invoiceNumberSpellings(qint64 number);
// The number box's size.
constexpr int InvoiceNumberSize = 15;

// The money of an invoice as the save posts it.
struct InvoiceMoney {
    double rate = 0;      // 0 for YTL
    double net = 0, vat = 0, vatRate = 0;
};
// The money box a refusal points at; each window names its own control.
enum class MoneyBox { UsdRate, EuroRate, Net, Vat, VatRate };
using MoneyBoxName = std::function<QString(MoneyBox)>;
// The money of the boxes, in this order: the rate of the invoice's currency
// (the other rate box is not read), the net, the VAT, the VAT rate, then the
// VAT held against net x rate (core::vatAgreementRefusal, on the VAT box); the
// first that could not stand on paper is refused, its field named by nameOf.
std::variant<InvoiceMoney, core::Refusal> invoiceMoney(core::Currency currency, const QString& usdRate,
                                                       const QString& euroRate, const QString& net,
                                                       const QString& vat, const QString& vatRate,
                                                       const MoneyBoxName& nameOf);

// The description as the money lines store it (no control characters);
// nullopt when it is longer than the column.
std::optional<QString> invoiceDescription(const QString& typed);
// "Açıklama En Fazla 255 Karakter Olabilir."
QString descriptionTooLong();

}  // namespace billing::invoicing
