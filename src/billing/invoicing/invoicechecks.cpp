/*
 * Turns the typed texts of an invoice's boxes into values a save can post, or into a refusal. A
 * bad number or an overlong description comes back as nullopt, while bad money comes back as a
 * core::Refusal carrying the name of the box at fault. The functions keep no state between calls,
 * so they may run in any order.
 */
#include "billing/invoicing/invoicechecks.h"

#include "platform/text/format.h"
#include "platform/text/input.h"

namespace billing::invoicing {

std::optional<qint64> invoiceNumberOf(const QString& typed) {
    const QString t = text::withoutControls(typed).trimmed();
    if (t.isEmpty() || t.size() > InvoiceNumberSize) return std::nullopt;
    // Digits only after an optional plus: toLongLong alone would take blanks inside.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) && !(i == 0 && t[i] == u'+')) return std::nullopt;
    bool whole = false;
    const qint64 n = t.toLongLong(&whole);
    if (!whole || n < 1) return std::nullopt;
    return n;
}

// Every spelling reads back as the same number through invoiceNumberOf. For 900 the list runs
// "900", "+900", "0900", "+0900" and so on up to fifteen characters.
QStringList invoiceNumberSpellings(qint64 number) {
    const QString digits = QString::number(number);
    QStringList out;
    for (qsizetype zeros = 0; digits.size() + zeros <= InvoiceNumberSize; ++zeros) {
        const QString padded = QString(zeros, u'0') + digits;
        out << padded;
        // The plus takes one of the 15 places, so the longest padding goes in without it.
        if (padded.size() < InvoiceNumberSize) out << QStringLiteral("+") + padded;
    }
    return out;
}

std::variant<InvoiceMoney, core::Refusal> invoiceMoney(core::Currency currency, const QString& usdRate,
                                                       const QString& euroRate, const QString& net,
                                                       const QString& vat, const QString& vatRate,
                                                       const MoneyBoxName& nameOf) {
    const auto read = [](const QString& s) { return text::parseNumber(s.trimmed()); };
    InvoiceMoney m;
    if (currency != core::Currency::YTL) {
        const bool usd = currency == core::Currency::USD;
        const auto rate = read(usd ? usdRate : euroRate);
        if (const auto no = core::rateRefusal(currency, rate))
            return core::Refusal{*no, nameOf(usd ? MoneyBox::UsdRate : MoneyBox::EuroRate)};
        m.rate = *rate;
    }
    const auto n = read(net);
    if (const auto no = core::amountRefusal(n)) return core::Refusal{*no, nameOf(MoneyBox::Net)};
    m.net = *n;
    const auto v = read(vat);
    // An unreadable VAT counts as 0 in the sum, since v is dereferenced only after this check; net
    // 100 and VAT 18 pass 118.
    if (const auto no = core::vatRefusal(v, m.net + v.value_or(0))) return core::Refusal{*no, nameOf(MoneyBox::Vat)};
    m.vat = *v;
    const auto r = read(vatRate);
    if (const auto no = core::vatRateRefusal(r)) return core::Refusal{*no, nameOf(MoneyBox::VatRate)};
    m.vatRate = *r;
    // Comes last because it needs the net, VAT and rate already read.
    if (const auto no = core::vatAgreementRefusal(m.vat, m.net, m.vatRate))
        return core::Refusal{*no, nameOf(MoneyBox::Vat)};
    return m;
}

std::optional<QString> invoiceDescription(const QString& typed) {
    return text::forColumn(typed, text::UndeclaredColumnSize);
}

QString descriptionTooLong() {
    // Takes its figure from the constant invoiceDescription cuts off at, so message and check
    // agree.
    return QStringLiteral("Açıklama En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize);
}

}  // namespace billing::invoicing
