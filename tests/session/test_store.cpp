// The session's store: plain round trips through the configuration tables.
#include <gtest/gtest.h>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "session/store.h"
#include "support/programfolder.h"

namespace store = session::store;

// Works on the configuration tables directly, without windows or a login. User 002 is filled in,
// live and not connected; 003 is mostly Null, inactive and connected. User 001, which the lists
// below expect, is already in the fresh folder.
class SessionStore : public ::testing::Test {
protected:
    SessionStore() : c(folder.config())
    {
        c.execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, ADISOYADI, Password, ADM, AKTIVE, LOCK, "
                                 "CONNECTED, Csifre, email, Departman) VALUES "
                                 "('002', 'MEHMET', 'Mehmet Öz', 'Gizli', 0, 1, 1, 0, NULL, 'm@x.tr', 'Muhasebe'), "
                                 "('003', 'AYŞE', NULL, NULL, NULL, 0, 0, 1, 'ws-2', NULL, NULL)"));
    }
    // Must stay declared before c: members are initialised in declaration order, and c is bound to
    // the connection this folder hands out.
    TestProgramFolder folder;
    db::Connection& c;
};

TEST_F(SessionStore, UsersReadWithNullsKeptApartFromEmptyText)
{
    const auto mehmet = store::userByCode(c, QStringLiteral("002"));
    ASSERT_TRUE(mehmet);
    EXPECT_EQ(mehmet->USERAD, QStringLiteral("MEHMET"));
    EXPECT_EQ(mehmet->ADISOYADI, QStringLiteral("Mehmet Öz"));
    // The password is an optional, so a Null stays distinguishable from an empty password.
    EXPECT_EQ(mehmet->Password, std::optional<QString>(QStringLiteral("Gizli")));
    EXPECT_EQ(mehmet->Departman, QStringLiteral("Muhasebe"));
    EXPECT_EQ(mehmet->ADM, 0);
    EXPECT_FALSE(mehmet->Csifre);

    const auto ayse = store::userByCode(c, QStringLiteral("003"));
    ASSERT_TRUE(ayse);
    EXPECT_FALSE(ayse->Password) << "a Null password matches nothing";
    // A Null number reads as NoValue and not as 0, which would pass for a stored "not an
    // administrator".
    EXPECT_EQ(ayse->ADM, store::NoValue);
    // A Null full name becomes empty text, unlike the password. In Qt a null QString equals an
    // empty one, so this does not tell the two apart.
    EXPECT_EQ(ayse->ADISOYADI, QString());
    EXPECT_EQ(ayse->Csifre, std::optional<QString>(QStringLiteral("ws-2")));
    // An unknown code gives an empty result here, while connectedFlag throws for the same code.
    EXPECT_FALSE(store::userByCode(c, QStringLiteral("999")));

    // Login names compare by the Turkish rules.
    EXPECT_EQ(store::usersNamed(c, QStringLiteral("ayşe")).size(), 1);
    EXPECT_EQ(store::usersNamed(c, QStringLiteral("mehmet")).size(), 1);
}

