// Amounts in Turkish words.
#include "core/words.h"
#include "platform/apperror.h"

#include <gtest/gtest.h>

TEST(Words, AmountInWords)
{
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
    };
    for (const auto& k : cases)
        EXPECT_EQ(core::AmountInWords(k.amount, QString::fromLatin1(k.currency)), QString::fromUtf8(k.words))
            << k.amount << " " << k.currency;
}

TEST(Words, HundredsInWords)
{
    const struct { int n; const char* words; } cases[] = {
        {0, ""}, {7, "yedi"}, {15, "onbeş"}, {100, "yüz"}, {234, "ikiyüzotuzdört"}, {500, "besyüz"},
        {999, "dokuzyüzdoksandokuz"}, {60, "altmış"}};
    for (const auto& k : cases)
        EXPECT_EQ(core::HundredsInWords(k.n), QString::fromUtf8(k.words)) << k.n;
    EXPECT_THROW(core::HundredsInWords(1000), AppError);
}
