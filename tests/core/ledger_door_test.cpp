// The ledger's door refuses a posting that cannot stand on paper, whoever
// calls it: each case posts straight through core::post, past every window's
// own rules, and would be written if the door's check were gone.
#include "../support/companyfixture.h"
#include "../support/ledgerwrites.h"
#include "../support/ledger.h"
#include "core/catalogue.h"
#include "core/ledger.h"
#include "core/money.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// A card is matched on class, group and id together. SetUp stores this one as live and DoorGone
// with Sil = 1, and inserts no row for DoorUnknown, so the three stand for a usable, a deleted and
// an absent card.
const core::PostingAccount DoorCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};
const core::PostingAccount DoorGone{120, QStringLiteral("01"), QStringLiteral("0002")};
const core::PostingAccount DoorUnknown{120, QStringLiteral("01"), QStringLiteral("9999")};
const core::PostingAccount DoorSupplier{320, QStringLiteral("01"), QStringLiteral("0003")};
// An item's side carries the item's SID2 as its id and its A_Hs as its class; the door also checks
// the item itself through Posting::stockCode.
const core::PostingAccount DoorFuel{153, QStringLiteral("01"), QStringLiteral("0007")};
const core::PostingAccount DoorVatPaid{191, QStringLiteral("01"), QStringLiteral("001")};

// GoogleTest builds a new fixture object for each test, so each starts from the cards and items of
// SetUp and the header counts below can be exact. The three static builders give postings the door
// accepts; a test changes one and looks at what the door says.
class LedgerDoor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sil is the deleted mark: card 0002 exists but is not live. Cases that expect a refusal
        // for DoorGone depend on this 1.
        c().execute(QStringLiteral(
            "INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
            "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0), (2, '0002', '0002', 'SİLİNEN', 120, '01', 1), "
            "(3, '0003', '0003', 'PETROL', 320, '01', 0)"));
        // Item 0008 is the deleted counterpart of 0007, so a refused stockCode can be tested apart
        // from its account side, which stays DoorFuel.
        c().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, A_Hs, Sil) VALUES "
                                   "(7, '0007', 'MAZOT', 'MAZOT', 153, 0), (8, '0008', 'ESKİ', 'ESKİ', 153, 1)"));
    }
    db::Connection& c() { return company.db(); }
    // Counts cancelled headers too, since it does not filter on Sil: a posting written and then
    // cancelled would still show.
    int headers() { return c().scalar(QStringLiteral("SELECT COUNT(*) FROM Kayit")).toInt(); }

    // A collection of 100 YTL in cash from the customer.
    static core::Posting collection()
    {
        // Rate, VAT and the foreign amounts are left at their defaults. The refusal cases start
        // from this posting, so it must stay acceptable, or they could be refused for another
        // reason than the one they name.
        return core::Posting{.date = QDate(2009, 3, 15),
                             .debit = core::accounts::Cash,
                             .credit = DoorCustomer,
                             .documentType = 9,
                             .documentNumber = QStringLiteral("K1"),
                             .transactionType = 19,
                             .amountLocal = 100};
    }
    // The same in USD: 100 USD at 38,1234 is 3.812,34 YTL.
    static core::Posting usdCollection()
    {
        // amountCurrency1 holds the USD amount and amountLocal must agree with it times the rate:
        // 100 x 38.1234 = 3812.34. Changing one of the three alone makes the posting inconsistent.
        core::Posting p = collection();
        p.currency = core::Currency::USD;
        p.rate = 38.1234;
        p.amountLocal = 3812.34;
        p.amountCurrency1 = 100;
        return p;
    }
    // 100 litres of fuel bought from the supplier for 250 YTL.
    static core::Posting fuelPurchase()
    {
        // Quantity times price gives the amount: 100 x 2.5 = 250. Setting only one of them to a
        // bad value leaves the others as they are, so several cases below change two fields
        // together.
        return core::Posting{.date = QDate(2009, 3, 15),
                             .debit = DoorFuel,
                             .credit = DoorSupplier,
                             .documentType = 8,
                             .transactionType = 6,
                             .unitPrice = 2.5,
                             .amountLocal = 250,
                             .stockCode = QStringLiteral("0007"),
                             .qtyIn1 = 100,
                             .unit1 = QStringLiteral("LT")};
    }

    CompanyFixture company;
};

