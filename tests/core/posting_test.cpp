// Ledger postings: numbering, rounding, the record kept between calls, and
// all-or-nothing writes on the caller's transaction.
#include "../support/companyfixture.h"
#include "../support/failureinjection.h"
#include "../support/postings.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/posting.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <memory>

using core::posting;

namespace {

// Checks the ledger postings through the one record that posting() returns: a test fills it, calls
// a Post or Edit function of core, and reads the ledger tables back with SQL. The function reports
// the entry number in NewEntryNumber, and the same number in Kayit_No ties the header in Kayit to
// its lines. The record outlives the call, so a test changes only the fields it is about and has
// to refill it after spoiling one. This helper lays goods values over the money defaults and
// leaves the two account classes to the caller, since they decide whether a batch is given.
void fillGoods(int debitClass, int creditClass)
{
    testpostings::fillCollection();
    core::PostingRecord& p = posting();
    p.PostDebitClass = debitClass;
    p.PostCreditClass = creditClass;
    p.PostStockCode = QStringLiteral("0001");
    p.PostQtyIn1 = 0;
    p.PostQtyOut1 = 250.5;
    p.PostQtyIn2 = 0;
    p.PostQtyOut2 = 0;
    p.PostUnit1 = QStringLiteral("LT");
    p.PostUnit2 = QStringLiteral("");
    p.PostLineText1 = QStringLiteral("Motorin");
    p.PostLineText2 = QStringLiteral("");
    p.PostWarehouse = QStringLiteral("01");
}

// The table name is joined into the text because SQL cannot bind an identifier; pass only fixed
// names.
qint64 count(db::Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

// Hands back the raw QVariant, so that a caller can tell NULL from 0 with db::isNull before
// converting it.
QVariant field(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.scalar(sql, params);
}

}  // namespace

TEST(Posting, EmptyLedgerGivesHeaderOneWithItsLine)
{
    CompanyFixture company;
    testpostings::fillCollection();
    core::PostMoneyLine();

    db::Connection& c = company.db();
    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 1);
    db::Recordset h(c, QStringLiteral("SELECT * FROM Kayit"));
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h["Kayit_No"].toLongLong(), 1);
    // Dates are stored as year-month-day text, so the comparison is on the exact string.
    EXPECT_EQ(h["Tarih"].toString(), QStringLiteral("2009-03-15"));
    EXPECT_EQ(h["Sil"].toInt(), 0);
    EXPECT_EQ(h["User_Code"].toString(), QStringLiteral("001"));
    EXPECT_EQ(h["A_Hs"].toInt(), 120);
    EXPECT_EQ(h["Evrak_No"].toString(), QStringLiteral("K15"));
    EXPECT_EQ(field(c, QStringLiteral("SELECT Kayit_No FROM Cari_H")).toLongLong(), 1);
    // The money procedures leave the EURO amount pattern selected.
    EXPECT_EQ(core::formats().CurrentFormat, QStringLiteral("##,###0.00"));
}

TEST(Posting, DeletedHeadersCountForTheNextNumber)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    // Headers 1 to 6 are live and 7 is marked deleted with Sil=1. Counting only live ones would
    // give 7 again and clash with the row that is still there.
    for (int n = 1; n <= 7; ++n)
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (?, ?)"), {n, n == 7 ? 1 : 0});
    testpostings::fillCollection();
    core::PostMoneyLine();
    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 8);
    EXPECT_EQ(field(c, QStringLiteral("SELECT Kayit_No FROM Cari_H")).toLongLong(), 8);
}

struct AmountCase {
    const char* name;
    int decimals;
    // Variants, so that a case can give an amount either as a number or as text in Turkish
    // notation.
    QVariant local, usd, unitPrice;
    // What the columns Tutar_Ytl, Tutar_Dvz1 and B_Fiyat must hold afterwards. The unit price
    // comes back with all its decimals in each case, whatever the company setting.
    double wantLocal, wantUsd, wantUnitPrice;
};

class PostingAmounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(PostingAmounts, AreRoundedToTheCompanyDecimals)
{
    const AmountCase& k = GetParam();
    CompanyFixture company(k.decimals);
    testpostings::fillCollection();
    posting().PostCurrency = QStringLiteral("USD");
    posting().PostAmountLocal = k.local;
    posting().PostAmountCurrency1 = k.usd;
    posting().PostUnitPrice = k.unitPrice;
    core::PostMoneyLine();

    db::Recordset line(company.db(), QStringLiteral("SELECT * FROM Cari_H"));
    EXPECT_DOUBLE_EQ(line["Tutar_Ytl"].toDouble(), k.wantLocal);
    EXPECT_DOUBLE_EQ(line["Tutar_Dvz1"].toDouble(), k.wantUsd);
    EXPECT_DOUBLE_EQ(line["B_Fiyat"].toDouble(), k.wantUnitPrice);
}

// As a double, 1.005 lies slightly below its written value, so plain binary rounding to two
// decimals would give 1.00; the expected 1.01 asks for rounding of the decimal value as shown, and
// -2.675 goes to -2.68 likewise. In the text case the dot groups thousands and the comma marks
// decimals: 1.234,50 is 1234.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostingAmounts,
    ::testing::Values(
        AmountCase{"TwoDecimalsUnitPriceKept", 2, 1234.567, 30.4567, 12.3456, 1234.57, 30.46, 12.3456},
        AmountCase{"TurkishNumberText", 2, QStringLiteral("1.234,50"), QStringLiteral("30,4567"),
                   QStringLiteral("12,3456"), 1234.5, 30.46, 12.3456},
        AmountCase{"HalfAwayFromZeroOnTheShownValue", 2, 1.005, -2.675, 0, 1.01, -2.68, 0},
        AmountCase{"NoDecimals", 0, 1234.6, 0.4, 3.75, 1235, 0, 3.75},
        AmountCase{"FourDecimals", 4, 10.123456, 1.00005, 1, 10.1235, 1.0001, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Posting, NullsOfTheMoneyLineBecomeZeroButTheGoodsLineKeepsANullVat)
{
    CompanyFixture company;
    fillGoods(153, 0);
    posting().PostDiscountRate = db::Null();
    posting().PostDiscount = db::Null();
    posting().PostUnitPrice = db::Null();
    // This one value goes to two tables with different rules: Cari_H stores it as 0, Stok_H keeps
    // the NULL.
    posting().PostVat = db::Null();
    core::PostGoodsLine();

    db::Connection& c = company.db();
    db::Recordset money(c, QStringLiteral("SELECT * FROM Cari_H"));
    EXPECT_EQ(money["iskonto_Oran"].toDouble(), 0);
    EXPECT_EQ(money["iskonto"].toDouble(), 0);
    EXPECT_EQ(money["B_Fiyat"].toDouble(), 0);
    EXPECT_EQ(money["KDV"].toDouble(), 0);
    EXPECT_FALSE(db::isNull(money["KDV"]));
    db::Recordset goods(c, QStringLiteral("SELECT * FROM Stok_H"));
    EXPECT_TRUE(db::isNull(goods["KDV"]));
    EXPECT_EQ(goods["Depo_Kodu"].toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(goods["Cikan1"].toDouble(), 250.5);
}

TEST(Posting, TheRecordKeepsItsValuesBetweenPostings)
{
    CompanyFixture company;
    // A reference to the shared record, not a copy: the amount set through it below is what the
    // second posting reads.
    core::PostingRecord& p = posting();
    // Day zero of OLE dates stands for a due date that was not set. It is stored as that date, as
    // the last check shows, and not as NULL.
    EXPECT_EQ(p.PostDueDate.toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(p.PostCreditClass.toInt(), 0);
    testpostings::fillCollection();
    core::PostMoneyLine();
    p.PostAmountLocal = 250;   // the next posting changes only its amount
    core::PostMoneyLine();

    db::Connection& c = company.db();
    db::Recordset rows(c, QStringLiteral("SELECT Kayit.*, Cari_H.Tutar_Ytl, Cari_H.Vade FROM Kayit JOIN Cari_H "
                                         "ON Cari_H.Kayit_No=Kayit.Kayit_No ORDER BY Kayit.Kayit_No"));
    ASSERT_EQ(rows.RecordCount(), 2);
    // The rows are ordered by entry number, so the last one is the second posting. Its account and
    // document number can only come from values the record kept.
    rows.MoveLast();
    EXPECT_EQ(rows["Kayit_No"].toLongLong(), 2);
    EXPECT_EQ(rows["A_MID"].toString(), QStringLiteral("0001"));
    EXPECT_EQ(rows["Evrak_No"].toString(), QStringLiteral("K15"));
    EXPECT_EQ(rows["Tutar_Ytl"].toDouble(), 250);
    EXPECT_EQ(rows["Vade"].toString(), QStringLiteral("1899-12-30"));
}

TEST(Posting, ALineThatCannotBeWrittenLeavesNoHeader)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    testpostings::fillCollection();
    core::PostMoneyLine();   // number 1 stands

    // An amount that is not a number fails after the header is inserted.
    posting().PostAmountLocal = QStringLiteral("yüz");
    // Caught by hand instead of with EXPECT_THROW so that the error number can be checked as well.
    try {
        core::PostMoneyLine();
        FAIL() << "no failure";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::TypeMismatch);
    }
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 1);
    // The failed posting would have been number 2; the record still shows the last one that
    // succeeded.
    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 1);

    // The database refuses the line itself.
    FailingWrites refused(c, {"Stok_H"}, 1, FailingWrites::Insert);
    fillGoods(153, 320);
    EXPECT_THROW(core::PostGoodsLine(), AppError);
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 1);
    EXPECT_EQ(count(c, QStringLiteral("Cari_H")), 1);

    // A date that is no date stores nothing either.
    testpostings::fillCollection();
    // Must be refused and not carried over into March, which a lenient date conversion would do.
    posting().PostDate = QStringLiteral("31.02.2009");
    EXPECT_THROW(core::PostMoneyLine(), AppError);
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 1);

    // An unset date: the posting date cannot do without, the due date stays empty.
    posting().PostDate = QDate();
    EXPECT_THROW(core::PostMoneyLine(), AppError);
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 1);
    // Brings back a valid posting date; with the unset one still in the record the next call would
    // throw for that reason and say nothing about the due date.
    testpostings::fillCollection();
    posting().PostDueDate = QDateTime();
    core::PostMoneyLine();
    // The row is found under number 2, so the four refused postings before it used up no number.
    EXPECT_TRUE(db::isNull(field(c, QStringLiteral("SELECT Vade FROM Cari_H WHERE Kayit_No=2"))));
}

