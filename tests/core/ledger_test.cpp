// The ledger's door in accounting terms: cancels keep the lines, openings are
// known, a typed posting carries nothing over, the batch rule through its
// index, exact money sums, and the ledger check used by every window test.
#include "../support/companyfixture.h"
#include "../support/ledgerwrites.h"
#include "../support/ledger.h"
#include "core/basis.h"
#include "core/catalogue.h"
#include "core/ledger.h"
#include "core/money.h"
#include "core/posting.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>
#include <functional>

namespace {

const core::PostingAccount Cash{100, QStringLiteral("01"), QStringLiteral("001")};
const core::PostingAccount Customer{120, QStringLiteral("01"), QStringLiteral("0001")};
const core::PostingAccount Supplier{320, QStringLiteral("01"), QStringLiteral("A3")};
const core::PostingAccount Fuel{153, QStringLiteral("01"), QStringLiteral("0007")};
const core::PostingAccount Opening{500, QStringLiteral("01"), QStringLiteral("001")};

core::Posting collection(double amount)
{
    return core::Posting{.date = QDate(2009, 3, 15),
                         .debit = Cash,
                         .credit = Customer,
                         .documentType = 9,
                         .documentNumber = QStringLiteral("K15"),
                         .transactionType = 19,
                         .description = QStringLiteral("Tahsilat"),
                         .amountLocal = amount};
}

// A purchase of fuel (document type 2): a goods line with both main accounts, so it takes a batch.
core::Posting purchase(int documentType = 2)
{
    return core::Posting{.date = QDate(2009, 3, 15),
                         .debit = Fuel,
                         .credit = Supplier,
                         .documentType = documentType,
                         .transactionType = 6,
                         .amountLocal = 1000,
                         .stockCode = QStringLiteral("0007"),
                         .qtyIn1 = 400,
                         .unit1 = QStringLiteral("LT"),
                         .warehouse = QStringLiteral("01")};
}

QVariant value(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.scalar(sql, params);
}

// The cards and the item the postings above name: the door takes no posting
// to a card or item that is not live.
db::Connection& withCards(CompanyFixture& company)
{
    db::Connection& c = company.db();
    c.execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                             "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0), (2, 'A3', 'A3', 'TEDARİKÇİ', 320, '01', 0)"));
    c.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, A_Hs, Sil) VALUES "
                             "(7, '0007', 'MAZOT', 'MAZOT', 153, 0)"));
    return c;
}

QVariant batchOf(db::Connection& c, qint64 entry)
{
    return value(c, QStringLiteral("SELECT Lot_No FROM Stok_H WHERE Kayit_No = ?"), {entry});
}

// The rule as it was read before the index: every goods line of a live purchase.
qint64 batchByFullRead(db::Connection& c)
{
    const QVariant last = c.scalar(QStringLiteral(
        "SELECT MAX(CAST(Stok_H.Lot_No AS REAL)) FROM Stok_H JOIN Kayit ON Kayit.Kayit_No=Stok_H.Kayit_No "
        "WHERE Kayit.Sil=0 AND Kayit.Evrak_Kodu=2 AND Stok_H.Lot_No IS NOT NULL"));
    return db::isNull(last) || db::isEmpty(last) ? 1 : qint64(std::floor(last.toDouble())) + 1;
}

}  // namespace

TEST(Ledger, ACancelKeepsTheLinesAndTheEntryIsNoLongerLive)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    const qint64 entry = core::post(c, collection(100), core::Kind::MoneyLine);
    EXPECT_EQ(testledger::balance(c, Customer, core::Currency::YTL), -100);

    EXPECT_TRUE(core::CancelPosting(c, entry, QStringLiteral("007")));
    const core::EntryState s = core::entryState(c, entry);
    EXPECT_TRUE(s.exists);
    EXPECT_FALSE(s.live);
    EXPECT_TRUE(s.moneyLine);
    EXPECT_EQ(s.documentNumber, QStringLiteral("K15"));
    EXPECT_EQ(value(c, QStringLiteral("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = ?"), {entry}).toInt(), 1);
    EXPECT_EQ(value(c, QStringLiteral("SELECT User_Code FROM Kayit WHERE Kayit_No = ?"), {entry}).toString(),
              QStringLiteral("007"));
    // A cancelled posting no longer counts on the customer's account.
    EXPECT_EQ(testledger::balance(c, Customer, core::Currency::YTL), 0);
}

