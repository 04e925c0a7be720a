#include "platform/text/format.h"

#include <QHash>
#include <QTime>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace text {

namespace {

// ---------------------------------------------------------------------------
// Decimal rounding. Doubles are turned into decimal digits with std::to_chars
// (locale-independent, unlike printf once Qt has called setlocale), so rounding
// works on the digits the user sees rather than on the binary value.

struct Digits {
    bool negative = false;
    std::string integer;   // no leading zeros; empty when the integer part is 0
    std::string fraction;  // exactly the requested number of decimals
    bool isZero() const {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

constexpr int kSignificant = 15;

// |value| taken to 15 significant digits, then rounded half away from zero to
// `decimals` places (negative decimals round to tens, hundreds, ...).
Digits roundedDigits(double value, int decimals) {
    Digits d;
    d.negative = std::signbit(value);
    std::string mantissa;  // 0.mantissa x 10^(exponent + 1)
    int exponent = 0;
    if (value != 0) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                       std::chars_format::scientific, kSignificant - 1);
        const std::string_view s(buf, size_t(res.ptr - buf));  // "d.dddddddddddddde+XX"
        const auto e = s.find('e');
        mantissa.push_back(s[0]);
        mantissa.append(s.substr(2, e - 2));
        std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);

        const int keep = exponent + 1 + decimals;  // significant digits that stay
        if (keep < 0) {
            mantissa.clear();
        } else if (keep < int(mantissa.size())) {
            const bool up = mantissa[size_t(keep)] >= '5';
            mantissa.resize(size_t(keep));
            if (up) {
                int i = keep - 1;
                for (; i >= 0 && mantissa[size_t(i)] == '9'; --i) mantissa[size_t(i)] = '0';
                if (i >= 0) {
                    ++mantissa[size_t(i)];
                } else {  // 999.5 -> 1000: one more integer digit
                    mantissa.insert(mantissa.begin(), '1');
                    ++exponent;
                }
            }
        }
    }
    const int point = exponent + 1;  // digits of the mantissa before the decimal point
    auto digitAt = [&](int i) { return i >= 0 && i < int(mantissa.size()) ? mantissa[size_t(i)] : '0'; };
    for (int i = 0; i < point; ++i) d.integer.push_back(digitAt(i));
    const auto firstNonZero = d.integer.find_first_not_of('0');
    d.integer.erase(0, firstNonZero == std::string::npos ? d.integer.size() : firstNonZero);
    for (int i = 0; i < decimals; ++i) d.fraction.push_back(digitAt(point + i));
    if (d.isZero()) d.negative = false;
    return d;
}

// ---------------------------------------------------------------------------
// Number patterns: '0' and '#' digit placeholders, '.' the decimal point,
// ',' between placeholders groups thousands, ',' after the last integer
// placeholder divides by 1000, '%' multiplies by 100; "quoted" text and
// backslash-escaped characters are literal, as is any other character.

}  // namespace

// A parsed pattern is a field of NumberFormatter's parsed sections, so it has
// a name outside the anonymous namespace; nothing outside this file uses it.
namespace formatdetail {

struct NumberPattern {
    enum Kind { Placeholder, Point, Literal };
    struct Token {
        Kind kind;
        QString text;         // literal text
        bool forced = false;  // '0' rather than '#'
    };
    std::vector<Token> integerPart;   // tokens before the decimal point
    std::vector<Token> fractionPart;  // the point and what follows
    bool grouping = false;
    int thousandsScale = 0;
    bool percent = false;
    int minIntegerDigits = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
};

}  // namespace formatdetail

namespace {

using formatdetail::NumberPattern;

NumberPattern parseNumberPattern(const QString& pattern) {
    NumberPattern p;
    bool afterPoint = false;
    std::vector<qsizetype> commas;  // index into integerPart where a ',' stood
    auto literal = [&](const QString& t) {
        (afterPoint ? p.fractionPart : p.integerPart).push_back({NumberPattern::Literal, t});
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal(pattern.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < pattern.size()) literal(QString(pattern.at(++i)));
        } else if (c == u'0' || c == u'#') {
            auto& part = afterPoint ? p.fractionPart : p.integerPart;
            part.push_back({NumberPattern::Placeholder, {}, c == u'0'});
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            p.fractionPart.push_back({NumberPattern::Point, {}});
        } else if (c == u',') {
            if (!afterPoint) commas.push_back(qsizetype(p.integerPart.size()));
        } else {
            if (c == u'%') p.percent = true;
            literal(QString(c));
        }
    }

