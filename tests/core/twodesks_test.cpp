// Two workstations on one company file: a document loaded at desk A stands on
// postings that desk B may cancel, delete or rewrite before A saves. The door
// refuses to rewrite a cancelled posting, and the stamps A kept at load tell
// its save, inside the save's transaction, that what it loaded is gone or
// changed: refused with one message, nothing written.
#include "../support/companyfixture.h"
#include "../support/ledgerwrites.h"
#include "../support/ledger.h"
#include "../support/twodesks.h"
#include "core/basis.h"
#include "core/catalogue.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QDate>
#include <functional>

namespace {

const core::PostingAccount DeskCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};

class TwoDesks : public ::testing::Test {
protected:
    void SetUp() override
    {
        a().execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                   "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0)"));
    }
    db::Connection& a() { return company.db(); }

    // A collection of 100 YTL in cash from the customer.
    static core::Posting collection(double amount = 100)
    {
        return core::Posting{.date = QDate(2009, 3, 15),
                             .debit = core::accounts::Cash,
                             .credit = DeskCustomer,
                             .documentType = 9,
                             .documentNumber = QStringLiteral("K1"),
                             .transactionType = 19,
                             .amountLocal = amount};
    }
    QString ledger() { return contents(QStringLiteral("SELECT * FROM Kayit")) + contents(QStringLiteral("SELECT * FROM Cari_H")); }
    QString contents(const QString& sql)
    {
        QString s;
        a().each(sql, {}, [&](const db::Row& r) {
            for (int i = 0; i < r.fieldCount(); ++i) s += r[i].toString() + QLatin1Char('|');
            s += QLatin1Char('\n');
        });
        return s;
    }

    CompanyFixture company;
    DeskB deskB{company.connectionString()};
};

}  // namespace

TEST_F(TwoDesks, ARewriteOfAPostingCancelledAtTheOtherDeskIsRefusedAndWritesNothing)
{
    const qint64 entry = core::post(a(), collection(), core::Kind::MoneyLine);
    deskB.run([&](db::Connection& b) { core::CancelPosting(b, entry); });
    const QString before = ledger();
    try {
        db::Transaction t(a());
        rewriteLoaded(a(), entry, collection(250), core::Kind::MoneyLine);
        t.commit();
        FAIL() << "a cancelled posting was rewritten";
    } catch (const core::PostingChangedElsewhere& e) {
        EXPECT_EQ(e.refusal.message, core::ChangedElsewhereMessage);
        EXPECT_EQ(e.number, err::ValidationRule);
    }
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(testledger::balance(a(), DeskCustomer, core::Currency::YTL), 0);
}

TEST_F(TwoDesks, WhatDeskBDoesMeanwhileIsSeenByTheStampsDeskAKeptAtLoad)
{
    struct Case {
        const char* what;
        std::function<void(db::Connection&, qint64)> deskB;
        bool refused;
    };
    const Case cases[] = {
        {"nothing", [](db::Connection&, qint64) {}, false},
        {"cancels it", [](db::Connection& b, qint64 e) { core::CancelPosting(b, e); }, true},
        {"deletes its header", [](db::Connection& b, qint64 e) { core::RemovePosting(b, e); }, true},
        {"rewrites its amount", [](db::Connection& b, qint64 e) { rewriteLoaded(b, e, collection(90), core::Kind::MoneyLine); },
         true},
        {"rewrites it as it stood", [](db::Connection& b, qint64 e) { rewriteLoaded(b, e, collection(), core::Kind::MoneyLine); },
         false},
        {"posts another document", [](db::Connection& b, qint64) { core::post(b, collection(5), core::Kind::MoneyLine); },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const qint64 entry = core::post(a(), collection(), core::Kind::MoneyLine);
        core::Basis loaded;
        loaded.notePosting(a(), entry);
        deskB.run([&](db::Connection& b) { k.deskB(b, entry); });
        const QString before = ledger();
        bool refused = false;
        try {
            core::BasisWrite t(a(), loaded, QStringLiteral("TxtTutar"));
            t.rewrite(entry, collection(120), core::Kind::MoneyLine, QStringLiteral("TxtTutar"));
            t.commit();
        } catch (const core::PostingChangedElsewhere& e) {
            refused = true;
            EXPECT_EQ(e.refusal.field, QStringLiteral("TxtTutar"));
        }
        EXPECT_EQ(refused, k.refused);
        if (refused) EXPECT_EQ(ledger(), before);
        else EXPECT_EQ(testledger::entryText(a(), entry).find("| 120 0 0 |") != std::string::npos, true)
            << testledger::entryText(a(), entry);
    }
}

// A document that kept no stamp (a file an earlier build wrote, a window that
// never loaded the posting) still finds a gone header appended anew, its line
// moved under the new number, as the stored files rely on.
TEST_F(TwoDesks, AGoneHeaderOfADocumentThatKeptNoStampIsAppendedAnew)
{
    const qint64 entry = core::post(a(), collection(), core::Kind::MoneyLine);
    const qint64 later = core::post(a(), collection(20), core::Kind::MoneyLine);
    deskB.run([&](db::Connection& b) { core::RemovePosting(b, entry); });
    const qint64 again = rewriteLoaded(a(), entry, collection(75), core::Kind::MoneyLine);
    EXPECT_EQ(again, later + 1);
    EXPECT_EQ(a().scalar(QStringLiteral("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = ?"), {again}).toInt(), 1);
    EXPECT_EQ(testledger::balance(a(), DeskCustomer, core::Currency::YTL), -95);
    EXPECT_TRUE(testledger::ledgerFaults(a()).isEmpty());
}