TEST(Posting, PostingsJoinTheCallersTransaction)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    testpostings::fillCollection();
    {
        // Opened on the connection that the postings also write to, which is what lets them join
        // it instead of committing on their own.
        db::Transaction save(c);
        core::PostMoneyLine();
        posting().PostAmountLocal = 18;
        core::PostMoneyLine();
        EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 2);
        // Left without commit: the window's save failed later on.
    }
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 0);
    EXPECT_EQ(count(c, QStringLiteral("Cari_H")), 0);

    {
        db::Transaction save(c);
        posting().PostAmountLocal = 100;
        // This posting is good in itself. It has to vanish with the failed one after it, or a
        // document would be saved with only some of its lines.
        core::PostMoneyLine();
        posting().PostAmountLocal = QStringLiteral("x");
        EXPECT_THROW(core::PostMoneyLine(), AppError);
        // A failed posting dooms the whole save.
        EXPECT_THROW(save.commit(), AppError);
    }
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 0);

    {
        db::Transaction save(c);
        posting().PostAmountLocal = 100;
        core::PostMoneyLine();
        // Posting the unchanged record again is not taken for a duplicate: it makes a second
        // header with its own line.
        core::PostMoneyLine();
        save.commit();
    }
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 2);
    EXPECT_EQ(count(c, QStringLiteral("Cari_H")), 2);
}

