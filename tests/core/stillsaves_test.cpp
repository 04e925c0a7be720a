// What the documents post and the door must still let through, every rule of
// the door notwithstanding: each case is a posting a clerk's document writes
// (or one an earlier build left that a document saves again) and would be
// refused by a rule drawn one step too tight.
#include "../support/companyfixture.h"
#include "../support/ledgerwrites.h"
#include "../support/ledger.h"
#include "core/basis.h"
#include "core/catalogue.h"
#include "core/ledger.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QDate>
#include <functional>

namespace {

const core::PostingAccount StillCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};
const core::PostingAccount StillSupplier{320, QStringLiteral("01"), QStringLiteral("0003")};
const core::PostingAccount StillVatPaid{core::accounts::VatPaidClass, QStringLiteral("01"), QStringLiteral("001")};
const core::PostingAccount StillVatCharged{core::accounts::VatChargedClass, QStringLiteral("01"), QStringLiteral("001")};

class StillSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        c().execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                   "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0), "
                                   "(3, '0003', '0003', 'PETROL', 320, '01', 0)"));
    }
    db::Connection& c() { return company.db(); }
    bool live(qint64 entry)
    {
        return c().scalar(QStringLiteral("SELECT Sil FROM Kayit WHERE Kayit_No = ?"), {entry}).toInt() == 0;
    }

    static core::Posting collection(double amount = 100)
    {
        return core::Posting{.date = QDate(2009, 3, 15),
                             .debit = core::accounts::Cash,
                             .credit = StillCustomer,
                             .documentType = 9,
                             .documentNumber = QStringLiteral("K1"),
                             .transactionType = 19,
                             .amountLocal = amount};
    }
    // A driver's advance of 500 USD at the rate of its day.
    static core::Posting usdAdvance(double rate)
    {
        return core::Posting{.date = QDate(2009, 3, 15),
                             .debit = core::accounts::JobAdvances,
                             .credit = core::accounts::Cash,
                             .documentType = 23,
                             .documentNumber = QStringLiteral("K7"),
                             .transactionType = 63,
                             .currency = core::Currency::USD,
                             .rate = rate,
                             .amountLocal = 500 * rate,
                             .amountCurrency1 = 500};
    }
    // The VAT of a supplier's receipt: the VAT account against the supplier.
    static core::Posting vat(double amount, double ratePercent)
    {
        return core::Posting{.date = QDate(2009, 3, 15),
                             .debit = StillVatPaid,
                             .credit = StillSupplier,
                             .documentType = 22,
                             .documentNumber = QStringLiteral("A-1"),
                             .transactionType = 36,
                             .amountLocal = amount,
                             .vat = ratePercent};
    }

    // Loaded (its stamp noted), then saved again with `p` as a document saves:
    // the stamp checked first inside the save's transaction.
    static qint64 resavedAsLoaded(db::Connection& c, qint64 entry, const core::Posting& p)
    {
        core::Basis loaded;
        loaded.notePosting(c, entry);
        core::BasisWrite t(c, loaded);
        const qint64 again = t.rewrite(entry, p, core::Kind::MoneyLine);
        t.commit();
        return again;
    }

    CompanyFixture company;
};

struct StillCase {
    const char* what;
    // Writes as the document does; the entry that must stand live.
    std::function<qint64(db::Connection&)> save;
};

}  // namespace

TEST_F(StillSaves, WhatTheDocumentsPostPassesTheDoor)
{
    const StillCase cases[] = {
        {"an unchanged re-save after the day's rate changed",
         [](db::Connection& c) {
             // Stored at 38,1234; the day now reads 40, the line keeps its own rate and amounts.
             const qint64 e = core::post(c, usdAdvance(38.1234), core::Kind::MoneyLine);
             c.execute(QStringLiteral("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Alis, D_Satis) "
                                      "VALUES ('2009-03-15', 'USD', 40, 40)"));
             return resavedAsLoaded(c, e, usdAdvance(38.1234));
         }},
        {"a posting stored by an earlier build, loaded and saved again",
         [](db::Connection& c) {
             // No user, no rate, no VAT, an unrounded amount: as an older tool left it.
             const qint64 e = testledger::seededMoneyLine(c, collection(100));
             c.execute(QStringLiteral("UPDATE Kayit SET User_Code = NULL WHERE Kayit_No = ?"), {e});
             c.execute(QStringLiteral("UPDATE Cari_H SET Doviz_Kuru = NULL, KDV = NULL, Tutar_Ytl = 100.004 "
                                      "WHERE Kayit_No = ?"), {e});
             return resavedAsLoaded(c, e, collection(100));
         }},
        {"a 0 % VAT posting of an exempt invoice",
         [](db::Connection& c) {
             core::Posting p = vat(0, 0);
             p.debit = StillCustomer;
             p.credit = StillVatCharged;
             return core::post(c, p, core::Kind::MoneyLine);
         }},
        {"a VAT that rounds to 0", [](db::Connection& c) { return core::post(c, vat(0.004, 18), core::Kind::MoneyLine); }},
        {"a receipt with mixed rates: 18.000,00 VAT on 123.000,00 posted as typed",
         [](db::Connection& c) { return core::post(c, vat(18000, 17.14), core::Kind::MoneyLine); }},
        {"a credit opening",
         [](db::Connection& c) {
             const core::Posting opening{.date = QDate(2009, 1, 1),
                                         .debit = core::accounts::OpeningBalances,
                                         .credit = StillCustomer,
                                         .transactionType = 1,
                                         .amountLocal = 250};
             const qint64 e = core::post(c, opening, core::Kind::MoneyLine);
             core::Posting zero = opening;
             zero.amountLocal = 0;   // its boxes emptied later: kept at 0
             return rewriteLoaded(c, e, zero, core::Kind::MoneyLine);
         }},
        {"a cancel and a restore",
         [](db::Connection& c) {
             const qint64 e = core::post(c, collection(), core::Kind::MoneyLine);
             core::CancelPosting(c, e);
             core::CancelPosting(c, e);   // a delete of what is already cancelled writes nothing and is no failure
             // Restored as a tool or an earlier build restores a header: live
             // again under its own number, then its document saved again.
             c.execute(QStringLiteral("UPDATE Kayit SET Sil = 0 WHERE Kayit_No = ?"), {e});
             const qint64 again = resavedAsLoaded(c, e, collection(120));
             EXPECT_EQ(again, e);
             EXPECT_EQ(c.scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"), {e}).toDouble(), 120);
             return again;
         }},
        {"a foreign advance saved again after its rate box changed back",
         [](db::Connection& c) {
             const qint64 e = core::post(c, usdAdvance(1.5), core::Kind::MoneyLine);
             return rewriteLoaded(c, e, usdAdvance(1.4925), core::Kind::MoneyLine);
         }},
        {"an amount just below the limit that rounds below it",
         [](db::Connection& c) { return core::post(c, collection(99999999999.994), core::Kind::MoneyLine); }},
    };
    for (const StillCase& k : cases) {
        SCOPED_TRACE(k.what);
        qint64 entry = 0;
        try {
            entry = k.save(c());
        } catch (const AppError& e) {
            ADD_FAILURE() << k.what << ": refused: " << e.text.toStdString();
            continue;
        }
        EXPECT_TRUE(live(entry)) << testledger::entryText(c(), entry);
    }
    EXPECT_TRUE(testledger::ledgerFaults(c()).isEmpty());
}
