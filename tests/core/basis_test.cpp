// What a loaded document stands on: the stamps of its postings and of its own
// rows, read together, checked first inside its save. A change of a business
// column, a row added or taken away, a posting cancelled, all refuse the save;
// a desk that writes the same values back under another clerk code does not.
#include "../support/companyfixture.h"
#include "../support/twodesks.h"
#include "core/basis.h"
#include "core/cardkey.h"
#include "core/catalogue.h"
#include "core/context.h"
#include "core/ledger.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

#include <gtest/gtest.h>

#include <QDate>
#include <functional>

namespace {

const core::PostingAccount BasisCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};
// A document's own rows: the lines of a slip, grouped by the slip's number.
const core::RowGroup SlipLines{QStringLiteral("Fis_Satir"), QStringLiteral("Fis_No"), {QStringLiteral("ID")}};

class Basis : public ::testing::Test {
protected:
    void SetUp() override
    {
        a().execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                   "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0)"));
        a().execute(QStringLiteral("CREATE TABLE Fis_Satir (ID INTEGER PRIMARY KEY, Fis_No TEXT COLLATE NOCASE, "
                                   "Fiyat REAL, User_Code TEXT)"));
        a().execute(QStringLiteral("CREATE INDEX Fis_Satir_No ON Fis_Satir (Fis_No)"));
        a().execute(QStringLiteral("INSERT INTO Fis_Satir (Fis_No, Fiyat, User_Code) VALUES "
                                   "('F1', 25, '001'), ('F1', 40, '001'), ('F2', 10, '001')"));
    }
    db::Connection& a() { return company.db(); }

    // The posting as the clerk of the code writes it (User_Code comes from the session).
    static core::Posting collection(double amount = 100, const QString& clerk = QStringLiteral("001"))
    {
        core::session().UserCode = clerk;
        return core::Posting{.date = QDate(2009, 3, 15),
                             .debit = core::accounts::Cash,
                             .credit = BasisCustomer,
                             .documentType = 9,
                             .documentNumber = QStringLiteral("K1"),
                             .transactionType = 19,
                             .amountLocal = amount};
    }

    CompanyFixture company;
    DeskB deskB{company.connectionString()};
};

}  // namespace

// Desk B in a process of its own: sets the price of the slip's lines (args: slip, old price, new price).
DESK_B_ACTION(RepriceSlipLine)
{
    b.execute(QStringLiteral("UPDATE Fis_Satir SET Fiyat = ?, User_Code = ? WHERE Fis_No = ? AND Fiyat = ?"),
              {args[2].toDouble(), core::session().UserCode, args[0], args[1].toDouble()});
}

TEST_F(Basis, AnotherProcessUnderAnotherClerkCodeChangesOnlyTheDocumentsOwnRows)
{
    core::Basis basis;
    {
        db::ReadTransaction snapshot(a());
        basis.noteRows(a(), SlipLines, QStringLiteral("F1"));
    }
    DeskBProcess deskB(company.connectionString());
    // The same price written back by another clerk: nothing changed.
    deskB.run(QStringLiteral("RepriceSlipLine"), QStringLiteral("002"), {QStringLiteral("F1"), QStringLiteral("25"), QStringLiteral("25")});
    {
        db::Transaction t(a());
        EXPECT_NO_THROW(basis.requireUnchanged(a()));
    }
    deskB.run(QStringLiteral("RepriceSlipLine"), QStringLiteral("002"), {QStringLiteral("F1"), QStringLiteral("25"), QStringLiteral("30")});
    db::Transaction t(a());
    EXPECT_THROW(basis.requireUnchanged(a()), core::PostingChangedElsewhere);
}

