#pragma once
// The runtime's Format for numbers and dates with Turkish separators, the one
// rounding function for amounts, and the readers of Turkish number and date text.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <memory>
#include <optional>

namespace text {

// Rounds the decimal value the user sees: the double is first taken to 15
// significant digits, then rounded half away from zero (1.005 -> 1.01).
double round(double value, int decimals);

// Number patterns such as "##,###0.00", "#,##0.0000", "##,###" (empty for zero),
// "0.00" and patterns with a trailing blank; comma between groups and point
// before decimals in the pattern, rendered with Turkish separators.
QString formatNumber(double value, const QString& pattern);

// Date patterns: dd, d, mm (month; minutes after h), mmm, mmmm (Turkish month
// names), yy, yyyy, hh, nn, ss, with backslash escapes; case-insensitive.
QString formatDate(const QDateTime& value, const QString& pattern);
// The same from the date and the time of day alone: no time zone is consulted,
// so lists format their dates without a local-time conversion per row.
QString formatDate(const QDate& date, const QTime& time, const QString& pattern);
// Date text (as parseDateTime reads it) formatted so; nullopt when it is no date.
std::optional<QString> formatDateText(const QString& s, const QString& pattern);

// Format(value, pattern): numbers and number text through formatNumber, dates
// and date text through formatDate; Empty/Null give "".
QString format(const QVariant& value, const QString& pattern);
// The same for a number, without going through QVariant (the SQL FORMAT of a
// numeric column). Patterns are parsed once and kept.
QString formatValue(double value, const QString& pattern);
// The same as UTF-8 in `out`, without a string made on the heap for the usual
// amount (the SQL FORMAT over a read's rows).
void formatValueUtf8(double value, const QString& pattern, QVarLengthArray<char, 256>& out);

// A number pattern worked out once, for the many values of a read (the SQL
// FORMAT over a statement's rows): the texts formatValue gives, as UTF-8.
class NumberFormatter {
public:
    explicit NumberFormatter(const QString& pattern);
    void utf8(double value, QVarLengthArray<char, 256>& out) const;

private:
    struct Parsed;
    QString pattern_;
    std::shared_ptr<Parsed> parsed_;
};

// "1.234,50" -> 1234.5, "38,5" -> 38.5, "-12" -> -12; nullopt for anything else.
std::optional<double> parseNumber(const QString& s);

// Val(): the leading number of a text, point as the decimal separator, 0 when none.
double val(const QString& s);

// Date text as the users type and the database stores it: "dd.MM.yyyy", "d.M.yyyy",
// "dd/MM/yyyy", ISO "yyyy-MM-dd" with an optional time; nullopt otherwise.
std::optional<QDateTime> parseDateTime(const QString& s);
std::optional<QDate> parseDate(const QString& s);

QString isoDate(const QDate& d);              // yyyy-MM-dd
QString isoDateTime(const QDateTime& d);      // yyyy-MM-dd HH:mm:ss
QString displayDate(const QDate& d);          // dd.MM.yyyy

// The Turkish month name, 1..12 ("Ocak" .. "Aralık").
QString monthName(int month);

}  // namespace text
