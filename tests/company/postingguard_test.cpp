// The window-test guard against postings committed one by one within one user action.
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/posting.h"
#include "platform/db/db.h"
#include "../support/companyfixture.h"
#include "../support/platform/keys.h"
#include "../support/postingguard.h"
#include "../support/postings.h"

TEST(PostingGuardTest, OneActionCommittingTwoPostingsFailsUnlessItSaysSo)
{
    CompanyFixture company;
    testpostings::fillCollection();
    QPushButton button(QStringLiteral("Kaydet"));
    bool ownTransaction = false;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // A document of two postings: with or without the window's own transaction.
        if (ownTransaction) {
            db::Transaction t(company.db());
            core::PostMoneyLine();
            core::PostMoneyLine();
            t.commit();
        } else {
            core::PostMoneyLine();
            core::PostMoneyLine();
        }
    });
    keys::show(&button);
    const auto headers = [&] { return company.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Kayit")).toInt(); };

    PostingGuard guard;
    EXPECT_NONFATAL_FAILURE(keys::click(&button), "committed 2 posting transactions");
    keys::settle();
    EXPECT_EQ(headers(), 2);

    // In one transaction of the window: one commit, no failure.
    ownTransaction = true;
    keys::click(&button);
    keys::settle();
    EXPECT_EQ(guard.commitsInAction(), 1);
    EXPECT_EQ(headers(), 4);

    // Separate postings on purpose; and postings outside any user action are not counted.
    ownTransaction = false;
    guard.allowSeparatePostings();
    keys::click(&button);
    keys::settle();
    EXPECT_EQ(guard.commitsInAction(), 2);
    guard.allowSeparatePostings(false);
    core::PostMoneyLine();
    core::PostMoneyLine();
    EXPECT_EQ(headers(), 8);
}
