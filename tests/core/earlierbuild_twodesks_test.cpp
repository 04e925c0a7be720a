// Postings an earlier build or another tool left with Nulls where the ledger
// now writes "" or 0: a desk that shows such a document and saves it unchanged
// writes the "" and the 0 back. The desk still holding the document must then
// save its own change over it; only a change of what the documents show (an
// amount here) refuses it.
#include "../support/companyfixture.h"
#include "../support/ledgerwrites.h"
#include "../support/twodesks.h"
#include "core/basis.h"
#include "core/catalogue.h"
#include "core/context.h"
#include "core/ledger.h"
#include "core/ledgertables.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

const core::PostingAccount NullsCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};
const core::PostingAccount NullsServiceSale{600, QStringLiteral("01"), QStringLiteral("0007")};
const core::PostingAccount NullsVatCharged{core::accounts::VatChargedClass, QStringLiteral("01"), QStringLiteral("001")};

// Every column an earlier build may have left Null, that is all of the
// ledger's but the keys and the cancel mark: where it holds "" or 0 now, Null.
void leaveAsAnEarlierBuild(db::Connection& c, qint64 entry)
{
    for (const char* table : {"Kayit", "Cari_H", "Stok_H"}) {
        QStringList columns;
        c.each(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table)), {},
               [&](const db::Row& r) { columns << r.text(0); });
        for (const QString& col : std::as_const(columns)) {
            if (col == QLatin1String("Kayit_No") || col == QLatin1String("ID") || col == QLatin1String("Sil")) continue;
            c.execute(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE Kayit_No = ? AND (%2 = '' OR %2 = 0)")
                          .arg(QLatin1String(table), col),
                      {entry});
        }
    }
}

// The posting as a document shows it, each column read as the ledger reads
// it: a Null text as "", a Null number as 0, a due date not stored as none, a
// text without the blanks around it, a date without its time of day.
core::Posting shownPosting(db::Connection& c, qint64 entry)
{
    core::Posting p;
    QStringList read;
    const auto of = [&](const char* table, const char* alias, const char* columns) {
        for (const QString& col : QString::fromLatin1(columns).split(u' '))
            read << core::ledgertables::over(QLatin1String(table), col, QLatin1String(alias));
    };
    of("Kayit", "K", "Tarih B_Hs B_Gr B_MID A_Hs A_Gr A_MID Evrak_Kodu Evrak_No islem_Kod");
    of("Cari_H", "H", "Aciklama islem_Dvz Doviz_Kuru iskonto_Oran iskonto Vade B_Fiyat Tutar_Ytl Tutar_Dvz1 Tutar_Dvz2 KDV");
    of("Stok_H", "S", "Stok_Kodu Giren1 Cikan1 Giren2 Cikan2 Birim1 Birim2 Aciklama1 Aciklama2");
    c.each(QStringLiteral("SELECT %1 FROM Kayit K LEFT JOIN Cari_H H ON H.Kayit_No = K.Kayit_No "
                          "LEFT JOIN Stok_H S ON S.Kayit_No = K.Kayit_No WHERE K.Kayit_No = ?")
               .arg(read.join(QStringLiteral(", "))),
           {entry}, [&](const db::Row& r) {
               const auto whole = [&](int i) { return int(r.number(i)); };
               p.date = r.date(0).value_or(QDate());
               p.debit = {whole(1), r.text(2), r.text(3)};
               p.credit = {whole(4), r.text(5), r.text(6)};
               p.documentType = whole(7);
               p.documentNumber = r.text(8);
               p.transactionType = whole(9);
               p.description = r.text(10);
               p.currency = core::currencyOf(r.text(11)).value_or(core::Currency::YTL);
               p.rate = r.number(12);
               p.discountRate = r.number(13);
               p.discount = r.number(14);
               p.dueDate = r.date(15);
               p.unitPrice = r.number(16);
               p.amountLocal = r.number(17);
               p.amountCurrency1 = r.number(18);
               p.amountCurrency2 = r.number(19);
               p.vat = r.number(20);
               p.stockCode = r.text(21);
               p.qtyIn1 = r.number(22);
               p.qtyOut1 = r.number(23);
               p.qtyIn2 = r.number(24);
               p.qtyOut2 = r.number(25);
               p.unit1 = r.text(26);
               p.unit2 = r.text(27);
               p.lineText1 = r.text(28);
               p.lineText2 = r.text(29);
           });
    return p;
}

// The amount the posting carries in its own currency, set to `amount` (the
// local amount follows at the posting's rate).
void setOwnAmount(core::Posting& p, double amount)
{
    switch (p.currency) {
    case core::Currency::USD: p.amountCurrency1 = amount; break;
    case core::Currency::EURO: p.amountCurrency2 = amount; break;
    default: break;
    }
    p.amountLocal = p.currency == core::Currency::YTL ? amount : amount * p.rate;
}

struct DocumentKind {
    const char* what;
    core::Posting posting;
    core::Kind kind;
};

