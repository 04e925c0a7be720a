// Document number series: read and advance in one step, shared safely between workstations.
#include "../support/companyfixture.h"
#include "core/context.h"
#include "core/numbering.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

// Exercises core::NextDocumentNumber, which reads the number stored in Evr for a series key and,
// when its flag is true, leaves that number plus one behind. The first three tests let the
// function find the company through the session and compare its answers with the row or with the
// effect of a rollback. The last one hands each of two threads its own connection, so that they
// compete through the database. A refusal arrives as AppError.
TEST(Numbering, SeriesHandOutAndAdvance)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    c.execute(QStringLiteral("DELETE FROM Evr WHERE On_Taki='K'"));
    c.execute(QStringLiteral("UPDATE Evr SET Evr_No=120 WHERE On_Taki='F'"));
    const auto stored = [&](const char* series) {
        return c.scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki=?"), {QString::fromLatin1(series)});
    };

    // A series without a row starts at 1.
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("K"), true), 1);
    EXPECT_EQ(stored("K").toInt(), 2);
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("K"), true), 2);
    EXPECT_EQ(stored("K").toInt(), 3);
    // Without advancing, the number stays.
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("F"), false), 120);
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("F"), false), 120);
    EXPECT_EQ(stored("F").toInt(), 120);
    // A new series is created at 1 by a call that does not advance.
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("Z"), false), 1);
    // The row holds 1 and not 2: the call wrote it without using the number up, so the next caller
    // gets 1 as well.
    EXPECT_EQ(stored("Z").toInt(), 1);
    // A row without a number starts at 1; a number kept as 7.0 goes on from 7;
    // one that is no number is refused and left as it is.
    c.execute(QStringLiteral("UPDATE Evr SET Evr_No=NULL WHERE On_Taki='F'"));
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("F"), true), 1);
    EXPECT_EQ(stored("F").toInt(), 2);
    c.execute(QStringLiteral("UPDATE Evr SET Evr_No=CAST(7 AS REAL) WHERE On_Taki='F'"));
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("F"), true), 7);
    EXPECT_EQ(stored("F").toInt(), 8);
    c.execute(QStringLiteral("UPDATE Evr SET Evr_No='yedi' WHERE On_Taki='F'"));
    EXPECT_THROW(core::NextDocumentNumber(QStringLiteral("F"), true), AppError);
    // Compared as text because toInt would read the word as 0 and could not show whether it
    // survived.
    EXPECT_EQ(stored("F").toString(), QStringLiteral("yedi"));
}

TEST(Numbering, AnUnreachableDatabaseHandsOutNothing)
{
    CompanyFixture company;
    core::session().CompanyConnectionString = db::connectionString(company.path() + QStringLiteral(".yok"));
    // A number 1 handed out from a newly created, empty database would fail here.
    EXPECT_THROW(core::NextDocumentNumber(QStringLiteral("K"), true), AppError);
}

TEST(Numbering, ANumberTakenInAFailedSaveIsGivenAgain)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    {
        // Never committed, so leaving the block rolls the advance to 2 back. This works only
        // because the call writes on the connection that holds the transaction.
        db::Transaction save(c);
        EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("K"), true), 1);
    }
    EXPECT_EQ(core::NextDocumentNumber(QStringLiteral("K"), true), 1);
}

TEST(Numbering, TwoWorkstationsNeverGetTheSameNumber)
{
    CompanyFixture company;
    constexpr int perWorkstation = 100;
    std::mutex lock;
    std::vector<qint64> numbers;
    std::vector<std::string> failures;
    auto workstation = [&] {
        std::unique_ptr<db::Connection> c;
        {
            std::lock_guard<std::mutex> g(lock);
            c = db::Connection::openSeparate(company.connectionString());
        }
        // Collected per thread, so that the mutex is not held while numbers are taken; otherwise
        // the threads would take turns instead of competing.
        std::vector<qint64> mine;
        for (int i = 0; i < perWorkstation; ++i) {
            try {
                mine.push_back(core::NextDocumentNumber(*c, QStringLiteral("K"), true));
            } catch (const AppError& e) {
                // An exception leaving a thread function would end the whole test program, so
                // failures are kept and reported after the joins.
                std::lock_guard<std::mutex> g(lock);
                failures.push_back(e.text.toStdString());
            }
        }
        std::lock_guard<std::mutex> g(lock);
        numbers.insert(numbers.end(), mine.begin(), mine.end());
        c.reset();
    };
    std::thread a(workstation), b(workstation);
    a.join();
    b.join();
    ASSERT_TRUE(failures.empty()) << failures.front();
    const std::set<qint64> distinct(numbers.begin(), numbers.end());
    // With 200 distinct values between 1 and 200 there is neither a duplicate nor a gap; one
    // shared number would leave 199.
    EXPECT_EQ(distinct.size(), size_t(2 * perWorkstation));
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 2 * perWorkstation);
}
