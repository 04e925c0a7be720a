// The income/expense table's reads without the window: the views, the vehicle
// table, the expense-type table and one plate's drill-down, on live and deleted
// headers, rows without vehicle, money line or known type, both vehicle sets,
// and plates that would break a query built from text.
#include "expenses/lists/incomeexpense_fixture.h"

#include "core/views.h"
#include "expenses/lists/store_incomeexpense.h"
#include "support/platform/apperrors.h"

namespace incomeexpensetest {
namespace {

namespace store = expenses::lists::store;

class IncomeExpenseStore : public IncomeExpenseTest {
protected:
    void makeViews(bool domestic = false, const QDate& from = kFrom, const QDate& to = kTo) {
        store::makeIncomeExpenseViews(core::companyDb(), false, from, to);
        if (domestic) store::makeIncomeExpenseViews(core::companyDb(), true, from, to);
    }
    QStringList vehicles(const store::IncomeExpenseFilter& f) {
        QStringList out;
        store::eachVehicleRow(core::companyDb(), f, [&](store::VehicleRow& r) {
            out << QStringList{r.Plaka, r.income, r.expense}.join(u'|');
        });
        return out;
    }
    QStringList types(const store::IncomeExpenseFilter& f, const QDate& from = kFrom, const QDate& to = kTo) {
        QStringList out;
        store::eachExpenseTypeRow(core::companyDb(), f, from, to, [&](store::TypeRow& r) {
            out << r.Masraf_Tanim + u'|' + r.amount;
        });
        return out;
    }
    QStringList drill(const QString& plate, bool domestic = false) {
        QStringList out;
        store::eachPlateExpenseTypeRow(core::companyDb(), plate, domestic, kFrom, kTo, [&](store::TypeRow& r) {
            out << r.Masraf_Tanim + u'|' + r.amount;
        });
        return out;
    }
};

TEST_F(IncomeExpenseStore, ViewsSumTheLiveRowsOfTheRangePerVehicleUnderTheUsersNames) {
    loadLine(Own1, 1000, kFrom);
    loadLine(Own1, 500, kTo);                       // both ends belong to the range
    loadLine(Own1, 7000, kTo.addDays(1));           // outside
    loadLine(Own1, 9000, kDay, false);              // its header deleted
    loadLine(Own2, 250);
    expense(Own1, Mazot, 300);
    expense(Own1, Lastik, 100, kFrom.addDays(-1));  // outside
    expense(Own1, Mazot, 800, kDay, false);         // its header deleted
    expense(Own1, Mazot, std::nullopt);             // no money line
    expense(0, Mazot, 40);                          // no vehicle
    makeViews();
    EXPECT_EQ(views(), (QStringList{"GG0011", "GG0012"}));
    EXPECT_EQ(rowsOf("SELECT ID, ToplaTutar_Ytl FROM GG0011 ORDER BY ID"), (QStringList{"31|1500", "32|250"}));
    EXPECT_EQ(rowsOf("SELECT Arac_No, ToplaTutar_Ytl FROM GG0012 ORDER BY Arac_No"), (QStringList{"0|40", "31|300"}));

    domesticLine(DomOwn, 70);
    domesticExpense(DomOwn, DomYakit, 20);
    makeViews(true);
    EXPECT_EQ(views(), (QStringList{"GG0011", "GG0012", "GG0013", "GG0014"}));
    EXPECT_EQ(rowsOf("SELECT ID, ToplaTutar_Ytl FROM GG0013"), QStringList{"2|70"});
    EXPECT_EQ(rowsOf("SELECT Arac_No, ToplaTutar_Ytl FROM GG0014"), QStringList{"2|20"});

    store::dropIncomeExpenseViews(core::companyDb());
    EXPECT_TRUE(views().isEmpty());
    store::dropIncomeExpenseViews(core::companyDb());   // none left: no failure
}

// Another window's prefix is set in between; the table's views stay "GG".
TEST_F(IncomeExpenseStore, EveryViewStepUsesItsOwnPrefixWhateverAnotherWindowSet) {
    loadLine(Own1, 1000);
    core::ViewPrefix() = QStringLiteral("EKS");
    makeViews();
    core::ViewPrefix() = QStringLiteral("TURR");
    EXPECT_EQ(vehicles({.plate = "GG 01"}), QStringList{"34 GG 01|1.000,00|"});
    core::ViewPrefix() = QStringLiteral("EKS");
    store::dropIncomeExpenseViews(core::companyDb());
    EXPECT_TRUE(views().isEmpty());
}

TEST_F(IncomeExpenseStore, TwoUsersViewsLiveApart) {
    loadLine(Own1, 1000);
    makeViews();
    core::session().UserCode = QStringLiteral("002");
    makeViews(false, kTo.addDays(1), kTo.addDays(30));
    EXPECT_EQ(views(), (QStringList{"GG0011", "GG0012", "GG0021", "GG0022"}));
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM GG0011"), QStringList{"1"});
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM GG0021"), QStringList{"0"});
    store::dropIncomeExpenseViews(core::companyDb());
    EXPECT_EQ(views(), (QStringList{"GG0011", "GG0012"}));
}

TEST_F(IncomeExpenseStore, EveryVehicleOfTheKindIsARowWithItsIncomeAndExpense) {
    loadLine(Own1, 1234.5);
    loadLine(Own1, 0.5);
    loadLine(OwnDeleted, 100);
    loadLine(Other1, 900);
    expense(Own2, Mazot, 2000);
    expense(Own1, UnknownType, 35);       // counts for the vehicle under any type
    expense(Other1, Mazot, 10);
    makeViews();
    // The deleted vehicle is listed; the idle one with nothing; by plate.
    EXPECT_EQ(vehicles({}), (QStringList{"34 GG 01|1.235,00|35,00", "34 GG 02||2.000,00", "34 GG 03|100,00|",
                                         "34 GG 05||"}));
    EXPECT_EQ(vehicles({.companyVehicles = false}), QStringList{"06 DG 01|900,00|10,00"});
    // A part of a plate keeps every plate that contains it; blanks alone are no filter.
    EXPECT_EQ(vehicles({.plate = "gg 0"}).size(), 4);
    EXPECT_EQ(vehicles({.plate = "GG 02"}), QStringList{"34 GG 02||2.000,00"});
    EXPECT_EQ(vehicles({.plate = "   "}).size(), 4);
    EXPECT_TRUE(vehicles({.plate = "XX"}).isEmpty());
}

TEST_F(IncomeExpenseStore, TheDomesticSetAddsItsVehiclesAndOnePlateInBothIsOneRow) {
    loadLine(Own1, 1000);
    expense(Own1, Mazot, 100);
    domesticLine(DomShared, 300);
    domesticExpense(DomShared, DomYakit, 50);
    domesticLine(DomOwn, 70);
    domesticLine(DomOther, 80);
    makeViews(true);
    EXPECT_EQ(vehicles({.plate = "GG 01"}), QStringList{"34 GG 01|1.000,00|100,00"});
    EXPECT_EQ(vehicles({.plate = "GG 01", .domestic = true}), QStringList{"34 GG 01|1.300,00|150,00"});
    EXPECT_EQ(vehicles({.plate = "YI", .domestic = true}), QStringList{"35 YI 02|70,00|"});
    EXPECT_EQ(vehicles({.companyVehicles = false, .domestic = true}),
              (QStringList{"06 DG 01||", "35 YI 03|80,00|"}));
}

// Fault: the halves were joined with UNION, which drops a row equal to one of
// the other half. Equal halves are two vehicles or two sets of expenses and count twice.
TEST_F(IncomeExpenseStore, HalvesEqualInEveryColumnCountTwice) {
    loadLine(Own1, 500);
    expense(Own1, Otoyol, 40);
    domesticLine(DomShared, 500);
    domesticExpense(DomShared, DomOtoyol, 40);
    makeViews(true);
    const store::IncomeExpenseFilter f{.plate = "GG 01", .domestic = true};
    EXPECT_EQ(vehicles(f), QStringList{"34 GG 01|1.000,00|80,00"});
    EXPECT_EQ(types(f), QStringList{"OTOYOL VE KÖPRÜ|80,00"});
    EXPECT_EQ(drill("34 GG 01", true), QStringList{"OTOYOL VE KÖPRÜ|80,00"});
}

TEST_F(IncomeExpenseStore, TheTypeTableCountsLiveExpensesOfTheKindsVehiclesByName) {
    expense(Own1, Mazot, 100);
    expense(Own2, Mazot, 50.25);
    expense(Own1, Lastik, 10);
    expense(Own1, Lastik, std::nullopt);     // adds nothing
    expense(Own1, Mazot, 999, kDay, false);  // deleted header
    expense(Own1, UnknownType, 7);           // under an empty name
    expense(0, Mazot, 1000);                 // no vehicle: nowhere
    expense(Other1, Lastik, 60);
    expense(Own2, Otoyol, std::nullopt);     // a type with no money at all: listed with zero
    EXPECT_EQ(types({}), (QStringList{"|7,00", "LASTİK|10,00", "MAZOT|150,25", "OTOYOL VE KÖPRÜ|0,00"}));
    EXPECT_EQ(types({.companyVehicles = false}), QStringList{"LASTİK|60,00"});
    EXPECT_TRUE(types({}, kTo.addDays(1), kTo.addDays(5)).isEmpty());
}

// The rows are summed by type code before they are named: two codes under one
// name are one row, as are the codes without a type row (the empty name).
TEST_F(IncomeExpenseStore, TheTypeTableAddsTheCodesOfOneName) {
    db().execute(QStringLiteral("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim) VALUES (97, 'MAZOT')"));
    expense(Own1, Mazot, 100.10);
    expense(Own2, 97, 0.20);
    expense(Own1, UnknownType, 7);
    expense(Own2, 98, 1.05);
    expense(Own1, 97, 3, kDay, false);   // deleted header
    domesticExpense(DomOwn, DomYakit, 8);
    EXPECT_EQ(types({}), (QStringList{"|8,05", "MAZOT|100,30"}));
    EXPECT_EQ(types({.domestic = true}), (QStringList{"|8,05", "MAZOT|100,30", "YAKIT|8,00"}));
}

// A fill's views sum its kind's vehicles alone; the table of that kind is the
// one the views of every vehicle give.
TEST_F(IncomeExpenseStore, ViewsOfOneKindGiveThatKindsTable) {
    loadLine(Own1, 1000);
    loadLine(Other1, 900);
    expense(Own2, Mazot, 2000);
    expense(Other1, Mazot, 10);
    expense(0, Mazot, 40);
    domesticLine(DomOwn, 70);
    domesticExpense(DomOther, DomYakit, 5);
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own);
        const store::IncomeExpenseFilter f{.companyVehicles = own, .domestic = true};
        makeViews(true);
        const QStringList everyVehicle = vehicles(f);
        store::makeIncomeExpenseViews(core::companyDb(), false, kFrom, kTo, own);
        store::makeIncomeExpenseViews(core::companyDb(), true, kFrom, kTo, own);
        EXPECT_EQ(vehicles(f), everyVehicle);
        EXPECT_EQ(rowsOf("SELECT Arac_No FROM GG0012 ORDER BY Arac_No"),
                  own ? QStringList{"32"} : QStringList{"34"});
        EXPECT_EQ(rowsOf("SELECT ID FROM GG0013"), own ? QStringList{"2"} : QStringList{});
        EXPECT_EQ(rowsOf("SELECT Arac_No FROM GG0014"), own ? QStringList{} : QStringList{"3"});
    }
}