TEST(Ledger, ACancelOfAGoneOrCancelledEntryChangesNothing)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    const qint64 entry = core::post(c, collection(100), core::Kind::MoneyLine);
    core::CancelPosting(c, entry, QStringLiteral("007"));
    const std::string before = testledger::entryText(c, entry);

    EXPECT_TRUE(core::CancelPosting(c, entry, QStringLiteral("999")));   // still there, already cancelled
    EXPECT_EQ(testledger::entryText(c, entry), before);
    EXPECT_EQ(value(c, QStringLiteral("SELECT User_Code FROM Kayit WHERE Kayit_No = ?"), {entry}).toString(),
              QStringLiteral("007"));

    EXPECT_FALSE(core::CancelPosting(c, entry + 1));   // never posted
    EXPECT_EQ(value(c, QStringLiteral("SELECT COUNT(*) FROM Kayit")).toInt(), 1);
    const core::EntryState gone = core::entryState(c, entry + 1);
    EXPECT_FALSE(gone.exists);
    EXPECT_FALSE(gone.live);
    EXPECT_FALSE(gone.moneyLine);

    // The list form: a live one goes, the others stay as they are.
    const qint64 second = core::post(c, collection(50), core::Kind::MoneyLine);
    core::CancelPostings(c, {entry, second, second + 7});
    EXPECT_FALSE(core::entryState(c, second).live);
    EXPECT_EQ(testledger::entryText(c, entry), before);
}

TEST(Ledger, RemovePostingDeletesTheHeaderOnly)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    const qint64 entry = core::post(c, collection(100), core::Kind::Header);
    core::RemovePosting(c, entry);
    EXPECT_FALSE(core::entryState(c, entry).exists);
    EXPECT_EQ(testledger::entryText(c, entry), "none");
}

TEST(Ledger, AnOpeningPostingIsRecognisedAndACardCarryingOnlyOpeningsMayGo)
{
    struct Case { int transactionType, documentType; bool opening; };
    for (const Case& k : {Case{1, 0, true}, Case{1, 2, false}, Case{19, 0, false}, Case{0, 0, false}})
        EXPECT_EQ(core::isOpeningPosting(k.transactionType, k.documentType), k.opening)
            << k.transactionType << "/" << k.documentType;

    CompanyFixture company;
    db::Connection& c = withCards(company);
    EXPECT_FALSE(core::accountCarriesEntries(c, Customer, false));
    core::Posting opening = collection(250);
    opening.debit = Customer;
    opening.credit = Opening;
    opening.transactionType = 1;
    opening.documentType = 0;
    const qint64 devir = core::post(c, opening, core::Kind::MoneyLine);
    EXPECT_TRUE(core::accountCarriesEntries(c, Customer, false));
    EXPECT_FALSE(core::accountCarriesEntries(c, Customer, true));

    // A collection on the credit side is an entry the card carries.
    const qint64 paid = core::post(c, collection(100), core::Kind::MoneyLine);
    EXPECT_TRUE(core::accountCarriesEntries(c, Customer, true));
    core::CancelPosting(c, paid);
    EXPECT_FALSE(core::accountCarriesEntries(c, Customer, true));

    core::CancelOpeningPostings(c, Customer);
    EXPECT_FALSE(core::entryState(c, devir).live);
    EXPECT_FALSE(core::accountCarriesEntries(c, Customer, false));
}