TEST_F(SessionStore, UserListsAndConnections)
{
    // Keeps the order of the list, so the comparisons below check the sequence as well as the
    // members.
    const auto codes = [](const QList<store::User>& users) {
        QStringList out;
        for (const store::User& u : users)
            out << u.USERCODE;
        return out;
    };
    EXPECT_EQ(codes(store::users(c, store::UserList::Live)), (QStringList{"001", "002"}));
    // The same as Live with this data: the inactive 003 has a Null ADM and does not count as an
    // administrator.
    EXPECT_EQ(codes(store::users(c, store::UserList::LiveOrAdmin)), (QStringList{"001", "002"}));
    // "öz" occurs in the full name "Mehmet Öz" and not in the login name, so the search covers
    // more than the latter.
    EXPECT_EQ(codes(store::users(c, store::UserList::LiveMatching, QStringLiteral("öz"))), QStringList{"002"});
    EXPECT_EQ(codes(store::users(c, store::UserList::LiveMatching, QStringLiteral("001"))), QStringList{"001"});

    // AYŞE is inactive yet listed: being connected does not depend on AKTIVE.
    EXPECT_EQ(store::connectedUserNames(c, QStringLiteral("001")), QStringList{"AYŞE"});
    store::markConnected(c, QStringLiteral("002"), QStringLiteral("ws-1"));
    EXPECT_EQ(store::connectedFlag(c, QStringLiteral("002")), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Csifre FROM USERS WHERE USERCODE = '002'")).toString(), "ws-1");
    store::markDisconnected(c, QStringLiteral("002"));
    EXPECT_EQ(store::connectedFlag(c, QStringLiteral("002")), 0);
    // A missing user is an error and not a 0, which would look like an ended session.
    EXPECT_THROW(store::connectedFlag(c, QStringLiteral("999")), AppError);

    // Sets CONNECTED to 1 again, so that the 0 read after endUserSession is a real change. LOCK
    // was inserted as 1 for the same comparison.
    store::markConnected(c, QStringLiteral("002"));
    store::endUserSession(c, QStringLiteral("002"));
    EXPECT_EQ(store::userByCode(c, QStringLiteral("002"))->LOCK, 0);
    EXPECT_EQ(store::userByCode(c, QStringLiteral("002"))->CONNECTED, 0);
    store::deactivateUser(c, QStringLiteral("002"));
    EXPECT_EQ(codes(store::users(c, store::UserList::Live)), QStringList{"001"});
    // 003 remains although inactive, and 002 is gone because its session was ended.
    EXPECT_EQ(codes(store::users(c, store::UserList::Connected)), QStringList{"003"});
}

TEST_F(SessionStore, ModuleRightsAndTheApproval)
{
    // No row gives an empty optional, which differs from a row whose values deny access.
    EXPECT_FALSE(store::moduleAnswer(c, QStringLiteral("002"), QStringLiteral("CARIKART")));
    c.execute(QStringLiteral("INSERT INTO SECRET (USERCODE, FORMADI, OKUMA, YAZMA) VALUES ('002', 'CARIKART', 1, NULL)"));
    const auto row = store::moduleAnswer(c, QStringLiteral("002"), QStringLiteral("CARIKART"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->OKUMA, 1);
    // The Null in YAZMA survives as NoValue; the ADM below comes from the user's own row, since
    // SECRET was given none.
    EXPECT_EQ(row->YAZMA, store::NoValue);
    EXPECT_EQ(row->ADM, 0);

    store::grantModule(c, QStringLiteral("002"), QStringLiteral("CARIKART"));   // the row is written
    store::grantModule(c, QStringLiteral("002"), QStringLiteral("SEFERTANIM"));   // a row is added
    const auto rights = store::moduleRights(c, QStringLiteral("002"));
    EXPECT_EQ(rights.size(), 2);
    EXPECT_EQ(rights.value(QStringLiteral("CARIKART")).YAZMA, 1);
    EXPECT_EQ(rights.value(QStringLiteral("SEFERTANIM")).OKUMA, 1);
    // The rights above are looked up by module, so a duplicate row could hide behind one key.
    // Counting in the table shows that granting CARIKART again added none.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SECRET WHERE USERCODE = '002'")).toInt(), 2);
}

TEST_F(SessionStore, CompanyAccessFollowsTheCompany)
{
    // Access is asked for by login name but granted by user code: MEHMET and 002 are the same
    // user.
    EXPECT_FALSE(store::companyAccessAdm(c, QStringLiteral("MEHMET"), QStringLiteral("ABC")));
    EXPECT_FALSE(store::hasCompanyAccess(c, QStringLiteral("MEHMET")));
    store::grantCompanyAccess(c, QStringLiteral("002"), QStringLiteral("ABC"));
    store::grantCompanyAccess(c, QStringLiteral("002"), QStringLiteral("DEF"));
    // The access exists and its value is 0. Callers must test whether the optional is filled,
    // because its value alone would read as a refusal.
    EXPECT_EQ(store::companyAccessAdm(c, QStringLiteral("MEHMET"), QStringLiteral("ABC")), std::optional<int>(0));
    EXPECT_TRUE(store::hasCompanyAccess(c, QStringLiteral("MEHMET")));

    store::renameCompanyAccess(c, QStringLiteral("ABC"), QStringLiteral("XYZ"));
    // The renamed company keeps its place before DEF, so the list is not in alphabetical order.
    EXPECT_EQ(store::companiesOf(c, QStringLiteral("002")), (QStringList{"XYZ", "DEF"}));
    // Takes only the company and no user.
    store::removeCompanyAccess(c, QStringLiteral("XYZ"));
    EXPECT_EQ(store::companiesOf(c, QStringLiteral("002")), QStringList{"DEF"});
}
