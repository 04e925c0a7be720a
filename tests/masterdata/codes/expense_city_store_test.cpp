// The expense-type and city stores without windows: what the windows cannot
// reach (a group that is none of the four, a type or city gone meanwhile, a
// code taken on rewrite, in-use tests by the posting's state) and the bound
// searches.
#include <functional>
#include <gtest/gtest.h>

#include "company/store.h"
#include "core/places.h"
#include "masterdata/codes/store_cities.h"
#include "masterdata/codes/store_expenses.h"
#include "platform/db/db.h"
#include "shipment/store_references.h"
#include "support/platform/apperrors.h"
#include "support/programfolder.h"

namespace {

namespace store = codes::store;

class ExpenseCityStore : public ::testing::Test {
protected:
    ExpenseCityStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}

    QStringList typeRows() {
        QStringList out;
        c.each(QStringLiteral("SELECT Masraf_Kod, Masraf_Tanim, Gider_Bilgisi FROM Masraf_Tanim_Yd ORDER BY Masraf_Kod"),
               {}, [&](const db::Row& r) { out << QStringList{r.text(0), r.text(1), r.text(2)}.join(u'|'); });
        return out;
    }
    void expenseRow(qint64 kayitNo, qint64 code, bool postingDeleted) {
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Sil) VALUES (?, '2009-03-01', ?)"),
                  {kayitNo, postingDeleted ? 1 : 0});
        c.execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Masraf_Kod) VALUES (?, 1, ?)"),
                  {kayitNo, code});
    }

    TestProgramFolder folder;
    db::Connection& c;
};

TEST_F(ExpenseCityStore, ShippedTypesCoverTheGroupsOfShipmentExpenses) {
    EXPECT_GE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Masraf_Tanim_Yd WHERE Gider_Bilgisi = 'Yakıt Gideri'")).toInt(), 1);
    EXPECT_GE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Masraf_Tanim_Yd WHERE Gider_Bilgisi = 'Araç Gideri'")).toInt(), 1);
    for (const QString& row : typeRows())
        EXPECT_TRUE(store::expenseGroups().contains(row.section(u'|', 2))) << row.toStdString();
    EXPECT_EQ(store::nextExpenseCode(c), 9);
}

TEST_F(ExpenseCityStore, ExpenseTypeSavesRefuseWhatWouldBreakTheCodes) {
    // A group that is none of the four.
    testerrors::failureOf([&] { store::saveExpenseType(c, std::nullopt, {20, QStringLiteral("X"), QStringLiteral("Diğer")}); },
                     err::ValidationRule);
    // A rewrite whose type is gone (the window stands on nothing: refused as
    // changed elsewhere), and one onto the code of another type.
    const auto basisOf = [&](qint64 code) {
        core::Basis b;
        store::expenseType(c, code, &b);
        return b;
    };
    testerrors::failureOf([&] { store::saveExpenseType(c, 99, {99, QStringLiteral("X"), QStringLiteral("Ofis Gideri")}, basisOf(99)); },
                     err::ValidationRule);
    testerrors::failureOf([&] { store::saveExpenseType(c, 8, {7, QStringLiteral("X"), QStringLiteral("Ofis Gideri")}, basisOf(8)); },
                     err::DuplicateKey);
    // A new type whose code is taken, or no code at all, goes under the next free one.
    EXPECT_EQ(store::saveExpenseType(c, std::nullopt, {3, QStringLiteral("A"), QStringLiteral("Ofis Gideri")}), 9);
    EXPECT_EQ(store::saveExpenseType(c, std::nullopt, {0, QStringLiteral("B"), QStringLiteral("Ofis Gideri")}), 10);
    // A rewrite may move a type to a free code.
    EXPECT_EQ(store::saveExpenseType(c, 10, {12, QStringLiteral("B"), QStringLiteral("Ofis Gideri")}, basisOf(10)), 12);
    EXPECT_EQ(typeRows().mid(8), QStringList({"9|A|Ofis Gideri", "12|B|Ofis Gideri"}));
    EXPECT_EQ(store::nextExpenseCode(c), 13);
    // Only the unique index stands between two rows of one code and a raw insert.
    testerrors::failureOf([&] { c.execute(QStringLiteral("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod) VALUES (12)")); },
                          err::DuplicateKey);
}

