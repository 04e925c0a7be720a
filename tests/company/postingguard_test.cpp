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

namespace {

void fillMoneyPosting()
{
    core::PostingRecord& p = core::posting();
    p.PostDate = QStringLiteral("15.03.2009");
    p.PostDebitClass = 100;
    p.PostDebitGroup = QStringLiteral("01");
    p.PostDebitAccount = QStringLiteral("001");
    p.PostCreditClass = 120;
    p.PostCreditGroup = QStringLiteral("01");
    p.PostCreditAccount = QStringLiteral("0001");
    p.PostDocumentType = 9;
    p.PostDocumentNumber = QStringLiteral("K15");
    p.PostTransactionType = 19;
    p.PostDescription = QStringLiteral("Tahsilat");
    p.PostCurrency = QStringLiteral("YTL");
    p.PostRate = 0;
    p.PostDiscountRate = 0;
    p.PostDiscount = 0;
    p.PostUnitPrice = 0;
    p.PostAmountLocal = 100;
    p.PostAmountCurrency1 = 0;
    p.PostAmountCurrency2 = 0;
    p.PostVat = 0;
}

}  // namespace

TEST(PostingGuardTest, OneActionCommittingTwoPostingsFailsUnlessItSaysSo)
{
    CompanyFixture company;
    fillMoneyPosting();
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
