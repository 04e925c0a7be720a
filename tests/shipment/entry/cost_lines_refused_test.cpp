// Advance and fuel lines that cannot stand on paper: a line as an earlier
// build stored it (written straight into the grid, as a load leaves it) is
// refused by the save naming its tab, row and cell, with nothing written and
// no number drawn; the editors refuse such a line at their boxes before it
// reaches the grid.
#include <gtest/gtest.h>

#include "support/windows/contents.h"
#include "support/windows/savefixture.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace {

namespace sf = savefixture;

// Each test starts from a shipment with a header and one load line, so the advance or fuel line
// under test is what the save or the editor has to refuse.
class CostLinesRefused : public sf::SaveTest {
protected:
    // A new shipment with one load line, the cells written into row 1 of the grid.
    SEFERTANIM* withRow(ui::FlexGrid* (*grid)(SEFERTANIM*), const QStringList& cells, int first) {
        SEFERTANIM* w = open();
        header(w);
        addLine(w);
        // Writing straight to the grid passes by the editor boxes and their checks. The cells go
        // in column order from first: with grid3::Date as first, cells[2] lands two columns after
        // the date, which is the YTL amount.
        for (int i = 0; i < cells.size(); ++i) grid(w)->setTextMatrix(1, first + i, cells[i]);
        return w;
    }
    // Both selectors have the signature withRow takes as its grid parameter, so a case picks its
    // grid by passing one of them.
    static ui::FlexGrid* advances(SEFERTANIM* w) { return w->GRID3; }
    static ui::FlexGrid* fuel(SEFERTANIM* w) { return w->GRID4; }
};

}  // namespace

TEST_F(CostLinesRefused, AStoredAdvanceOrFuelLineThatCannotStandOnPaperIsNamedAtItsCell) {
    struct Case {
        const char* what;
        // Decides the grid, its first column and the tab the save must bring up.
        bool advance;
        QStringList cells;   // from the date on
        int column;
        // A one-letter key rather than the text itself: 'q' expects the quantity message, anything
        // else the amount message.
        const char* message;
    };
    const QString fortyDigits = QStringLiteral("1234567890123456789012345678901234567890");
    const QString bad = QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.");
    const QString badQuantity = QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.");
    // Where several cells are odd, the column tells which one must be named. The USD advance has
    // its 150 in the YTL column and 0 under USD, so USD is named. The EURO case has a good YTL
    // amount, yet the -5 beside it is still refused. Fuel at price -1 also carries the amount
    // -100, and the price is named, not the amount.
    const Case cases[] = {
        {"an advance of -1", true, {"15.03.2009", "AVANS", "-1", "0", "0", "YTL", ""}, grid3::AmountYtl, "t"},
        {"an advance of -0,01", true, {"15.03.2009", "AVANS", "-0,01", "0", "0", "YTL", ""}, grid3::AmountYtl, "t"},
        {"an advance of 40 digits", true, {"15.03.2009", "AVANS", fortyDigits, "0", "0", "YTL", ""}, grid3::AmountYtl,
         "t"},
        {"a USD advance of no USD", true, {"15.03.2009", "AVANS", "150", "0", "0", "USD", ""}, grid3::AmountUsd, "t"},
        {"a negative EURO beside a YTL advance", true, {"15.03.2009", "İADE", "100", "0", "-5", "YTL", ""},
         grid3::AmountEuro, "t"},
        {"fuel of quantity 0 carrying 3.000", false,
         {"15.03.2009", "", "Mazot", "MOTORİN", "0", "LT", "0", "3000", "", "01   MERKEZ DEPO", ""}, grid4::Quantity, "q"},
        {"fuel of quantity -1", false,
         {"15.03.2009", "", "Mazot", "MOTORİN", "-1", "LT", "2,50", "3000", "", "01   MERKEZ DEPO", ""}, grid4::Quantity,
         "q"},
        {"fuel at a price of -1", false,
         {"15.03.2009", "", "Mazot", "MOTORİN", "100", "LT", "-1", "-100", "", "01   MERKEZ DEPO", ""}, grid4::UnitPrice,
         "t"},
        {"fuel of 1,23e39", false,
         {"15.03.2009", "", "Mazot", "MOTORİN", "100", "LT", "2,50", fortyDigits, "", "01   MERKEZ DEPO", ""},
         grid4::Amount, "t"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SEFERTANIM* w = k.advance ? withRow(&advances, k.cells, grid3::Date) : withRow(&fuel, k.cells, grid4::Date);
        ASSERT_NE(w, nullptr);
        // Taken after the row is in the grid and just before the save, so a difference found later
        // can come only from the save.
        const QStringList before = contentsOf(db());
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{*k.message == 'q' ? badQuantity : bad});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
        EXPECT_EQ(contentsOf(db()), before);
        // The refusal has to bring the tab of the faulty line forward: 2 for advances, 3 for fuel.
        EXPECT_EQ(w->TabKontrol1->tab(), k.advance ? 2 : 3);
        ui::FlexGrid* grid = k.advance ? w->GRID3 : w->GRID4;
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->Col(), k.column);
        EXPECT_EQ(w->TxtSfrNo->text(), QString());
        // The refused row goes with its window, so the next case begins on a fresh one.
        ui::forms().unload<SEFERTANIM>();
        messages.clear();
    }
}

TEST_F(CostLinesRefused, TheEditorsRefuseALineThatCannotStandOnPaperAtItsBox) {
    SEFERTANIM* w = open();
    header(w);
    addLine(w);
    const QString bad = QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.");
    // One window serves all three values, because a refused line leaves row 1 of the grid empty
    // for the next.
    for (const char* typed : {"-1", "-0,01", "1234567890123456789012345678901234567890"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        w->TxtAv->setText(QString::fromUtf8(typed));
        keys::click(w->StyleButon7);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{bad});
        EXPECT_EQ(keys::focusedName(), "TxtAv");
        // An empty date cell in row 1 shows that the line was not added.
        EXPECT_TRUE(w->GRID3->TextMatrix(1, grid3::Date).isEmpty());
    }

    struct Fuel { const char* quantity; const char* price; const char* amount; const char* focused; };
    // The first two cases are stopped at the quantity, even with a positive amount. The third has
    // a good quantity and amount, so only the price of -1 can send the focus to TxtPetBf.
    for (const Fuel& k : {Fuel{"0", "0", "3.000,00", "TxtMktr1"}, Fuel{"-1", "2,50", "250", "TxtMktr1"},
                          Fuel{"100", "-1", "100", "TxtPetBf"}}) {
        SCOPED_TRACE(std::string(k.quantity) + " " + k.price + " " + k.amount);
        messages.clear();
        w->CmbStk->setText(QStringLiteral("MOTORİN"));
        w->CmbDp->setText(QStringLiteral("01   MERKEZ DEPO"));
        w->CmbPet->setText(QStringLiteral("PETROL OFİSİ"));
        w->TxtMktr1->setText(QString::fromUtf8(k.quantity));
        w->TxtPetBf->setText(QString::fromUtf8(k.price));
        w->TxtPetTtr->setText(QString::fromUtf8(k.amount));
        keys::click(w->StyleButon9);
        keys::settle();
        // Only the number of messages is checked here; the focused box tells which value was
        // refused.
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(keys::focusedName(), k.focused);
        EXPECT_TRUE(w->GRID4->TextMatrix(1, grid4::Date).isEmpty());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}