    auto isPlaceholder = [](const NumberPattern::Token& t) { return t.kind == NumberPattern::Placeholder; };
    qsizetype firstPlaceholder = -1, lastPlaceholder = -1;
    for (qsizetype i = 0; i < qsizetype(p.integerPart.size()); ++i) {
        if (!isPlaceholder(p.integerPart[size_t(i)])) continue;
        if (firstPlaceholder < 0) firstPlaceholder = i;
        lastPlaceholder = i;
    }
    for (qsizetype at : commas) {
        if (firstPlaceholder < 0 || at <= firstPlaceholder) continue;  // no digit to its left
        if (at <= lastPlaceholder) p.grouping = true;
        else ++p.thousandsScale;
    }
    bool forcedSeen = false;
    for (const auto& t : p.integerPart) {
        if (!isPlaceholder(t)) continue;
        forcedSeen = forcedSeen || t.forced;
        if (forcedSeen) ++p.minIntegerDigits;
    }
    for (const auto& t : p.fractionPart) {
        if (!isPlaceholder(t)) continue;
        ++p.maxDecimals;
        if (t.forced) p.minDecimals = p.maxDecimals;
    }
    return p;
}

// Parsed number sections, kept by their text: a list formats thousands of
// values with the same few patterns.
const NumberPattern& numberPattern(const QString& section) {
    thread_local QHash<QString, NumberPattern> kept;
    if (const auto it = kept.constFind(section); it != kept.cend()) return *it;
    if (kept.size() >= 256) kept.clear();
    return *kept.insert(section, parseNumberPattern(section));
}

using NumberText = QVarLengthArray<char16_t, 96>;

// A number's text by a pattern, put together on the stack (a read formats an
// amount a row) and appended to `out`.
void renderParsedInto(double value, const NumberPattern& p, bool withSign, NumberText& out) {
    double scaled = value * (p.percent ? 100.0 : 1.0);
    for (int i = 0; i < p.thousandsScale; ++i) scaled /= 1000.0;
    Digits d = roundedDigits(scaled, p.maxDecimals);
    while (int(d.fraction.size()) > p.minDecimals && d.fraction.back() == '0') d.fraction.pop_back();
    std::string digits = d.integer;
    if (int(digits.size()) < p.minIntegerDigits)
        digits.insert(0, size_t(p.minIntegerDigits - int(digits.size())), '0');

    // The integer part is laid out from the right: each placeholder takes one
    // digit, the leftmost takes all that remain.
    QVarLengthArray<char16_t, 64> reversed;
    qsizetype next = qsizetype(digits.size());  // digits[0, next) still to place
    int placed = 0;
    auto placeDigit = [&] {
        if (p.grouping && placed > 0 && placed % 3 == 0) reversed.append(u'.');
        reversed.append(char16_t(digits[size_t(--next)]));
        ++placed;
    };
    qsizetype leftmost = -1;
    for (qsizetype i = 0; i < qsizetype(p.integerPart.size()); ++i)
        if (p.integerPart[size_t(i)].kind == NumberPattern::Placeholder) { leftmost = i; break; }
    if (leftmost < 0)
        while (next > 0) placeDigit();  // no placeholder: the digits stand before the point
    for (qsizetype i = qsizetype(p.integerPart.size()) - 1; i >= 0; --i) {
        const auto& t = p.integerPart[size_t(i)];
        if (t.kind == NumberPattern::Literal) {
            for (qsizetype k = t.text.size() - 1; k >= 0; --k) reversed.append(t.text.at(k).unicode());
        } else if (i == leftmost) {
            while (next > 0) placeDigit();
        } else if (next > 0) {
            placeDigit();
        }
    }
    if (withSign && d.negative) out.append(u'-');
    for (qsizetype k = reversed.size() - 1; k >= 0; --k) out.append(reversed[k]);
    size_t decimal = 0;
    for (const auto& t : p.fractionPart) {
        if (t.kind == NumberPattern::Point) out.append(u',');
        else if (t.kind == NumberPattern::Literal) out.append(reinterpret_cast<const char16_t*>(t.text.utf16()), t.text.size());
        else if (decimal < d.fraction.size()) out.append(char16_t(d.fraction[decimal++]));
    }
}

