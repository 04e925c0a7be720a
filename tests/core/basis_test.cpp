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

TEST_F(Basis, AGroupStandsOnlyOnWhatTheDocumentShows)
{
    // A trip's lines: its load lines (Tur 'Y') and, under the same number, a
    // fuel slip the trip never shows (Tur 'A'). The invoice stamps of a line
    // show only whether it is invoiced; an unmarked line's date and "" against
    // Null are what an invoice listing wrote, not what the trip shows.
    a().execute(QStringLiteral("CREATE TABLE Yuk_Satir (ID INTEGER PRIMARY KEY, Sefer TEXT, Tur TEXT, Fiyat REAL, "
                               "Ftr INTEGER, Ftr_No TEXT, Ftr_Tarih TEXT, User_Code TEXT)"));
    const core::RowGroup plain{QStringLiteral("Yuk_Satir"), QStringLiteral("Sefer"), {QStringLiteral("ID")}};
    const core::RowGroup shown{QStringLiteral("Yuk_Satir"), QStringLiteral("Sefer"), {QStringLiteral("ID")},
                               {{QStringLiteral("Ftr_Tarih"), QStringLiteral("CASE WHEN Ftr <> 0 THEN Ftr_Tarih END")},
                                {QStringLiteral("ftr_no"), QStringLiteral("NULLIF(Ftr_No, '')")}},
                               QStringLiteral("Tur = 'Y' AND ID > 0")};   // ID: the row's own, not json_each's
    struct Case {
        const char* what;
        const char* deskB;
        bool plainRefused, shownRefused;
    };
    const Case cases[] = {
        {"nothing", "", false, false},
        {"an invoice listing wrote its date on the unmarked line", "UPDATE Yuk_Satir SET Ftr_Tarih = '2009-04-01' WHERE Ftr = 0", true, false},
        {"an invoice listing wrote Null over \"\" on the unmarked line", "UPDATE Yuk_Satir SET Ftr_No = NULL WHERE Ftr = 0", true, false},
        {"a fuel slip of the trip's number repriced", "UPDATE Yuk_Satir SET Fiyat = 99 WHERE Tur = 'A'", true, false},
        {"a fuel slip saved under the trip's number", "INSERT INTO Yuk_Satir (Sefer, Tur, Fiyat, Ftr) VALUES ('S1', 'A', 7, 0)", true, false},
        {"the unmarked line invoiced", "UPDATE Yuk_Satir SET Ftr = 1, Ftr_No = 'A1' WHERE Ftr = 0", true, true},
        {"the invoiced line's date changed", "UPDATE Yuk_Satir SET Ftr_Tarih = '2009-05-05' WHERE Ftr = 1", true, true},
        {"the invoiced line's number cleared", "UPDATE Yuk_Satir SET Ftr_No = '' WHERE Ftr = 1", true, true},
        {"a line repriced", "UPDATE Yuk_Satir SET Fiyat = 31 WHERE Fiyat = 30", true, true},
        {"the fuel slip made a load line", "UPDATE Yuk_Satir SET Tur = 'Y' WHERE Tur = 'A'", true, true},
        {"a load line added", "INSERT INTO Yuk_Satir (Sefer, Tur, Fiyat, Ftr) VALUES ('S1', 'Y', 7, 0)", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a().execute(QStringLiteral("DELETE FROM Yuk_Satir"));
        a().execute(QStringLiteral("INSERT INTO Yuk_Satir (Sefer, Tur, Fiyat, Ftr, Ftr_No, Ftr_Tarih, User_Code) VALUES "
                                   "('S1', 'Y', 30, 0, '', '2009-03-01', '001'), "
                                   "('S1', 'Y', 45, 1, 'A7', '2009-03-02', '001'), "
                                   "('S1', 'A', 12, 0, '', NULL, '001'), ('S2', 'Y', 5, 0, '', NULL, '001')"));
        core::Basis basis;
        {
            db::ReadTransaction snapshot(a());
            basis.noteRows(a(), plain, QStringLiteral("S1"));
            basis.noteRows(a(), shown, QStringLiteral("S1"));
        }
        // Two groups of one table and key column, told apart by what they show.
        EXPECT_NE(plain.name(), shown.name());
        EXPECT_NE(basis.rowsStamp(plain, QStringLiteral("S1")), basis.rowsStamp(shown, QStringLiteral("S1")));
        if (*c.deskB) deskB.run([&](db::Connection& b) { b.execute(QString::fromUtf8(c.deskB)); });

        db::Transaction t(a());
        const auto refused = [&](const core::RowGroup& group) {
            core::Basis one;
            one.noteRows(a(), group, QStringLiteral("S1"));
            return one.rowsStamp(group, QStringLiteral("S1")) != basis.rowsStamp(group, QStringLiteral("S1"));
        };
        EXPECT_EQ(refused(plain), c.plainRefused);
        EXPECT_EQ(refused(shown), c.shownRefused);
        bool whole = false;
        try {
            basis.requireUnchanged(a());
        } catch (const core::PostingChangedElsewhere&) {
            whole = true;
        }
        EXPECT_EQ(whole, c.plainRefused || c.shownRefused);
    }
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