// Only expense rows under live postings keep a type from being deleted.
// Country, city, unit and expense-type names: control characters stripped,
// a name longer than its column (255) refused with nothing added.
TEST_F(ExpenseCityStore, NamesAreStrippedAndCappedAtTheirColumn) {
    const QString nul(QChar(u'\0'));
    struct Case {
        const char* name;
        std::function<void(const QString&)> save;
        QString sql;   // the stored name, by the row the save added last
    };
    const Case cases[] = {
        {"country", [&](const QString& n) { core::addPlace(c, n, 0); },
         "SELECT il FROM Plk_Kod ORDER BY rowid DESC LIMIT 1"},
        {"city", [&](const QString& n) { core::addCity(c, QStringLiteral("49"), n); },
         "SELECT il FROM Plk_Kod_Yi ORDER BY rowid DESC LIMIT 1"},
        {"unit", [&](const QString& n) { company::store::saveUnitRow(c, {0, n, std::nullopt}); },
         "SELECT Birim FROM BRM ORDER BY ID DESC LIMIT 1"},
        {"expense type", [&](const QString& n) { store::saveExpenseType(c, std::nullopt, {0, n, "Ofis Gideri"}); },
         "SELECT Masraf_Tanim FROM Masraf_Tanim_Yd ORDER BY Masraf_Kod DESC LIMIT 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.save("A" + nul + "B" + QChar(u'\x1b'));
        EXPECT_EQ(c.scalar(k.sql).toString(), "AB");
        k.save(QString(255, u'X') + nul);
        EXPECT_EQ(c.scalar(k.sql).toString(), QString(255, u'X'));
        testerrors::failureOf([&] { k.save(QString(256, u'Y')); }, err::ValidationRule);
        EXPECT_EQ(c.scalar(k.sql).toString(), QString(255, u'X'));
    }
}

TEST_F(ExpenseCityStore, ATypeOnLiveExpensesIsNotDeleted) {
    expenseRow(1, 4, false);
    expenseRow(2, 5, true);
    EXPECT_TRUE(shipment::store::expenseTypeInUse(c, 4));
    EXPECT_FALSE(shipment::store::expenseTypeInUse(c, 5));
    EXPECT_FALSE(shipment::store::expenseTypeInUse(c, 6));
    EXPECT_THROW(store::deleteExpenseType(c, 4), store::ExpenseTypeInUse);
    EXPECT_TRUE(store::deleteExpenseType(c, 5));
    EXPECT_FALSE(store::deleteExpenseType(c, 5));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Masraf_Tanim_Yd WHERE Masraf_Kod IN (4, 5)")).toInt(), 1);

    // Joining the caller's transaction: its rollback takes the delete back.
    {
        db::Transaction t(c);
        EXPECT_TRUE(store::deleteExpenseType(c, 6));
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Masraf_Tanim_Yd WHERE Masraf_Kod = 6")).toInt(), 1);
}

// A rewritten city stands on what was read of it: one another workstation
// deleted (or one never read) is refused, nothing added; a new city takes its
// typed code, or the next one without.
TEST_F(ExpenseCityStore, CitySavesRewriteByIdOrAllocate) {
    const qint64 bolu = c.scalar(QStringLiteral("SELECT ID FROM Plk_Kod_Yi WHERE Plaka_Kod = '14'")).toLongLong();
    const auto basisOf = [&](qint64 id) {
        const auto city = store::city(c, id);
        return city ? city->basis : core::Basis();
    };
    EXPECT_EQ(store::saveCity(c, {bolu, QStringLiteral("0052"), QStringLiteral("BOLU"), QStringLiteral("014")}, basisOf(bolu)),
              QStringLiteral("014"));
    EXPECT_EQ(store::saveCity(c, {0, QStringLiteral("9001"), QStringLiteral("MÜNİH"), QStringLiteral(" ")}),
              QStringLiteral("82"));
    EXPECT_EQ(store::saveCity(c, {0, QStringLiteral("9001"), QStringLiteral("KÖLN"), QStringLiteral(" K-50 ")}),
              QStringLiteral("K-50"));
    testerrors::failureOf([&] { store::saveCity(c, {99999, QStringLiteral("9001"), QStringLiteral("BONN"), QStringLiteral("500")}, basisOf(99999)); },
                     err::ValidationRule);
    testerrors::failureOf([&] { store::saveCity(c, {bolu, QStringLiteral("0052"), QStringLiteral("BOLU"), QStringLiteral("6")}, basisOf(bolu)); },
                     err::DuplicateKey);
    QStringList rows;
    c.each(QStringLiteral("SELECT Ulke_Kod, il, Plaka_Kod FROM Plk_Kod_Yi WHERE ID > 81 OR Plaka_Kod = '014' ORDER BY ID"),
           {}, [&](const db::Row& r) { rows << QStringList{r.text(0), r.text(1), r.text(2)}.join(u'|'); });
    EXPECT_EQ(rows, QStringList({"0052|BOLU|014", "9001|MÜNİH|82", "9001|KÖLN|K-50"}));
}

}  // namespace
