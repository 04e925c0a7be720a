#pragma once
// Money as the ledger keeps it: the three currencies with their stored text,
// amount patterns and the rate a posting uses; an amount in minor units made
// through the one rounding function; sums and splits that stay exact. The
// stored columns stay doubles: amounts become doubles only when written.
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace core {

enum class Currency { YTL, USD, EURO };

// "YTL", "USD", "EURO": how the program writes a currency.
QString currencyText(Currency c);
// How a currency stored in the file reads, the one rule for its spelling:
// letter case by the Turkish rules and blanks around not counted, Null as ""
// ("ytl ", "Usd" and "EURO" read as the currencies the program writes, as
// another tool may have stored them). Every read, comparison and stamp of a
// stored currency asks this reading.
QString currencySpelling(const QString& text);
// The same reading as an SQL expression over `value` (a column of the
// statement, the program's own text).
QString currencySpellingSql(const QString& value);
// The currency a stored text reads as (currencySpelling); nullopt for a text
// that names none.
std::optional<Currency> storedCurrency(const QString& text);
// The currency a box's text names as the program writes it ("YTL", "USD",
// "EURO" exactly, as the windows compare what the clerk typed); nullopt
// otherwise. A currency read from the file is read with storedCurrency.
std::optional<Currency> currencyOf(const QString& text);
// The amount pattern of the currency's column (Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2), read afresh.
QString amountPattern(db::Connection& c, Currency cur);
// The rate a posting carries: 0 for YTL, the given rate otherwise.
inline double postingRate(Currency cur, double usdRate, double euroRate)
{
    return cur == Currency::USD ? usdRate : cur == Currency::EURO ? euroRate : 0;
}

// ---- numbers as a window shows them ----
// A number as a box or cell shows it (trimmed, Turkish or stored form); text
// that is no number is a type mismatch (13, "Tür uyuşmazlığı: "<text>"").
double shownNumber(const QString& text);
// The same, with blank text read as `whenBlank`.
double shownNumberOr(const QString& text, double whenBlank);
// The same reading without the error: nullopt for text that is no number
// (blank included), for a reader that refuses or falls back on its own.
std::optional<double> shownNumberIfAny(const QString& text);

// A save declined before anything is written: the message the window shows
// and the objectName of the control it puts the focus on ("" for none).
struct Refusal {
    QString message;
    QString field;
};

// The money rules every document that posts follows before any write. Each
// answers the text the user is shown (the window names its box and puts the
// focus there), or nullopt when the value can stand on paper. A value that
// could not be read from its box comes as nullopt and is refused too.

// The highest rate a rate box may hold: far above any rate of the currencies,
// far below what turns an amount into a meaningless one.
inline constexpr double HighestRate = 1e6;
// The one limit of every amount, quantity and unit price: its size stays below
// 100.000.000.000 (eleven digits before the comma). Stored as a double, such a
// value keeps every digit of the widest pattern (four decimals: 15 significant
// digits), and sums of them in minor units stay far inside 64 bits.
inline constexpr double HighestAmount = 1e11;
// The rate a document posting in `cur` converts with: YTL needs none; USD and
// EURO need one above 0 and not above HighestRate ("USD Kuru Geçersiz. Lütfen
// Kontrol Ediniz.", "EURO Kuru Geçersiz. Lütfen Kontrol Ediniz."). A document
// reads only the rate of the currency it posts in.
std::optional<QString> rateRefusal(Currency cur, std::optional<double> rate);
// The local amount of a USD or EURO amount converted at `rate`: it is the
// amount times the rate within the rounding of both (one unit of the local
// amount's last decimal, and one of the amount's times the rate: a gross
// split into net and VAT leaves one local unit on one part).
std::optional<QString> conversionRefusal(double local, double amount, double rate, int localDecimals,
                                         int amountDecimals);
// A gross or net amount of a document: above 0 and below HighestAmount.
std::optional<QString> amountRefusal(std::optional<double> amount);
// A value that may be 0 (a quantity, a unit price, an amount in another
// currency): finite, not below 0 and below HighestAmount.
std::optional<QString> sizeRefusal(std::optional<double> value);
// A quantity that moves goods: above 0 and below HighestAmount.
std::optional<QString> quantityRefusal(std::optional<double> quantity);
// The VAT amount of a gross: not below 0 and below the gross.
std::optional<QString> vatRefusal(std::optional<double> vat, double gross);
// A VAT rate in percent: from 0 to 100.
std::optional<QString> vatRateRefusal(std::optional<double> rate);
// The VAT of a net at a rate in percent: it differs from net x rate by no more
// than 1,00 of its currency (the clerk copies it from the paper, rounded as
// the supplier rounded it).
std::optional<QString> vatAgreementRefusal(double vat, double net, double ratePercent);

// An amount rounded to `decimals` places, held as whole minor units so that
// sums and differences are exact.
class Amount {
public:
    Amount() = default;
    // value rounded half away from zero (text::round) to the decimals.
    static Amount of(double value, int decimals);
    // value rounded to the decimals of an amount pattern.
    static Amount ofPattern(double value, const QString& pattern);
    static Amount units(qint64 units, int decimals) { Amount a; a.m_units = units; a.m_decimals = decimals; return a; }

    qint64 units() const { return m_units; }
    int decimals() const { return m_decimals; }
    double value() const;

    Amount operator+(const Amount& o) const;
    Amount operator-(const Amount& o) const;
    bool operator==(const Amount& o) const = default;

private:
    qint64 m_units = 0;
    int m_decimals = 0;
};

// Adds rounded amounts exactly; each added value is rounded to the sum's decimals first.
class MoneySum {
public:
    explicit MoneySum(int decimals) : m_total(Amount::units(0, decimals)) {}
    MoneySum& add(double value) { m_total = m_total + Amount::of(value, m_total.decimals()); return *this; }
    MoneySum& add(const Amount& a) { m_total = m_total + a; return *this; }
    Amount total() const { return m_total; }
    double value() const { return m_total.value(); }

private:
    Amount m_total;
};

// The parts of one rounded total: every part but the last rounded alone, the
// last the difference, so that the parts add up to the total exactly.
QList<Amount> split(const Amount& total, const QList<double>& parts);

}  // namespace core
