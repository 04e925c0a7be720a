/*
 * Checks the conversions between values and Turkish text in both directions: numbers and dates are
 * shown through patterns in the Visual Basic style, and typed text is read back into numbers and
 * dates. Tables pair an input with its expected result. Further tests tie functions to each other:
 * the formatter to round() and parseNumber(), the UTF-8 output to the string output, and the date
 * texts to Qt's own. The tests that change the process locale or the time zone put them back
 * before they end, because later tests share that state.
 */
#include "platform/text/format.h"

#include <QLocale>
#include <QTime>
#include <clocale>
#include <ctime>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Rounding {
    double value;
    // May be negative, which rounds to the left of the point: 1250 with -2 becomes 1300.
    int decimals;
    double expected;
};

// A tie is judged on the decimal digits a reader sees, not on the stored binary value. 2.675 is
// stored slightly below the half and still gives 2.68, while 1.4999999 with no decimals is a real
// step below the half and gives 1. At 1e20 a double has no fraction left, so the value must pass
// through unchanged.
TEST(Round, HalfAwayFromZeroOnTheVisibleDecimal) {
    const std::vector<Rounding> cases = {
        {1.005, 2, 1.01},        // binary 1.00499999... still rounds up
        {-1.005, 2, -1.01},
        {2.675, 2, 2.68},
        {0.125, 2, 0.13},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.5, 0, 1},
        {1.4999999, 0, 1},
        {1234.567, 2, 1234.57},
        {30.4567, 2, 30.46},
        {999.995, 2, 1000},
        {0.0049, 2, 0},
        {123456789.125, 2, 123456789.13},
        {1234.5, -2, 1200},
        {1250, -2, 1300},
        {1e20, 2, 1e20},
        {0.1 + 0.2, 2, 0.3},
        {7, 4, 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(text::round(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;
}

TEST(Round, TinyNegativeGivesPlainZero) {
    const double r = text::round(-0.004, 2);
    EXPECT_EQ(r, 0.0);
    // Zero and negative zero compare equal, so only the sign bit can tell them apart. A negative
    // zero could later be shown with a minus sign.
    EXPECT_FALSE(std::signbit(r));
}

struct NumberCase {
    double value;
    // Written with a comma for grouping and a point for decimals, whatever the output looks like;
    // the expected text has the Turkish signs, the other way round.
    QString pattern;
    QString expected;
};

// A comma between digit places only switches grouping on; the groups are of three digits wherever
// it stands, so \"##,###0.00\" turns 1234.5 into 1.234,50. A 0 forces a digit and a # does not:
// 0.4 with \"##,###\" rounds to zero and leaves nothing, while 0.5 rounds up and shows 1. Digits
// beyond the places are never cut off, as 1234567 with a single # shows.
TEST(FormatNumber, PatternsOfTheSystem) {
    // Semicolons separate the sections for positive, negative and zero values. A negative section
    // brings its own sign, so -5 becomes (5,00); without one the minus goes in front of
    // everything, even a quoted literal, as in -₺ 5,00. Percent multiplies by 100 before the
    // rounding: 0.125 gives 12,50%. A comma after the last digit divides by 1000, so 1234567
    // becomes 1234.567 and shows as 1.235.
    const std::vector<NumberCase> cases = {
        {1234.5, u"##,###0.00"_s, u"1.234,50"_s},
        {1234.6, u"##,###0"_s, u"1.235"_s},
        {0, u"##,###"_s, u""_s},                 // no forced digit: zero is blank
        {0.4, u"##,###"_s, u""_s},
        {0.5, u"##,###"_s, u"1"_s},
        {999, u"##,###"_s, u"999"_s},
        {1000, u"##,###"_s, u"1.000"_s},
        {0.5, u"##,###0.00"_s, u"0,50"_s},
        {0, u"##,###0.00"_s, u"0,00"_s},
        {-1234567.891, u"###,##0.0000"_s, u"-1.234.567,8910"_s},
        {1234.5, u"###,##0.0000"_s, u"1.234,5000"_s},
        {3.14159265, u"#,##0.0000"_s, u"3,1416"_s},
        {1234.5, u"##,###0.00 "_s, u"1.234,50 "_s},
        {1234.5678, u"##,###0.000"_s, u"1.234,568"_s},
        {1.005, u"0.00"_s, u"1,01"_s},
        {-2.5, u"0"_s, u"-3"_s},
        {0, u"0"_s, u"0"_s},
        {0, u"#"_s, u""_s},
        {7, u"#"_s, u"7"_s},
        {1234567, u"#"_s, u"1234567"_s},        // no comma: no grouping
        {-5, u"##,###0.00"_s, u"-5,00"_s},
        {-0.001, u"##,###0.00"_s, u"0,00"_s},    // no "-0,00"
        {-0.3, u"##,###"_s, u""_s},
        {999.995, u"##,###0.00"_s, u"1.000,00"_s},
        {1234567890123.45, u"##,###0.00"_s, u"1.234.567.890.123,45"_s},
        {1e15, u"##,###0"_s, u"1.000.000.000.000.000"_s},
        {1.23456, u"###,##0.0000#"_s, u"1,23456"_s},  // optional fifth decimal
        {1.2, u"###,##0.0000#"_s, u"1,2000"_s},
        {5, u"000"_s, u"005"_s},
        {12345, u"000-00"_s, u"123-45"_s},
        {0.125, u"0.00%"_s, u"12,50%"_s},
        {1234567, u"#,##0,"_s, u"1.235"_s},     // trailing comma divides by 1000
        {5, u"\"TL \"0.00"_s, u"TL 5,00"_s},
        {5, u"0.00\\ \\T\\L"_s, u"5,00 TL"_s},
        {-5, u"0.00;(0.00)"_s, u"(5,00)"_s},
        {5, u"0.00;(0.00)"_s, u"5,00"_s},
        {0, u"0.00;(0.00);\"yok\""_s, u"yok"_s},
        {5, u"#.##"_s, u"5,"_s},                 // the runtime keeps the point
        {1234.5, u"Fixed"_s, u"1234,50"_s},
        {1234.5, u"Standard"_s, u"1.234,50"_s},
        {-1234567.5, u"standard"_s, u"-1.234.567,50"_s},
        {1234.5, u""_s, u"1234,5"_s},
        {1e20, u""_s, u"1E+20"_s},
        {-5, u"\"₺ \"0.00"_s, u"-₺ 5,00"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::formatNumber(c.value, c.pattern), c.expected)
            << c.value << " with '" << c.pattern.toStdString() << "'";
        // The bytes the SQL function returns, made without a string.
        QVarLengthArray<char, 256> bytes;
        // Compared as bytes with the same expected text, so a letter outside ASCII has to be
        // encoded properly too; the lira sign alone takes three bytes.
        text::formatValueUtf8(c.value, c.pattern, bytes);
        EXPECT_EQ(QByteArray(bytes.constData(), bytes.size()), c.expected.toUtf8())
            << c.value << " with '" << c.pattern.toStdString() << "'";
    }
    // Dates by serial number and what is not a finite number take the long way.
    for (const double value : {40000.5, std::nan(""), -std::numeric_limits<double>::infinity()})
        for (const QString& pattern : {u"dd.mm.yyyy hh:nn"_s, u"##,###0.00"_s, u"General Number"_s}) {
            // There are no expected texts here: formatValue is the reference. As a date, 40000.5
            // is noon on 6 July 2009, counted in the same day numbers that make 39512 the 5th of
            // March 2008 in a later table.
            QVarLengthArray<char, 256> bytes;
            text::formatValueUtf8(value, pattern, bytes);
            EXPECT_EQ(QByteArray(bytes.constData(), bytes.size()), text::formatValue(value, pattern).toUtf8())
                << value << " with '" << pattern.toStdString() << "'";
        }
}

TEST(FormatNumber, AgreesWithRoundAndReadsBack) {
    // What the formatter shows must be what round() stores and parseNumber() reads.
    for (int cents = -200000; cents <= 200000; cents += 37) {
        // Each value lies half a cent beyond a whole cent, where rounding is most easily wrong.
        // The first one is -2000 + 0.005 = -1999.995, which has to show as -2.000,00. The step of
        // 37 has no factor in common with 100, so every pair of cent digits occurs.
        const double value = cents / 100.0 + 0.005;
        const QString shown = text::formatNumber(value, u"##,###0.00"_s);
        const auto read = text::parseNumber(shown);
        // Stops the test here, since the next line dereferences the result.
        ASSERT_TRUE(read.has_value()) << shown.toStdString();
        EXPECT_DOUBLE_EQ(*read, text::round(value, 2)) << shown.toStdString();
    }
}

TEST(FormatNumber, IndependentOfProcessLocale) {
    // QApplication calls setlocale(LC_ALL, ""); a Turkish LC_NUMERIC must not leak in.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A default-constructed QLocale takes on the current default, which is what has to be restored
    // at the end.
    const QLocale savedQt;
    std::setlocale(LC_NUMERIC, "tr_TR.UTF-8");  // may be missing; C.UTF-8 then
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(text::formatNumber(1234.5, u"##,###0.00"_s), u"1.234,50"_s);
    EXPECT_DOUBLE_EQ(text::round(1.005, 2), 1.01);
    EXPECT_EQ(text::parseNumber(u"1.234,5"_s), 1234.5);
    // A C library conversion under a comma locale would stop at the point and return 3.
    EXPECT_DOUBLE_EQ(text::val(u"3.5"_s), 3.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(savedQt);
}

struct DateCase {
    QDateTime value;
    QString pattern;
    QString expected;
};

// The letter m is a month unless it follows an hour: \"hh:mm\" gives 10:07, but in \"hh dd mm\"
// the day comes between and mm is 03. nn means minutes wherever it stands. Letter case does not
// matter in a pattern, and quotes or a backslash turn letters into plain text, so \"\\d\\d dd\"
// gives dd 05.
TEST(FormatDate, TokensTable) {
    const QDateTime march(QDate(2008, 3, 5), QTime(10, 7, 9));   // a Wednesday
    const QDateTime august(QDate(2008, 8, 15), QTime(0, 0));     // a Friday
    // 2008 is a leap year, so 5 March is day 31 + 29 + 5 = 65. An empty pattern shows the time
    // only when it is not midnight, which is why the two dates differ there. An invalid date gives
    // an empty text.
    const std::vector<DateCase> cases = {
        {march, u"DD.MM.YYYY"_s, u"05.03.2008"_s},
        {march, u"dd.mm.yyyy"_s, u"05.03.2008"_s},
        {march, u"dd\\.mm\\.yyyy"_s, u"05.03.2008"_s},
        {march, u"dd.mmmm.yyyy"_s, u"05.Mart.2008"_s},
        {march, u"yyyy-mm-dd"_s, u"2008-03-05"_s},
        {march, u"d.m.yy"_s, u"5.3.08"_s},
        {march, u"dd mmm yyyy"_s, u"05 Mar 2008"_s},
        {august, u"d mmmm yyyy"_s, u"15 Ağustos 2008"_s},
        {august, u"mmm"_s, u"Ağu"_s},
        {march, u"hh:mm:ss"_s, u"10:07:09"_s},   // mm after hh: minutes
        {march, u"h:m"_s, u"10:7"_s},
        {march, u"hh:nn"_s, u"10:07"_s},
        {march, u"hh dd mm"_s, u"10 05 03"_s},   // a day between: month again
        {march, u"dd.mm.yyyy hh:nn:ss"_s, u"05.03.2008 10:07:09"_s},
        {march, u"dddd"_s, u"Çarşamba"_s},
        {march, u"ddd"_s, u"Çar"_s},
        {august, u"dddd"_s, u"Cuma"_s},
        {march, u"y"_s, u"65"_s},                 // day of the year
        {march, u"q"_s, u"1"_s},
        {march, u"\"Tarih: \"dd.mm.yyyy"_s, u"Tarih: 05.03.2008"_s},
        {march, u"\\d\\d dd"_s, u"dd 05"_s},
        {march, u"Short Date"_s, u"05.03.2008"_s},
        {march, u""_s, u"05.03.2008 10:07:09"_s},
        {august, u""_s, u"15.08.2008"_s},
        {QDateTime(), u"dd.mm.yyyy"_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::formatDate(c.value, c.pattern), c.expected) << c.pattern.toStdString();
}

// A date is formatted from its day and time of day, whatever the machine's
// zone: where a daylight-saving change skips midnight (São Paulo, 4 November
// 2018), a date through a local date-time gained an hour or came out empty.
TEST(FormatDate, MidnightThatTheLocalZoneSkipsStaysMidnight) {
    // A null array means the variable was not set, which is different from set but empty; the
    // restoring below needs that difference.
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // Makes the C library read TZ again; changing the variable alone need not take effect.
    tzset();
    const QDate day(2018, 11, 4);
    // The texts are produced while the zone is in force and compared only after it has been put
    // back. The rows reach the date by different ways: as a QDate, as text with and without a
    // time, as a day number, and as a separate day and time.
    const std::vector<std::pair<QString, QString>> general = {
        {text::format(QVariant(day), {}), u"04.11.2018"_s},
        {text::format(QVariant(u"2018-11-04"_s), u"dd.mm.yyyy hh:nn"_s), u"04.11.2018 00:00"_s},
        {text::format(QVariant(u"2018-11-04 00:00:00"_s), u"General Date"_s), u"04.11.2018"_s},
        {text::format(QVariant(day), u"0"_s), u"43408"_s},
        {text::formatDate(day, QTime(0, 0), u"dd.mm.yyyy hh:nn"_s), u"04.11.2018 00:00"_s},
        {text::formatDateText(u"2018-11-04"_s, {}).value_or(u"-"_s), u"04.11.2018"_s},
    };
    if (savedTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", savedTz);
    tzset();
    for (const auto& [got, expected] : general) EXPECT_EQ(got, expected);
    // Text that is no date gives no result at all, so a caller can tell it from a formatted one.
    EXPECT_EQ(text::formatDateText(u"sonra"_s, {}), std::nullopt);
}

struct VariantCase {
    QVariant value;
    QString pattern;
    QString expected;
};

// The result depends on the value and the kind of pattern together. With a number pattern the text
// \"1.234,5\" is read and formatted, but \"2008-03-05\" stays as it is; with a date pattern that
// same text becomes 05.03.2008. Text that cannot be read for the pattern comes back unchanged.
// Dates and numbers convert into each other: 5 March 2008 with \"0\" gives 39512, and 39512 with a
// date pattern gives the day back.
TEST(Format, ChoosesByValueAndPattern) {
    const std::vector<VariantCase> cases = {
        {QVariant(), u"##,###0.00"_s, u""_s},                           // Empty
        {QVariant::fromValue(nullptr), u"dd.mm.yyyy"_s, u""_s},         // Null
        {QVariant(1234.5), u"##,###0.00"_s, u"1.234,50"_s},
        {QVariant(0), u"##,###"_s, u""_s},
        {QVariant(qlonglong(1234567)), u"##,###0"_s, u"1.234.567"_s},
        {QVariant(u"1.234,5"_s), u"##,###0.00"_s, u"1.234,50"_s},
        {QVariant(u"1234.5"_s), u"##,###0.00"_s, u"1.234,50"_s},
        {QVariant(u"abc"_s), u"##,###0.00"_s, u"abc"_s},
        {QVariant(u"2008-03-05"_s), u"##,###0.00"_s, u"2008-03-05"_s},  // a date is no number
        {QVariant(u"2008-03-05"_s), u"dd.mm.yyyy"_s, u"05.03.2008"_s},
        {QVariant(u"2008-03-05 10:00:00"_s), u"dd.mm.yyyy hh:nn"_s, u"05.03.2008 10:00"_s},
        {QVariant(u"05.03.2008"_s), u"yyyy-mm-dd"_s, u"2008-03-05"_s},
        {QVariant(u"sonra"_s), u"dd.mm.yyyy"_s, u"sonra"_s},
        {QVariant(u""_s), u"dd.mm.yyyy"_s, u""_s},
        {QVariant(QDate(2008, 3, 5)), u"DD.MM.YYYY"_s, u"05.03.2008"_s},
        {QVariant(QDateTime(QDate(2008, 3, 5), QTime(10, 7))), u"dd.mmmm.yyyy hh:nn"_s,
         u"05.Mart.2008 10:07"_s},
        {QVariant(QDate(2008, 3, 5)), u"0"_s, u"39512"_s},              // a date is a day number
        {QVariant(39512), u"dd.mm.yyyy"_s, u"05.03.2008"_s},
        {QVariant(u"abc"_s), u""_s, u"abc"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::format(c.value, c.pattern), c.expected)
            << c.value.toString().toStdString() << " with '" << c.pattern.toStdString() << "'";
}

struct ParseCase {
    QString input;
    std::optional<double> expected;
};

// The point is the ambiguous sign, since it may group or mark decimals. 1.234 is grouped and means
// 1234, while 0.500 is read as 0.5 although three digits follow. Once a comma is present the
// points can only group, so 12.34,5 is refused. Leftover characters, a sign alone or blanks inside
// make the whole text invalid instead of giving the part that could be read.
TEST(ParseNumber, TurkishNumberTextTable) {
    const std::vector<ParseCase> cases = {
        {u"1.234,50"_s, 1234.5},
        {u"38,5"_s, 38.5},
        {u"-12"_s, -12},
        {u"+7"_s, 7},
        {u"1234.5"_s, 1234.5},        // single point, not before three digits: decimal
        {u"1234.567"_s, 1234.567},    // first group too long for grouping
        {u"0.500"_s, 0.5},
        {u"1.2"_s, 1.2},
        {u"1.234"_s, 1234},           // point before exactly three digits: grouping
        {u"1.234.567"_s, 1234567},
        {u" 1.234.567,89 "_s, 1234567.89},
        {u"-1.234,5"_s, -1234.5},
        {u",5"_s, 0.5},
        {u"0"_s, 0},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"12abc"_s, std::nullopt},
        {u"1,2,3"_s, std::nullopt},
        {u"12.34,5"_s, std::nullopt},
        {u"1.234.5"_s, std::nullopt},
        {u"1,234.5"_s, std::nullopt},
        {u"1 234"_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u","_s, std::nullopt},
        {u"2008-03-05"_s, std::nullopt},
        {u"05.03.2008"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = text::parseNumber(c.input);
        // Presence is compared first, so an unreadable text is never confused with zero and both
        // optionals hold a value when they are dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.input.toStdString();
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.input.toStdString();
        }
    }
}

// Where parseNumber refuses a text, val takes the leading part that makes a number and answers 0
// if there is none. In \"2e\" the exponent has no digits, so the result is 2. &H starts a
// hexadecimal number, FF = 15 * 16 + 15 = 255, and &O an octal one, 17 = 8 + 7 = 15.
TEST(Val, LeadingNumberTable) {
    const std::vector<std::pair<QString, double>> cases = {
        {u"12abc"_s, 12},
        {u"3.5"_s, 3.5},
        {u"abc"_s, 0},
        {u""_s, 0},
        {u" 42"_s, 42},
        {u"-7.25 TL"_s, -7.25},
        {u"+5"_s, 5},
        {u"1 2 3"_s, 123},            // blanks are skipped anywhere
        {u"3,5"_s, 3},                // comma is no decimal point to Val
        {u"1.5e3"_s, 1500},
        {u"2e"_s, 2},
        {u".5"_s, 0.5},
        {u"--5"_s, 0},
        {u"&HFF"_s, 255},
        {u"&O17"_s, 15},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_DOUBLE_EQ(text::val(input), expected) << input.toStdString();
}

struct DateParseCase {
    QString input;
    std::optional<QDateTime> expected;
};

// The place of the four-digit year decides the order: 05-03-2008 and 2008-03-05 are the same day.
// Days are checked against the calendar and do not roll over, so 29.02.2007 is refused and not
// taken as 1 March. A missing time means midnight and missing seconds mean zero, but a wrong time
// such as 25:00:00 makes the whole text invalid.
TEST(ParseDateTime, FormsUsersTypeAndTheDatabaseStores) {
    const QDateTime day(QDate(2008, 3, 5), QTime(0, 0));
    const QDateTime ten(QDate(2008, 3, 5), QTime(10, 0, 30));
    const std::vector<DateParseCase> cases = {
        {u"05.03.2008"_s, day},
        {u"5.3.2008"_s, day},
        {u"05/03/2008"_s, day},
        {u"05-03-2008"_s, day},
        {u"2008-03-05"_s, day},
        {u" 2008-03-05 "_s, day},
        {u"05.03.08"_s, day},                      // two-digit year: 2008
        {u"2008-03-05 10:00:30"_s, ten},
        {u"2008-03-05T10:00:30"_s, ten},
        {u"05.03.2008 10:00:30"_s, ten},
        {u"2008-03-05 10:00"_s, QDateTime(QDate(2008, 3, 5), QTime(10, 0))},
        {u"2008-03-05 10:00:30.250"_s, QDateTime(QDate(2008, 3, 5), QTime(10, 0, 30, 250))},
        {u"29.02.2008"_s, QDateTime(QDate(2008, 2, 29), QTime(0, 0))},
        {u"31.02.2008"_s, std::nullopt},
        {u"29.02.2007"_s, std::nullopt},
        {u"2008-13-01"_s, std::nullopt},
        {u"00.03.2008"_s, std::nullopt},
        {u"05.03-2008"_s, std::nullopt},           // mixed separators
        {u"05.03"_s, std::nullopt},
        {u"05.03.2008 25:00:00"_s, std::nullopt},
        {u"05.03.2008 abc"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = text::parseDateTime(c.input);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.input.toStdString();
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.input.toStdString();
        }
    }
    // parseDate accepts a text with a time and drops that part.
    EXPECT_EQ(text::parseDate(u"2008-03-05 10:00:30"_s), QDate(2008, 3, 5));
    EXPECT_EQ(text::parseDate(u"31.02.2008"_s), std::nullopt);
}

// These years strain a four-digit field: 1, 99 and 999 are shorter, 10000 is longer and -5 has a
// sign. Qt's own output is the reference for each of them.
TEST(DateText, IsoAndDisplayDatesAsQtWritesThemOverTheYears) {
    for (const QDate& d : {QDate(1, 1, 1), QDate(99, 12, 31), QDate(999, 6, 7), QDate(1899, 12, 30),
                           QDate(2000, 2, 29), QDate(2028, 2, 29), QDate(2026, 12, 31), QDate(9999, 12, 31),
                           QDate(10000, 1, 1), QDate(-5, 3, 4)}) {
        EXPECT_EQ(text::isoDate(d), d.toString(u"yyyy-MM-dd")) << d.toString().toStdString();
        EXPECT_EQ(text::displayDate(d), d.toString(u"dd.MM.yyyy")) << d.toString().toStdString();
    }
}

TEST(DateText, IsoDisplayAndMonthNames) {
    const QDate d(2008, 3, 5);
    EXPECT_EQ(text::isoDate(d), u"2008-03-05"_s);
    EXPECT_EQ(text::isoDateTime(QDateTime(d, QTime(10, 7, 9))), u"2008-03-05 10:07:09"_s);
    EXPECT_EQ(text::displayDate(d), u"05.03.2008"_s);
    // An invalid date is written as an empty text.
    EXPECT_EQ(text::isoDate(QDate()), u""_s);
    EXPECT_EQ(text::displayDate(QDate()), u""_s);

    const QStringList months = {u"Ocak"_s, u"Şubat"_s, u"Mart"_s, u"Nisan"_s, u"Mayıs"_s, u"Haziran"_s,
                                u"Temmuz"_s, u"Ağustos"_s, u"Eylül"_s, u"Ekim"_s, u"Kasım"_s, u"Aralık"_s};
    // Months count from 1 and the list from 0. Numbers outside 1 to 12 give an empty name, as the
    // lines below check.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(text::monthName(m), months[m - 1]);
    EXPECT_EQ(text::monthName(0), u""_s);
    EXPECT_EQ(text::monthName(13), u""_s);
}

}  // namespace