TEST(Posting, EditRewritesHeaderAndLineUnderTheSameNumber)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    testpostings::fillCollection();
    core::PostMoneyLine();
    core::PostMoneyLine();

    // Another user makes the change, so header 1 must now carry 002 while header 2, which is not
    // edited, keeps 001.
    core::session().UserCode = QStringLiteral("002");
    posting().EditEntryNumber = QStringLiteral("1");
    posting().PostAmountLocal = QStringLiteral("75,555");
    posting().PostDescription = QStringLiteral("Düzeltildi");
    core::EditMoneyLine();

    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 1);
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 2);
    EXPECT_EQ(field(c, QStringLiteral("SELECT User_Code FROM Kayit WHERE Kayit_No=1")).toString(), QStringLiteral("002"));
    EXPECT_EQ(field(c, QStringLiteral("SELECT User_Code FROM Kayit WHERE Kayit_No=2")).toString(), QStringLiteral("001"));
    // The text 75,555 is read with a decimal comma and rounded to two decimals like an appended
    // amount, giving 75.56.
    EXPECT_DOUBLE_EQ(field(c, QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No=1")).toDouble(), 75.56);
    EXPECT_EQ(field(c, QStringLiteral("SELECT Aciklama FROM Cari_H WHERE Kayit_No=1")).toString(),
              QStringLiteral("Düzeltildi"));
}

TEST(Posting, EditOfARemovedHeaderAppendsItAgainAndMovesTheLine)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    testpostings::fillCollection();
    core::PostMoneyLine();
    core::PostMoneyLine();
    core::PostMoneyLine();
    c.execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No=2"));

    // Headers 1 and 3 are left. The edit does not reuse the free number 2 but takes the highest
    // plus one, which is 4.
    posting().EditEntryNumber = 2;
    core::EditMoneyLine();
    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 4);
    // Together with the next check this shows that the line was moved to the new number and not
    // copied.
    EXPECT_EQ(field(c, QStringLiteral("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No=2")).toInt(), 0);
    EXPECT_EQ(field(c, QStringLiteral("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No=4")).toInt(), 1);
}

TEST(Posting, EditWithoutItsLineChangesNothing)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    testpostings::fillCollection();
    core::PostLedgerHeader();   // a header alone, as shipment revenue is posted

    posting().EditEntryNumber = QStringLiteral("1");
    // Differs from the stored K15, so a header rewrite that was kept although the line is missing
    // would show up below.
    posting().PostDocumentNumber = QStringLiteral("K99");
    using Edit = void (*)();
    // The casts name the function type and so select the form without arguments where a function
    // is overloaded.
    for (Edit edit : {Edit(&core::EditMoneyLine), Edit(&core::EditGoodsLine), Edit(&core::EditOrderGoodsLine)}) {
        try {
            edit();
            // ADD_FAILURE lets the loop go on to the remaining functions; FAIL would return from
            // the test at the first one.
            ADD_FAILURE() << "no failure";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::NoCurrentRecord);
        }
    }
    EXPECT_EQ(field(c, QStringLiteral("SELECT Evrak_No FROM Kayit WHERE Kayit_No=1")).toString(), QStringLiteral("K15"));
    EXPECT_EQ(count(c, QStringLiteral("Cari_H")), 0);

    // The entry number goes to SQL as a bound integer, never as text.
    posting().EditEntryNumber = QStringLiteral("1 OR 1=1");
    EXPECT_THROW(core::EditLedgerHeader(), AppError);
}

struct BatchCase {
    const char* name;
    // A variant because the cases also need text, an empty text and NULL, none of which fits the
    // int parameter of fillGoods.
    QVariant debitClass;
    int creditClass;
    QVariant wantBatch;   // Null: no batch
};

class GoodsBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(GoodsBatch, FollowsTheLivePurchases)
{
    const BatchCase& k = GetParam();
    CompanyFixture company;
    db::Connection& c = company.db();
    // Live purchases carrying batches 1, 2 and 10; a deleted one with 11; a sale with 50.
    const struct { int entry, documentType, sil, batch; } lines[] = {
        {1, 2, 0, 1}, {2, 2, 0, 2}, {3, 2, 0, 10}, {4, 2, 1, 11}, {5, 1, 0, 50}};
    // The entries take numbers 1 to 5, so the posting under test becomes number 6, the one looked
    // up below.
    for (const auto& l : lines) {
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Evrak_Kodu, Sil) VALUES (?, ?, ?)"),
                  {l.entry, l.documentType, l.sil});
        c.execute(QStringLiteral("INSERT INTO Stok_H (Kayit_No, Lot_No) VALUES (?, ?)"), {l.entry, l.batch});
    }
    fillGoods(0, k.creditClass);
    // Set after fillGoods, which would overwrite it with its own int argument.
    posting().PostDebitClass = k.debitClass;
    core::PostGoodsLine();
    const QVariant batch = field(c, QStringLiteral("SELECT Lot_No FROM Stok_H WHERE Kayit_No=6"));
    if (db::isNull(k.wantBatch))
        EXPECT_TRUE(db::isNull(batch)) << batch.toString().toStdString();
    else
        EXPECT_EQ(batch.toLongLong(), k.wantBatch.toLongLong());
}

