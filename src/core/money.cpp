/*
 * Turns doubles into whole minor units and back, maps currency texts to the enum and judges the
 * values a document wants to post. Amount::of is where a double is rounded into units; ofPattern,
 * split and MoneySum go through it, and + and - then work on integers alone. The refusal functions
 * share no state and write nothing: each returns nullopt to accept or the message to show. The
 * number readers at the end all rest on shownNumberIfAny and differ only in what they do with text
 * it cannot read.
 */
#include "core/money.h"

#include <cmath>

#include "core/formats.h"
#include "core/recordkind.h"
#include "platform/apperror.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"

namespace core {

namespace {

qint64 scaleOf(int decimals)
{
    qint64 s = 1;
    for (int i = 0; i < decimals; ++i) s *= 10;
    return s;
}

// Brings b to a's decimals (the larger of the two wins).
std::pair<Amount, Amount> aligned(const Amount& a, const Amount& b)
{
    if (a.decimals() == b.decimals()) return {a, b};
    const int d = std::max(a.decimals(), b.decimals());
    // Scaling only ever goes up, so no digit is lost: 1.5 (15 units, 1 decimal) beside 0.25 (25
    // units, 2 decimals) becomes 150 and 25 units.
    return {Amount::units(a.units() * scaleOf(d - a.decimals()), d), Amount::units(b.units() * scaleOf(d - b.decimals()), d)};
}

}  // namespace

QString currencyText(Currency c)
{
    switch (c) {
    case Currency::USD: return QStringLiteral("USD");
    case Currency::EURO: return QStringLiteral("EURO");
    case Currency::YTL: break;
    }
    return QStringLiteral("YTL");
}

QString currencySpelling(const QString& text)
{
    return text::upper(trimmedKey(text));
}

QString currencySpellingSql(const QString& value)
{
    // The four codes are blank, tab, line feed and carriage return. This must stay in step with
    // currencySpelling, or SQL and C++ would read one stored currency differently.
    return QStringLiteral("UCASE(trim(coalesce(%1, ''), char(32, 9, 10, 13)))").arg(value);
}

std::optional<Currency> currencyOf(const QString& text)
{
    for (const Currency c : {Currency::YTL, Currency::USD, Currency::EURO})
        if (text == currencyText(c)) return c;
    return std::nullopt;
}

std::optional<Currency> storedCurrency(const QString& text)
{
    // Most texts are stored as the program writes them: told without a copy.
    if (const auto c = currencyOf(text)) return c;
    return currencyOf(currencySpelling(text));
}

QString amountPattern(db::Connection& c, Currency cur)
{
    switch (cur) {
    case Currency::USD: return SelectCurrency1AmountFormat(c);
    case Currency::EURO: return SelectCurrency2AmountFormat(c);
    case Currency::YTL: break;
    }
    return SelectAmountFormat(c);
}

Amount Amount::of(double value, int decimals)
{
    // Checked before scaleOf is used, which would return 1 for a negative count; nine decimals
    // keep the scale at 10^9 or less.
    if (decimals < 0 || decimals > 9)
        throw AppError(err::InvalidProcedureCall, QStringLiteral("Tutar basamağı geçersiz: %1").arg(decimals));
    // text::round leaves the value on the decimal digits it shows; scaling
    // that back to whole units needs one more nearest-integer step.
    const double rounded = text::round(value, decimals);
    // 0.29 * 100 gives 28.999999999999996 as a double, which a bare cast would cut to 28 units.
    const double scaled = std::nearbyint(rounded * double(scaleOf(decimals)));
    // Written as a negated "less than" so that NaN is refused along with infinity. The limit lies
    // just under the qint64 maximum of about 9.22e18, so the cast below stays in range.
    if (!(std::fabs(scaled) < 9.0e18))
        throw AppError(err::Overflow, QStringLiteral("Tutar taşıyor: %1").arg(value));
    return units(static_cast<qint64>(scaled), decimals);
}

Amount Amount::ofPattern(double value, const QString& pattern)
{
    const int d = decimalsOfPattern(pattern);
    // A negative count from the pattern falls back to two decimals, as conversionRefusal does too.
    return of(value, d < 0 ? 2 : d);
}

double Amount::value() const
{
    // Through the decimal text, so that 0,1 + 0,2 reads back as 0.3.
    return text::round(double(m_units) / double(scaleOf(m_decimals)), m_decimals);
}

// The result takes the finer decimals of the two, so adding an Amount with more decimals to a
// MoneySum widens its total.
Amount Amount::operator+(const Amount& o) const
{
    const auto [a, b] = aligned(*this, o);
    return units(a.units() + b.units(), a.decimals());
}

Amount Amount::operator-(const Amount& o) const
{
    const auto [a, b] = aligned(*this, o);
    return units(a.units() - b.units(), a.decimals());
}

std::optional<QString> rateRefusal(Currency cur, std::optional<double> rate)
{
    if (cur == Currency::YTL) return std::nullopt;
    // NaN fails both comparisons and is refused; the same holds for the range checks below.
    if (rate && *rate > 0 && *rate <= HighestRate) return std::nullopt;
    return currencyText(cur) + QStringLiteral(" Kuru Geçersiz. Lütfen Kontrol Ediniz.");
}

std::optional<QString> amountRefusal(std::optional<double> amount)
{
    if (amount && *amount > 0 && *amount < HighestAmount) return std::nullopt;
    return QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.");
}

std::optional<QString> sizeRefusal(std::optional<double> value)
{
    if (value && *value >= 0 && *value < HighestAmount) return std::nullopt;
    return QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.");
}

std::optional<QString> conversionRefusal(double local, double amount, double rate, int localDecimals,
                                         int amountDecimals)
{
    const auto unit = [](int d) { return std::pow(10.0, -(d < 0 ? 2 : d)); };
    // With two decimals on both sides and a rate of 1.5 the tolerance is 0.01 + 0.015 = 0.025: for
    // an amount of 100, a local 150.02 passes and 150.03 is refused.
    const double tolerance = unit(localDecimals) + unit(amountDecimals) * rate;
    if (std::isfinite(local) && std::isfinite(amount) && std::fabs(local - amount * rate) <= tolerance * (1 + 1e-9))
        return std::nullopt;
    return QStringLiteral("Tutarlar Kur İle Uyuşmuyor. Lütfen Kontrol Ediniz.");
}

std::optional<QString> quantityRefusal(std::optional<double> quantity)
{
    if (quantity && *quantity > 0 && *quantity < HighestAmount) return std::nullopt;
    return QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.");
}

std::optional<QString> vatRefusal(std::optional<double> vat, double gross)
{
    // The VAT must stay strictly below the gross, so a gross of 0 refuses even a VAT of 0.
    if (vat && *vat >= 0 && *vat < gross) return std::nullopt;
    return QStringLiteral("KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.");
}

std::optional<QString> vatRateRefusal(std::optional<double> rate)
{
    if (rate && *rate >= 0 && *rate <= 100) return std::nullopt;
    return QStringLiteral("KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.");
}

std::optional<QString> vatAgreementRefusal(double vat, double net, double ratePercent)
{
    // A hair over 1,00 for the doubles' own error: 1,00 exactly passes.
    if (std::fabs(vat - net * ratePercent / 100) <= 1.0 + 1e-9) return std::nullopt;
    return QStringLiteral("KDV Tutarı KDV Oranı İle Uyuşmuyor. Lütfen Kontrol Ediniz.");
}

QList<Amount> split(const Amount& total, const QList<double>& parts)
{
    QList<Amount> out;
    if (parts.isEmpty()) return out;
    Amount rest = total;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const Amount a = Amount::of(parts[i], total.decimals());
        out << a;
        rest = rest - a;
    }
    out << rest;
    return out;
}

std::optional<double> shownNumberIfAny(const QString& text)
{
    return text::parseNumber(text.trimmed());
}

double shownNumber(const QString& text)
{
    if (const auto n = shownNumberIfAny(text)) return *n;
    throw AppError(err::TypeMismatch, QStringLiteral("Tür uyuşmazlığı: \"%1\"").arg(text));
}

double shownNumberOr(const QString& text, double whenBlank)
{
    // Blank is tested first because whenBlank stands in for blank text alone; other text that is
    // no number still throws.
    return text.trimmed().isEmpty() ? whenBlank : shownNumber(text);
}

}  // namespace core
