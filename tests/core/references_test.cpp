// The registry of checks for master records in use: every check registered for
// a kind is asked, on the caller's connection and inside its transaction; kinds
// do not mix; a kind without checks is in use nowhere. The first-address
// handlers all run with the account and the new number.
#include <gtest/gtest.h>

#include "../support/companyfixture.h"
#include "core/references.h"
#include "platform/db/db.h"

using core::MasterRecord;

TEST(References, EveryCheckOfTheKindIsAskedOnTheCallersConnection) {
    CompanyFixture company;
    db::Connection& c = company.db();
    // Two subsystems carry drivers: one by a table the caller writes, one by key 7.
    core::registerReferenceCheck(MasterRecord::Driver, [](db::Connection& conn, const QVariant& key) {
        return !db::isEmpty(conn.scalar(QStringLiteral("SELECT 1 FROM Sofor_Yd WHERE ID = ?"), {key}));
    });
    core::registerReferenceCheck(MasterRecord::Driver,
                                 [](db::Connection&, const QVariant& key) { return key.toLongLong() == 7; });

    {
        db::Transaction t(c);   // left without a commit: rolled back
        c.execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad) VALUES (3, 'ALİ')"));
        struct Case {
            MasterRecord kind;
            qint64 key;
            bool referenced;
        } cases[] = {
            {MasterRecord::Driver, 3, true},     // the first check, seeing the uncommitted row
            {MasterRecord::Driver, 7, true},     // the second check
            {MasterRecord::Driver, 4, false},
            {MasterRecord::Carnet, 7, false},    // no check of that kind: used nowhere
            {MasterRecord::Item, 3, false},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.key);
            EXPECT_EQ(core::isReferenced(c, k.kind, k.key), k.referenced);
        }
    }
    EXPECT_FALSE(core::isReferenced(c, MasterRecord::Driver, 3));
}

TEST(References, AFirstAddressReachesEveryHandler) {
    CompanyFixture company;
    // Registered once per process, as the program does.
    static QStringList calls;
    static const bool registered = [] {
        core::registerFirstAddressHandler(
            [](db::Connection&, const QString& mid1, qint64 id) { calls << QStringLiteral("a %1 %2").arg(mid1).arg(id); });
        core::registerFirstAddressHandler(
            [](db::Connection&, const QString& mid1, qint64 id) { calls << QStringLiteral("b %1 %2").arg(mid1).arg(id); });
        return true;
    }();
    (void)registered;
    calls.clear();
    core::firstAddressMade(company.db(), QStringLiteral("120.01"), 5);
    EXPECT_EQ(calls, (QStringList{"a 120.01 5", "b 120.01 5"}));
}