// One refusal to provoke: change turns a fresh collection into the bad posting, or replaces it
// with another builder's, and field is the name the refusal must carry. Kind defaults to
// MoneyLine, so only header and goods cases state theirs.
struct DoorCase {
    const char* what;
    std::function<void(core::Posting&)> change;
    const char* field;
    core::Kind kind = core::Kind::MoneyLine;
    bool goods = false;
};

}  // namespace

TEST_F(LedgerDoor, APostingThatCannotStandOnPaperIsRefusedNamingItsFieldAndNothingIsWritten)
{
    // NaN compares false with everything, so a check written only as "amount <= 0" or "amount >=
    // limit" would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The field named is where the door finds the contradiction, which need not be the field
    // changed. Turning the USD posting into EURO leaves 100 in amountCurrency1 and nothing in
    // amountCurrency2, so the local 3812.34 has no EURO amount behind it and amountLocal is named.
    // Equal sides are reported on credit even where debit was changed. Near the limits the value
    // rounded to two decimals decides: 0.004 becomes 0.00, and 99999999999.996 becomes
    // 100000000000.00.
    const DoorCase cases[] = {
        {"an amount that is no number", [&](core::Posting& p) { p.amountLocal = nan; }, "amountLocal"},
        {"an infinite amount", [&](core::Posting& p) { p.amountLocal = inf; }, "amountLocal"},
        {"an amount of 1e300", [](core::Posting& p) { p.amountLocal = 1e300; }, "amountLocal"},
        {"an amount at the limit", [](core::Posting& p) { p.amountLocal = core::HighestAmount; }, "amountLocal"},
        {"a negative amount", [](core::Posting& p) { p.amountLocal = -50; }, "amountLocal"},
        {"a collection of 0", [](core::Posting& p) { p.amountLocal = 0; }, "amountLocal"},
        {"a negative amount in another currency", [](core::Posting& p) { p.amountCurrency2 = -0.01; },
         "amountCurrency2"},
        {"a negative unit price", [](core::Posting& p) { p.unitPrice = -1; }, "unitPrice"},
        {"a VAT rate above 100", [](core::Posting& p) { p.vat = 150; }, "vat"},
        {"a discount rate below 0", [](core::Posting& p) { p.discountRate = -5; }, "discountRate"},
        {"an unknown card", [](core::Posting& p) { p.credit = DoorUnknown; }, "credit"},
        {"a deleted card", [](core::Posting& p) { p.debit = DoorGone; }, "debit"},
        {"USD at rate 0", [](core::Posting& p) { p = usdCollection(); p.rate = 0; }, "rate"},
        {"USD at rate -3", [](core::Posting& p) { p = usdCollection(); p.rate = -3; }, "rate"},
        {"USD at a rate past the highest", [](core::Posting& p) { p = usdCollection(); p.rate = 2e6; }, "rate"},
        {"USD at a rate that is no number", [&](core::Posting& p) { p = usdCollection(); p.rate = nan; }, "rate"},
        {"a local amount that disagrees with the rate",
         [](core::Posting& p) { p = usdCollection(); p.amountLocal = 3813; }, "amountLocal"},
        {"a EURO posting without its EURO amount",
         [](core::Posting& p) { p = usdCollection(); p.currency = core::Currency::EURO; }, "amountLocal"},
        {"fuel of quantity 0 carrying 3.000", [](core::Posting& p) { p = fuelPurchase(); p.qtyIn1 = 0; p.amountLocal = 3000; },
         "qtyIn1", core::Kind::GoodsLine},
        {"fuel of quantity -1", [](core::Posting& p) { p = fuelPurchase(); p.qtyIn1 = -1; }, "qtyIn1",
         core::Kind::OrderGoodsLine},
        {"fuel at a negative price", [](core::Posting& p) { p = fuelPurchase(); p.unitPrice = -1; p.amountLocal = -100; },
         "amountLocal", core::Kind::OrderGoodsLine},
        {"fuel of a deleted item", [](core::Posting& p) { p = fuelPurchase(); p.stockCode = QStringLiteral("0008"); },
         "stockCode", core::Kind::GoodsLine},
        {"fuel of an unknown item", [](core::Posting& p) { p = fuelPurchase(); p.stockCode = QStringLiteral("X"); },
         "stockCode", core::Kind::GoodsLine},
        {"a header on an unknown card", [](core::Posting& p) { p.debit = DoorUnknown; }, "debit", core::Kind::Header},
        // The stored value is the rounded one: it must stand, not the one given.
        {"an amount that rounds to 0", [](core::Posting& p) { p.amountLocal = 0.004; }, "amountLocal"},
        {"an amount that rounds to the limit", [](core::Posting& p) { p.amountLocal = 99999999999.996; },
         "amountLocal"},
        {"USD that rounds to 0", [](core::Posting& p) { p = usdCollection(); p.amountCurrency1 = 0.004; p.amountLocal = 0.15; },
         "amountCurrency1"},
        // A card is its class, group and id together.
        {"a customer's id under the suppliers' class",
         [](core::Posting& p) { p.credit = {DoorSupplier.cls, DoorCustomer.group, DoorCustomer.id}; }, "credit"},
        {"a customer's id under a group that does not exist",
         [](core::Posting& p) { p.credit = {DoorCustomer.cls, QStringLiteral("77"), DoorCustomer.id}; }, "credit"},
        {"a header naming a card under another class",
         [](core::Posting& p) { p.debit = {DoorSupplier.cls, DoorCustomer.group, DoorCustomer.id}; }, "debit",
         core::Kind::Header},
        {"the same card on both sides", [](core::Posting& p) { p.debit = DoorCustomer; }, "credit"},
        {"cash paid into cash", [](core::Posting& p) { p.credit = core::accounts::Cash; }, "credit"},
        {"a header with the same sides", [](core::Posting& p) { p.debit = p.credit; }, "credit", core::Kind::Header},
    };
    for (const DoorCase& k : cases) {
        // Built anew for each case, so one case's change cannot reach the next.
        core::Posting p = collection();
        k.change(p);
        // Caught by hand rather than with EXPECT_THROW, because the refusal's field, message and
        // number are checked as well. An exception of another type is not caught here and fails
        // the test.
        try {
            core::post(c(), p, k.kind);
            ADD_FAILURE() << k.what << ": posted";
        } catch (const core::PostingRefused& e) {
            EXPECT_EQ(e.refusal.field, QString::fromLatin1(k.field)) << k.what;
            EXPECT_FALSE(e.refusal.message.isEmpty()) << k.what;
            EXPECT_EQ(e.number, err::ValidationRule) << k.what;
        }
        // Checked inside the loop so the first case to leave a header behind is named; the count
        // is not reset, so later cases would then fail too.
        EXPECT_EQ(headers(), 0) << k.what;
    }
}