// Fault: the type table kept only the plate equal to the text while the vehicle
// table kept every plate containing it. Both keep the containing plates.
TEST_F(IncomeExpenseStore, TheTypeTableTakesThePlateTextAsTheVehicleTableDoes) {
    expense(Own1, Mazot, 100);
    expense(Own2, Mazot, 50);
    expense(OwnIdle, Lastik, 5);
    domesticExpense(DomOwn, DomYakit, 8);
    EXPECT_EQ(types({.plate = "GG 0"}), (QStringList{"LASTİK|5,00", "MAZOT|150,00"}));
    EXPECT_EQ(types({.plate = "gg 02"}), QStringList{"MAZOT|50,00"});
    EXPECT_EQ(types({.plate = "YI", .domestic = true}), QStringList{"YAKIT|8,00"});
}

TEST_F(IncomeExpenseStore, TheDrillDownCountsOnePlatesKnownTypesWithMoney) {
    expense(Own1, Mazot, 100);
    expense(Own1, Mazot, 20);
    expense(Own1, UnknownType, 7);           // not in the drill-down
    expense(Own1, Lastik, std::nullopt);     // no money line: not listed
    expense(Own1, Lastik, 1, kDay, false);   // deleted header
    expense(Own2, Lastik, 30);
    domesticExpense(DomShared, DomYakit, 9);
    EXPECT_EQ(drill("34 GG 01"), QStringList{"MAZOT|120,00"});
    EXPECT_EQ(drill(" 34 gg 01 "), QStringList{"MAZOT|120,00"});   // trimmed, letter case aside
    EXPECT_EQ(drill("34 GG 01", true), (QStringList{"MAZOT|120,00", "YAKIT|9,00"}));
    EXPECT_TRUE(drill("34 GG").isEmpty());                         // whole plates only
    EXPECT_TRUE(drill("  ").isEmpty());
}

