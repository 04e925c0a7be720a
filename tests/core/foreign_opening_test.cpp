// A foreign opening (DEVİR in USD or EURO) states its balance in its own
// currency alone: the door refuses one that carries a local amount, and still
// takes the opening the account card writes, also over a stored opening that
// another tool left with a local amount.
#include "../support/companyfixture.h"
#include "../support/ledgerwrites.h"
#include "core/catalogue.h"
#include "core/ledger.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QDate>

namespace foreignopening {

core::Posting opening(core::Currency currency, double local, double own) {
    return core::Posting{.date = QDate(2009, 1, 1),
                         .debit = core::PostingAccount{120, QStringLiteral("01"), QStringLiteral("0001")},
                         .credit = core::accounts::OpeningBalances,
                         .documentType = 0,
                         .transactionType = 1,
                         .currency = currency,
                         .amountLocal = local,
                         .amountCurrency1 = currency == core::Currency::USD ? own : 0.0,
                         .amountCurrency2 = currency == core::Currency::EURO ? own : 0.0};
}

TEST(ForeignOpening, ALocalAmountOnAForeignOpeningIsRefusedAndTheCardsOpeningStillSaves) {
    CompanyFixture company;
    db::Connection& c = company.db();
    c.execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                             "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0)"));
    for (const core::Currency cur : {core::Currency::USD, core::Currency::EURO}) {
        const auto refusal = core::postingRefusal(c, opening(cur, 150, 100), core::Kind::MoneyLine);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->field, QStringLiteral("amountLocal"));
        EXPECT_FALSE(core::postingRefusal(c, opening(cur, 0, 100), core::Kind::MoneyLine).has_value());
    }
    // A YTL opening's amount is its local amount.
    EXPECT_FALSE(core::postingRefusal(c, opening(core::Currency::YTL, 150, 0), core::Kind::MoneyLine).has_value());

    // A stored USD opening that another tool gave a local amount: the card's
    // save rewrites it as the card writes it, in its currency alone.
    const qint64 entry = core::post(c, opening(core::Currency::USD, 0, 100), core::Kind::MoneyLine);
    c.execute(QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 150 WHERE Kayit_No = ?"), {entry});
    const qint64 again = rewriteLoaded(c, entry, opening(core::Currency::USD, 0, 120), core::Kind::MoneyLine);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Tutar_Dvz1 FROM Cari_H WHERE Kayit_No = ?"), {again}).toDouble(), 120);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"), {again}).toDouble(), 0);
}

}  // namespace foreignopening