// The highest batch among live purchases is 10, so the next is 11. Counting the deleted purchase
// would give 12, counting the sale 51, and comparing batches as text would pick 2 as the highest
// and give 3. When either class is zero, empty or NULL the line gets no batch at all.
INSTANTIATE_TEST_SUITE_P(Cases, GoodsBatch,
                         ::testing::Values(BatchCase{"BothClassesSet", 153, 320, 11},
                                           BatchCase{"ClassAsText", QStringLiteral("153"), 320, 11},
                                           BatchCase{"ServiceSaleCreditZero", 120, 0, db::Null()},
                                           BatchCase{"EmptyDebit", QStringLiteral(""), 320, db::Null()},
                                           BatchCase{"NullDebit", db::Null(), 320, db::Null()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Posting, GoodsBatchStartsAtOneAndARewriteTakesANewOneButKeepsTheWarehouse)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    fillGoods(153, 320);
    posting().PostDocumentType = 2;   // a purchase: its batch counts for the next
    core::PostGoodsLine();
    EXPECT_EQ(field(c, QStringLiteral("SELECT Lot_No FROM Stok_H WHERE Kayit_No=1")).toInt(), 1);

    posting().EditEntryNumber = QStringLiteral("1");
    posting().PostWarehouse = QStringLiteral("02");
    posting().PostQtyOut1 = 10;
    core::EditGoodsLine();
    db::Recordset goods(c, QStringLiteral("SELECT * FROM Stok_H WHERE Kayit_No=1"));
    // The line's own batch 1 is already stored as a live purchase and counts as the highest, so
    // the rewrite gets 2.
    EXPECT_EQ(goods["Lot_No"].toInt(), 2);
    // The 02 set above is ignored by the rewrite, while the quantity of 10 is taken over.
    EXPECT_EQ(goods["Depo_Kodu"].toString(), QStringLiteral("01"));
    EXPECT_EQ(goods["Cikan1"].toDouble(), 10);
}

TEST(Posting, OrdersStoreAppendedAmountsAsGivenAndRoundRewritesToUnitPriceDecimals)
{
    CompanyFixture company;
    company.setDecimals(2, 2, 2, 2, 2, 2, 2);
    core::LoadNumberFormats();
    // The single 3 in this list shows up again in the rewritten currency amount: 3.14159 becomes
    // 3.142. Rounding to no decimals would turn the two amounts into 100 and 3.
    company.setDecimals(0, 0, 0, 2, 3, 2, 0);   // prices differ from amounts from now on
    core::LoadNumberFormats();
    db::Connection& c = company.db();
    fillGoods(150, 320);
    posting().PostTransactionType = 6;
    posting().PostDocumentType = 8;
    posting().PostDocumentNumber = QStringLiteral("57YD12");
    posting().PostAmountLocal = 100.456;
    posting().PostAmountCurrency1 = 3.14159;
    posting().PostDiscountRate = db::Null();
    posting().PostDueDate = QDate(2009, 4, 1);
    core::PostOrderGoodsLine();

    db::Recordset order(c, QStringLiteral("SELECT * FROM Cari_Sip"));
    EXPECT_EQ(order["Kayit_No"].toLongLong(), 1);
    // Appending an order does not round, unlike a posting to Cari_H, which would have stored
    // 100.46.
    EXPECT_DOUBLE_EQ(order["Tutar_Ytl"].toDouble(), 100.456);
    EXPECT_EQ(order["Evrak_No"].toString(), QStringLiteral("57YD12"));
    EXPECT_EQ(order["Vade"].toString(), QStringLiteral("2009-04-01"));
    // An order keeps a NULL discount rate, where a money line in Cari_H turns it into 0.
    EXPECT_TRUE(db::isNull(order["iskonto_Oran"]));
    EXPECT_TRUE(db::isNull(order["Doviz_Kuru"]));
    EXPECT_EQ(order["Ftr"].toInt(), 0);
    db::Recordset goods(c, QStringLiteral("SELECT * FROM Stok_Sip"));
    // Both classes are set, which would give a goods line in Stok_H a batch; an order line gets 0.
    EXPECT_EQ(goods["Lot_No"].toInt(), 0);
    EXPECT_EQ(goods["Kayit_No"].toLongLong(), 1);

    posting().EditEntryNumber = posting().NewEntryNumber.toString();
    posting().PostDiscountRate = 5;
    posting().PostDiscount = 7;
    core::EditOrderGoodsLine();
    db::Recordset rewritten(c, QStringLiteral("SELECT * FROM Cari_Sip"));
    ASSERT_EQ(rewritten.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(rewritten["Tutar_Ytl"].toDouble(), 100.46);
    EXPECT_DOUBLE_EQ(rewritten["Tutar_Dvz1"].toDouble(), 3.142);
    EXPECT_TRUE(db::isNull(rewritten["iskonto_Oran"]));   // as appended, not the 5 and 7 of now
    EXPECT_EQ(rewritten["iskonto"].toDouble(), 0);

    // A rewrite appends the order money line anew when it is gone, still as a
    // rewrite: amounts rounded, the discounts of the posting record not written.
    c.execute(QStringLiteral("DELETE FROM Cari_Sip"));
    // Only the money line is gone and the goods line in Stok_Sip still stands. With neither of
    // them present the same call fails with NoCurrentRecord, as the test of edits without a line
    // shows.
    core::EditOrderGoodsLine();
    db::Recordset recreated(c, QStringLiteral("SELECT * FROM Cari_Sip"));
    ASSERT_EQ(recreated.RecordCount(), 1);
    EXPECT_EQ(recreated["Kayit_No"].toLongLong(), 1);
    EXPECT_DOUBLE_EQ(recreated["Tutar_Ytl"].toDouble(), 100.46);
    EXPECT_DOUBLE_EQ(recreated["Tutar_Dvz1"].toDouble(), 3.142);
    EXPECT_EQ(recreated["Evrak_No"].toString(), QStringLiteral("57YD12"));
    EXPECT_TRUE(db::isNull(recreated["iskonto_Oran"]));
    EXPECT_TRUE(db::isNull(recreated["iskonto"]));
}

TEST(Posting, WithoutReadableDecimalsMoneyIsNotRoundedToWholeNumbers)
{
    CompanyFixture company(-1);   // PARATANIM never saved
    db::Connection& c = company.db();
    testpostings::fillCollection();
    posting().PostAmountLocal = 12.34;
    // Taking unknown decimals as none would store 12.34 as 12, so the posting is refused and no
    // header remains.
    EXPECT_THROW(core::PostMoneyLine(), AppError);
    EXPECT_EQ(count(c, QStringLiteral("Kayit")), 0);

    // With the patterns of login time the posting goes on with them.
    company.setDecimals(2);
    core::LoadNumberFormats();
    // The setting becomes unreadable only after the patterns were loaded, which is the difference
    // from the refused posting above.
    c.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS=NULL"));
    core::PostMoneyLine();
    EXPECT_DOUBLE_EQ(field(c, QStringLiteral("SELECT Tutar_Ytl FROM Cari_H")).toDouble(), 12.34);
}

// Within one save the next number follows the header just appended without a
// read, unless something else wrote the headers in between.
TEST(Posting, AHeaderWrittenOrTakenAwayBetweenTwoPostingsOfOneSaveMovesTheNumber)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    testpostings::fillCollection();
    db::Transaction save(c);
    const auto next = [] {
        core::PostMoneyLine();
        return posting().NewEntryNumber.toLongLong();
    };
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), 2);
    // Copies header 1 as number 7 behind the back of the posting code. A number merely remembered
    // from the last posting would go on with 3; the right one is 8.
    c.execute(QStringLiteral(
        "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, islem_Kod, "
        "User_Code) SELECT 7, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, islem_Kod, User_Code "
        "FROM Kayit WHERE Kayit_No = 1"));
    EXPECT_EQ(next(), 8);
    // Takes away both the foreign header 7 and the posted 8 with its line. The highest number left
    // is 2, so the next is 3 and not 9.
    c.execute(QStringLiteral("DELETE FROM Cari_H WHERE Kayit_No >= 7"));
    c.execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No >= 7"));
    EXPECT_EQ(next(), 3);
    save.commit();
    EXPECT_EQ(field(c, QStringLiteral("SELECT group_concat(Kayit_No) FROM (SELECT Kayit_No FROM Kayit ORDER BY 1)"))
                  .toString(),
              QStringLiteral("1,2,3"));
}

