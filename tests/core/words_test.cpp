// Amounts in Turkish words.
#include "core/words.h"
#include "platform/apperror.h"

#include <gtest/gtest.h>
#include <limits>

#include "../support/platform/apperrors.h"

// Pins the wording core::AmountInWords and core::HundredsInWords give, by running tables of inputs
// against exact strings, then checks the inputs both refuse: amounts too large or not finite, and
// a group of more than three digits.
TEST(Words, AmountInWords)
{
    // 1234.56 splits into 1234 whole units and 56 hundredths, and a part that is zero is left out
    // unless the whole amount is 0. One thousand reads BİN without BİR, while a million keeps it:
    // 1001000 gives BİRMİLYONBİN.
    const struct { double amount; const char* currency; const char* words; } cases[] = {
        {1234.56, "YTL", "YALNIZ BİNİKİYÜZOTUZDÖRT YTL ELLİALTI YKR"},
        {1000, "YTL", "YALNIZ BİN YTL"},
        {1001, "USD", "YALNIZ BİNBİR USD"},
        {2000000, "EURO", "YALNIZ İKİMİLYON EURO"},
        {1001000, "YTL", "YALNIZ BİRMİLYONBİN YTL"},
        {0.5, "YTL", "YALNIZ ELLİ YKR"},
        {0, "EURO", "YALNIZ SİFİR EURO"},
        {300, "USD", "YALNIZ ÜÇYÜZ USD"},
        {515.05, "EURO", "YALNIZ BESYÜZONBEŞ EURO BEŞ CENT"},
        {1000000000, "YTL", "YALNIZ BİRMİLYAR YTL"},
        {2000000000000.0, "YTL", "YALNIZ İKİTRİLYON YTL"},
        {45.2, "TL", "YALNIZ KIRKBEŞYİRMİ"},                  // unknown currency: no units
        {12.996, "YTL", "YALNIZ ONÜÇ YTL"},                    // rounded to hundredths first
        {0.125, "YTL", "YALNIZ ONİKİ YKR"},                    // halves to the even hundredth
        {0.135, "YTL", "YALNIZ ONDÖRT YKR"},
        {-250, "YTL", "YALNIZ EKSİ İKİYÜZELLİ YTL"},
        {9e16, "YTL", "YALNIZ DOKSANKATRİLYON YTL"},           // the largest group still reads
        {9.2e16, "USD", "YALNIZ DOKSANİKİKATRİLYON USD"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(core::AmountInWords(k.amount, QString::fromLatin1(k.currency)), QString::fromUtf8(k.words))
            << k.amount << " " << k.currency;
}

// Past the largest group the hundredths overflow: error 6, never a bare "YALNIZ ".
TEST(Words, AmountBeyondTheLargestGroupOverflows)
{
    // 92233720368547760 times 100 just passes the signed 64-bit maximum, 9223372036854775807,
    // whereas 9.2e16 above still fits. NaN compares false with every bound, so a plain "too large"
    // test would let it through.
    for (double amount : {1e17, -1e17, 92233720368547760.0, 1e300, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()})
        testerrors::failureOf([&] { core::AmountInWords(amount, QStringLiteral("YTL")); }, err::Overflow);
}

TEST(Words, HundredsInWords)
{
    // Zero gives an empty string here, although AmountInWords reads a zero amount as SİFİR.
    const struct { int n; const char* words; } cases[] = {
        {0, ""}, {7, "yedi"}, {15, "onbeş"}, {100, "yüz"}, {234, "ikiyüzotuzdört"}, {500, "besyüz"},
        {999, "dokuzyüzdoksandokuz"}, {60, "altmış"}};
    for (const auto& k : cases)
        EXPECT_EQ(core::HundredsInWords(k.n), QString::fromUtf8(k.words)) << k.n;
    EXPECT_THROW(core::HundredsInWords(1000), AppError);
}
