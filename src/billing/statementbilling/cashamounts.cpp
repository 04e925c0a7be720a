/*
 * Recalculates the texts of a cash transaction after one of them is left. The box left (for the
 * rate, the USD and EURO amounts) is first rewritten in its pattern; then the currency decides
 * which amounts are converted through the rate and which are zeroed. Amounts pass between steps as
 * text, so a later step reads the rounded figure an earlier one wrote. A bad number or a zero rate
 * is thrown by the helpers and ends as a "0" in one box.
 */
#include "billing/statementbilling/cashamounts.h"

#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/text/format.h"

namespace billing::statementbilling {

namespace {

const QString kZero = QStringLiteral("0,00");

QString cashShown(double value, const QString& pattern) {
    return text::formatNumber(core::roundToPattern(value, pattern), pattern);
}

double cashDivided(double amount, double rate) {
    // Dividing a double by zero would give infinity rather than an error, so the zero rate is
    // thrown here and reaches the step's catch.
    if (rate == 0) throw AppError(err::DivisionByZero, QStringLiteral("Kur sıfır."));
    return amount / rate;
}

// An empty box reads "0,00" and is rewritten in the pattern.
void cashRewrite(QString& box, const QString& pattern) {
    if (box.trimmed().isEmpty()) box = kZero;
    box = cashShown(core::shownNumber(box), pattern);
}

}  // namespace

void cashAmountStep(CashBox left, const QString& currency, CashAmounts& t, const CashPatterns& p) {
    using core::Currency;
    // Read only in the branches that convert: a rate that is no number does no harm when the YTL
    // box is left under YTL.
    const auto rate = [&] { return core::shownNumber(t.rate); };
    try {
        switch (left) {
        case CashBox::Ytl: cashRewrite(t.ytl, p.select(Currency::YTL)); break;
        case CashBox::Usd: cashRewrite(t.usd, p.select(Currency::USD)); break;
        case CashBox::Euro: cashRewrite(t.euro, p.select(Currency::EURO)); break;
        case CashBox::Rate:
            // Called only for its effect on CurrentFormat; the amounts below use the patterns
            // loaded at login. The rate's own text stays as typed.
            p.select(Currency::USD);
            if (t.usd.trimmed().isEmpty()) t.usd = kZero;
            if (t.euro.trimmed().isEmpty()) t.euro = kZero;
            t.usd = cashShown(core::shownNumber(t.usd), p.usd);
            t.euro = cashShown(core::shownNumber(t.euro), p.euro);
            break;
        }
        const auto cur = core::currencyOf(currency);
        if (!cur) return;
        const bool ytl = *cur == Currency::YTL, usd = *cur == Currency::USD, euro = *cur == Currency::EURO;
        switch (left) {
        case CashBox::Ytl:
            if (ytl) {
                t.usd = kZero;
                t.euro = kZero;
            } else if (usd) {
                const QString pat = p.select(Currency::USD);
                t.usd = cashShown(cashDivided(core::shownNumber(t.ytl), rate()), pat);
                t.euro = kZero;
            } else {
                const QString pat = p.select(Currency::EURO);
                t.euro = cashShown(cashDivided(core::shownNumber(t.ytl), rate()), pat);
                t.usd = kZero;
            }
            break;
        case CashBox::Usd:
            if (euro) {
                // USD typed on a EURO transaction goes through YTL: 100 USD at a dashboard rate of
                // 1,50 is 150 YTL, and 2,00 in the rate box makes that 75 EURO.
                const QString local = p.select(Currency::YTL);
                t.ytl = cashShown(core::shownNumber(t.usd) * core::shownNumber(p.dashboardUsdRate), local);
                const QString pat = p.select(Currency::EURO);
                t.euro = cashShown(cashDivided(core::shownNumber(t.ytl), rate()), pat);
            } else {
                const QString local = p.select(Currency::YTL);
                t.ytl = cashShown(core::shownNumber(t.usd) * rate(), local);
                t.euro = kZero;
            }
            break;
        case CashBox::Euro:
            if (usd) {
                const QString local = p.select(Currency::YTL);
                t.ytl = cashShown(core::shownNumber(t.usd) * rate(), local);
                t.euro = kZero;
            } else {
                const QString local = p.select(Currency::YTL);
                t.ytl = cashShown(core::shownNumber(t.euro) * rate(), local);
                t.usd = kZero;
            }
            break;
        case CashBox::Rate:
            // The foreign amount stays and YTL follows it: 100 USD at a rate of 1,35 gives 135
            // YTL.
            if (ytl) {
                t.ytl = cashShown(core::shownNumber(t.ytl), p.local);
                t.usd = cashShown(0, p.usd);
                t.euro = cashShown(0, p.euro);
            } else if (usd) {
                t.ytl = cashShown(core::shownNumber(t.usd) * rate(), p.local);
                t.euro = cashShown(0, p.euro);
            } else {
                t.ytl = cashShown(core::shownNumber(t.euro) * rate(), p.local);
                t.usd = cashShown(0, p.usd);
            }
            break;
        }
    } catch (const AppError&) {
        // Texts written before the failure stay: 100 YTL left under USD with a zero rate puts "0"
        // in the YTL box and keeps the old USD text.
        QString& box = left == CashBox::Ytl ? t.ytl : left == CashBox::Usd ? t.usd : left == CashBox::Euro ? t.euro : t.usd;
        box = QStringLiteral("0");
    }
}

}  // namespace billing::statementbilling
