// What a save keeps and refuses of the money and quantities a shipment stores:
// the rates checked where a cost line posts with them, and a loaded shipment
// saved again unchanged writing back exactly what it read (the rates with all
// their decimals, fuel in the unit it was entered in, an expense without a due date).
#include <QDate>
#include <QApplication>
#include <gtest/gtest.h>

#include "support/windows/loadfixture.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace resavetest {

// A GRID2 line as the expense editor writes it: a 10.000 USD toll without VAT.
QStringList usdExpense(const QString& due = QStringLiteral("02.03.2009")) {
    return {"02.03.2009", "3     -   OTOYOL VE KÖPRÜ", "GENEL GİDERLER", "0", "E-1", "10.000,00", "", "USD",
            "22   Gider Faturası", due, "0", "0,00", "", "", "", "0", "CARİ", ""};
}

void putRow(ui::FlexGrid* g, int row, const QStringList& cells) {
    for (int col = 0; col < cells.size(); ++col) g->setTextMatrix(row, col, cells[col]);
}

}  // namespace resavetest

using namespace resavetest;

class ShipmentResave : public loadfixture::LoadTest {
protected:
    // Saved, "Yeni", loaded by number, saved again: nothing stored may move.
    void expectResaveChangesNothing(SEFERTANIM* w) {
        save(w);
        const QString number = w->TxtSfrNo->text();
        ASSERT_FALSE(number.isEmpty()) << messages.texts().join('\n').toStdString();
        const QStringList stored = everything();
        keys::click(w->BtnYeni);
        keys::settle();
        load(w, number);
        ASSERT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        save(w);
        EXPECT_EQ(everything(), stored);
    }
    double storedNumber(const QString& sql) { return db().scalar(sql).toDouble(); }
};

// A USD or EURO rate of 0 or less, or beyond any rate, is refused at the save
// when an expense or advance posts in that currency, the box named and focused;
// nothing is written. A rate no line posts with is not looked at.
TEST_F(ShipmentResave, RatesAreRefusedWhereACostLinePostsWithThem) {
    const struct {
        const char* name;
        QString usd, euro;
        bool expenseInUsd, advanceInEuro;
        QString refusal;   // empty: saved
    } cases[] = {
        {"USD 0", "0", "2,0000", true, false, "USD Kuru Geçersiz. Lütfen Kontrol Ediniz."},
        {"USD negative", "-150,00", "2,0000", true, false, "USD Kuru Geçersiz. Lütfen Kontrol Ediniz."},
        {"USD beyond any rate", "100.000.000.000.000.000.000.000", "2,0000", true, false,
         "USD Kuru Geçersiz. Lütfen Kontrol Ediniz."},
        {"EURO 0 for an advance", "1,5000", "0", false, true, "EURO Kuru Geçersiz. Lütfen Kontrol Ediniz."},
        {"EURO 0, no line in EURO", "1,5000", "0", true, false, ""},
        {"both 0, YTL lines only", "0", "0", false, false, ""},
        {"EURO box no number, no line in EURO", "1,5000", "yok", true, false, ""},
        {"both boxes no number, YTL lines only", "x", "-", false, false, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        if (k.expenseInUsd) putRow(w->GRID2, 1, usdExpense());
        if (k.advanceInEuro)
            putRow(w->GRID3, 1, {"", "01.03.2009", "AVANS", "0,00", "0,00", "100,00", "EURO", ""});
        w->TxtDvz1Kur->setText(k.usd);
        w->TxtDvz2Kur->setText(k.euro);
        const QStringList before = everything();
        save(w);
        if (k.refusal.isEmpty()) {
            EXPECT_FALSE(w->TxtSfrNo->text().isEmpty()) << messages.texts().join('\n').toStdString();
        } else {
            EXPECT_EQ(messages.texts(), QStringList{k.refusal});
            EXPECT_EQ(QApplication::focusWidget(), k.usd == "1,5000" ? w->TxtDvz2Kur : w->TxtDvz1Kur);
            EXPECT_EQ(everything(), before);
            EXPECT_EQ(w->TxtSfrNo->text(), "");
        }
        EXPECT_EQ(errors, QStringList());
        ui::forms().unload<SEFERTANIM>();
    }
}

// The rate boxes show a loaded rate in four decimals; the shipment saved with
// the day's rate in five comes back and saves again unchanged, its 10.000 USD
// expense still at 12.345,60 YTL. A box the user changes saves what he typed.
TEST_F(ShipmentResave, TheStoredRateKeepsItsDecimalsThroughALoad) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    putRow(w->GRID2, 1, usdExpense());
    w->TxtDvz1Kur->setText("1,23456");
    expectResaveChangesNothing(w);
    EXPECT_EQ(w->TxtDvz1Kur->text(), "1,2346");
    EXPECT_DOUBLE_EQ(storedNumber("SELECT Usd_Kur FROM Sefer_Kur"), 1.23456);
    EXPECT_DOUBLE_EQ(storedNumber("SELECT Tutar_Ytl FROM Cari_H WHERE islem_Dvz = 'USD'"), 12345.6);

    // The box changed saves what was typed; the stored expense the clerk did
    // not change keeps the rate it was posted with, and takes the box's once
    // the clerk changes it.
    w->TxtDvz1Kur->setText("1,3");
    save(w);
    EXPECT_DOUBLE_EQ(storedNumber("SELECT Usd_Kur FROM Sefer_Kur"), 1.3);
    EXPECT_DOUBLE_EQ(storedNumber("SELECT Tutar_Ytl FROM Cari_H WHERE islem_Dvz = 'USD'"), 12345.6);
    w->GRID2->setTextMatrix(1, grid2::Gross, "20.000,00");
    save(w);
    EXPECT_DOUBLE_EQ(storedNumber("SELECT Tutar_Ytl FROM Cari_H WHERE islem_Dvz = 'USD'"), 26000);
}

// Fuel comes back in the unit and quantity it was entered in: litres as
// litres, tonnes with all their decimals; the re-save writes the same quantities.
TEST_F(ShipmentResave, FuelComesBackInItsUnitAndQuantity) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    putRow(w->GRID4, 1,
           {"", "", "02.03.2009", "", "YOL", "MOTORİN", "333,3", "LT", "2,50", "833,25", "", "01 MERKEZ DEPO",
            "PETROL OFİSİ"});
    putRow(w->GRID4, 2,
           {"", "", "03.03.2009", "", "DEPO", "MOTORİN", "1,66665", "TON", "2,00", "3,33", "", "01 MERKEZ DEPO", ""});
    expectResaveChangesNothing(w);
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Quantity), "333,3");
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Unit), "LT");
    EXPECT_EQ(w->GRID4->TextMatrix(2, grid4::Quantity), "1,66665");
    EXPECT_EQ(w->GRID4->TextMatrix(2, grid4::Unit), "TON");
    EXPECT_DOUBLE_EQ(storedNumber("SELECT Cikan2 FROM Stok_H WHERE Aciklama1 = 'YOL'"), 333.3);
    EXPECT_DOUBLE_EQ(storedNumber("SELECT Cikan1 FROM Stok_H WHERE Aciklama1 = 'DEPO'"), 1.66665);
}

// An expense without a due date stays without one through a load and a save.
TEST_F(ShipmentResave, AnExpenseWithoutADueDateKeepsNone) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    putRow(w->GRID2, 1, usdExpense(QString()));
    expectResaveChangesNothing(w);
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::DueDate), "");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H WHERE Vade IS NOT NULL AND islem_Dvz = 'USD'"), 0);
}