void renderNumberInto(double value, const QString& pattern, bool withSign, NumberText& out) {
    renderParsedInto(value, numberPattern(pattern), withSign, out);
}

QString renderNumber(double value, const QString& pattern, bool withSign) {
    NumberText out;
    renderNumberInto(value, pattern, withSign, out);
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

// The sections of "positive;negative;zero", split outside quotes and escapes.
QStringList splitSections(const QString& pattern) {
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern.at(++i);
            continue;
        }
        if (c == u';' && !quoted) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

// Format without a pattern: up to 15 significant digits, decimal comma, no grouping.
QString generalNumber(double value) {
    if (value == 0) return QStringLiteral("0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, kSignificant);
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    s.replace(u'.', u',');
    s.replace(QLatin1String("e"), QLatin1String("E"));
    return s;
}

QString namedNumberPattern(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == u"fixed") return QStringLiteral("0.00");
    if (n == u"standard") return QStringLiteral("#,##0.00");
    if (n == u"percent") return QStringLiteral("0.00%");
    return {};
}

bool isGeneralNumberName(const QString& pattern) {
    return pattern.trimmed().compare(u"general number", Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------
// Dates

const char16_t* const kMonths[12] = {u"Ocak", u"Şubat", u"Mart", u"Nisan", u"Mayıs", u"Haziran",
                                     u"Temmuz", u"Ağustos", u"Eylül", u"Ekim", u"Kasım", u"Aralık"};
const char16_t* const kMonthsShort[12] = {u"Oca", u"Şub", u"Mar", u"Nis", u"May", u"Haz",
                                          u"Tem", u"Ağu", u"Eyl", u"Eki", u"Kas", u"Ara"};
// Qt numbers the days of the week from Monday = 1.
const char16_t* const kDays[7] = {u"Pazartesi", u"Salı", u"Çarşamba", u"Perşembe",
                                  u"Cuma", u"Cumartesi", u"Pazar"};
const char16_t* const kDaysShort[7] = {u"Pzt", u"Sal", u"Çar", u"Per", u"Cum", u"Cmt", u"Paz"};

// Day 0 of the runtime's date serial numbers.
const QDate kSerialEpoch(1899, 12, 30);

// A date with its time of day, as the runtime's dates are: no time zone. A
// local QDateTime would ask the C library for the zone on every construction
// (a list formats a date per row) and would move or lose a midnight that a
// daylight-saving change skips.
struct DateParts {
    QDate date;
    QTime time{0, 0};
};

QString formatDateParts(const DateParts& value, const QString& pattern);

double toSerial(const DateParts& dt) {
    const double days = double(kSerialEpoch.daysTo(dt.date));
    return days + dt.time.msecsSinceStartOfDay() / 86400000.0;
}

DateParts fromSerial(double serial) {
    const double days = std::trunc(serial);
    const auto ms = qint64(std::llround(std::fabs(serial - days) * 86400000.0));
    const QDate date = kSerialEpoch.addDays(qint64(days));
    return {date, QTime::fromMSecsSinceStartOfDay(int(std::min<qint64>(ms, 86399999)))};
}

QString namedDatePattern(const QString& name, const DateParts& dt) {
    const QString n = name.trimmed().toLower();
    if (n == u"short date") return QStringLiteral("dd.mm.yyyy");
    if (n == u"medium date") return QStringLiteral("dd.mmm.yy");
    if (n == u"long date") return QStringLiteral("d mmmm yyyy dddd");
    if (n == u"long time") return QStringLiteral("hh:nn:ss");
    if (n == u"short time" || n == u"medium time") return QStringLiteral("hh:nn");
    if (n == u"general date" || n.isEmpty()) {
        // The runtime leaves out a midnight time and the date of a pure time.
        const bool hasTime = dt.time.msecsSinceStartOfDay() != 0;
        if (dt.date == kSerialEpoch) return QStringLiteral("hh:nn:ss");
        return hasTime ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : QStringLiteral("dd.mm.yyyy");
    }
    return {};
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

// A pattern without digit placeholders that asks for a date part.
bool looksLikeDatePattern(const QString& pattern) {
    if (!namedNumberPattern(pattern).isEmpty() || isGeneralNumberName(pattern)) return false;
    if (!namedDatePattern(pattern, DateParts{QDate(2000, 1, 1), QTime(1, 0)}).isEmpty() &&
        !pattern.trimmed().isEmpty())
        return true;
    bool datePart = false;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i).toLower();
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        if (c == u'\\') { ++i; continue; }
        if (c == u'0' || c == u'#') return false;
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n') datePart = true;
    }
    return datePart;
}

bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// What a pattern is, worked out once per pattern text.
struct PatternKind {
    bool general = false;   // empty or "General Number"
    bool date = false;      // asks for date parts
    QString named;          // the pattern a named number format stands for
    QStringList sections;   // "positive;negative;zero"
};

const PatternKind& kindOf(const QString& pattern) {
    thread_local QHash<QString, PatternKind> kept;
    if (const auto it = kept.constFind(pattern); it != kept.cend()) return *it;
    if (kept.size() >= 256) kept.clear();
    PatternKind k;
    k.general = pattern.isEmpty() || isGeneralNumberName(pattern);
    k.date = !pattern.isEmpty() && looksLikeDatePattern(pattern);
    k.named = namedNumberPattern(pattern);
    k.sections = splitSections(pattern);
    return *kept.insert(pattern, k);
}

QString numberBySections(double value, const PatternKind& k) {
    if (!std::isfinite(value)) return QString::number(value);
    if (k.general) return generalNumber(value);
    if (!k.named.isEmpty()) return renderNumber(value, k.named, true);
    // A negative section renders the magnitude without a sign; an empty one falls back.
    if (value < 0 && k.sections.size() > 1 && !k.sections[1].isEmpty())
        return renderNumber(-value, k.sections[1], false);
    if (value == 0 && k.sections.size() > 2 && !k.sections[2].isEmpty())
        return renderNumber(0, k.sections[2], false);
    return renderNumber(value, k.sections[0], true);
}

// numberBySections into `out` for the patterns rendered by placeholders;
// false, and nothing written, for the others.
bool numberBySectionsInto(double value, const PatternKind& k, NumberText& out) {
    if (!std::isfinite(value) || k.general || k.date) return false;
    if (!k.named.isEmpty()) renderNumberInto(value, k.named, true, out);
    else if (value < 0 && k.sections.size() > 1 && !k.sections[1].isEmpty()) renderNumberInto(-value, k.sections[1], false, out);
    else if (value == 0 && k.sections.size() > 2 && !k.sections[2].isEmpty()) renderNumberInto(0, k.sections[2], false, out);
    else renderNumberInto(value, k.sections[0], true, out);
    return true;
}

QString formatNumberValue(double number, const QString& pattern) {
    if (pattern.isEmpty()) return generalNumber(number);
    const PatternKind& k = kindOf(pattern);
    if (k.date) return formatDateParts(fromSerial(number), pattern);
    return numberBySections(number, k);
}

// Reads "n<sep>n<sep>n" into three numbers with their digit counts.
bool readThreeNumbers(QStringView s, int (&value)[3], int (&width)[3]) {
    qsizetype i = 0;
    QChar separator;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= s.size()) return false;
            if (k == 1) separator = s[i];
            else if (s[i] != separator) return false;
            if (separator != u'.' && separator != u'/' && separator != u'-') return false;
            ++i;
        }
        value[k] = 0;
        width[k] = 0;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128 && width[k] < 5) {
            value[k] = value[k] * 10 + (s[i].unicode() - '0');
            ++width[k];
            ++i;
        }
        if (width[k] == 0) return false;
    }
    return i == s.size();
}