TEST_F(Basis, ASaveStandsOnlyWhereNothingItLoadedChangedInItsBusinessColumns)
{
    struct Case {
        const char* what;
        std::function<void(db::Connection&, qint64 entry)> deskB;
        bool refused;
    };
    const Case cases[] = {
        {"nothing", [](db::Connection&, qint64) {}, false},
        {"the posting saved unchanged under another clerk code",
         [](db::Connection& b, qint64 e) { core::rewrite(b, e, collection(100, QStringLiteral("002")), core::Kind::MoneyLine); },
         false},
        {"the lines written back unchanged under another clerk code, with new ids",
         [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("DELETE FROM Fis_Satir WHERE Fis_No = 'F1'"));
             b.execute(QStringLiteral("INSERT INTO Fis_Satir (Fis_No, Fiyat, User_Code) VALUES ('F1', 25, '002'), "
                                      "('F1', 40, '002')"));
         },
         false},
        {"another slip's line changed", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("UPDATE Fis_Satir SET Fiyat = 11 WHERE Fis_No = 'F2'"));
         }, false},
        {"a line's price corrected", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("UPDATE Fis_Satir SET Fiyat = 30 WHERE Fiyat = 25"));
         }, true},
        {"a line added", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("INSERT INTO Fis_Satir (Fis_No, Fiyat) VALUES ('f1', 5)"));
         }, true},
        {"a line removed", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("DELETE FROM Fis_Satir WHERE Fiyat = 40"));
         }, true},
        {"the posting's amount changed",
         [](db::Connection& b, qint64 e) { core::rewrite(b, e, collection(150), core::Kind::MoneyLine); }, true},
        {"the posting cancelled", [](db::Connection& b, qint64 e) { core::CancelPosting(b, e); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a().execute(QStringLiteral("DELETE FROM Kayit"));
        a().execute(QStringLiteral("DELETE FROM Cari_H"));
        a().execute(QStringLiteral("DELETE FROM Fis_Satir"));
        a().execute(QStringLiteral("INSERT INTO Fis_Satir (Fis_No, Fiyat, User_Code) VALUES "
                                   "('F1', 25, '001'), ('F1', 40, '001'), ('F2', 10, '001')"));
        const qint64 entry = core::post(a(), collection(), core::Kind::MoneyLine);

        core::Basis basis;
        {
            db::ReadTransaction snapshot(a());
            basis.notePostings(a(), {entry, entry});
            basis.noteRows(a(), SlipLines, QStringLiteral("F1"));
        }
        deskB.run([&](db::Connection& b) { c.deskB(b, entry); });

        db::Transaction t(a());
        bool refused = false;
        try {
            basis.requireUnchanged(a(), QStringLiteral("field"));
        } catch (const core::PostingChangedElsewhere& e) {
            refused = true;
            EXPECT_EQ(e.refusal.field, QStringLiteral("field"));
        }
        EXPECT_EQ(refused, c.refused);
    }
}

