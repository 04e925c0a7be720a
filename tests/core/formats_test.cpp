// Number patterns from the company's decimals, and the SQL fragments built from them.
#include "../support/companyfixture.h"
#include "../support/postingguard.h"
#include "core/context.h"
#include "core/dialect.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

#include <gtest/gtest.h>

using core::formats;

// Each pattern is checked both ways: built from a count of decimals, then read back to the same
// count. The rendering uses a point between thousands and a comma before decimals, and it rounds
// instead of cutting off, so 1234.6 without decimals shows as 1.235.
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
    // An empty pattern gives -1, which keeps "no pattern" apart from the 0 decimals of "0".
    // Rounding to an empty pattern therefore leaves 2.345 as it is.
    EXPECT_EQ(core::decimalsOfPattern(QString()), -1);
    EXPECT_EQ(core::decimalsOfPattern(QStringLiteral("0")), 0);
    EXPECT_DOUBLE_EQ(core::roundToPattern(2.345, QString()), 2.345);
}

TEST(Formats, LoadFillsAllSevenKindsAndTheDecimalTexts)
{
    CompanyFixture company;
    // The arguments run in the order of the checks below: amounts in local currency, currency 1
    // and currency 2, then the three prices in that same order, then the quantity.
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
    // The four cases are a null, a negative count, a text that is no number, and no settings row
    // at all.
    for (const char* broken : {"UPDATE PARATANIM SET FIYATKURUS=NULL", "UPDATE PARATANIM SET MIKTARKSR=-1",
                               "UPDATE PARATANIM SET DVZ2TUTARKURUS='iki'", "DELETE FROM PARATANIM"}) {
        // The stored amount decimals become 4 before each break, while the patterns loaded above
        // have 2. A load that took over the readable columns before failing would show up as
        // 0.0000 in the checks below.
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
    // The settings change after the load and no second load follows, so the selectors can only get
    // these values from the database.
    company.setDecimals(3, 1, 0, 4, 2, 2, 2);
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.000"));
    // Selecting an amount format also leaves the chosen pattern in CurrentFormat.
    EXPECT_EQ(formats().CurrentFormat, QStringLiteral("##,###0.000"));
    EXPECT_EQ(core::SelectCurrency1AmountFormat(), QStringLiteral("##,###0.0"));
    EXPECT_EQ(core::SelectCurrency2AmountFormat(), QStringLiteral("##,###0"));
    EXPECT_EQ(core::SelectPriceFormat(), QStringLiteral("##,###0.0000"));
    // The loaded patterns follow only at the next load.
    EXPECT_EQ(formats().LocalAmountFormat, QStringLiteral("##,###0.00"));

    // Unreadable now: the pattern of login time, never whole numbers.
    company.db().execute(QStringLiteral("DELETE FROM PARATANIM"));
    // The fallback is the pattern of the last load, with two decimals, and not the three decimals
    // selected a moment ago.
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
    // With the loaded pattern cleared as well, nothing is left to fall back on, so the selector
    // throws instead of returning an empty pattern.
    formats().LocalAmountFormat.clear();
    EXPECT_THROW(core::SelectAmountFormat(), AppError);
}

// The selectors keep the settings they read; another workstation's change, and
// one of ours through any statement (a whole-table delete included), is seen.
TEST(Formats, SelectorsFollowChangesOfEveryWorkstation)
{
    CompanyFixture company;
    company.setDecimals(2);
    core::LoadNumberFormats();
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
    // A separate connection to the same file plays the other workstation; its writes do not pass
    // through the connection the selectors read with.
    auto other = db::Connection::openSeparate(company.path());
    other->execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS=4, FIYATKURUS=1"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.0000"));
    // One update changed both columns. The amount selector has already noticed it, and the price
    // selector must still give the new value afterwards.
    EXPECT_EQ(core::SelectPriceFormat(), QStringLiteral("##,###0.0"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.0000"));

    db::Connection& c = company.db();
    c.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS=?"), {3});
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.000"));
    {
        // This change goes through a recordset's edit and Update instead of a statement given to
        // execute.
        db::Recordset rs(c, QStringLiteral("SELECT * FROM PARATANIM"));
        rs.set(QStringLiteral("TUTARKURUS"), 1);
        rs.Update();
    }
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.0"));
    // SQLite can empty a table without reporting the single rows when a delete has no condition,
    // so listening for row changes alone could miss this one.
    c.execute(QStringLiteral("DELETE * FROM PARATANIM"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));   // the pattern of login time
    // The fallback pattern must not be kept as if it had been read: once a row exists again, its 5
    // decimals count at once.
    other->execute(QStringLiteral("INSERT INTO PARATANIM (TUTARKURUS) VALUES (5)"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00000"));
}

// A pattern read inside a transaction that is then rolled back is not kept.
TEST(Formats, SelectorsForgetAPatternRolledBack)
{
    CompanyFixture company;
    company.setDecimals(2);
    core::LoadNumberFormats();
    db::Connection& c = company.db();
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
    {
        // The transaction leaves its scope without a commit, which rolls the update back. The read
        // inside it sees 4 decimals, and the read after it must be back at 2.
        db::Transaction t(c);
        c.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS=4"));
        EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.0000"));
    }
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
}

// A rollback to a savepoint inside a save undoes the write the pattern came from.
TEST(Formats, SelectorsForgetAPatternRolledBackToASavepoint)
{
    CompanyFixture company;
    company.setDecimals(2);
    core::LoadNumberFormats();
    db::Connection& c = company.db();
    // The outer transaction stays open across the rollback to the savepoint, so forgetting
    // patterns only when a whole transaction ends would be too late here.
    db::Transaction t(c);
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
    c.execute(QStringLiteral("SAVEPOINT decimals"));
    c.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS=4"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.0000"));
    c.execute(QStringLiteral("ROLLBACK TO decimals"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
    // ROLLBACK TO undoes the writes but leaves the savepoint itself in place; RELEASE removes it
    // before the commit.
    c.execute(QStringLiteral("RELEASE decimals"));
    t.commit();
}

// The window tests' posting guard listens to every write; our own writes still
// reach the selectors while it does.
TEST(Formats, SelectorsFollowOurWritesWhileAPostingGuardListens)
{
    CompanyFixture company;
    company.setDecimals(2);
    core::LoadNumberFormats();
    PostingGuard guard;
    db::Connection& c = company.db();
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.00"));
    c.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS=3"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.000"));
    {
        // The second guard ends at the closing brace while the first still listens. Its going must
        // not cut the selectors off from the next write.
        PostingGuard second;   // a guard made while connections are open, then gone
    }
    c.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS=1"));
    EXPECT_EQ(core::SelectAmountFormat(), QStringLiteral("##,###0.0"));
}

TEST(Dialect, FragmentsAreTheFileFormsThatRunOnTheCompanyDatabase)
{
    CompanyFixture company;
    company.setDecimals(0, 2, 2, 2, 2, 2, 3);
    // The patterns must be loaded before SetSqlDialect, because the fragments carry them inside
    // their closing text.
    core::LoadNumberFormats();
    db::Connection& c = company.db();
    c.execute(QStringLiteral("INSERT INTO Kurlar (Tarih, D_Satis) VALUES ('2009-03-05', 1234.5)"));
    c.execute(QStringLiteral("INSERT INTO Kurlar (Tarih, D_Satis) VALUES ('2009-03-06', 10)"));

    // 1 names a database server in the configuration; the databases are SQLite
    // files all the same, so every value gets the forms they run.
    for (int dialect : {0, 1, 2}) {
        SCOPED_TRACE(dialect);
        core::session().DatabaseDialect = dialect;
        core::SetSqlDialect();
        const core::SqlFragments& f = core::sqlFragments();
        EXPECT_EQ(f.SqlAmountOpen + "Sum(Sefer_H_Yd.Tutar_Ytl)" + f.SqlAmountClose,
                  QStringLiteral("FORMAT(Sum(Sefer_H_Yd.Tutar_Ytl),'##,###0')"));
        EXPECT_EQ(f.SqlQuantityClose, QStringLiteral(",'##,###0.000')"));
        EXPECT_EQ(f.SqlTrimOpen + "x" + f.SqlTrimClose, QStringLiteral("TRIM(x)"));
        EXPECT_EQ(f.SqlMidFunction, QStringLiteral("MID"));
        EXPECT_EQ(f.SqlDateTextOpen + "Tarih" + f.SqlDateTextClose, QStringLiteral("format(Tarih,'DD.MM.YYYY')"));

        // Pasted into a report query as the windows do, every fragment runs.
        const QString sql = QStringLiteral("SELECT ") + f.SqlAmountOpen + "Sum(D_Satis)" + f.SqlAmountClose + ", "
                          + f.SqlCurrency1AmountOpen + "Sum(D_Satis)" + f.SqlCurrency1AmountClose + ", "
                          + f.SqlQuantityOpen + "Sum(D_Satis)" + f.SqlQuantityClose + ", "
                          + f.SqlDateTextOpen + "Max(Tarih)" + f.SqlDateTextClose + ", "
                          + f.SqlTrimOpen + f.SqlMidFunction + "(' 57YD ',2,4)" + f.SqlTrimClose + " FROM Kurlar";
        db::Recordset rs(c, sql);
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs[i].toString();
        // The two rates add up to 1244.5, shown with 0, 2 and 3 decimals; without decimals the
        // half goes up to 1.245. The later date is 06.03.2009, and four characters from position 2
        // of ' 57YD ' are 57YD.
        EXPECT_EQ(row, (QStringList{"1.245", "1.244,50", "1.244,500", "06.03.2009", "57YD"}));
    }
    // The session outlives the loop, so the dialect is put back to 0 for whatever runs next.
    core::session().DatabaseDialect = 0;
}

TEST(Dialect, BeforeTheFirstLoginTheFragmentsAreEmptyOrHoldEmptyPatterns)
{
    // No formats are loaded here, so SetSqlDialect has only empty patterns to place between the
    // quotes.
    CompanyFixture company;
    EXPECT_TRUE(core::sqlFragments().SqlAmountOpen.isEmpty());
    core::SetSqlDialect();
    EXPECT_EQ(core::sqlFragments().SqlAmountClose, QStringLiteral(",'')"));
}

TEST(Dialect, SqlQuoteReplacesEachApostropheWithABlank)
{
    // Each apostrophe becomes exactly one blank, so two in a row give two blanks and the text
    // keeps its length. Letters outside ASCII pass through unchanged.
    const struct { const char* in; const char* out; } cases[] = {
        {"", ""}, {"O'Neil's", "O Neil s"}, {"''", "  "}, {"İSTANBUL", "İSTANBUL"}};
    for (const auto& k : cases)
        EXPECT_EQ(core::SqlQuote(QString::fromUtf8(k.in)), QString::fromUtf8(k.out));
}