std::optional<QDate> readDate(QStringView s) {
    int v[3], w[3];
    if (!readThreeNumbers(s, v, w)) return std::nullopt;
    int year, month, day;
    if (w[0] == 4) {  // ISO order
        year = v[0], month = v[1], day = v[2];
        if (w[1] > 2 || w[2] > 2) return std::nullopt;
    } else {
        day = v[0], month = v[1], year = v[2];
        if (w[0] > 2 || w[1] > 2) return std::nullopt;
        if (w[2] == 2) year += year < 30 ? 2000 : 1900;  // the runtime's two-digit year window
        else if (w[2] != 4) return std::nullopt;
    }
    const QDate d(year, month, day);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// "H:mm", "H:mm:ss" or "H:mm:ss.zzz".
std::optional<QTime> readTime(QStringView s) {
    const auto parts = s.split(u':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    auto number = [](QStringView t, int minWidth, int maxWidth) -> int {
        if (t.size() < minWidth || t.size() > maxWidth) return -1;
        int n = 0;
        for (QChar c : t) {
            if (c < u'0' || c > u'9') return -1;
            n = n * 10 + (c.unicode() - '0');
        }
        return n;
    };
    const int h = number(parts[0], 1, 2), m = number(parts[1], 2, 2);
    int sec = 0, ms = 0;
    if (parts.size() == 3) {
        QStringView secText = parts[2];
        if (const qsizetype dot = secText.indexOf(u'.'); dot >= 0) {
            const QStringView frac = secText.mid(dot + 1).left(3);
            ms = number(frac, 1, 3);
            if (ms < 0) return std::nullopt;
            for (qsizetype k = frac.size(); k < 3; ++k) ms *= 10;
            secText = secText.left(dot);
        }
        sec = number(secText, 2, 2);
    }
    const QTime t(h, m, sec, ms);
    if (h < 0 || m < 0 || sec < 0 || !t.isValid()) return std::nullopt;
    return t;
}

// Date text with an optional time (the forms parseDateTime reads), as parts.
std::optional<DateParts> readDateParts(const QString& s) {
    const QString t = s.trimmed();
    qsizetype split = t.indexOf(u' ');
    if (split < 0 && t.size() > 10 && t.at(10) == u'T') split = 10;
    const auto date = readDate(QStringView(t).left(split < 0 ? t.size() : split));
    if (!date) return std::nullopt;
    DateParts parts{*date};
    if (split >= 0) {
        const auto time = readTime(QStringView(t).mid(split + 1).trimmed());
        if (!time) return std::nullopt;
        parts.time = *time;
    }
    return parts;
}

}  // namespace

