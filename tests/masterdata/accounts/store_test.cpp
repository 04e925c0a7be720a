// The account store and the country and city look-ups on a real company file:
// the shipped rows, the classes and groups in their order, the picker's search,
// and names that are only data.
#include <QStringList>
#include <gtest/gtest.h>

#include "core/places.h"
#include "platform/apperror.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "platform/db/db.h"
#include "support/programfolder.h"

namespace {

// Checks the account store and the place look-ups against a real company database, reading results
// back through the callbacks the store calls once per row. GoogleTest builds a new fixture object
// for each test, so each test starts from a newly created company and rows inserted by one never
// reach another. Tests add rows with plain SQL through c() and then compare what the store
// returns, order included. The warehouse test at the end uses no fixture and creates its own
// company the same way.
class AccountStore : public ::testing::Test {
protected:
    AccountStore() { folder.createCompany(QStringLiteral("TEST")); }
    db::Connection& c() { return folder.company(QStringLiteral("TEST")); }
    QStringList search(const QString& text) {
        QStringList out;
        accounts::store::eachListedAccount(c(), text, [&](const accounts::store::ListedAccount& a) {
            out << a.MID2 + "|" + a.TAMUNVAN + "|" + a.UNVAN;
        });
        // The picker's pages of two make the same list.
        QStringList paged;
        // One page object serves all the calls: it carries the position from call to call, so it
        // must be declared outside the loop, which ends when a call returns false.
        db::KeyPage page{0, 2};
        while (accounts::store::eachListedAccountPage(c(), text, page, [&](const accounts::store::ListedAccount& a) {
            paged << a.MID2 + "|" + a.TAMUNVAN + "|" + a.UNVAN;
        })) {}
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a list.
        EXPECT_EQ(paged, out) << text.toStdString();
        return out;
    }
    TestProgramFolder folder;
};

TEST_F(AccountStore, ANewCompanyOffersTheTwoClassesWithTheirGeneralGroupAndTheRetailAccount) {
    QStringList classes;
    accounts::store::eachOfferedClass(c(), [&](const accounts::store::AccountClass& k) {
        classes << QString::number(k.Ana_Hs) + " " + k.Hesap_Adi;
    });
    EXPECT_EQ(classes, QStringList({"120 ALICILAR", "320 SATICILAR"}));
    for (int cls : {120, 320}) {
        QStringList groups;
        accounts::store::eachGroupOf(c(), cls, [&](const accounts::store::Group& g) { groups << g.Grup + " " + g.Grupadi; });
        EXPECT_EQ(groups, QStringList{"01 Genel"}) << cls;
    }
    // An empty search text filters nothing, so this is the whole list of a new company.
    EXPECT_EQ(search(QString()), QStringList{"000|PERAKENDE SATIŞLAR|PERAKENDE SATIŞLAR"});
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Hesaplar WHERE MID1 = '000' AND MID2 = '000' AND Sira_No = 0").toInt(), 1);
    // The reserved word is a column like any other, quoted.
    c().execute("UPDATE Hesaplar SET \"Not\" = 'perakende' WHERE MID1 = '000'");
    EXPECT_EQ(c().scalar("SELECT \"Not\" FROM Hesaplar").toString(), "perakende");
}

TEST_F(AccountStore, TheInternalIdIsUnique) {
    c().execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2) VALUES (1, '0001', 'A')");
    try {
        // Only MID1 repeats here; Sira_No and MID2 differ, so the duplicate key error can come
        // from MID1 alone. FAIL returns from the test instead of throwing, so the catch below does
        // not swallow it.
        c().execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2) VALUES (2, '0001', 'B')");
        FAIL() << "a second card with MID1 0001 was stored";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::DuplicateKey);
    }
}

TEST_F(AccountStore, ClassesAndGroupsComeInTheTablesOrder) {
    c().execute("INSERT INTO Ana_Hesaplar (Ana_Hs, Hesap_Adi, AKTIVE) VALUES (195, 'İŞ AVANSLARI', 1), (600, 'SATIŞLAR', 0)");
    c().execute("INSERT INTO Gruplar (Ana_Hs, Grup, Grupadi) VALUES (120, '09', 'Son'), (120, '03', 'Orta'), (153, '01', 'Stok')");
    QStringList classes, groups;
    accounts::store::eachOfferedClass(c(), [&](const accounts::store::AccountClass& k) { classes << QString::number(k.Ana_Hs); });
    accounts::store::eachGroupOf(c(), 120, [&](const accounts::store::Group& g) { groups << g.Grup; });
    // 195 comes last although it is smaller than 320, so the order is not by number; 600 is left
    // out because its AKTIVE is 0.
    EXPECT_EQ(classes, QStringList({"120", "320", "195"}));
    // 09 stays ahead of 03, as inserted, and the group of class 153 does not appear under 120.
    EXPECT_EQ(groups, QStringList({"01", "09", "03"}));
}