// A save asks a pair of sides once; a card cancelled, or brought back, between
// two postings of the save is asked again.
TEST_F(LedgerDoor, ACardCancelledOrBroughtBackBetweenTwoPostingsOfOneSaveIsAskedAgain)
{
    // Held open over all the postings, since an answer about a pair of sides is reused within one
    // save. It is not committed, so the test's postings are rolled back at the end.
    db::Transaction save(c());
    core::post(c(), collection(), core::Kind::MoneyLine);
    // The same pair again: this is the posting that can be served by the earlier answer.
    core::post(c(), collection(), core::Kind::MoneyLine);
    // Written by plain SQL, not through the ledger's functions, so the earlier answer must be
    // dropped for a change the door did not make itself.
    c().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0001'"));
    try {
        core::post(c(), collection(), core::Kind::MoneyLine);
        ADD_FAILURE() << "a posting on a card cancelled in the same save passed";
    } catch (const core::PostingRefused& e) {
        EXPECT_EQ(e.refusal.field, QStringLiteral("credit"));
        EXPECT_EQ(e.refusal.message, QStringLiteral("Cari Hesap Bulunamadı."));
    }
    // The refusal caught above does not stop post from accepting a good posting in the same open
    // transaction.
    core::Posting toGone = collection();
    toGone.credit = DoorGone;
    c().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0002'"));
    EXPECT_NO_THROW(core::post(c(), toGone, core::Kind::MoneyLine));
}