// Fault: plate texts were placed between quotes in the query; a quote broke it.
// They are bound, so a quote or a bracket is a character like any other.
TEST_F(IncomeExpenseStore, PlatesReachTheQueriesBound) {
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES "
                                "(40, '34 O''K 40', 1, 0), (41, '34 OK 41', 1, 0)"));
    loadLine(40, 10);
    expense(40, Mazot, 4);
    expense(41, Mazot, 6);
    makeViews(true);
    for (const QString& plate : {QStringLiteral("O'K"), QStringLiteral("' OR '1'='1"), QStringLiteral("O'K 40')--")}) {
        const store::IncomeExpenseFilter f{.plate = plate, .domestic = true};
        SCOPED_TRACE(plate.toStdString());
        const QStringList expected = plate == QStringLiteral("O'K") ? QStringList{"34 O'K 40|10,00|4,00"} : QStringList{};
        EXPECT_EQ(vehicles(f), expected);
        EXPECT_EQ(types(f), plate == QStringLiteral("O'K") ? QStringList{"MAZOT|4,00"} : QStringList{});
    }
    EXPECT_EQ(drill("34 O'K 40", true), QStringList{"MAZOT|4,00"});
}

TEST_F(IncomeExpenseStore, ATableWithoutItsViewsFails) {
    // The views are made by the window before it reads; missing ones are a failure, not an empty table.
    EXPECT_THROW(vehicles({}), AppError);
}

}  // namespace
}  // namespace incomeexpensetest
