// Number patterns from the company's decimals, and the SQL fragments built from them.
#include "../support/companyfixture.h"
#include "core/context.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

#include <gtest/gtest.h>

using core::formats;

TEST(Formats, PatternsAndHowTheyRender)
{
    struct Case { int decimals; const char* pattern; double value; const char* shown; };
    const Case cases[] = {
        {2, "##,###0.00", 1234.5, "1.234,50"},
        {2, "##,###0.00", 0, "0,00"},
        {0, "##,###0", 0, "0"},
        {0, "##,###0", 1234.6, "1.235"},
        {4, "##,###0.0000", 1.5, "1,5000"},
    };
    for (const Case& k : cases) {
        const QString pattern = core::patternForDecimals(k.decimals);
        EXPECT_EQ(pattern, QString::fromLatin1(k.pattern));
        EXPECT_EQ(core::decimalsOfPattern(pattern), k.decimals);
        EXPECT_EQ(text::formatNumber(k.value, pattern), QString::fromUtf8(k.shown)) << k.pattern;
    }
    EXPECT_EQ(core::decimalsOfPattern(QString()), -1);
    EXPECT_EQ(core::decimalsOfPattern(QStringLiteral("0")), 0);
    EXPECT_DOUBLE_EQ(core::roundToPattern(2.345, QString()), 2.345);
}

TEST(Formats, LoadFillsAllSevenKindsAndTheDecimalTexts)
{
    CompanyFixture company;
    company.setDecimals(2, 3, 1, 0, 4, 5, 4);
    core::LoadNumberFormats();
    const core::NumberFormats& f = formats();
    EXPECT_EQ(f.LocalAmountFormat, QStringLiteral("##,###0.00"));
    EXPECT_EQ(f.Currency1AmountFormat, QStringLiteral("##,###0.000"));
    EXPECT_EQ(f.Currency2AmountFormat, QStringLiteral("##,###0.0"));
    EXPECT_EQ(f.LocalPriceFormat, QStringLiteral("##,###0"));
    EXPECT_EQ(f.Currency1PriceFormat, QStringLiteral("##,###0.0000"));
    EXPECT_EQ(f.Currency2PriceFormat, QStringLiteral("##,###0.00000"));
    EXPECT_EQ(f.QuantityFormat, QStringLiteral("##,###0.0000"));
    EXPECT_EQ(f.LocalAmountDecimals, QStringLiteral("2"));
    EXPECT_EQ(f.Currency1AmountDecimals, QStringLiteral("3"));
    EXPECT_EQ(f.QuantityDecimals, QStringLiteral("4"));
}

TEST(Formats, UnreadableSettingsFailWholeAndKeepThePatterns)
{
    CompanyFixture company;
    core::LoadNumberFormats();
    db::Connection& c = company.db();
    for (const char* broken : {"UPDATE PARATANIM SET FIYATKURUS=NULL", "UPDATE PARATANIM SET MIKTARKSR=-1",
                               "UPDATE PARATANIM SET DVZ2TUTARKURUS='iki'", "DELETE FROM PARATANIM"}) {
        company.setDecimals(4);
        c.execute(QString::fromLatin1(broken));
        EXPECT_THROW(core::LoadNumberFormats(), AppError) << broken;
        EXPECT_EQ(formats().LocalAmountFormat, QStringLiteral("##,###0.00")) << broken;
        EXPECT_EQ(formats().QuantityFormat, QStringLiteral("##,###0.00")) << broken;
    }
}