double round(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const Digits d = roundedDigits(value, decimals);
    std::string s = d.integer.empty() ? std::string("0") : d.integer;
    if (!d.fraction.empty()) s += '.' + d.fraction;
    double r = 0;
    std::from_chars(s.data(), s.data() + s.size(), r);
    return d.negative ? -r : r;
}

QString formatNumber(double value, const QString& pattern) {
    if (!std::isfinite(value)) return QString::number(value);
    return numberBySections(value, kindOf(pattern));
}

QString formatValue(double value, const QString& pattern) { return formatNumberValue(value, pattern); }

namespace {

// UTF-16 units to UTF-8: a formatted amount is ASCII but for a quoted literal.
void appendUtf8(QStringView text, QVarLengthArray<char, 256>& out) {
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        for (QChar c : text) out.append(char(c.unicode()));
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + 3 * text.size());
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    out.resize(utf8.appendToBuffer(out.data() + at, text) - out.data());
}

}  // namespace

// The pattern's sections parsed once: formatting a value then looks nothing up.
struct NumberFormatter::Parsed {
    bool placeholders = false;   // rendered by placeholders (else formatValue)
    bool named = false;
    NumberPattern first, negative, zero;
    bool hasNegative = false, hasZero = false;
};

NumberFormatter::NumberFormatter(const QString& pattern) : pattern_(pattern), parsed_(std::make_shared<Parsed>()) {
    Parsed& p = *parsed_;
    if (pattern.isEmpty()) return;
    const PatternKind& k = kindOf(pattern);
    if (k.general || k.date) return;
    p.placeholders = true;
    if (!k.named.isEmpty()) {
        p.named = true;
        p.first = parseNumberPattern(k.named);
        return;
    }
    p.first = parseNumberPattern(k.sections[0]);
    p.hasNegative = k.sections.size() > 1 && !k.sections[1].isEmpty();
    if (p.hasNegative) p.negative = parseNumberPattern(k.sections[1]);
    p.hasZero = k.sections.size() > 2 && !k.sections[2].isEmpty();
    if (p.hasZero) p.zero = parseNumberPattern(k.sections[2]);
}

