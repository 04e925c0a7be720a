/*
 * Works out two of the three texts from the unrounded sum, then reads those texts back and gets
 * the third by adding or subtracting them.
 */
#include "billing/invoicing/totals.h"

#include "core/formats.h"
#include "core/money.h"
#include "platform/text/format.h"

namespace billing::invoicing {

TotalTexts invoiceTotals(double sum, std::optional<double> ratePercent, bool vatIncluded, const QString& pattern) {
    TotalTexts t;
    const auto shown = [&](double v) { return text::formatNumber(core::roundToPattern(v, pattern), pattern); };
    const auto back = [](const QString& s) { return text::parseNumber(s).value_or(0); };
    // A rate no invoice can carry (below 0, above 100) gives no VAT, as no rate does.
    if (core::vatRateRefusal(ratePercent)) ratePercent.reset();
    if (!vatIncluded) {
        t.net = shown(sum);
        if (ratePercent) t.vat = shown(sum * (*ratePercent / 100));
        t.gross = shown(back(t.net) + back(t.vat));
    } else {
        t.gross = shown(sum);
        // With VAT included at 18, a sum of 100 holds 100 - 100 / 1,18 = 15,25 of VAT under a
        // two-decimal pattern, leaving a net of 84,75.
        if (ratePercent) t.vat = shown(sum - sum / (*ratePercent / 100 + 1));
        t.net = shown(back(t.gross) - back(t.vat));
    }
    return t;
}

}  // namespace billing::invoicing