TEST(Formats, SelectorsReadTheSettingsAfresh)
{
    CompanyFixture company;
    core::LoadNumberFormats();
    company.setDecimals(3, 1, 0, 4, 2, 2, 2);
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.000"));
    EXPECT_EQ(formats().CurrentFormat, QStringLiteral("##,###0.000"));
    EXPECT_EQ(core::SelectCurrency1AmountFormat(), QStringLiteral("##,###0.0"));
    EXPECT_EQ(core::SelectCurrency2AmountFormat(), QStringLiteral("##,###0"));
    EXPECT_EQ(core::SelectPriceFormat(), QStringLiteral("##,###0.0000"));
    // The loaded patterns follow only at the next load.
    EXPECT_EQ(formats().LocalAmountFormat, QStringLiteral("##,###0.00"));

    // Unreadable now: the pattern of login time, never whole numbers.
    company.db().execute(QStringLiteral("DELETE FROM PARATANIM"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
    formats().LocalAmountFormat.clear();
    EXPECT_THROW(core::SelectAmountFormat(), AppError);
}

TEST(Dialect, FragmentsOfBothDialects)
{
    CompanyFixture company;
    company.setDecimals(0, 2, 2, 2, 2, 2, 3);
    core::LoadNumberFormats();

    core::session().DatabaseDialect = 0;
    core::SetSqlDialect();
    const core::SqlFragments& f = core::sqlFragments();
    EXPECT_EQ(f.SqlAmountOpen + "Sum(Sefer_H_Yd.Tutar_Ytl)" + f.SqlAmountClose,
              QStringLiteral("FORMAT(Sum(Sefer_H_Yd.Tutar_Ytl),'##,###0')"));
    EXPECT_EQ(f.SqlQuantityClose, QStringLiteral(",'##,###0.000')"));
    EXPECT_EQ(f.SqlTrimOpen + "x" + f.SqlTrimClose, QStringLiteral("TRIM(x)"));
    EXPECT_EQ(f.SqlMidFunction, QStringLiteral("MID"));
    EXPECT_EQ(f.SqlDateTextOpen + "Tarih" + f.SqlDateTextClose, QStringLiteral("format(Tarih,'DD.MM.YYYY')"));

    // The Jet fragments run on our database as they stand.
    db::Connection& c = company.db();
    c.execute(QStringLiteral("INSERT INTO Kurlar (Tarih, D_Satis) VALUES ('2009-03-05', 1234.5)"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ") + f.SqlAmountOpen + "D_Satis" + f.SqlAmountClose + " FROM Kurlar").toString(),
              QStringLiteral("1.235"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ") + f.SqlDateTextOpen + "Tarih" + f.SqlDateTextClose + " FROM Kurlar")
                  .toString(),
              QStringLiteral("05.03.2009"));

    core::session().DatabaseDialect = 1;
    core::SetSqlDialect();
    EXPECT_EQ(f.SqlQuantityOpen, QStringLiteral("REPLACE(CONVERT(DECIMAL(10,3), "));
    EXPECT_EQ(f.SqlAmountOpen + "Sum(Sefer_H_Yd.Tutar_Ytl)" + f.SqlAmountClose,
              QStringLiteral("REPLACE(CONVERT(DECIMAL(10,0), Sum(Sefer_H_Yd.Tutar_Ytl),1), '.', ',') "));
    EXPECT_EQ(f.SqlTrimOpen + "x" + f.SqlTrimClose, QStringLiteral("LTRIM(RTRIM(x))"));
    EXPECT_EQ(f.SqlMidFunction, QStringLiteral("SUBSTRING"));
    EXPECT_EQ(f.SqlDateTextClose, QStringLiteral(",104)"));
}

TEST(Dialect, BeforeTheFirstLoginTheFragmentsAreEmptyOrHoldEmptyPatterns)
{
    CompanyFixture company;
    EXPECT_TRUE(core::sqlFragments().SqlAmountOpen.isEmpty());
    core::SetSqlDialect();
    EXPECT_EQ(core::sqlFragments().SqlAmountClose, QStringLiteral(",'')"));
}

TEST(Dialect, SqlQuoteReplacesEachApostropheWithABlank)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"", ""}, {"O'Neil's", "O Neil s"}, {"''", "  "}, {"İSTANBUL", "İSTANBUL"}};
    for (const auto& k : cases)
        EXPECT_EQ(core::SqlQuote(QString::fromUtf8(k.in)), QString::fromUtf8(k.out));
}