TEST_F(LedgerDoor, WhatADocumentMayPostPasses)
{
    // The opening of a USD balance states it in USD alone: no rate, no local amount.
    core::Posting opening{.date = QDate(2009, 1, 1),
                          .debit = DoorCustomer,
                          .credit = core::accounts::OpeningBalances,
                          .transactionType = 1,
                          .currency = core::Currency::USD,
                          .amountCurrency1 = 50};
    const qint64 devir = core::post(c(), opening, core::Kind::MoneyLine);
    // Both of its boxes at 0 later: the opening is kept at 0.
    opening.amountCurrency1 = 0;
    // Getting the same entry number back shows the rewrite kept its header, which is why the
    // opening counts once in the total below.
    EXPECT_EQ(rewriteLoaded(c(), devir, opening, core::Kind::MoneyLine), devir);

    // The VAT posting of an invoice at 0 %, and one of 18 % that rounds to 0.
    core::Posting rounded = collection();
    // An amount of 0 is refused for cash against a customer, yet accepted here, where one side is
    // a VAT account.
    rounded.debit = DoorVatPaid;
    rounded.credit = core::accounts::Cash;
    rounded.vat = 18;
    rounded.amountLocal = 0;
    core::post(c(), rounded, core::Kind::MoneyLine);
    core::Posting exempt = collection();
    exempt.credit = {core::accounts::VatChargedClass, QStringLiteral("01"), QStringLiteral("001")};
    exempt.debit = DoorCustomer;
    exempt.amountLocal = 0;
    core::post(c(), exempt, core::Kind::MoneyLine);

    // A converted amount rounded in both currencies, and one local unit off
    // where a gross was split into net and VAT.
    core::post(c(), usdCollection(), core::Kind::MoneyLine);
    // 3812.35 is 0.01 away from 100 x 38.1234 = 3812.34 and passes; the refusal cases show 3813,
    // which is 0.66 away, being turned down.
    core::Posting split = usdCollection();
    split.amountLocal = 3812.35;
    core::post(c(), split, core::Kind::MoneyLine);

    // DoorFuel issued without a price; an amount just below the limit.
    core::Posting fuel = fuelPurchase();
    // Goods may move at amount 0 as long as a quantity does: the 100 litres stay. The reverse,
    // quantity 0 with an amount, is among the refusals.
    fuel.unitPrice = 0;
    fuel.amountLocal = 0;
    core::post(c(), fuel, core::Kind::GoodsLine);
    core::Posting large = collection();
    large.amountLocal = 99999999999.99;
    core::post(c(), large, core::Kind::MoneyLine);

    // Opening, two VAT postings, two in USD, fuel and the large amount make 7; the rewrite adds
    // none.
    EXPECT_EQ(headers(), 7);
    EXPECT_TRUE(testledger::ledgerFaults(c()).isEmpty());
}

TEST_F(LedgerDoor, ARefusedRewriteLeavesTheStoredPostingAndTheCallersSaveCannotCommit)
{
    // Posted outside the transaction below, so it is already stored when that one fails.
    const qint64 entry = core::post(c(), collection(), core::Kind::MoneyLine);
    const std::string before = testledger::entryText(c(), entry);
    core::Posting bad = collection();
    bad.amountLocal = -100;
    EXPECT_THROW(rewriteLoaded(c(), entry, bad, core::Kind::MoneyLine), core::PostingRefused);
    EXPECT_EQ(testledger::entryText(c(), entry), before);

    // A save that swallowed the refusal still writes nothing of its own.
    {
        db::Transaction t(c());
        // A good posting goes first, so there is something to lose when the save fails.
        core::post(c(), collection(), core::Kind::MoneyLine);
        try {
            core::post(c(), bad, core::Kind::MoneyLine);
        } catch (const core::PostingRefused&) {
        }
        // The refusal marks the transaction even though it was caught, so commit must throw and
        // the good posting is undone with it. Without this a caller could store half a document.
        EXPECT_ANY_THROW(t.commit());
    }
    // Only the entry from the start of the test remains.
    EXPECT_EQ(headers(), 1);
}

TEST_F(LedgerDoor, AnAmountPastTheLimitIsRefusedByTheWindowsRuleToo)
{
    EXPECT_FALSE(core::amountRefusal(99999999999.99).has_value());
    // Zero is refused here but accepted by sizeRefusal below, which rejects negative and oversized
    // values and leaves the question of emptiness to others.
    for (double v : {core::HighestAmount, 1e23, 1.23e39, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 0.0, -0.01})
        EXPECT_TRUE(core::amountRefusal(v).has_value()) << v;
    EXPECT_FALSE(core::sizeRefusal(0).has_value());
    EXPECT_TRUE(core::sizeRefusal(-1).has_value());
    EXPECT_TRUE(core::sizeRefusal(1e39).has_value());
}
