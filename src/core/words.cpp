/*
 * Spells an amount in Turkish by rounding it to whole hundredths, splitting those into units and
 * fraction, and naming the units in groups of three digits. HundredsInWords spells each group and
 * also the fraction; the currency only chooses the unit names around them.
 */
#include "core/words.h"

#include "platform/apperror.h"
#include "platform/text/turkish.h"

#include <cmath>

namespace core {

namespace {

const char16_t* const kUnits[10] = {u"", u"bir", u"iki", u"üç", u"dört", u"beş", u"altı", u"yedi", u"sekiz", u"dokuz"};
const char16_t* const kTens[10] = {u"", u"on", u"yirmi", u"otuz", u"kırk", u"elli", u"altmış", u"yetmiş", u"seksen", u"doksan"};
const char16_t* const kHundreds[10] = {u"", u"yüz", u"ikiyüz", u"üçyüz", u"dörtyüz", u"besyüz", u"altıyüz", u"yediyüz", u"sekizyüz", u"dokuzyüz"};
// Words of the groups of three digits, from the thousands up.
const char16_t* const kGroups[] = {u"bin", u"milyon", u"milyar", u"trilyon", u"katrilyon"};

// The blanks belong to the unit names: they part the units from the fraction, and a trailing one
// is trimmed at the end.
struct Units { QString whole, fraction; };

Units unitsOf(const QString& currency)
{
    if (currency == QLatin1String("YTL")) return {QStringLiteral(" YTL "), QStringLiteral(" YKR")};
    if (currency == QLatin1String("USD")) return {QStringLiteral(" USD "), QStringLiteral(" Cent")};
    if (currency == QLatin1String("EURO")) return {QStringLiteral(" EURO "), QStringLiteral(" Cent")};
    return {};
}

}  // namespace

QString HundredsInWords(int n)
{
    if (n < 0 || n > 999)
        throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz sayı: %1").arg(n));
    // One word per digit, with "" for a zero: 205 gives "ikiyüz" + "" + "beş".
    return QString::fromUtf16(kHundreds[n / 100]) + QString::fromUtf16(kTens[(n / 10) % 10])
         + QString::fromUtf16(kUnits[n % 10]);
}

QString AmountInWords(double amount, const QString& currency)
{
    const Units units = unitsOf(currency);
    // Hundredths of the decimal value the user sees (15 significant digits),
    // halves to the even number.
    const double hundredths = QString::number(std::fabs(amount) * 100, 'g', 15).toDouble();
    // Beyond the largest group the hundredths no longer fit a whole number.
    if (!(hundredths < 9223372036854775808.0))
        throw AppError(err::Overflow, QStringLiteral("Tutar yazıya çevrilemeyecek kadar büyük: %1").arg(amount, 0, 'g', 17));
    const qint64 cents = static_cast<qint64>(std::nearbyint(hundredths));
    qint64 whole = cents / 100;
    const int fraction = static_cast<int>(cents % 100);

    QString words;
    // Groups are taken from the lowest up, so each is prepended. Group 5 is the last one kGroups
    // names; the overflow check above keeps the amount within it.
    for (int group = 0; whole > 0 && group <= 5; ++group, whole /= 1000) {
        const int v = static_cast<int>(whole % 1000);
        if (v == 0)
            continue;
        QString part;
        // A lone thousand is "bin", without "bir": 1000 reads "bin", but 1000000 reads
        // "birmilyon".
        if (group == 0)
            part = HundredsInWords(v);
        else if (group == 1 && v == 1)
            part = QString::fromUtf16(kGroups[0]);
        else
            part = HundredsInWords(v) + QString::fromUtf16(kGroups[group - 1]);
        words.prepend(part);
    }

    QString s;
    if (!words.isEmpty())
        s = words + units.whole;
    if (fraction > 0)
        s += HundredsInWords(fraction) + units.fraction;
    // Reached only when nothing was spelled; 0.50 YTL has a fraction and reads just "elli YKR".
    if (words.isEmpty() && fraction == 0)
        s = QStringLiteral("sifir") + units.whole;
    // Testing cents keeps the minus word off an amount that rounds to zero, such as -0.004.
    if (amount < 0 && cents > 0)
        s.prepend(QStringLiteral("eksi "));
    return QStringLiteral("YALNIZ ") + text::upper(s).trimmed();
}

}  // namespace core
