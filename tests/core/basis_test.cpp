// What a loaded document stands on: the stamps of its postings and of its own
// rows, read together, checked first inside its save. A change of a business
// column, a row added or taken away, a posting cancelled, all refuse the save;
// a desk that writes the same values back under another clerk code does not.
#include "../support/companyfixture.h"
#include "../support/failureinjection.h"
#include "../support/ledgerwrites.h"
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
    EXPECT_NO_THROW(core::BasisWrite(a(), basis));
    deskB.run(QStringLiteral("RepriceSlipLine"), QStringLiteral("002"), {QStringLiteral("F1"), QStringLiteral("25"), QStringLiteral("30")});
    EXPECT_THROW(core::BasisWrite(a(), basis), core::PostingChangedElsewhere);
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
         [](db::Connection& b, qint64 e) { rewriteLoaded(b, e, collection(100, QStringLiteral("002")), core::Kind::MoneyLine); },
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
        {"a line's price written back as a whole number or as text (stored as the same real)",
         [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("UPDATE Fis_Satir SET Fiyat = 25 WHERE Fiyat = 25"));
             b.execute(QStringLiteral("UPDATE Fis_Satir SET Fiyat = '40' WHERE Fiyat = 40"));
         },
         false},
        {"a line's price corrected", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("UPDATE Fis_Satir SET Fiyat = 30 WHERE Fiyat = 25"));
         }, true},
        {"a line's price moved in its seventeenth digit", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("UPDATE Fis_Satir SET Fiyat = 25.000000000000004 WHERE Fiyat = 25"));
         }, true},
        {"a line added", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("INSERT INTO Fis_Satir (Fis_No, Fiyat) VALUES ('f1', 5)"));
         }, true},
        {"a line removed", [](db::Connection& b, qint64) {
             b.execute(QStringLiteral("DELETE FROM Fis_Satir WHERE Fiyat = 40"));
         }, true},
        {"the posting's amount changed",
         [](db::Connection& b, qint64 e) { rewriteLoaded(b, e, collection(150), core::Kind::MoneyLine); }, true},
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

        bool refused = false;
        try {
            core::BasisWrite t(a(), basis, QStringLiteral("field"));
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
    core::BasisWrite t(a(), basis);
    EXPECT_NO_THROW(t.requireHolds(SlipLines, QStringLiteral("f1")));   // keys compare as the column does
    EXPECT_THROW(t.requireHolds(SlipLines, QStringLiteral("F2")), core::PostingChangedElsewhere);
    EXPECT_THROW(t.rewrite(other, collection(100), core::Kind::MoneyLine), core::PostingChangedElsewhere);
    EXPECT_EQ(a().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"), {other}).toDouble(), 777);

    // The loaded one goes through the door.
    EXPECT_NO_THROW(t.rewrite(loaded, collection(120), core::Kind::MoneyLine));
    t.commit();
}

TEST_F(Basis, AWriteChecksItsBasisFirstAndHandsTheNextOutOnlyOnceItCommitted)
{
    const qint64 entry = core::post(a(), collection(), core::Kind::MoneyLine);
    const qint64 other = core::post(a(), collection(60), core::Kind::MoneyLine);
    core::Basis shown;
    shown.notePostings(a(), {entry, other});
    shown.noteRows(a(), SlipLines, QStringLiteral("F1"));
    const core::Basis asLoaded = shown;
    const auto holdsAsLoaded = [&] {
        EXPECT_TRUE(shown.holdsPosting(entry));
        EXPECT_TRUE(shown.holdsPosting(other));
        EXPECT_EQ(shown.postingStamp(entry), asLoaded.postingStamp(entry));
    };

    // A commit that fails: the write's cancel and its next basis never
    // happened, and the window's basis is the one it loaded.
    {
        FailingCommits failing(a(), {QStringLiteral("Kayit")});
        EXPECT_THROW(
            {
                core::BasisWrite t(a(), shown);
                t.cancel(other);
                t.next().notePosting(a(), entry);
                shown = t.commit();
            },
            AppError);
    }
    holdsAsLoaded();
    EXPECT_EQ(a().scalar(QStringLiteral("SELECT Sil FROM Kayit WHERE Kayit_No = ?"), {other}).toInt(), 0);

    // A write does not begin inside a load's read snapshot.
    {
        db::ReadTransaction snapshot(a());
        EXPECT_THROW(core::BasisWrite(a(), shown), AppError);
    }
    holdsAsLoaded();

    // Committed: the next basis no longer holds what the write cancelled, and
    // stands on what it rewrote.
    {
        core::BasisWrite t(a(), shown);
        t.cancel(other);
        t.rewrite(entry, collection(120), core::Kind::MoneyLine);
        t.next().notePosting(a(), entry);
        shown = t.commit();
    }
    EXPECT_FALSE(shown.holdsPosting(other));
    EXPECT_EQ(shown.postingStamp(entry), core::entryStamp(a(), entry));
    EXPECT_NO_THROW(core::BasisWrite(a(), shown));

    // Another desk's change since: refused as the write begins, nothing written.
    deskB.run([&](db::Connection& b) { rewriteLoaded(b, entry, collection(150), core::Kind::MoneyLine); });
    EXPECT_THROW(core::BasisWrite(a(), shown, QStringLiteral("TxtTutar")), core::PostingChangedElsewhere);
}

TEST_F(Basis, AStampIsTheSameReadOneByOneOrAllAtOnce)
{
    const qint64 first = core::post(a(), collection(), core::Kind::MoneyLine);
    const qint64 second = core::post(a(), collection(250), core::Kind::MoneyLine);
    // Read together, in another order than posted and with a number that has
    // no header: each stamp is its own entry's, not a neighbour's.
    const auto stampsTogether = [&] { return core::entryStamps(a(), {second, 999999, first, second}); };
    const auto before = stampsTogether();
    EXPECT_EQ(before.value(first), core::entryStamps(a(), {first}).value(first));
    EXPECT_EQ(before.value(second), core::entryStamps(a(), {second}).value(second));
    EXPECT_NE(before.value(first), before.value(second));
    EXPECT_TRUE(before.value(999999).isEmpty());   // no header: the empty stamp

    // Another desk changes the second entry's amount: read together again,
    // only the second's stamp moves, and to what it reads alone.
    deskB.run([&](db::Connection& b) { rewriteLoaded(b, second, collection(260), core::Kind::MoneyLine); });
    const auto after = stampsTogether();
    EXPECT_EQ(after.value(first), before.value(first));
    EXPECT_NE(after.value(second), before.value(second));
    EXPECT_EQ(after.value(second), core::entryStamps(a(), {second}).value(second));
}

// A save reads its postings' stamps as it begins and again for its next
// basis; the second read answers a posting from the first only while nothing
// was written to the ledger's tables in between.
TEST_F(Basis, AStampReadAgainInsideOneSaveFollowsEveryWriteOfThatSave)
{
    const qint64 entry = core::post(a(), collection(), core::Kind::MoneyLine);
    const qint64 other = core::post(a(), collection(60), core::Kind::MoneyLine);
    const auto before = core::entryStamps(a(), {entry, other});
    {
        db::Transaction t(a());
        EXPECT_EQ(core::entryStamps(a(), {entry, other}), before);
        EXPECT_EQ(core::entryStamps(a(), {other}).value(other), before.value(other));
        const struct {
            const char* what;
            QString sql;
        } writes[] = {
            {"a money line's amount", QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 130 WHERE Kayit_No = ?")},
            {"a goods line added", QStringLiteral("INSERT INTO Stok_H (Kayit_No, Stok_Kodu) VALUES (?, 'Y1')")},
            {"the header cancelled", QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?")},
            {"an order line added", QStringLiteral("INSERT INTO Cari_Sip (Kayit_No, Tutar_Ytl) VALUES (?, 5)")},
        };
        for (const auto& w : writes) {
            const core::EntryStamp was = core::entryStamps(a(), {entry}).value(entry);
            a().execute(w.sql, {entry});
            const auto now = core::entryStamps(a(), {entry, other});
            EXPECT_NE(now.value(entry), was) << w.what;
            EXPECT_EQ(now.value(other), before.value(other)) << w.what;
        }
        // Rolled back when the scope ends uncommitted.
    }
    EXPECT_EQ(core::entryStamps(a(), {entry, other}), before);
}

// The next basis takes a group's rows from the check's read inside one save
// only while no table the group's statement reads was written: its own, one
// only its filter reads (a column, or a count that reads none), one only a
// digested expression reads; a rollback to a savepoint undoes writes the
// read may have seen.
TEST_F(Basis, AGroupReadAgainInsideOneSaveFollowsEveryTableItsReadNames)
{
    for (const char* sql : {"CREATE TABLE Fis_Bas (No TEXT, Sil INTEGER)", "INSERT INTO Fis_Bas VALUES ('F1', 0)",
                            "CREATE TABLE Fis_Kur (Oran REAL)", "INSERT INTO Fis_Kur VALUES (1)",
                            "CREATE TABLE Fis_Say (X INTEGER)", "INSERT INTO Fis_Say VALUES (1)",
                            "CREATE TABLE Fis_Not (ID INTEGER PRIMARY KEY, Fis_No TEXT, Metin TEXT)",
                            "INSERT INTO Fis_Not (Fis_No, Metin) VALUES ('F1', 'not')"})
        a().execute(QString::fromLatin1(sql));
    const QString id = QStringLiteral("ID");
    const core::RowGroup filtered{QStringLiteral("Fis_Satir"), QStringLiteral("Fis_No"), {id}, {},
                                  QStringLiteral("EXISTS (SELECT 1 FROM Fis_Bas WHERE Fis_Bas.No = Fis_No AND Sil = 0)")};
    const core::RowGroup digested{QStringLiteral("Fis_Satir"), QStringLiteral("Fis_No"), {id},
                                  {{QStringLiteral("Fiyat"), QStringLiteral("Fiyat * (SELECT Oran FROM Fis_Kur)")}}};
    const core::RowGroup counted{QStringLiteral("Fis_Satir"), QStringLiteral("Fis_No"), {id}, {},
                                 QStringLiteral("(SELECT count(*) FROM Fis_Say) > 0")};
    const core::RowGroup notes{QStringLiteral("Fis_Not"), QStringLiteral("Fis_No"), {id}};
    const core::RowGroup* groups[] = {&SlipLines, &filtered, &digested, &counted, &notes};
    const QVariantList key{QStringLiteral("F1")};
    const auto stamps = [&] {
        QList<QByteArray> s;
        for (const core::RowGroup* g : groups) s.append(core::rowStamps(a(), *g, key).value(0));
        return s;
    };
    const struct {
        const char* what;
        const char* sql;
        QList<bool> moved;   // by group, in the order above
    } writes[] = {
        {"its own table", "UPDATE Fis_Satir SET Fiyat = Fiyat + 1 WHERE Fis_No = 'F1'", {true, true, true, true, false}},
        {"a table its filter reads", "UPDATE Fis_Bas SET Sil = 1", {false, true, false, false, false}},
        {"a table its digest reads", "UPDATE Fis_Kur SET Oran = 2", {false, false, true, false, false}},
        {"a table its filter counts", "DELETE FROM Fis_Say", {false, false, false, true, false}},
        {"another group's table", "UPDATE Fis_Not SET Metin = 'yeni'", {false, false, false, false, true}},
    };
    db::Transaction t(a());
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        const QList<QByteArray> was = stamps();
        a().execute(QString::fromLatin1(w.sql));
        const QList<QByteArray> now = stamps();
        for (int g = 0; g < now.size(); ++g) EXPECT_EQ(now[g] != was[g], w.moved[g]) << "group " << g;
        // A note after the write digests what the check's read would.
        core::Basis noted;
        noted.noteRows(a(), digested, key.first());
        EXPECT_EQ(noted.rowsStamp(digested, key.first()), now[2]);
    }
    const QList<QByteArray> before = stamps();
    a().execute(QStringLiteral("SAVEPOINT basis_test"));
    for (const char* sql : {"UPDATE Fis_Satir SET Fiyat = 0", "UPDATE Fis_Bas SET Sil = 0", "INSERT INTO Fis_Say VALUES (1)",
                            "UPDATE Fis_Not SET Metin = 'geri'"})
        a().execute(QString::fromLatin1(sql));
    const QList<QByteArray> written = stamps();
    for (int g = 0; g < written.size(); ++g) EXPECT_NE(written[g], before[g]) << "group " << g;
    a().execute(QStringLiteral("ROLLBACK TO basis_test"));
    a().execute(QStringLiteral("RELEASE basis_test"));
    EXPECT_EQ(stamps(), before);
}

TEST_F(Basis, AKeyIsComparedByTheTurkishRulesOfLetterCase)
{
    // The group noted under the stored key is the group the save names by
    // the key the clerk typed when the program's collation finds one by the
    // other, and only then.
    struct Case {
        const char* stored;
        const char* typed;
        bool held;
    };
    const Case cases[] = {
        {"İPEK1", "ipek1", true},
        {"ipek1", "İPEK1", true},
        {"IŞIK", "ışık", true},
        {"İPEK1", "İPEK1", true},
        {"ISIK", "isik", false},   // I is the capital of ı, not of i
        {"İPEK1", "IPEK1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString stored = QString::fromUtf8(c.stored);
        const QString typed = QString::fromUtf8(c.typed);
        a().execute(QStringLiteral("DELETE FROM Fis_Satir"));
        a().execute(QStringLiteral("INSERT INTO Fis_Satir (Fis_No, Fiyat) VALUES (?, 25)"), {stored});
        // What the program's collation says of the two keys.
        EXPECT_EQ(!db::isEmpty(a().scalar(QStringLiteral("SELECT 1 FROM Fis_Satir WHERE Fis_No = ?"), {typed})), c.held);

        core::Basis basis;
        {
            db::ReadTransaction snapshot(a());
            basis.noteRows(a(), SlipLines, stored);
        }
        EXPECT_EQ(basis.holdsRows(SlipLines, typed), c.held);
        core::BasisWrite t(a(), basis);
        if (c.held)
            EXPECT_NO_THROW(t.requireHolds(SlipLines, typed));
        else
            EXPECT_THROW(t.requireHolds(SlipLines, typed), core::PostingChangedElsewhere);
    }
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
        core::Basis basis, plainOnly, shownOnly;
        {
            db::ReadTransaction snapshot(a());
            basis.noteRows(a(), plain, QStringLiteral("S1"));
            basis.noteRows(a(), shown, QStringLiteral("S1"));
            plainOnly.noteRows(a(), plain, QStringLiteral("S1"));
            shownOnly.noteRows(a(), shown, QStringLiteral("S1"));
        }
        // Two groups of one table and key column, told apart by what they show.
        EXPECT_NE(plain.name(), shown.name());
        EXPECT_NE(core::rowStamps(a(), plain, {QStringLiteral("S1")}), core::rowStamps(a(), shown, {QStringLiteral("S1")}));
        if (*c.deskB) deskB.run([&](db::Connection& b) { b.execute(QString::fromUtf8(c.deskB)); });

        const auto refused = [&](const core::Basis& b) {
            try {
                core::BasisWrite t(a(), b);
                return false;
            } catch (const core::PostingChangedElsewhere&) {
                return true;
            }
        };
        EXPECT_EQ(refused(plainOnly), c.plainRefused);
        EXPECT_EQ(refused(shownOnly), c.shownRefused);
        EXPECT_EQ(refused(basis), c.plainRefused || c.shownRefused);
    }
}

TEST(ReadTransaction, AWriteBegunInsideALoadsSnapshotFailsLoudlyAndOneInsideASaveJoinsIt)
{
    CompanyFixture company;
    db::Connection& a = company.db();
    {
        db::ReadTransaction snapshot(a);
        a.scalar(QStringLiteral("SELECT COUNT(*) FROM Kayit"));
        EXPECT_FALSE(a.inTransaction());
        EXPECT_EQ(db::writeTransactionSerial(a), 0u);
        // A load that starts a save would leave its snapshot without a word.
        EXPECT_THROW(db::Transaction{a}, AppError);
        EXPECT_FALSE(a.inTransaction());
        // The snapshot still stands: its reads go on as before.
        EXPECT_EQ(a.scalar(QStringLiteral("SELECT COUNT(*) FROM Evr WHERE On_Taki = 'X'")).toInt(), 0);
    }
    {
        db::Transaction t(a);   // after the snapshot: a save of its own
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
