// The write check every test runs under (support/writecheck.h): a row of a
// registered kind's table written with no door open fails the test that wrote
// it, however the statement was made. The writes planted here are the forms
// the text scan of the sources (tests/masterdata/codes/storewrites_test.cpp)
// read past; each is judged as the program's (writecheck::AsProgram) and must
// be named, while the same rows written through the kind's door pass.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "../support/companyfixture.h"
#include "../support/writecheck.h"
#include "core/kinds.h"
#include "core/recordkind.h"
#include "platform/db/db.h"

namespace {

// A helper that hands its caller a recordset on the table it is given: the
// scan followed no table into what the caller writes through it.
std::unique_ptr<db::Recordset> recordsetOn(db::Connection& c, const QString& table, qint64 id)
{
    return std::make_unique<db::Recordset>(c, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = ?"),
                                           QVariantList{id});
}

// The failures the check reports while `write` runs, intercepted.
QStringList reportedBy(const std::function<void()>& write)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        write();
    }
    QStringList out;
    for (int i = 0; i < results.size(); ++i) out << QString::fromUtf8(results.GetTestPartResult(i).message());
    return out;
}

const void* addressOf(auto* function) { return reinterpret_cast<const void*>(reinterpret_cast<quintptr>(function)); }

class WriteCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writecheck::mapRead()) << "the executable's link map was not read: the check judges nothing";
        // The test's own rows, as another tool leaves them: no door needed.
        c().execute(QStringLiteral("INSERT INTO CMR (ID, No_) VALUES (1, 'C1')"));
        c().execute(QStringLiteral("INSERT INTO Karne_Tanim (ID, Karne_No) VALUES (1, 'K1')"));
        c().execute(QStringLiteral("INSERT INTO Avis (ID, absender) VALUES (1, 'A')"));
        c().execute(QStringLiteral("INSERT INTO Tasima_Soz1 (ID, Dok_No) VALUES (1, 'T1')"));
    }
    db::Connection& c() { return company.db(); }
    CompanyFixture company;
};

TEST_F(WriteCheck, TellsTheProgramsFunctionsFromTheTestsAndTheDatabaseLayers)
{
    EXPECT_EQ(writecheck::originOf(addressOf(&core::registeredKinds)), writecheck::Origin::Program);
    EXPECT_EQ(writecheck::originOf(addressOf(&core::insertRecord)), writecheck::Origin::Program);
    EXPECT_EQ(writecheck::originOf(addressOf(&db::addWriteObserver)), writecheck::Origin::DbLayer);
    EXPECT_EQ(writecheck::originOf(addressOf(&recordsetOn)), writecheck::Origin::Tests);
    EXPECT_EQ(writecheck::originOf(nullptr), writecheck::Origin::Outside);
    EXPECT_TRUE(writecheck::functionAt(addressOf(&core::registeredKinds)).startsWith(u"core::registeredKinds("))
        << writecheck::functionAt(addressOf(&core::registeredKinds)).toStdString();
}

// Each planted write is named with its table; the text scan named none of them.
TEST_F(WriteCheck, NamesWritesAroundTheDoorWhicheverWayTheStatementWasMade)
{
    const writecheck::AsProgram planted;
    // A statement added to over two statements.
    EXPECT_NONFATAL_FAILURE(
        {
            QString sql = QStringLiteral("UPDATE ");
            sql += QStringLiteral("CMR SET No_ = 'C2' WHERE ID = 1");
            c().execute(sql);
        },
        "a row of CMR (CMR) was written with no door open");
    // A table in single quotes, which SQLite takes for a name.
    EXPECT_NONFATAL_FAILURE(c().execute(QStringLiteral("UPDATE 'Karne_Tanim' SET Karne_No = 'K2' WHERE ID = 1")),
                            "a row of Karne_Tanim (Karne)");
    // A "%1" table: the scan read the placeholder as a table no kind has.
    EXPECT_NONFATAL_FAILURE(c().execute(QStringLiteral("DELETE FROM \"%1\" WHERE ID = 1").arg(QStringLiteral("Avis"))),
                            "a row of Avis (Avis)");
    // A recordset a helper opened, written by its caller.
    EXPECT_NONFATAL_FAILURE(
        {
            const std::unique_ptr<db::Recordset> rs = recordsetOn(c(), QStringLiteral("Tasima_Soz1"), 1);
            rs->Edit();
            rs->set(QStringLiteral("Dok_No"), QStringLiteral("T2"));
            rs->Update();
        },
        "a row of Tasima_Soz1");
    // The writer is named by its function.
    EXPECT_NONFATAL_FAILURE(c().execute(QStringLiteral("UPDATE CMR SET No_ = 'C3' WHERE ID = 1")),
                            "WriteCheck_NamesWritesAroundTheDoorWhicheverWayTheStatementWasMade_Test::TestBody");
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT No_ FROM CMR WHERE ID = 1")).toString(), QStringLiteral("C3"))
        << "the check names a write; it does not stop it";
}