TEST(Ledger, ATypedPostingLeavesNothingFromThePostingBeforeIt)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    core::Posting usd = collection(3812.34);
    usd.currency = core::Currency::USD;
    usd.rate = 38.1234;
    usd.amountCurrency1 = 100;
    usd.vat = 18;
    usd.dueDate = QDate(2009, 4, 15);
    core::post(c, usd, core::Kind::MoneyLine);

    // The second names no currency amounts, rate, VAT or due date: it stores none.
    const qint64 ytl = core::post(c, collection(100), core::Kind::MoneyLine);
    EXPECT_EQ(testledger::entryText(c, ytl),
              "100-01-001 > 120-01-0001 | 19/9 K15 2009-03-15 | YTL 0 | 100 0 0 | KDV 0 | 0 0 0 | - | Tahsilat | live");

    // So does a rewrite.
    rewriteLoaded(c, ytl, collection(75), core::Kind::MoneyLine);
    EXPECT_EQ(testledger::entryText(c, ytl),
              "100-01-001 > 120-01-0001 | 19/9 K15 2009-03-15 | YTL 0 | 75 0 0 | KDV 0 | 0 0 0 | - | Tahsilat | live");
}

TEST(Ledger, TheBatchIsOneAboveTheHighestOfTheLivePurchases)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    EXPECT_EQ(core::nextBatchNumber(c), 1);
    const qint64 first = core::post(c, purchase(), core::Kind::GoodsLine);
    EXPECT_EQ(batchOf(c, first).toLongLong(), 1);
    EXPECT_EQ(core::nextBatchNumber(c), 2);

    qint64 last = first;
    for (int i = 0; i < 40; ++i) last = core::post(c, purchase(), core::Kind::GoodsLine);
    EXPECT_EQ(batchOf(c, last).toLongLong(), 41);

    // An issue (not a purchase) takes a batch but sets none for the next.
    const qint64 issue = core::post(c, purchase(16), core::Kind::GoodsLine);
    EXPECT_EQ(batchOf(c, issue).toLongLong(), 42);
    EXPECT_EQ(core::nextBatchNumber(c), 42);

    // A cancelled purchase's batch no longer counts.
    core::CancelPosting(c, last);
    EXPECT_EQ(core::nextBatchNumber(c), 41);
    EXPECT_EQ(core::nextBatchNumber(c), batchByFullRead(c));
}

// A save reads the batch once while nothing it stands on moves: within one
// write transaction a purchase posted or cancelled, or a batch written by
// hand, is seen by the next read.
TEST(Ledger, TheBatchReadOnceASaveFollowsWhatTheSaveWrites)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    db::Transaction t(c);
    EXPECT_EQ(core::nextBatchNumber(c), 1);
    const qint64 bought = core::post(c, purchase(), core::Kind::GoodsLine);
    EXPECT_EQ(core::nextBatchNumber(c), 2);
    EXPECT_EQ(core::nextBatchNumber(c), 2);
    core::post(c, purchase(), core::Kind::GoodsLine);
    EXPECT_EQ(core::nextBatchNumber(c), 3);
    c.execute(QStringLiteral("UPDATE Stok_H SET Lot_No = 9 WHERE Kayit_No = ?"), {bought});
    EXPECT_EQ(core::nextBatchNumber(c), 10);
    core::CancelPosting(c, bought);
    EXPECT_EQ(core::nextBatchNumber(c), 3);
    t.commit();
    EXPECT_EQ(core::nextBatchNumber(c), batchByFullRead(c));
}

