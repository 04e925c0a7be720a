// The Turkish collation, LIKE and the Jet functions as queries see them.
#include "dbfixture.h"
#include "platform/text/format.h"

namespace {

// Each test gets a fresh fixture object, so the table il starts absent and is made on the first
// use of c(). equal and sorted empty il before they fill it; like and eval leave it alone, so a
// test that inserts rows by hand keeps them.
class TextRulesTest : public DbTest {
protected:
    db::Connection& c() {
        // SQLite's built-in NOCASE folds only A to Z, which would make ISTANBUL equal istanbul and
        // İSTANBUL differ from it. The expectations below hold only while the connection puts its
        // own collation under that name.
        if (!c_) c_ = &makeDb("rules.db", "CREATE TABLE il (ad TEXT COLLATE NOCASE);");
        return *c_;
    }
    bool equal(const QString& a, const QString& b) {
        // A row left by an earlier call could match b too and spoil the count of exactly one.
        c().execute("DELETE FROM il");
        c().execute("INSERT INTO il (ad) VALUES (?)", {a});
        // The column stands in the comparison because a bound parameter has no collation of its
        // own; two parameters would be compared byte by byte.
        return c().scalar("SELECT count(*) FROM il WHERE ad = ?", {b}).toInt() == 1;
    }
    bool like(const QString& value, const QString& pattern) {
        // A NULL result would read as 0 here, the same as no match, so the NULL case goes through
        // eval instead.
        return c().scalar("SELECT ? LIKE ?", {value, pattern}).toInt() == 1;
    }
    QStringList sorted(const QStringList& names) {
        c().execute("DELETE FROM il");
        for (const QString& n : names) c().execute("INSERT INTO il (ad) VALUES (?)", {n});
        QStringList out;
        db::Recordset rs(c(), "SELECT ad FROM il ORDER BY ad");
        for (; !rs.Eof(); rs.MoveNext()) out << rs["ad"].toString();
        return out;
    }
    // The expression is pasted right after SELECT, so it may bring its own FROM clause, as the sum
    // over h does.
    QVariant eval(const QString& expr, const QVariantList& params = {}) {
        return c().scalar("SELECT " + expr, params);
    }

private:
    db::Connection* c_ = nullptr;
};

TEST_F(TextRulesTest, EqualityIgnoresTurkishLetterCase) {
    EXPECT_TRUE(equal("İSTANBUL", "istanbul"));
    EXPECT_TRUE(equal("IĞDIR", "ığdır"));
    EXPECT_TRUE(equal("Çanakkale", "ÇANAKKALE"));
    // Dotless I is not dotted i.
    EXPECT_FALSE(equal("ISTANBUL", "istanbul"));
    EXPECT_FALSE(equal("ığdır", "iğdir"));
}

TEST_F(TextRulesTest, UniqueIndexFollowsTheCollation) {
    c().execute("CREATE UNIQUE INDEX il_ad ON il (ad)");
    c().execute("INSERT INTO il (ad) VALUES ('İSTANBUL')");
    EXPECT_EQ(errorOf([&] { c().execute("INSERT INTO il (ad) VALUES ('istanbul')"); }), err::DuplicateKey);
    EXPECT_EQ(errorOf([&] { c().execute("INSERT INTO il (ad) VALUES ('ISTANBUL')"); }), 0);
}

TEST_F(TextRulesTest, OrderByFollowsTheTurkishAlphabet) {
    // By code point ç comes after d, which would give cam, dağ, çay.
    EXPECT_EQ(sorted({"dağ", "çay", "cam"}), (QStringList{"cam", "çay", "dağ"}));
    EXPECT_EQ(sorted({"ince", "ılık"}), (QStringList{"ılık", "ince"}));
    EXPECT_EQ(sorted({"Kilis", "Kırıkkale"}), (QStringList{"Kırıkkale", "Kilis"}));
    EXPECT_EQ(sorted({"Şile", "sarı", "Zonguldak", "Üsküdar", "uzun"}),
              (QStringList{"sarı", "Şile", "uzun", "Üsküdar", "Zonguldak"}));
}

TEST_F(TextRulesTest, LikeIgnoresCaseAndForgivesTheDot) {
    // LIKE is looser than =, which holds these two spellings apart in the equality test.
    EXPECT_TRUE(like("ISTANBUL", "ist%"));
    EXPECT_TRUE(like("İZMİR", "iz%"));
    EXPECT_TRUE(like("İSTANBUL", "%stan%"));
    EXPECT_TRUE(like("ığdır", "İĞDİR"));   // the dot is forgiven
    EXPECT_FALSE(like("ığdır", "igdir"));  // g and ğ stay apart
    EXPECT_TRUE(like("Ankara", "A_kara"));
    EXPECT_FALSE(like("Ankara", "Ank"));
    EXPECT_TRUE(eval("NULL LIKE 'a%'").isNull());
    // In a WHERE clause over a column, the way the list windows search.
    c().execute("INSERT INTO il (ad) VALUES ('İSTANBUL'), ('ANKARA')");
    EXPECT_EQ(c().scalar("SELECT ad FROM il WHERE ad LIKE ?", {"%istan%"}).toString(), "İSTANBUL");
}

TEST_F(TextRulesTest, FormatRendersTheSystemsPatterns) {
    EXPECT_EQ(eval("FORMAT(1234.5, '##,###0.00')").toString(), "1.234,50");
    EXPECT_EQ(eval("FORMAT(1234.6, '##,###0')").toString(), "1.235");
    // A # prints no digit for zero, so nothing is left; the patterns ending in 0 print at least
    // one digit.
    EXPECT_EQ(eval("FORMAT(0, '##,###')").toString(), "");
    EXPECT_EQ(eval("FORMAT('2008-03-05', 'dd.mmmm.yyyy')").toString(), "05.Mart.2008");
    EXPECT_EQ(eval("FORMAT(?, 'DD.MM.YYYY')", {QDate(2008, 3, 5)}).toString(), "05.03.2008");
    // Over a grouped sum, as the summary queries use it.
    c().execute("CREATE TABLE h (t REAL)");
    c().execute("INSERT INTO h VALUES (1000.25), (234.25)");
    EXPECT_EQ(eval("FORMAT(SUM(t), '##,###0.00') FROM h").toString(), "1.234,50");
}

// Over a statement's rows the pattern is worked out once and kept: every row
// still gets the text the formatter gives for its value, whatever the pattern.
TEST_F(TextRulesTest, FormatOverRowsGivesTheFormattersTexts) {
    c().execute("CREATE TABLE v (x REAL)");
    // 1.005 is stored slightly below its written value and 0.125 exactly, so both sides of
    // rounding are met; 999.995 may carry into a new digit group.
    const double values[] = {0, -0.0, 0.005, 1.005, -1.005, 999.995, 1234.5, -1234.5, 1e11, -99999999999.9999,
                             123456789.123456, 0.125, 3};
    for (double x : values) c().execute("INSERT INTO v VALUES (?)", {x});
    const QString patterns[] = {"##,###0.00", "###,##0.0000", "##,###", "0.00", "#,##0.00;(#,##0.00);\"sıfır\"",
                                "0.0\" TL\"", "0%", "Standard", "General Number", "dd.mm.yyyy", "#,##0,"};
    for (const QString& pattern : patterns) {
        QStringList got, expected;
        // The value is read back from the same row as its text, so both lists hold what the column
        // stored, in step.
        c().each("SELECT FORMAT(x, ?), x FROM v ORDER BY rowid", {pattern}, [&](const db::Row& r) {
            got << r.text(0);
            expected << text::format(QVariant(r.number(1)), pattern);
        });
        EXPECT_EQ(got, expected) << pattern.toStdString();
    }
}

TEST_F(TextRulesTest, JetFunctions) {
    EXPECT_EQ(eval("MID('Konum', 2, 3)").toString(), "onu");
    EXPECT_EQ(eval("MID('Konum', 3)").toString(), "num");
    // Positions count from 1 and Konum has five letters: a start past the end gives empty text,
    // while a start of 0 is an error.
    EXPECT_EQ(eval("MID('Konum', 9, 2)").toString(), "");
    EXPECT_EQ(errorOf([&] { eval("MID('Konum', 0, 1)"); }), err::InvalidProcedureCall);
    EXPECT_DOUBLE_EQ(eval("VAL('12.5 kg')").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(eval("VAL('abc')").toDouble(), 0.0);
    EXPECT_EQ(eval("NZ(NULL)").toString(), "");
    // A null value also turns into empty text, so only this check tells the two apart.
    EXPECT_FALSE(db::isNull(eval("NZ(NULL)")));
    EXPECT_EQ(eval("NZ(NULL, 0)").toInt(), 0);
    EXPECT_EQ(eval("NZ(7, 0)").toInt(), 7);
    EXPECT_EQ(eval("CDATE('05.03.2008')").toString(), "2008-03-05");
    EXPECT_EQ(eval("CDATE('2008-03-05')").toString(), "2008-03-05");
    EXPECT_EQ(errorOf([&] { eval("CDATE('yarın')"); }), err::TypeMismatch);
    EXPECT_EQ(eval("UCASE('istanbul ılık')").toString(), "İSTANBUL ILIK");
    EXPECT_EQ(eval("LCASE('IĞDIR İZMİR')").toString(), "ığdır izmir");
    EXPECT_EQ(eval("TRIM('  a b  ')").toString(), "a b");
    EXPECT_TRUE(db::isNull(eval("UCASE(NULL)")));
}

}  // namespace
