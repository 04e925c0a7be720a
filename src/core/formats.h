#pragma once
// Number patterns built from the company's decimals (PARATANIM): the patterns
// every window formats with and the posting procedures round with.
#include <QString>

namespace db { class Connection; }

namespace core {

struct NumberFormats {
    // Loaded by LoadNumberFormats at login and when the company settings close.
    QString LocalAmountFormat;
    QString Currency1AmountFormat;
    QString Currency2AmountFormat;
    QString LocalPriceFormat;
    QString Currency1PriceFormat;
    QString Currency2PriceFormat;
    QString QuantityFormat;
    // The pattern in use, set by the selectors and by windows before formatting.
    QString CurrentFormat;
    // Decimal counts as text, for the server-dialect SQL fragments.
    QString LocalAmountDecimals;
    QString Currency1AmountDecimals;
    QString QuantityDecimals;
};

// The one set of patterns of the process.
NumberFormats& formats();

// "##,###0" for 0 decimals, "##,###0." followed by n zeros otherwise.
QString patternForDecimals(int decimals);
// Digits after the pattern's decimal point; 0 without one; -1 for the empty
// pattern, which leaves a value unrounded.
int decimalsOfPattern(const QString& pattern);
// value rounded to the decimals of pattern (the one rounding function).
double roundToPattern(double value, const QString& pattern);

// Fills the seven patterns and the three decimal texts from PARATANIM. All or
// nothing: a missing row, an empty or negative count throws AppError and
// leaves the patterns as they were.
void LoadNumberFormats();
void LoadNumberFormats(db::Connection& c);

// Each sets CurrentFormat from its PARATANIM column, read afresh. When the
// column cannot be read, the pattern loaded at login for that kind is used;
// without one the call throws AppError (money is never silently rounded to
// whole numbers). Each returns the pattern it set.
QString SelectAmountFormat();
QString SelectCurrency1AmountFormat();
QString SelectCurrency2AmountFormat();
QString SelectPriceFormat();
QString SelectAmountFormat(db::Connection& c);
QString SelectCurrency1AmountFormat(db::Connection& c);
QString SelectCurrency2AmountFormat(db::Connection& c);
QString SelectPriceFormat(db::Connection& c);

}  // namespace core