void NumberFormatter::utf8(double value, QVarLengthArray<char, 256>& out) const {
    out.clear();
    const Parsed& p = *parsed_;
    if (!p.placeholders || !std::isfinite(value)) {
        appendUtf8(formatNumberValue(value, pattern_), out);
        return;
    }
    NumberText units;
    if (p.named) renderParsedInto(value, p.first, true, units);
    else if (value < 0 && p.hasNegative) renderParsedInto(-value, p.negative, false, units);
    else if (value == 0 && p.hasZero) renderParsedInto(0, p.zero, false, units);
    else renderParsedInto(value, p.first, true, units);
    appendUtf8(QStringView(units.constData(), units.size()), out);
}

void formatValueUtf8(double value, const QString& pattern, QVarLengthArray<char, 256>& out) {
    out.clear();
    NumberText units;
    QString slow;
    QStringView text;
    if (!pattern.isEmpty() && numberBySectionsInto(value, kindOf(pattern), units)) {
        text = QStringView(units.constData(), units.size());
    } else {
        slow = formatNumberValue(value, pattern);
        text = slow;
    }
    out.resize(3 * text.size());
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    out.resize(utf8.appendToBuffer(out.data(), text) - out.data());
}

QString formatDate(const QDateTime& value, const QString& pattern) {
    if (!value.isValid()) return {};
    return formatDateParts({value.date(), value.time()}, pattern);
}

namespace {

QString formatDateParts(const DateParts& value, const QString& pattern) {
    if (!value.date.isValid() || !value.time.isValid()) return {};
    const QDate date = value.date;
    const QTime time = value.time;
    if (const QString named = namedDatePattern(pattern, value); !named.isEmpty())
        return formatDateParts(value, named);

    QString out;
    bool afterHour = false;  // "m" right after an hour means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar raw = pattern.at(i);
        const QChar c = raw.toLower();
        if (c == u'\\') {
            if (i + 1 < pattern.size()) out += pattern.at(i + 1);
            i += 2;
            continue;
        }
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c) ++run;
        qsizetype used = run;  // characters of the run this token consumes
        if (c == u'd') {
            if (run == 1) out += QString::number(date.day());
            else if (run == 2) out += twoDigits(date.day());
            else if (run == 3) out += QString::fromUtf16(kDaysShort[date.dayOfWeek() - 1]);
            else if (run == 4) out += QString::fromUtf16(kDays[date.dayOfWeek() - 1]);
            else if (run == 5) out += formatDateParts(value, QStringLiteral("dd.mm.yyyy"));
            else out += formatDateParts(value, QStringLiteral("d mmmm yyyy dddd"));
            afterHour = false;
        } else if (c == u'm') {
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else if (run == 1) {
                out += QString::number(date.month());
            } else if (run == 2) {
                out += twoDigits(date.month());
            } else if (run == 3) {
                out += QString::fromUtf16(kMonthsShort[date.month() - 1]);
            } else {
                out += QString::fromUtf16(kMonths[date.month() - 1]);
            }
            afterHour = false;
        } else if (c == u'y') {
            if (run >= 4) { out += QString::number(date.year()).rightJustified(4, u'0'); used = 4; }
            else if (run >= 2) { out += twoDigits(date.year() % 100); used = 2; }
            else out += QString::number(date.dayOfYear());
            afterHour = false;
        } else if (c == u'h' || c == u'n' || c == u's') {
            used = std::min<qsizetype>(run, 2);
            const int n = c == u'h' ? time.hour() : c == u'n' ? time.minute() : time.second();
            out += used == 1 ? QString::number(n) : twoDigits(n);
            afterHour = c == u'h';
        } else if (c == u'q') {
            used = 1;
            out += QString::number((date.month() - 1) / 3 + 1);
            afterHour = false;
        } else if (c == u'w') {
            // w: day of the week from Sunday = 1; ww: week of the year, week 1 holding 1 January.
            used = std::min<qsizetype>(run, 2);
            const int weekday = date.dayOfWeek() % 7 + 1;
            if (used == 1) {
                out += QString::number(weekday);
            } else {
                const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7;
                out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
            }
            afterHour = false;
        } else {
            out += raw;
            used = 1;
        }
        i += used;
    }
    return out;
}

}  // namespace