// A table no kind has is written by anyone, and a row no statement touches
// (a condition that meets none) is no row written.
TEST_F(WriteCheck, WritesNoRowOfARegisteredTableNameNothing)
{
    const writecheck::AsProgram planted;
    const QStringList told = reportedBy([&] {
        c().execute(QStringLiteral("INSERT INTO Kurlar (Tarih) VALUES ('2027-05-19')"));
        c().execute(QStringLiteral("UPDATE CMR SET No_ = 'X' WHERE ID = 99"));
    });
    EXPECT_EQ(told, QStringList{});
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Kurlar")).toInt(), 1);
}

// The same rows through the kind's door: the door is open while it writes.
TEST_F(WriteCheck, TheKindsDoorWritesWithItsScopeOpenAndRefusesATableNoKindHas)
{
    const writecheck::AsProgram planted;
    const core::RecordKind avis{QStringLiteral("Avis"), QStringLiteral("ID"),
                                {core::textColumn(QStringLiteral("absender"), QString(), QString())}};
    const QStringList told = reportedBy([&] {
        core::insertRecord(c(), avis, 2, {{QStringLiteral("absender"), QStringLiteral("B")}});
        EXPECT_EQ(core::updateRecord(c(), avis, 2, {{QStringLiteral("absender"), QStringLiteral("B")}},
                                     {{QStringLiteral("absender"), QStringLiteral("C")}}),
                  1);
        EXPECT_EQ(core::updateRecords(c(), avis, {1, 2}, {{QStringLiteral("absender"), QStringLiteral("D")}}).size(), 2);
        EXPECT_EQ(core::updateRecordsWhere(c(), avis, QStringLiteral("absender = ?"), {QStringLiteral("D")},
                                           {{QStringLiteral("absender"), QStringLiteral("E")}}),
                  2);
        EXPECT_EQ(core::deleteRecord(c(), avis, 2), 1);
    });
    EXPECT_EQ(told, QStringList{});
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT absender FROM Avis WHERE ID = 1")).toString(), QStringLiteral("E"));
    EXPECT_EQ(core::openDoor(), nullptr) << "the door's scope ends with its write";
    {
        const core::DoorScope outer("a door");
        {
            const core::DoorScope inner("another door");
            EXPECT_STREQ(core::openDoor(), "another door");
        }
        EXPECT_STREQ(core::openDoor(), "a door");
    }

    // Kurlar is the company's table of rates, written by no kind's door.
    const core::RecordKind rates{QStringLiteral("Kurlar"), QStringLiteral("Tarih")};
    EXPECT_THROW(core::insertRecord(c(), rates, QStringLiteral("2027-05-19"), {}), std::logic_error);
    EXPECT_THROW(core::updateRecords(c(), rates, {1}, {}), std::logic_error);
    EXPECT_THROW(core::deleteRecord(c(), rates, QStringLiteral("2027-05-19")), std::logic_error);
    EXPECT_THROW(core::updateRecordsWhere(c(), rates, QStringLiteral("1"), {}, {}), std::logic_error);
    EXPECT_TRUE(db::isEmpty(c().scalar(QStringLiteral("SELECT 1 FROM Kurlar"))));
    {
        const core::KindRegistered registered(QStringLiteral("Kurlar"), QStringLiteral("Kur"));
        EXPECT_THROW(core::KindRegistered(QStringLiteral("KURLAR"), QStringLiteral("Kur")), std::logic_error);
        EXPECT_EQ(reportedBy([&] { core::insertRecord(c(), rates, QStringLiteral("2027-05-19"), {}); }), QStringList{});
    }
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Kurlar")).toInt(), 1);
    EXPECT_EQ(core::registeredKind(QStringLiteral("Kurlar")), nullptr) << "registered for the scope's while alone";
}

}  // namespace