// The postings of the document kinds that carry them, with what an earlier
// build left empty: no description, no rate, no discount, no due date.
QList<DocumentKind> documentKinds()
{
    const QDate day(2009, 3, 15);
    return {
        {"an expense voucher",
         core::Posting{.date = day, .debit = core::accounts::GeneralExpenses, .credit = core::accounts::Cash,
                       .documentType = 5, .documentNumber = QStringLiteral("M1"), .transactionType = 7,
                       .amountLocal = 80},
         core::Kind::MoneyLine},
        {"a cash collection",
         core::Posting{.date = day, .debit = core::accounts::Cash, .credit = NullsCustomer, .documentType = 9,
                       .documentNumber = QStringLiteral("K1"), .transactionType = 19, .amountLocal = 100},
         core::Kind::MoneyLine},
        {"an invoice's sale",
         core::Posting{.date = day, .debit = NullsCustomer, .credit = NullsServiceSale, .documentType = 1,
                       .documentNumber = QStringLiteral("F1"), .transactionType = 2, .unitPrice = 250,
                       .amountLocal = 250, .vat = 18, .stockCode = QStringLiteral("0007"), .qtyOut1 = 1,
                       .unit1 = QStringLiteral("ADET"), .warehouse = QStringLiteral("01")},
         core::Kind::GoodsLine},
        {"an invoice's VAT",
         core::Posting{.date = day, .debit = NullsCustomer, .credit = NullsVatCharged, .documentType = 1,
                       .documentNumber = QStringLiteral("F1"), .transactionType = 3, .amountLocal = 45, .vat = 18},
         core::Kind::MoneyLine},
        {"a shipment's trip expense in USD",
         core::Posting{.date = day, .debit = core::accounts::TripCosts, .credit = core::accounts::JobAdvances,
                       .documentType = 23, .documentNumber = QStringLiteral("S7"), .transactionType = 63,
                       .currency = core::Currency::USD, .rate = 1.5, .amountLocal = 60, .amountCurrency1 = 40},
         core::Kind::MoneyLine},
    };
}

class EarlierBuildNulls : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::session().UserCode = QStringLiteral("001");
        a().execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                   "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0)"));
        a().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, A_Hs, Stok_Grubu, Sil) "
                                   "VALUES (7, '0007', 'NAVLUN', 'NAVLUN', 600, '01', 0)"));
    }
    db::Connection& a() { return company.db(); }

    // A loads the posting, B saves it as shown (at `amount` when given), A
    // saves it at A's amount: whether A was refused.
    bool refusedAfterDeskB(qint64 entry, const DocumentKind& k, const QString& amountAtB, double amountAtA)
    {
        core::Basis loaded;
        {
            db::ReadTransaction snapshot(a());
            loaded.notePostings(a(), {entry});
        }
        const core::Posting shown = shownPosting(a(), entry);
        DeskBProcess deskB(company.connectionString());
        deskB.run(QStringLiteral("SaveEarlierBuildPosting"), QStringLiteral("002"),
                  {QString::number(entry), QString::number(int(k.kind)), amountAtB});
        core::Posting changed = shown;
        setOwnAmount(changed, amountAtA);
        try {
            core::BasisWrite t(a(), loaded);
            t.rewrite(entry, changed, k.kind);
            t.commit();
            return false;
        } catch (const core::PostingChangedElsewhere&) {
            return true;
        }
    }
    double storedLocalAmount(qint64 entry)
    {
        return a().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"), {entry}).toDouble();
    }
    QString storedClerk(qint64 entry)
    {
        return a().scalar(QStringLiteral("SELECT User_Code FROM Kayit WHERE Kayit_No = ?"), {entry}).toString();
    }

    CompanyFixture company;
};

}  // namespace

// Desk B opens the posting (args: entry, kind) and saves it as it shows it,
// with its own amount when a third argument gives one.
DESK_B_ACTION(SaveEarlierBuildPosting)
{
    const qint64 entry = args.at(0).toLongLong();
    core::Posting p = shownPosting(b, entry);
    if (!args.at(2).isEmpty()) setOwnAmount(p, args.at(2).toDouble());
    rewriteLoaded(b, entry, p, core::Kind(args.at(1).toInt()));
}

TEST_F(EarlierBuildNulls, ASaveOfTheUnchangedPostingAtTheOtherDeskRefusesNothing)
{
    for (const DocumentKind& k : documentKinds()) {
        SCOPED_TRACE(k.what);
        const qint64 entry = core::post(a(), k.posting, k.kind);
        leaveAsAnEarlierBuild(a(), entry);
        ASSERT_GT(a().scalar(QStringLiteral("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = ? AND Aciklama IS NULL "
                                            "AND iskonto IS NULL AND Tutar_Dvz2 IS NULL"),
                             {entry})
                      .toInt(),
                  0);

        const double own = k.posting.currency == core::Currency::USD ? 50 : 120;
        EXPECT_FALSE(refusedAfterDeskB(entry, k, QString(), own));
        // A's change is stored over B's save; B's save was the same posting.
        EXPECT_DOUBLE_EQ(storedLocalAmount(entry), k.posting.currency == core::Currency::USD ? own * 1.5 : own);
        EXPECT_EQ(storedClerk(entry), QStringLiteral("001"));
    }
}

