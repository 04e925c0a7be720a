#pragma once
// The invoice totals of the marked lines in the invoice currency: net, VAT and
// gross as the boxes show them. Each box is rounded to its pattern, and the
// third one is computed from the two rounded texts, so gross = net + VAT holds
// for the shown figures. Nothing here knows the window.
#include <QString>
#include <optional>

namespace billing::invoicing {

struct TotalTexts {
    QString net = QStringLiteral("0,00");
    QString vat = QStringLiteral("0,00");
    QString gross = QStringLiteral("0,00");
};

// sum: the lines' amounts added; ratePercent: the VAT rate read from its box,
// nullopt when it was no number (the VAT box then stays "0,00", as it does for
// a rate outside 0 to 100).
TotalTexts invoiceTotals(double sum, std::optional<double> ratePercent, bool vatIncluded, const QString& pattern);

}  // namespace billing::invoicing
