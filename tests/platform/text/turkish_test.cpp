/*
 * Table-driven checks of Turkish case conversion, ordering, prefix matching and LIKE patterns in
 * the text functions. Ordering, equality and prefix matching ignore case but keep dotted and
 * dotless i apart, while the LIKE table expects the two to match each other. The sorting tests
 * build on the pairwise ordering: they sort whole lists through the sign of the comparison and
 * expect one exact result. Apart from the default locale, which one test changes and puts back,
 * the tests share no state.
 */
#include "platform/text/turkish.h"

#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Each row is checked in both directions, so either string must be the exact conversion of the
// other; a mixed-case spelling would fail one of the two checks.
struct CasePair {
    QString lower;
    QString upper;
};

TEST(TurkishCase, UpperAndLowerFollowTurkishRules) {
    const std::vector<CasePair> cases = {
        {u"istanbul"_s, u"İSTANBUL"_s},
        {u"ığdır"_s, u"IĞDIR"_s},
        {u"izmir"_s, u"İZMİR"_s},
        {u"çeşme gölü şoför"_s, u"ÇEŞME GÖLÜ ŞOFÖR"_s},
        {u"kırıkkale 71, no: 5"_s, u"KIRIKKALE 71, NO: 5"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::upper(c.lower), c.upper) << c.lower.toStdString();
        EXPECT_EQ(text::lower(c.upper), c.lower) << c.upper.toStdString();
    }
}

TEST(TurkishCase, DottedCapitalLowersToOneLetter) {
    // Unicode's full mapping would give "i" plus a combining dot.
    EXPECT_EQ(text::lower(u"İ"_s), u"i"_s);
    EXPECT_EQ(text::upper(u"Iıİi"_s), u"IIİİ"_s);
    EXPECT_EQ(text::lower(u"Iıİi"_s), u"ııii"_s);
}

TEST(TurkishCase, IndependentOfDefaultLocale) {
    // A default-constructed QLocale takes the current default, so it has to be made before the
    // loop replaces that default.
    const QLocale saved;
    for (const auto language : {QLocale::English, QLocale::Turkish, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        EXPECT_EQ(text::upper(u"istanbul"_s), u"İSTANBUL"_s);
        EXPECT_EQ(text::lower(u"IĞDIR"_s), u"ığdır"_s);
        // The second letter decides here: ı comes before i, so Kırıkkale precedes Kilis under an
        // English or German default as well.
        EXPECT_LT(text::compare(u"Kırıkkale"_s, u"Kilis"_s), 0);
    }
    // The default locale belongs to the whole process. The EXPECT checks above do not leave the
    // test when they fail, so this line is still reached and later tests keep their locale.
    QLocale::setDefault(saved);
}

struct Ordering {
    QString a;
    QString b;
    int sign;  // expected sign of compare(a, b)
};

// Reduces a comparison result to -1, 0 or 1, because only its sign is checked: 7 gives 1 - 0 = 1,
// and -3 gives 0 - 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(TurkishCompare, OrderAndCaseTable) {
    const std::vector<Ordering> cases = {
        // the Turkish alphabet
        {u"cam"_s, u"çay"_s, -1},
        {u"çay"_s, u"dağ"_s, -1},
        {u"gül"_s, u"ğ"_s, -1},
        {u"ılık"_s, u"ince"_s, -1},
        {u"Kırıkkale"_s, u"Kilis"_s, -1},
        {u"ot"_s, u"öt"_s, -1},
        {u"öz"_s, u"pul"_s, -1},
        {u"sabun"_s, u"şapka"_s, -1},
        {u"un"_s, u"ün"_s, -1},
        {u"ün"_s, u"var"_s, -1},
        // case: I/ı one letter, İ/i another
        {u"İSTANBUL"_s, u"istanbul"_s, 0},
        {u"IĞDIR"_s, u"ığdır"_s, 0},
        {u"ÇORUM"_s, u"çorum"_s, 0},
        {u"ISTANBUL"_s, u"istanbul"_s, -1},
        {u"Ankara"_s, u"aNKARA"_s, 0},
        // letters outside the alphabet
        {u"p"_s, u"q"_s, -1},
        {u"q"_s, u"r"_s, -1},
        {u"v"_s, u"w"_s, -1},
        {u"w"_s, u"x"_s, -1},
        {u"x"_s, u"y"_s, -1},
        {u"Q"_s, u"q"_s, 0},
        {u"a"_s, u"â"_s, -1},        // accent decides only between equal letters
        {u"âb"_s, u"ac"_s, -1},
        {u"ab"_s, u"âa"_s, 1},
        {u"Â"_s, u"â"_s, 0},
        {u"é"_s, u"f"_s, -1},
        {u"z"_s, u"ω"_s, -1},        // no base letter: after z
        {u"Ω"_s, u"ω"_s, 0},
        // non-letters before letters, by code point
        {u"9"_s, u"a"_s, -1},
        {u"10"_s, u"9"_s, -1},
        {u" z"_s, u"a"_s, -1},
        {u"a-b"_s, u"ab"_s, -1},
        {u"Z"_s, u"ç"_s, 1},
        // length
        {u""_s, u""_s, 0},
        {u""_s, u"a"_s, -1},
        {u"ab"_s, u"abc"_s, -1},
        {u"ABC"_s, u"ab"_s, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(text::compare(c.a, c.b)), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
        // Swapping the arguments must flip the sign, which a sort relies on. A row with -1
        // therefore expects 1 here, and a row with 0 expects 0 again.
        EXPECT_EQ(sign(text::compare(c.b, c.a)), -c.sign) << c.b.toStdString() << " vs " << c.a.toStdString();
        // Equality must agree with a comparison result of 0. An accent is enough to break it: "a"
        // and "â" compare as -1, so they are not equal, while "Â" and "â" are.
        EXPECT_EQ(text::equalNoCase(c.a, c.b), c.sign == 0);
    }
}

TEST(TurkishCompare, SortsCityNamesInTurkishOrder) {
    const QStringList expected = {
        u"Adana"_s,    u"Ağrı"_s,     u"Ankara"_s,  u"Aydın"_s,    u"Balıkesir"_s,
        u"Çanakkale"_s, u"Çorum"_s,   u"Denizli"_s, u"Iğdır"_s,    u"Isparta"_s,
        u"İstanbul"_s, u"İzmir"_s,    u"Kırıkkale"_s, u"Kilis"_s,  u"Muğla"_s,
        u"Ordu"_s,     u"Osmaniye"_s, u"Ödemiş"_s,  u"Rize"_s,     u"Sinop"_s,
        u"Sivas"_s,    u"Şanlıurfa"_s, u"Şırnak"_s, u"Tekirdağ"_s, u"Uşak"_s,
        u"Ürgüp"_s,    u"Van"_s,      u"Yalova"_s,  u"Zonguldak"_s,
    };
    QStringList cities = expected;
    // The fixed seed repeats the same shuffles on each run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(cities.begin(), cities.end(), rng);
        std::sort(cities.begin(), cities.end(),
                  [](const QString& a, const QString& b) { return text::compare(a, b) < 0; });
        // No two names in the list compare equal, so only one sorted order exists. A name added
        // twice in different case would break this, as std::sort does not keep equal elements in
        // place.
        EXPECT_EQ(cities, expected);
    }
}

