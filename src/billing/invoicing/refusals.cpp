#include "billing/invoicing/refusals.h"

namespace billing {

namespace field {

QString net(core::Currency currency) {
    return QStringLiteral("invoice.net.") + core::currencyText(currency);
}

QString vat(core::Currency currency) {
    return QStringLiteral("invoice.vat.") + core::currencyText(currency);
}

QString ofMoneyBox(billing::invoicing::MoneyBox box, core::Currency currency) {
    using billing::invoicing::MoneyBox;
    switch (box) {
    case MoneyBox::UsdRate: return UsdRate;
    case MoneyBox::EuroRate: return EuroRate;
    case MoneyBox::Net: return net(currency);
    case MoneyBox::Vat: return vat(currency);
    case MoneyBox::VatRate: break;
    }
    return VatRate;
}

}  // namespace field

void showRefusal(const core::Refusal& refusal, const core::RefusalBoxes& boxes) {
    // No window is given: a field the map lacks is never looked up as a
    // control's name, so an empty or unknown field focuses nothing.
    core::showRefusal(nullptr, refusal, boxes);
}

}  // namespace billing