// Inside one save, what was read of the postings a rewrite, cancel or removal
// did not write is kept past it, and what it wrote is read again: the next
// basis holds each posting's stamp as the file gives it after the commit, and
// the next batch follows a purchase the save rewrote or cancelled.
TEST(Ledger, ASaveReadsAgainOnlyWhatItsOwnWritesMoved)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    const qint64 bought = core::post(c, purchase(), core::Kind::GoodsLine);
    const qint64 alsoBought = core::post(c, purchase(), core::Kind::GoodsLine);
    const qint64 issued = core::post(c, purchase(16), core::Kind::GoodsLine);
    const qint64 alsoIssued = core::post(c, purchase(16), core::Kind::GoodsLine);
    const qint64 collected = core::post(c, collection(100), core::Kind::MoneyLine);
    const qint64 alsoCollected = core::post(c, collection(60), core::Kind::MoneyLine);
    const QList<qint64> all{bought, alsoBought, issued, alsoIssued, collected, alsoCollected};
    core::Basis basis;
    basis.notePostings(c, all);
    core::Posting issue = purchase(16);
    issue.amountLocal = 900;
    core::Posting bigger = purchase();
    bigger.amountLocal = 1100;
    core::Posting less = collection(90);
    const struct {
        const char* what;
        std::function<void(core::BasisWrite&)> write;
    } saves[] = {
        {"an issue rewritten", [&](core::BasisWrite& t) { t.rewrite(issued, issue, core::Kind::GoodsLine); }},
        {"a purchase rewritten, taking the next batch",
         [&](core::BasisWrite& t) { t.rewrite(bought, bigger, core::Kind::GoodsLine); }},
        {"a money line rewritten, then the purchase of the highest batch cancelled",
         [&](core::BasisWrite& t) {
             t.rewrite(collected, less, core::Kind::MoneyLine);
             t.cancel(bought);
         }},
        {"an issue and a collection taken out",
         [&](core::BasisWrite& t) {
             t.cancel({alsoIssued});
             t.remove(alsoCollected);
         }},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        core::BasisWrite t(c, basis);
        core::nextBatchNumber(c);   // read before, as a save's first goods line reads it
        save.write(t);
        EXPECT_EQ(core::nextBatchNumber(c), batchByFullRead(c));
        for (qint64 e : all)
            if (basis.holdsPosting(e)) t.next().notePosting(c, e);
        basis = t.commit();
        // Outside a save every stamp is read afresh.
        for (qint64 e : all) {
            if (!basis.holdsPosting(e)) continue;
            EXPECT_EQ(basis.postingStamp(e), core::entryStamps(c, {e}).value(e)) << "posting " << e;
        }
    }
}

// What a save keeps past its own writes stands on this: the file's triggers
// write none of the ledger's five tables (a trigger that did would change
// postings the save did not name).
TEST(Ledger, NoTriggerOfTheFileWritesTheLedgersTables)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    static const QRegularExpression writes(
        QStringLiteral("\\b(INSERT\\s+(OR\\s+\\w+\\s+)?INTO|UPDATE(\\s+OR\\s+\\w+)?|DELETE\\s+FROM|REPLACE\\s+INTO)\\s+\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList ledger{QStringLiteral("kayit"), QStringLiteral("cari_h"), QStringLiteral("stok_h"),
                             QStringLiteral("cari_sip"), QStringLiteral("stok_sip")};
    int triggers = 0;
    c.each(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"), {}, [&](const db::Row& r) {
        ++triggers;
        // The statements of its body, after BEGIN (its head names the table it fires on).
        const QString body = r.text(1).section(QRegularExpression(QStringLiteral("\\bBEGIN\\b"),
                                                                  QRegularExpression::CaseInsensitiveOption), 1);
        for (auto m = writes.globalMatch(body); m.hasNext();) {
            const QString table = m.next().captured(4).toLower();
            EXPECT_FALSE(ledger.contains(table)) << r.text(0).toStdString() << " writes " << table.toStdString();
        }
    });
    EXPECT_GT(triggers, 10);
}