QString format(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        DateParts dt{value.toDate()};
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime full = value.toDateTime();
            if (!full.isValid()) return {};
            dt = {full.date(), full.time()};
        }
        if (!pattern.isEmpty() && !looksLikeDatePattern(pattern))
            return formatNumber(toSerial(dt), pattern);  // a date is a serial number to Format
        return formatDateParts(dt, pattern);
    }
    case QMetaType::QTime:
        return formatDateParts({kSerialEpoch, value.toTime()}, pattern);
    case QMetaType::Bool:
        // The runtime's True is -1.
        return formatNumberValue(value.toBool() ? -1.0 : 0.0, pattern);
    default:
        break;
    }
    if (isNumberType(value)) return formatNumberValue(value.toDouble(), pattern);

    const QString s = value.toString();
    if (pattern.isEmpty()) return s;
    if (const auto number = parseNumber(s)) return formatNumberValue(*number, pattern);
    if (looksLikeDatePattern(pattern))
        if (const auto dt = readDateParts(s)) return formatDateParts(*dt, pattern);
    return s;
}

// Reading rule: an optional sign, then digits in which a comma is the decimal
// separator and points separate groups of exactly three digits ("1.234.567,5").
// Without a comma, points that each stand before exactly three digits, after a
// first group of one to three digits not starting with 0, are group separators
// ("1.234" is 1234); a single point anywhere else is taken as a decimal point,
// as the database and Val() write numbers ("1234.5", "0.500"). Anything else,
// blanks inside included, is not a number.
std::optional<double> parseNumber(const QString& s) {
    const QString t = s.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    const QStringView body = QStringView(t).mid(i);
    if (body.isEmpty()) return std::nullopt;

    qsizetype comma = -1;
    std::vector<qsizetype> points;
    for (qsizetype k = 0; k < body.size(); ++k) {
        const QChar c = body[k];
        if (c == u',') {
            if (comma >= 0) return std::nullopt;
            comma = k;
        } else if (c == u'.') {
            if (comma >= 0) return std::nullopt;  // a group after the decimal comma
            points.push_back(k);
        } else if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    const qsizetype integerEnd = comma >= 0 ? comma : body.size();
    auto groupedCorrectly = [&] {
        if (points.empty()) return true;
        if (points.front() < 1 || points.front() > 3 || body[0] == u'0') return false;
        for (size_t k = 0; k < points.size(); ++k) {
            const qsizetype groupEnd = k + 1 < points.size() ? points[k + 1] : integerEnd;
            if (groupEnd - points[k] - 1 != 3) return false;
        }
        return true;
    };

    std::string digits;  // normalised to "123.45" for from_chars
    if (groupedCorrectly()) {
        for (qsizetype k = 0; k < body.size(); ++k) {
            const QChar c = body[k];
            if (c == u',') digits += '.';
            else if (c != u'.') digits += char(c.unicode());
        }
    } else if (comma < 0 && points.size() == 1) {
        digits = body.toLatin1().toStdString();
    } else {
        return std::nullopt;
    }
    if (digits.find_first_of("0123456789") == std::string::npos) return std::nullopt;
    if (digits.front() == '.') digits.insert(0, 1, '0');
    double r = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), r);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) {
        // "5," leaves a trailing point that from_chars stops before.
        if (res.ec != std::errc() || std::string_view(res.ptr) != ".") return std::nullopt;
    }
    return negative ? -r : r;
}