TEST_F(AccountStore, TheTitleCheckAndTheSearchTakeAnyCharacterAsData) {
    c().execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2, TAMUNVAN, UNVAN, Sil) VALUES "
                "(1, '0001', 'K1', 'O''NEIL LTD', 'O''NEIL', 0), (2, '0002', 'K2', 'ESKİ', 'ESKİ', 1)");
    // Turkish letter rules: ı is the small I.
    EXPECT_TRUE(accounts::store::liveAccountWithTitle(c(), "o'neıl"));
    // The title matches exactly, but the row has Sil = 1, so it does not count as live.
    EXPECT_FALSE(accounts::store::liveAccountWithTitle(c(), "ESKİ"));
    // Pasted into the SQL, this text would close the literal and make the condition true for every
    // row; as data it equals no title.
    EXPECT_FALSE(accounts::store::liveAccountWithTitle(c(), "' OR '1'='1"));
    EXPECT_EQ(search("'NEIL"), QStringList{"K1|O'NEIL LTD|O'NEIL"});
    EXPECT_EQ(search("' OR '1'='1"), QStringList());
}

TEST_F(AccountStore, CountriesAndCitiesAreLookedUpByNameAndCode) {
    c().execute("DELETE FROM Plk_Kod_Yi");   // the shipped provinces aside
    c().execute("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0), ('9001', 'HALKALI', 1), "
                "('77', NULL, 0)");
    c().execute("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('49', 'LİMAN', 'D01'), "
                "('0052', 'LİMAN', '99'), ('0052', 'ADANA', NULL), ('0052', NULL, '98')");
    QStringList names;
    core::eachCountryOrAreaName(c(), [&](const QString& n) { names << n; });
    // Code 77 has no name and is skipped, while HALKALI is listed although its Gumruk is 1.
    EXPECT_EQ(names, QStringList({"TÜRKİYE", "ALMANYA", "HALKALI"}));
    EXPECT_EQ(core::countryCodeByName(c(), "almanya"), QString("49"));
    EXPECT_FALSE(core::countryCodeByName(c(), "AL'MANYA").has_value());
    EXPECT_EQ(core::countryNameByCode(c(), "0052"), QString("TÜRKİYE"));
    // A row whose name is NULL gives an empty string; a code with no row, as on the next line,
    // gives no value. Callers can tell the two apart.
    EXPECT_EQ(core::countryNameByCode(c(), "77"), QString(""));
    EXPECT_FALSE(core::countryNameByCode(c(), "11").has_value());
    QStringList cities;
    core::eachCityNameOf(c(), "0052", [&](const QString& n) { cities << n; });
    EXPECT_EQ(cities, QStringList({"LİMAN", "ADANA"}));
    // LİMAN exists under both countries, so the country code decides: 99 for 0052, D01 for 49.
    EXPECT_EQ(core::findCity(c(), "0052", "liman"), QString("99"));
    EXPECT_EQ(core::findCity(c(), "49", "LİMAN"), QString("D01"));
    EXPECT_FALSE(core::findCity(c(), "49", "ADANA").has_value());
    // The city is found but its Plaka_Kod is NULL, hence an empty string and not a missing value.
    EXPECT_EQ(core::findCity(c(), "0052", "ADANA"), QString(""));
    EXPECT_EQ(core::cityNameByCode(c(), "D01"), QString("LİMAN"));
    EXPECT_EQ(core::cityNameByCode(c(), "98"), QString(""));
    EXPECT_FALSE(core::cityNameByCode(c(), "X").has_value());
}

}  // namespace

// The fuel tab's warehouse list: a new company's warehouses all come; a
// warehouse without a code ends the list before itself.
TEST(WarehouseList, ListsUpToTheFirstWarehouseWithoutACode) {
    TestProgramFolder folder;
    folder.createCompany(QStringLiteral("TEST"));
    db::Connection& c = folder.company(QStringLiteral("TEST"));
    const auto listed = [&] {
        QStringList out;
        accounts::store::eachListedWarehouseToFirstNull(c, [&](const accounts::store::Warehouse& w) {
            out << w.Depo_Kodu + "|" + w.Depo_Adi;
        });
        return out;
    };
    const QStringList fresh = listed();
    ASSERT_FALSE(fresh.isEmpty()) << "a new company offers no warehouse for fuel";
    EXPECT_EQ(fresh, QStringList{"01|MERKEZ DEPO"});

    c.execute("INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs, Tur, Sil) VALUES "
              "('02', 'İKİNCİ', 153, 0, 0), (NULL, 'KODSUZ', 153, 0, 0), ('03', 'SONRAKİ', 153, 0, 0)");
    // 03 has a code and is still missing, since the list stops at the NULL row and does not skip
    // it. The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(listed(), (QStringList{"01|MERKEZ DEPO", "02|İKİNCİ"}));
}