TEST(Ledger, TheBatchThroughTheIndexEqualsTheFullReadOnASeededLedger)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    QRandomGenerator random(37);
    db::Transaction t(c);
    for (int k = 1; k <= 2000; ++k) {
        const int documentType = random.bounded(4) == 0 ? 2 : int(random.bounded(30));
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Evrak_Kodu, islem_Kod, Sil) VALUES (?, ?, ?, 6, ?)"),
                  {k, QStringLiteral("2009-03-15"), documentType, random.bounded(5) == 0 ? 1 : 0});
        QVariant lot;
        switch (random.bounded(8)) {
        case 0: lot = db::Null(); break;
        case 1: lot = double(random.bounded(3000)) + 0.5; break;   // a batch kept with decimals
        case 2: lot = QString::number(random.bounded(3000)) + QStringLiteral("A"); break;   // kept as text
        default: lot = qint64(random.bounded(3000)); break;
        }
        c.execute(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu) VALUES (?, ?, '0007')"), {k, lot});
    }
    t.commit();
    EXPECT_EQ(core::nextBatchNumber(c), batchByFullRead(c));
    // Walking down the highest batches as their purchases are cancelled one by one.
    for (int i = 0; i < 100; ++i) {
        c.execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = (SELECT S.Kayit_No FROM Stok_H S JOIN "
                                 "Kayit K ON K.Kayit_No = S.Kayit_No WHERE K.Sil = 0 AND K.Evrak_Kodu = 2 AND "
                                 "S.Lot_No IS NOT NULL ORDER BY CAST(S.Lot_No AS REAL) DESC LIMIT 1)"));
        ASSERT_EQ(core::nextBatchNumber(c), batchByFullRead(c)) << i;
    }
    // The walk reads the index, not the table.
    QString plan;
    c.each(QStringLiteral("EXPLAIN QUERY PLAN SELECT S.Lot_No FROM Stok_H S CROSS JOIN Kayit K ON K.Kayit_No = "
                          "S.Kayit_No WHERE S.Lot_No < '' AND K.Sil = 0 AND K.Evrak_Kodu = 2 ORDER BY S.Lot_No DESC "
                          "LIMIT 1"),
           {}, [&](const db::Row& r) { plan += r.text(3) + QLatin1Char('\n'); });
    EXPECT_TRUE(plan.contains(QStringLiteral("Stok_H_Lot_No"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
}

TEST(Money, CurrenciesKeepTheirStoredText)
{
    for (core::Currency cur : {core::Currency::YTL, core::Currency::USD, core::Currency::EURO})
        EXPECT_EQ(core::currencyOf(core::currencyText(cur)), cur);
    EXPECT_EQ(core::currencyText(core::Currency::EURO), QStringLiteral("EURO"));
    EXPECT_FALSE(core::currencyOf(QStringLiteral("EUR")));
    EXPECT_FALSE(core::currencyOf(QString()));
    EXPECT_EQ(core::postingRate(core::Currency::YTL, 38.1, 41.2), 0);
    EXPECT_EQ(core::postingRate(core::Currency::USD, 38.1, 41.2), 38.1);
    EXPECT_EQ(core::postingRate(core::Currency::EURO, 38.1, 41.2), 41.2);

    CompanyFixture company(2);
    company.setDecimals(2, 3, 4, 2, 2, 2, 2);
    EXPECT_EQ(core::Amount::ofPattern(1.23456, core::amountPattern(company.db(), core::Currency::USD)).units(), 1235);
    EXPECT_EQ(core::Amount::ofPattern(1.23456, core::amountPattern(company.db(), core::Currency::EURO)).units(), 12346);
}

TEST(Money, AmountsRoundOnceAndSumExactly)
{
    struct Case { double value; int decimals; qint64 units; };
    for (const Case& k : {Case{1.005, 2, 101}, Case{-1.005, 2, -101}, Case{2.675, 2, 268}, Case{0.1 + 0.2, 2, 30},
                          Case{100000.0, 2, 10000000}, Case{12.5, 0, 13}, Case{381.234, 3, 381234}})
        EXPECT_EQ(core::Amount::of(k.value, k.decimals).units(), k.units) << k.value;

    // A million amounts of up to 100.000,00 sum to the whole kuruş.
    core::MoneySum sum(2);
    qint64 exact = 0;
    for (qint64 i = 0; i < 1000000; ++i) {
        const qint64 units = (i * 7919) % 10000001;
        sum.add(double(units) / 100);
        exact += units;
    }
    EXPECT_EQ(sum.total().units(), exact);
    EXPECT_EQ(sum.value(), double(exact) / 100);
    // Amounts of other decimals join at the finer ones.
    EXPECT_EQ((core::Amount::of(1.5, 1) + core::Amount::of(0.25, 2)).units(), 175);
}

TEST(Money, ASplitAddsUpToItsTotal)
{
    const core::Amount total = core::Amount::of(100, 2);
    const QList<core::Amount> thirds = core::split(total, {100.0 / 3, 100.0 / 3, 100.0 / 3});
    ASSERT_EQ(thirds.size(), 3);
    EXPECT_EQ(thirds[0].units(), 3333);
    EXPECT_EQ(thirds[1].units(), 3333);
    EXPECT_EQ(thirds[2].units(), 3334);

    // Net and VAT of a USD expense: each part rounded, the last the difference.
    const double rate = 38.1234;
    const core::Amount gross = core::Amount::of(rate * 10.00, 2);
    const QList<core::Amount> parts = core::split(gross, {rate * 1.53, rate * 8.47});
    EXPECT_EQ((parts[0] + parts[1]).units(), gross.units());
    EXPECT_TRUE(core::split(gross, {}).isEmpty());
}

TEST(Money, RatesAndAmountsThatCannotBeOnPaperAreRefused)
{
    using core::Currency;
    const auto none = std::optional<double>();
    // Rates: YTL needs none; a foreign currency a rate above 0 and not above the bound.
    struct RateCase { Currency cur; std::optional<double> rate; bool refused; };
    for (const RateCase& k : {RateCase{Currency::YTL, none, false}, RateCase{Currency::YTL, 0.0, false},
                              RateCase{Currency::USD, 38.5, false}, RateCase{Currency::USD, core::HighestRate, false},
                              RateCase{Currency::USD, 0.0, true}, RateCase{Currency::USD, -150.0, true},
                              RateCase{Currency::USD, 1e25, true}, RateCase{Currency::USD, none, true},
                              RateCase{Currency::EURO, 0.0001, false}, RateCase{Currency::EURO, -45000.0, true}})
        EXPECT_EQ(core::rateRefusal(k.cur, k.rate).has_value(), k.refused) << k.rate.value_or(-1);
    EXPECT_EQ(core::rateRefusal(Currency::USD, 0.0), QStringLiteral("USD Kuru Geçersiz. Lütfen Kontrol Ediniz."));
    EXPECT_EQ(core::rateRefusal(Currency::EURO, none), QStringLiteral("EURO Kuru Geçersiz. Lütfen Kontrol Ediniz."));

    // Amounts above 0; VAT from 0 to below its gross; VAT rates from 0 to 100.
    EXPECT_FALSE(core::amountRefusal(118.0));
    for (const auto bad : {std::optional<double>(0.0), std::optional<double>(-18.0), none})
        EXPECT_TRUE(core::amountRefusal(bad));
    EXPECT_FALSE(core::vatRefusal(18.0, 118.0));
    EXPECT_FALSE(core::vatRefusal(0.0, 118.0));
    for (const auto bad : {std::optional<double>(-1.0), std::optional<double>(118.0), std::optional<double>(200.0), none})
        EXPECT_TRUE(core::vatRefusal(bad, 118.0));
    for (const double ok : {0.0, 1.0, 18.0, 100.0}) EXPECT_FALSE(core::vatRateRefusal(ok));
    for (const auto bad : {std::optional<double>(-100.0), std::optional<double>(100.5), none})
        EXPECT_TRUE(core::vatRateRefusal(bad));
}

TEST(Money, ShownNumbersReadAsTheWindowsShowThem)
{
    struct Case { QString text; double value; };
    for (const Case& k : {Case{"1.234,50", 1234.5}, Case{" 38,5000 ", 38.5}, Case{"-18", -18}, Case{"0", 0}})
        EXPECT_DOUBLE_EQ(core::shownNumber(k.text), k.value) << k.text.toStdString();
    // Blank or text that is no number is a type mismatch naming the text; the
    // blank-tolerant reader gives its own value for blank only.
    for (const QString& bad : {QString(), QStringLiteral("  "), QStringLiteral("12a"), QStringLiteral("USD")}) {
        try {
            core::shownNumber(bad);
            ADD_FAILURE() << "read " << bad.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::TypeMismatch);
            EXPECT_EQ(e.text, QStringLiteral("Tür uyuşmazlığı: \"%1\"").arg(bad));
        }
    }
    EXPECT_DOUBLE_EQ(core::shownNumberOr(QStringLiteral(" "), 7), 7);
    EXPECT_DOUBLE_EQ(core::shownNumberOr(QStringLiteral("2,5"), 7), 2.5);
    EXPECT_THROW(core::shownNumberOr(QStringLiteral("x"), 7), AppError);
}

TEST(Money, EachCurrencyHasItsTill)
{
    using core::Currency;
    EXPECT_EQ(core::accounts::cashOf(Currency::YTL), core::accounts::Cash);
    EXPECT_EQ(core::accounts::cashOf(Currency::USD), (core::PostingAccount{100, "01", "002"}));
    EXPECT_EQ(core::accounts::cashOf(Currency::EURO), (core::PostingAccount{100, "01", "003"}));
}

TEST(LedgerCheck, ASoundLedgerHasNoFaultsAndEachBrokenRuleIsReported)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    core::post(c, collection(100), core::Kind::MoneyLine);
    core::post(c, purchase(), core::Kind::GoodsLine);
    core::Posting order = purchase();
    core::post(c, order, core::Kind::OrderGoodsLine);
    ASSERT_TRUE(testledger::ledgerFaults(c).isEmpty()) << testledger::ledgerFaults(c).join(u'\n').toStdString();

    struct Case { const char* breaks; const char* sql; const char* reported; };
    const Case cases[] = {
        {"a line without its header", "INSERT INTO Cari_H (Kayit_No, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (99, 1, 0, 0)",
         "Cari_H satırının başlığı yok: 99"},
        {"two money lines", "INSERT INTO Cari_H (Kayit_No, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (1, 1, 0, 0)",
         "1 başlığının Cari_H tablosunda iki satırı var"},
        {"a goods line without its money line", "DELETE FROM Cari_H WHERE Kayit_No = 2",
         "Stok_H satırının Cari_H satırı yok: 2"},
        {"an amount that is text", "UPDATE Cari_H SET Tutar_Ytl = '1.234,50' WHERE Kayit_No = 1",
         "Cari_H.Tutar_Ytl sayı değil: 1"},
        {"a quantity that is text", "UPDATE Stok_Sip SET Giren1 = 'çok' WHERE Kayit_No = 3",
         "Stok_Sip.Giren1 sayı değil: 3"},
    };
    for (const Case& k : cases) {
        db::Transaction t(c);
        c.execute(QString::fromUtf8(k.sql));
        const QStringList faults = testledger::ledgerFaults(c);
        EXPECT_TRUE(faults.contains(QString::fromUtf8(k.reported))) << k.breaks << ": " << faults.join(u'\n').toStdString();
        // t rolls back: the next case starts from the sound ledger.
    }
    EXPECT_TRUE(testledger::ledgerFaults(c).isEmpty());
}

