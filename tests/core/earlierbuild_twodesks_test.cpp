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

// The posting as a document shows it: a Null text as "", a Null number as 0,
// a due date not stored as none.
core::Posting shownPosting(db::Connection& c, qint64 entry)
{
    core::Posting p;
    c.each(QStringLiteral(
               "SELECT K.Tarih, K.B_Hs, K.B_Gr, K.B_MID, K.A_Hs, K.A_Gr, K.A_MID, K.Evrak_Kodu, K.Evrak_No, K.islem_Kod, "
               "H.Aciklama, H.islem_Dvz, H.Doviz_Kuru, H.iskonto_Oran, H.iskonto, H.Vade, H.B_Fiyat, H.Tutar_Ytl, "
               "H.Tutar_Dvz1, H.Tutar_Dvz2, H.KDV, S.Stok_Kodu, S.Giren1, S.Cikan1, S.Giren2, S.Cikan2, S.Birim1, "
               "S.Birim2, S.Aciklama1, S.Aciklama2 FROM Kayit K LEFT JOIN Cari_H H ON H.Kayit_No = K.Kayit_No "
               "LEFT JOIN Stok_H S ON S.Kayit_No = K.Kayit_No WHERE K.Kayit_No = ?"),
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
