// The shipment store: plain round trips through a fresh company database.
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "shipment/store_costs.h"
#include "shipment/store_lines.h"
#include "support/programfolder.h"

namespace store = shipment::store;

// Fixture for tests that write rows through the store's save functions and check them both through
// its readers and with direct SQL. The direct SQL shows what the table really holds, such as a
// Null, and plants states the save functions are not asked to produce, such as an invoice mark or
// costs whose lines are gone. Every test gets its own program folder and company, so the exact row
// counts and next numbers hold.
class ShipmentStore : public ::testing::Test {
protected:
    // The comma expression creates the company before its connection is fetched. `folder` must
    // stay declared above `c`, since members are initialised in declaration order and `c` refers
    // to what `folder` hands out.
    ShipmentStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}
    int count(const QString& sql) { return c.scalar(sql).toInt(); }
    TestProgramFolder folder;
    db::Connection& c;
};

TEST_F(ShipmentStore, LoadLinesRoundTripAndARewriteKeepsTheInvoiceColumns) {
    EXPECT_EQ(store::nextShipmentNumber(c), 1);
    store::LoadLine l;
    l.Kayit_No = 7;
    l.Sefer_No = 3;
    l.tarih = QDate(2009, 3, 1);
    l.irs_Tarih = QDate(2009, 3, 2);
    l.Mal_Kodu = QStringLiteral("TKS'1");
    l.Tutar_Ytl = 1250.5;
    l.Yuk_Yeri = QStringLiteral("0052");
    l.Yuk_ilce = QStringLiteral("İSTANBUL");
    l.BORCLU = QStringLiteral("G");
    l.Tasima_Tur = 1;
    store::saveLoadLine(c, l);
    l.Kayit_No = 8;
    l.Bos_Tarihi = QDate(2009, 3, 9);
    store::saveLoadLine(c, l);
    // Two lines share shipment 3, and the next number follows the highest Sefer_No, not the row
    // count: 3 + 1 = 4.
    EXPECT_EQ(store::nextShipmentNumber(c), 4);

    // No delivery date, no trailer and no addresses: Null, 0 and 0.
    EXPECT_TRUE(db::isNull(c.scalar(QStringLiteral("SELECT Bos_Tarihi FROM Sefer_H_Yd WHERE Kayit_No = 7"))));
    EXPECT_EQ(count(QStringLiteral("SELECT Arac_No2 + Yuk_Adr + Bos_Adr FROM Sefer_H_Yd WHERE Kayit_No = 7")), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Bos_Tarihi FROM Sefer_H_Yd WHERE Kayit_No = 8")).toString(), "2009-03-09");

    // Invoicing marks a line; a later save of it leaves the mark.
    c.execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = 'F-1' WHERE Kayit_No = 7"));
    // `l` was never read back, so it still holds its own invoice fields, not the mark set by the
    // UPDATE. Saving it under key 7 must change the amount yet leave Ftr and Ftr_No alone.
    l.Kayit_No = 7;
    l.Tutar_Ytl = 99;
    store::saveLoadLine(c, l);
    const auto back = store::loadLine(c, 7);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ftr, 1);
    EXPECT_EQ(back->Ftr_No, "F-1");
    EXPECT_EQ(back->Tutar_Ytl, 99);
    EXPECT_EQ(back->Mal_Kodu, "TKS'1");
    EXPECT_EQ(back->irs_Tarih, QDate(2009, 3, 2));
    EXPECT_EQ(back->Yuk_ilce, "İSTANBUL");

    QList<qint64> lines;
    store::eachLoadLine(c, 3, [&](const store::LoadLine& line) { lines << line.Kayit_No; });
    EXPECT_EQ(lines, (QList<qint64>{7, 8}));
    EXPECT_FALSE(store::loadLine(c, 9));
}

TEST_F(ShipmentStore, OneRatesRowPerShipment) {
    // Three saves leave two rows: the second save for shipment 5 replaces its rates.
    store::saveRates(c, {5, 1.45, 2.05});
    store::saveRates(c, {5, 1.5, 2.1});
    store::saveRates(c, {6, 1.6, 2.2});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sefer_Kur")), 2);
    const auto r = store::rates(c, 5);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->Usd_Kur, 1.5);
    EXPECT_DOUBLE_EQ(r->Euro_Kur, 2.1);
    EXPECT_FALSE(store::rates(c, 7));
}

TEST_F(ShipmentStore, ExpenseRowsKeepTheirPostingKeysUnknownNoneOrSet) {
    store::Expense e;
    e.Kayit_No = 11;
    e.Sefer_No = 4;
    e.Masraf_Kod = 12;
    e.Evrak_No = QStringLiteral("K15");
    // A posting key has three states: a number, 0, and an empty optional. The reads below must
    // keep 0 apart from empty, so they compare whole optionals or test for presence.
    e.Kdv_Kayit_No = 12;
    e.Odeme_Kayit_No = 0;
    store::saveExpense(c, e);
    e.Kayit_No = 14;
    e.Kdv_Kayit_No.reset();
    e.Odeme_Kayit_No.reset();
    store::saveExpense(c, e);
    e.Km = 120500;
    store::saveExpense(c, e);   // rewritten, not added
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Masraf_H_Yd")), 2);
    QList<store::Expense> back;
    store::eachExpense(c, 4, [&](const store::Expense& x) { back << x; });
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].Kdv_Kayit_No, std::optional<qint64>(12));
    EXPECT_EQ(back[0].Odeme_Kayit_No, std::optional<qint64>(0));
    EXPECT_FALSE(back[1].Kdv_Kayit_No);
    EXPECT_FALSE(back[1].Odeme_Kayit_No);
    EXPECT_EQ(back[1].Km, 120500);
    EXPECT_EQ(back[1].Masraf_Kod, 12);
}

// A deleted shipment may leave its expenses, advances or rates behind: the
// next number stands above each of them, so a new shipment never takes them over.
TEST_F(ShipmentStore, TheNextNumberStandsAboveTheCostsAndRatesLeftBehind) {
    const struct {
        const char* name;
        const char* leftOver;   // a row of shipment 9 whose lines are gone
    } cases[] = {
        {"an expense", "INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No) VALUES (40, 9)"},
        {"an advance", "INSERT INTO Avans_YD (Sefer_No, Tutar, P_Birim, Durum, Kayit_No) VALUES (9, 5, 'YTL', 'B', 41)"},
        {"the rates", "INSERT INTO Sefer_Kur (Sefer_No, Usd_Kur, Euro_Kur) VALUES (9, 1.5, 2)"},
    };
    store::LoadLine l;
    l.Kayit_No = 7;
    l.Sefer_No = 3;
    store::saveLoadLine(c, l);
    // Shipment 3 keeps its line throughout, so the answer is 4 without leftovers and 9 + 1 = 10
    // with one.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.execute(QString::fromUtf8(k.leftOver));
        EXPECT_EQ(store::nextShipmentNumber(c), 10);
        // Clearing the tables after each case makes the next one rest on its own leftover row
        // alone.
        for (const char* table : {"Masraf_H_Yd", "Avans_YD", "Sefer_Kur"})
            c.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    EXPECT_EQ(store::nextShipmentNumber(c), 4);
}