TEST_F(EarlierBuildNulls, AnAmountChangedAtTheOtherDeskStillRefusesAndStays)
{
    for (const DocumentKind& k : documentKinds()) {
        SCOPED_TRACE(k.what);
        const qint64 entry = core::post(a(), k.posting, k.kind);
        leaveAsAnEarlierBuild(a(), entry);
        const bool usd = k.posting.currency == core::Currency::USD;

        EXPECT_TRUE(refusedAfterDeskB(entry, k, usd ? QStringLiteral("30") : QStringLiteral("70"), usd ? 50 : 120));
        // B's amount stands, under B's clerk code.
        EXPECT_DOUBLE_EQ(storedLocalAmount(entry), usd ? 45 : 70);
        EXPECT_EQ(storedClerk(entry), QStringLiteral("002"));
    }
}

namespace {
// A posting as another tool writes it back (sqlite3 and the like): dated and
// due with a time of day, its document number and description with a blank
// after them, its currency in small letters. The windows show each alike.
void leaveAsAnotherTool(db::Connection& c, qint64 entry)
{
    c.execute(QStringLiteral("UPDATE Kayit SET Tarih = Tarih || ' 10:00:00', Evrak_No = Evrak_No || ' ' "
                             "WHERE Kayit_No = ?"),
              {entry});
    c.execute(QStringLiteral("UPDATE Cari_H SET Vade = '2009-04-14 10:00:00', islem_Dvz = lower(islem_Dvz), "
                             "Aciklama = COALESCE(Aciklama, '') || ' ' WHERE Kayit_No = ?"),
              {entry});
}

// Every column of the posting's rows but the clerk code, as stored.
QStringList storedForms(db::Connection& c, qint64 entry)
{
    QStringList out;
    for (const char* table : {"Kayit", "Cari_H", "Stok_H"})
        c.each(QStringLiteral("SELECT * FROM %1 WHERE Kayit_No = ?").arg(QLatin1String(table)), {entry},
               [&](const db::Row& r) {
                   for (int i = 0; i < r.fieldCount(); ++i)
                       if (r.fieldName(i) != QLatin1String("User_Code"))
                           out << r.fieldName(i) + QLatin1Char('=') + r.text(i) + QLatin1Char('/') +
                                      QString::number(int(r.stored(i)));
               });
    return out;
}
}  // namespace

TEST_F(EarlierBuildNulls, APostingAnotherToolWroteBackIsNeitherWrittenNorRefusedByAnUnchangedSave)
{
    for (const DocumentKind& k : documentKinds()) {
        SCOPED_TRACE(k.what);
        core::Posting posted = k.posting;
        posted.description = QStringLiteral("NAVLUN");
        posted.dueDate = QDate(2009, 4, 14);
        const qint64 entry = core::post(a(), posted, k.kind);
        leaveAsAnotherTool(a(), entry);
        const QStringList asStored = storedForms(a(), entry);
        ASSERT_TRUE(asStored.contains(QStringLiteral("Tarih=2009-03-15 10:00:00/2")));
        ASSERT_TRUE(asStored.contains(QStringLiteral("Aciklama=NAVLUN /2")));

        core::Basis loaded;
        {
            db::ReadTransaction snapshot(a());
            loaded.notePostings(a(), {entry});
        }
        const core::Posting shown = shownPosting(a(), entry);
        EXPECT_EQ(shown.currency, k.posting.currency);
        DeskBProcess(company.connectionString())
            .run(QStringLiteral("SaveEarlierBuildPosting"), QStringLiteral("002"),
                 {QString::number(entry), QString::number(int(k.kind)), QString()});
        EXPECT_EQ(storedForms(a(), entry), asStored) << "desk B's unchanged save wrote a form over";

        core::Posting changed = shown;
        const bool usd = k.posting.currency == core::Currency::USD;
        setOwnAmount(changed, usd ? 50 : 120);
        try {
            core::BasisWrite t(a(), loaded);
            t.rewrite(entry, changed, k.kind);
            t.commit();
        } catch (const core::PostingChangedElsewhere&) {
            ADD_FAILURE() << "desk A was refused";
        }
        EXPECT_DOUBLE_EQ(storedLocalAmount(entry), usd ? 75 : 120);
        // Desk A wrote its amount alone: the forms another tool left stay.
        const QStringList now = storedForms(a(), entry);
        for (const QString& form : {QStringLiteral("Tarih=2009-03-15 10:00:00/2"), QStringLiteral("Aciklama=NAVLUN /2"),
                                    QStringLiteral("Vade=2009-04-14 10:00:00/2")})
            EXPECT_TRUE(now.contains(form)) << form.toStdString();
    }
}