TEST_F(Basis, ASaveRewritesOnlyWhatItLoaded)
{
    const qint64 loaded = core::post(a(), collection(), core::Kind::MoneyLine);
    const qint64 other = core::post(a(), collection(777), core::Kind::MoneyLine);
    core::Basis basis;
    basis.notePosting(a(), loaded);
    basis.noteRows(a(), SlipLines, QStringLiteral("F1"));

    // A number typed over another document's is not in the basis.
    EXPECT_NO_THROW(basis.requireHolds(SlipLines, QStringLiteral("f1")));   // keys compare as the column does
    EXPECT_THROW(basis.requireHolds(SlipLines, QStringLiteral("F2")), core::PostingChangedElsewhere);
    db::Transaction t(a());
    EXPECT_THROW(core::rewrite(a(), other, collection(100), core::Kind::MoneyLine, basis), core::PostingChangedElsewhere);
    EXPECT_EQ(a().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"), {other}).toDouble(), 777);

    // The loaded one goes through the door, checked by the stamp it was loaded with.
    EXPECT_NO_THROW(core::rewrite(a(), loaded, collection(120), core::Kind::MoneyLine, basis));
    t.commit();
}

TEST_F(Basis, TheDoorReadsTheStampItselfUnlessTheBasisHeldInThisTransaction)
{
    const qint64 entry = core::post(a(), collection(), core::Kind::MoneyLine);
    core::Basis basis;
    basis.notePosting(a(), entry);
    {
        // Checked in an earlier transaction: the door reads the stamp again.
        db::Transaction t(a());
        basis.requireUnchanged(a());
        t.commit();
    }
    deskB.run([&](db::Connection& b) { core::rewrite(b, entry, collection(150), core::Kind::MoneyLine); });
    db::Transaction t(a());
    EXPECT_THROW(core::rewrite(a(), entry, collection(120), core::Kind::MoneyLine, basis), core::PostingChangedElsewhere);
}

TEST_F(Basis, AStampIsTheSameReadOneByOneOrAllAtOnce)
{
    const qint64 first = core::post(a(), collection(), core::Kind::MoneyLine);
    const qint64 second = core::post(a(), collection(250), core::Kind::MoneyLine);
    const auto all = core::entryStamps(a(), {first, second, 999999});
    EXPECT_EQ(all.value(first), core::entryStamp(a(), first));
    EXPECT_EQ(all.value(second), core::entryStamp(a(), second));
    EXPECT_NE(all.value(first), all.value(second));
    EXPECT_TRUE(all.value(999999).isEmpty());   // no header: the empty stamp
}

TEST(ReadTransaction, ASaveBegunInsideASnapshotEndsItAndTakesTheWriteLock)
{
    CompanyFixture company;
    db::Connection& a = company.db();
    {
        db::ReadTransaction snapshot(a);
        a.scalar(QStringLiteral("SELECT COUNT(*) FROM Kayit"));
        EXPECT_FALSE(a.inTransaction());
        EXPECT_EQ(db::writeTransactionSerial(a), 0u);
        db::Transaction t(a);   // no "transaction within a transaction"
        a.execute(QStringLiteral("INSERT INTO Evr (On_Taki, Evr_No) VALUES ('X', 1)"));
        const quint64 serial = db::writeTransactionSerial(a);
        EXPECT_NE(serial, 0u);
        {
            db::ReadTransaction inner(a);   // joins the save: sees its rows
            EXPECT_EQ(a.scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki = 'X'")).toInt(), 1);
        }
        EXPECT_EQ(db::writeTransactionSerial(a), serial);
        t.commit();
    }
    DeskB deskB{company.connectionString()};
    deskB.run([](db::Connection& b) { b.execute(QStringLiteral("UPDATE Evr SET Evr_No = 2 WHERE On_Taki = 'X'")); });
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki = 'X'")).toInt(), 2);
}

TEST(CardKey, ACardMovedToAnotherGroupIsPostedWhereItStandsNow)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    c.execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                             "(1, '0001', '0001', 'MÜŞTERİ', 120, '02', 0), (2, '0002', '0002', 'ESKİ', 120, '01', 1)"));
    struct Case {
        const char* what;
        core::PostingAccount stored;
        QString group;   // the group posted to
    };
    const Case cases[] = {
        {"moved from 01 to 02", {120, QStringLiteral("01"), QStringLiteral("0001")}, QStringLiteral("02")},
        {"where it was stored", {120, QStringLiteral("02"), QStringLiteral("0001")}, QStringLiteral("02")},
        {"a deleted card stays as stored (the door refuses it)", {120, QStringLiteral("05"), QStringLiteral("0002")},
         QStringLiteral("05")},
        {"another class's card of the id: none", {320, QStringLiteral("01"), QStringLiteral("0001")},
         QStringLiteral("01")},
        {"no card class (cash)", core::accounts::Cash, core::accounts::Cash.group},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const core::PostingAccount now = core::currentCardKey(c, k.stored);
        EXPECT_EQ(now.group, k.group);
        EXPECT_EQ(now.id, k.stored.id);
        EXPECT_EQ(now.cls, k.stored.cls);
    }
}