// The runtime's Val(): blanks, tabs and line feeds are skipped anywhere; reads
// a sign, digits, a point and digits, and an exponent (E or D); &H and &O read
// hexadecimal and octal. It stops at the first other character.
double val(const QString& s) {
    std::string chars;
    for (QChar c : s) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        chars += c.unicode() < 128 ? char(c.unicode()) : '\x01';  // non-ASCII stops the reading
    }

    if (chars.size() >= 2 && chars[0] == '&') {
        const char kind = char(std::toupper(static_cast<unsigned char>(chars[1])));
        const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base == 0) return 0;
        long long n = 0;
        std::from_chars(chars.data() + 2, chars.data() + chars.size(), n, base);
        return double(n);
    }

    size_t i = 0;
    std::string number;
    if (i < chars.size() && (chars[i] == '-' || chars[i] == '+')) number += chars[i++];
    auto readDigits = [&] {
        size_t n = 0;
        while (i < chars.size() && std::isdigit(static_cast<unsigned char>(chars[i]))) {
            number += chars[i++];
            ++n;
        }
        return n;
    };
    size_t mantissaDigits = readDigits();
    if (i < chars.size() && chars[i] == '.') {
        number += chars[i++];
        mantissaDigits += readDigits();
    }
    if (mantissaDigits == 0) return 0;
    if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E' || chars[i] == 'd' || chars[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < chars.size() && (chars[j] == '-' || chars[j] == '+')) exponent += chars[j++];
        const size_t start = j;
        while (j < chars.size() && std::isdigit(static_cast<unsigned char>(chars[j]))) exponent += chars[j++];
        if (j > start) number += exponent;
    }
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    double r = 0;
    std::from_chars(first, number.data() + number.size(), r);
    return r;
}

std::optional<QDateTime> parseDateTime(const QString& s) {
    const auto parts = readDateParts(s);
    if (!parts) return std::nullopt;
    return QDateTime(parts->date, parts->time);
}

// The date alone: no QDateTime is built, since a local date-time looks up the
// time zone on every construction and the postings read a date per line.
std::optional<QDate> parseDate(const QString& s) {
    const auto parts = readDateParts(s);
    if (!parts) return std::nullopt;
    return parts->date;
}

QString formatDate(const QDate& date, const QTime& time, const QString& pattern) {
    return formatDateParts({date, time}, pattern);
}

std::optional<QString> formatDateText(const QString& s, const QString& pattern) {
    const auto parts = readDateParts(s);
    if (!parts) return std::nullopt;
    return formatDateParts(*parts, pattern);
}

namespace {

// The digits of a date of years 1 to 9999 laid out by hand: a save binds a date
// per row, and QDate::toString goes through the locale's calendar each time.
QString dateDigits(const QDate& d, bool iso) {
    const int y = d.year(), m = d.month(), day = d.day();
    char16_t out[10];
    char16_t* o = out;
    const auto two = [&](int n) {
        *o++ = char16_t(u'0' + n / 10);
        *o++ = char16_t(u'0' + n % 10);
    };
    if (iso) {
        two(y / 100), two(y % 100), *o++ = u'-', two(m), *o++ = u'-', two(day);
    } else {
        two(day), *o++ = u'.', two(m), *o++ = u'.', two(y / 100), two(y % 100);
    }
    return QString(reinterpret_cast<const QChar*>(out), 10);
}

}  // namespace

QString isoDate(const QDate& d) {
    if (!d.isValid()) return {};
    return d.year() >= 1 && d.year() <= 9999 ? dateDigits(d, true) : d.toString(u"yyyy-MM-dd");
}

QString isoDateTime(const QDateTime& d) {
    return d.isValid() ? d.toString(u"yyyy-MM-dd HH:mm:ss") : QString();
}

QString displayDate(const QDate& d) {
    if (!d.isValid()) return {};
    return d.year() >= 1 && d.year() <= 9999 ? dateDigits(d, false) : d.toString(u"dd.MM.yyyy");
}

QString monthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromUtf16(kMonths[month - 1]) : QString();
}

}  // namespace text