TEST(Posting, TwoWorkstationsNeverShareAnEntryNumber)
{
    CompanyFixture company;
    db::Connection& first = company.db();
    // A second connection in the same thread plays the other workstation; the posting record,
    // however, is shared by both.
    auto second = db::Connection::openSeparate(company.connectionString());
    second->execute(QStringLiteral("PRAGMA busy_timeout = 50"));
    // The begin waits for the write lock on its own clock (30 s), whatever the time-out.
    struct ShortLockWait {
        const int was = db::writeLockWait();
        ShortLockWait() { db::setWriteLockWait(50); }
        ~ShortLockWait() { db::setWriteLockWait(was); }
    } shortWait;
    testpostings::fillCollection();

    // The first workstation is in the middle of its save, its header not yet committed.
    auto save = std::make_unique<db::Transaction>(first);
    core::PostMoneyLine(first);
    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 1);

    // The second one cannot take a number meanwhile (it would read the same
    // highest number): it is told the database is busy and writes nothing.
    try {
        core::PostMoneyLine(*second);
        FAIL() << "the second workstation posted during the first one's save";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::RecordLocked) << e.text.toStdString();
    }
    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 1);

    save->commit();
    save.reset();
    // The same call that was refused now goes through and reads the committed header 1, so it
    // takes number 2.
    core::PostMoneyLine(*second);
    EXPECT_EQ(posting().NewEntryNumber.toLongLong(), 2);
    EXPECT_EQ(count(first, QStringLiteral("Kayit")), 2);
    EXPECT_EQ(field(first, QStringLiteral("SELECT COUNT(DISTINCT Kayit_No) FROM Cari_H")).toInt(), 2);
}