TEST(TurkishCompare, UpperCaseListSortsLikeMixedCase) {
    // The collation must order "İZMİR" and "İzmir" alike, or an index would disagree with ORDER BY.
    QStringList mixed = {u"Kilis"_s, u"Iğdır"_s, u"İzmir"_s, u"Çorum"_s, u"Kırıkkale"_s, u"Isparta"_s};
    QStringList upper;
    for (const auto& s : mixed) upper << text::upper(s);
    auto less = [](const QString& a, const QString& b) { return text::compare(a, b) < 0; };
    std::sort(mixed.begin(), mixed.end(), less);
    std::sort(upper.begin(), upper.end(), less);
    // Both lists are sorted separately and then compared by position. "İzmir" lands at index 3 of
    // the mixed list, after Çorum, Iğdır and Isparta, so "İZMİR" must be at index 3 of the other.
    for (qsizetype i = 0; i < mixed.size(); ++i) EXPECT_EQ(text::upper(mixed[i]), upper[i]);
}

// Shared by the prefix and LIKE tables; % and _ act as wildcards only in the LIKE rows.
struct Match {
    QString value;
    QString pattern;
    bool expected;
};

TEST(TurkishStartsWith, PrefixUsesCompareEquality) {
    const std::vector<Match> cases = {
        {u"İZMİR"_s, u"iz"_s, true},
        {u"IĞDIR"_s, u"ığ"_s, true},
        {u"ŞANLIURFA"_s, u"şa"_s, true},
        {u"Çorum"_s, u"ÇO"_s, true},
        {u"IĞDIR"_s, u"iğ"_s, false},   // dotted and dotless stay apart here
        {u"İZMİR"_s, u"ız"_s, false},
        {u"ŞANLIURFA"_s, u"sa"_s, false},
        {u"ab"_s, u"abc"_s, false},
        {u"abc"_s, u""_s, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::startsWithNoCase(c.value, c.pattern), c.expected)
            << c.value.toStdString() << " / " << c.pattern.toStdString();
}

TEST(TurkishLike, WildcardsCaseAndDotTable) {
    const std::vector<Match> cases = {
        {u"ISTANBUL"_s, u"ist%"_s, true},
        {u"İZMİR"_s, u"iz%"_s, true},
        {u"İSTANBUL"_s, u"ISTANBUL"_s, true},
        {u"ığdır"_s, u"IGDIR"_s, false},  // ğ is not g
        {u"ığdır"_s, u"iğdir"_s, true},
        {u"Çorum"_s, u"çor%"_s, true},
        {u"Çorum"_s, u"cor%"_s, false},
        {u"KIRIKKALE"_s, u"%kal_"_s, true},
        {u"ŞANLIURFA"_s, u"%urfa"_s, true},
        {u"34 ABC 12"_s, u"%abc%"_s, true},
        {u"abc"_s, u"a_c"_s, true},
        {u"abc"_s, u"a_"_s, false},
        {u"abc"_s, u"abcd"_s, false},
        {u"abc"_s, u"%"_s, true},
        {u""_s, u"%"_s, true},
        {u""_s, u"_"_s, false},
        {u"abc"_s, u"%d%"_s, false},
        {u"mississippi"_s, u"%ss%pi"_s, true},  // needs backtracking
        {u"aaa"_s, u"a%a%a"_s, true},
        {u"aa"_s, u"a%a%a"_s, false},
        {u"a%b"_s, u"a%"_s, true},
    };
    // A pattern must cover the whole value, so "a_" does not match "abc". For "mississippi" and
    // "%ss%pi", the first p after "ss" is followed by another p, not i; the matcher must move on
    // to the second p to succeed.
    for (const auto& c : cases)
        EXPECT_EQ(text::like(c.value, c.pattern), c.expected)
            << c.value.toStdString() << " LIKE " << c.pattern.toStdString();
}

}  // namespace
