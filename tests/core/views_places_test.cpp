// Per-user views on the company connection, and places added from 9001 on.
#include "../support/companyfixture.h"
#include "core/context.h"
#include "core/places.h"
#include "core/views.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

TEST(Views, NamedByPrefixUserAndDigit)
{
    CompanyFixture company;
    core::session().UserCode = QStringLiteral("012");
    core::ViewPrefix() = QStringLiteral("TURR");
    EXPECT_EQ(core::userViewName(1), QStringLiteral("TURR0121"));
    EXPECT_EQ(core::userViewName(2), QStringLiteral("TURR0122"));
}

TEST(Views, CreateReadDropAndReplace)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    core::ViewPrefix() = QStringLiteral("EKS");
    c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (1, 0), (2, 1), (3, 0)"));

    core::DropUserView1();   // nothing there: nothing happens
    core::CreateUserView1(QStringLiteral("SELECT * FROM Kayit WHERE Sil=0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM EKS0011")).toInt(), 2);

    // Created again without a drop: refused, and the old view stays.
    EXPECT_THROW(core::CreateUserView1(QStringLiteral("SELECT * FROM Kayit")), AppError);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM EKS0011")).toInt(), 2);
    EXPECT_THROW(core::CreateUserView2(QStringLiteral("SELECT * FROM Yok")), AppError);

    core::DropUserView1();
    core::CreateUserView1(QStringLiteral("SELECT * FROM Kayit"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM EKS0011")).toInt(), 3);

    // The views live on this connection only: the shared file holds none of
    // them (only the schema's own).
    auto other = db::Connection::openSeparate(company.connectionString());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='view' AND name LIKE 'EKS%'"))
                  .toInt(),
              0);
    EXPECT_THROW(other->scalar(QStringLiteral("SELECT COUNT(*) FROM EKS0011")), AppError);
}

// A view made again with the same text is kept, so the connection's schema
// (and with it every prepared statement) stays; another text replaces it, and
// one that cannot be made leaves no view.
TEST(Views, ReplacedOnlyWhenTheTextDiffers)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    core::ViewPrefix() = QStringLiteral("GG");
    c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (1, 0), (2, 1), (3, 0)"));
    const auto tempSchema = [&] { return c.scalar(QStringLiteral("PRAGMA temp.schema_version")).toLongLong(); };

    core::replaceUserView(c, 1, QStringLiteral("SELECT * FROM Kayit WHERE Sil=0"));
    const qint64 made = tempSchema();
    core::replaceUserView(c, 1, QStringLiteral("SELECT * FROM Kayit WHERE Sil=0"));
    EXPECT_EQ(tempSchema(), made);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM GG0011")).toInt(), 2);

    core::replaceUserView(c, 1, QStringLiteral("SELECT * FROM Kayit"));
    EXPECT_NE(tempSchema(), made);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM GG0011")).toInt(), 3);

    EXPECT_THROW(core::replaceUserView(c, 1, QStringLiteral("SELECT * FROM Yok")), AppError);
    EXPECT_THROW(c.scalar(QStringLiteral("SELECT COUNT(*) FROM GG0011")), AppError);
}

TEST(Places, CodesFrom9001OnSharedByCountriesAndCustoms)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    EXPECT_EQ(core::AddForeignPlace(QStringLiteral("  ALMANYA ")), QStringLiteral("9001"));
    EXPECT_EQ(core::AddCustomsPlace(QStringLiteral("KAPIKULE")), QStringLiteral("9002"));
    db::Recordset rows(c, QStringLiteral("SELECT * FROM Plk_Kod WHERE Plaka_Kod LIKE '9%' ORDER BY Plaka_Kod"));
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows["il"].toString(), QStringLiteral("  ALMANYA "));
    EXPECT_EQ(rows["Gumruk"].toInt(), 0);
    rows.MoveNext();
    EXPECT_EQ(rows["Gumruk"].toInt(), 1);
    // The home country stays as shipped.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT il FROM Plk_Kod WHERE Plaka_Kod='0052'")).toString(),
              QStringLiteral("TÜRKİYE"));

    for (int i = 3; i <= 9; ++i)
        core::AddForeignPlace(QStringLiteral("YER %1").arg(i));
    EXPECT_EQ(core::AddForeignPlace(QStringLiteral("YER 10")), QStringLiteral("9010"));

    // Past the last four-digit code the numbering goes on instead of repeating it.
    c.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il) VALUES ('9999', 'SON')"));
    EXPECT_EQ(core::AddCustomsPlace(QStringLiteral("A")), QStringLiteral("10000"));
    EXPECT_EQ(core::AddCustomsPlace(QStringLiteral("B")), QStringLiteral("10001"));
}