// The number columns of a table are read in one pass: each column still names
// its own first five rows, whatever another column of the same rows holds; a
// required amount left empty is named, an optional one is not.
TEST(LedgerCheck, EachNumberColumnNamesItsOwnFirstFiveRows)
{
    CompanyFixture company;
    db::Connection& c = withCards(company);
    for (int i = 0; i < 7; ++i) core::post(c, collection(10 + i), core::Kind::MoneyLine);
    ASSERT_TRUE(testledger::ledgerFaults(c).isEmpty()) << testledger::ledgerFaults(c).join(u'\n').toStdString();
    const QList<qint64> entries = [&] {
        QList<qint64> e;
        c.each(QStringLiteral("SELECT Kayit_No FROM Cari_H ORDER BY Kayit_No"), {},
               [&](const db::Row& r) { e << r.integer(0); });
        return e;
    }();
    ASSERT_EQ(entries.size(), 7);
    c.execute(QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 'x', KDV = NULL"));
    c.execute(QStringLiteral("UPDATE Cari_H SET KDV = 'y' WHERE Kayit_No = ?"), {entries.last()});
    c.execute(QStringLiteral("UPDATE Cari_H SET Tutar_Dvz2 = NULL WHERE Kayit_No = ?"), {entries[5]});

    const QStringList faults = testledger::ledgerFaults(c);
    const QString joined = faults.join(u'\n');
    EXPECT_EQ(faults.filter(QStringLiteral("Cari_H.Tutar_Ytl sayı değil: ")).size(), 5) << joined.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("Cari_H.KDV sayı değil: %1").arg(entries.last()))) << joined.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("Cari_H.Tutar_Dvz2 sayı değil: %1").arg(entries[5]))) << joined.toStdString();
    EXPECT_EQ(faults.filter(QStringLiteral("Cari_H.KDV")).size(), 1) << joined.toStdString();
    EXPECT_EQ(faults.size(), 7) << joined.toStdString();
}
