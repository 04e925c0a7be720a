// Figures and texts of a shipment kept within what their columns and the kept
// sums hold: a load line's amount, price and quantities below the one limit of
// amounts, a trip expense's litres and kilometres from 0 and within it, a fuel
// line's description within its column. Each refused at its box by the
// editors, and at its cell by the save for a row that came another way.
#include <QString>

#include "core/money.h"
#include "shipment/columns.h"
#include "support/windows/savefixture.h"

using namespace shipment::columns;

namespace linelimitstest {

void putRow(ui::FlexGrid* g, int row, const QStringList& cells) {
    for (int col = 0; col < cells.size(); ++col) g->setTextMatrix(row, col, cells[col]);
}

const QString kAmountRefused = QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.");
const QString kQuantityRefused = QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.");
const QString kKmRefused = QStringLiteral("Km Geçersiz. Lütfen Kontrol Ediniz.");


class LineLimits : public savefixture::SaveTest {};

// "Ekle" of a load line refuses a figure at or past the limit at its box (the
// amount as price x quantity, a foreign amount whose YTL value passes it, a
// price, a weight) and adds the largest amount that stands on paper.
TEST_F(LineLimits, ALoadLinePastTheLimitIsRefusedAtItsBox) {
    const struct {
        const char* name;
        savefixture::Line line;
        QString message;   // empty: added
        const char* focused;
    } cases[] = {
        {"10.000.000.000.000,00 YTL",
         {.quantity = "10.000", .price = "1.000.000.000", .amount = "10.000.000.000.000,00"},
         kAmountRefused, "TxtTutar"},
        {"100.000.000.000,00 YTL exactly", {.amount = "100.000.000.000,00"}, kAmountRefused, "TxtTutar"},
        {"70.000.000.000 USD at 1,5", {.amount = "70.000.000.000,00", .currency = "USD"}, kAmountRefused, "TxtTutar"},
        {"a price of 10¹²", {.price = "1.000.000.000.000", .amount = "25,00"}, kAmountRefused, "TxtBrmFyt"},
        {"a weight of 10¹¹", {.weight = "100.000.000.000"}, kQuantityRefused, "TxtMktrKg"},
        {"99.999.999.999,99 YTL", {.amount = "99.999.999.999,99"}, QString(), nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        messages.clear();
        addLine(w, k.line);
        if (k.message.isEmpty()) {
            EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
            EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::AmountYtl), "99.999.999.999,99");
            save(w);
            EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Tutar_Ytl = 99999999999.99"), 1);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{k.message});
            EXPECT_EQ(keys::focusedName(), k.focused);
            EXPECT_TRUE(w->GRID1->TextMatrix(1, grid1::Sender).isEmpty());
        }
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// Rows that reach the save another way are refused at their cell, nothing written.
TEST_F(LineLimits, TheSaveRefusesAFigurePastItsColumnAtItsCell) {
    const QDate day(2009, 3, 2);
    QStringList hugeLine = shipmentdata::lineRow(day);
    hugeLine[grid1::AmountYtl] = "10.000.000.000.000,00";
    QStringList negativeKm = shipmentdata::expenseRow(day, "E-1");
    negativeKm[grid2::Odometer] = "-1";
    QStringList negativeLitres = shipmentdata::expenseRow(day, "E-1");
    negativeLitres[grid2::Quantity] = "-0,01";
    QStringList manyDigits = shipmentdata::expenseRow(day, "E-1");
    manyDigits[grid2::Odometer] = "1234567890123456789012345678901234567890";
    const QStringList longText{"", "", "02.03.2009", "", QString(10000, QChar(u'A')), "MOTORİN", "100", "TON", "2,50",
                               "250,00", "", "01 MERKEZ DEPO", "PETROL OFİSİ"};
    const struct {
        const char* name;
        QStringList line, expense, fuel;
        int tab, column;
        QString message;
    } cases[] = {
        {"a load line of 10¹³", hugeLine, {}, {}, 0, grid1::AmountYtl, kAmountRefused},
        {"km -1", {}, negativeKm, {}, 1, grid2::Odometer, kKmRefused},
        {"litres -0,01", {}, negativeLitres, {}, 1, grid2::Quantity, kQuantityRefused},
        {"km of 40 digits", {}, manyDigits, {}, 1, grid2::Odometer, kKmRefused},
        {"a fuel text of 10.000 characters", {}, {}, longText, 3, grid4::Text,
         QStringLiteral("Açıklama En Fazla 255 Karakter Olabilir.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        if (k.line.isEmpty()) addLine(w); else putRow(w->GRID1, 1, k.line);
        if (!k.expense.isEmpty()) putRow(w->GRID2, 1, k.expense);
        if (!k.fuel.isEmpty()) putRow(w->GRID4, 1, k.fuel);
        const QStringList before = everything();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(w->TabKontrol1->tab(), k.tab);
        ui::FlexGrid* grids[] = {w->GRID1, w->GRID2, w->GRID3, w->GRID4};
        EXPECT_EQ(grids[k.tab]->Row(), 1);
        EXPECT_EQ(grids[k.tab]->Col(), k.column);
        EXPECT_EQ(everything(), before);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// The expense editor's litres and kilometres, and the fuel line's description:
// refused at their box by "Ekle", which adds no line; the box keeps what was typed.
TEST_F(LineLimits, TheCostEditorsRefuseLitresKmAndTextsPastTheirColumns) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    const QString forty = QStringLiteral("1234567890123456789012345678901234567890");
    const struct {
        const char* name;
        QString litres, km;
        QString message;
        const char* focused;
    } cases[] = {
        {"km -1", "2", "-1", kKmRefused, "TxtKm"},
        {"litres -0,01", "-0,01", "0", kQuantityRefused, "TxtLt"},
        {"km of 40 digits", "2", forty, kKmRefused, "TxtKm"},
        {"litres of 40 digits", forty, "0", kQuantityRefused, "TxtLt"},
    };
    w->TabKontrol1->setTab(1);
    keys::settle();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        keys::focus(w->TxtEvrNo);
        keys::settle();
        messages.clear();
        w->CmbMasraf->setText(QStringLiteral("3     -   OTOYOL VE KÖPRÜ"));
        w->CmbPrBrm->setText(QStringLiteral("YTL"));
        w->TxtMsrfTtr->setText(QStringLiteral("118"));
        w->TxtLt->setText(k.litres);
        w->TxtKm->setText(k.km);
        keys::click(w->BtnEkleMsrf);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(keys::focusedName(), k.focused);
        EXPECT_TRUE(w->GRID2->TextMatrix(1, grid2::Date).isEmpty());
    }
    // Leaving the box says so at once and keeps the text for the clerk to mend.
    keys::focus(w->TxtKm);
    keys::settle();
    messages.clear();
    w->TxtKm->setText(forty);
    keys::focus(w->TxtEvrNo);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kKmRefused});
    EXPECT_EQ(w->TxtKm->text(), forty);

    w->TabKontrol1->setTab(3);
    keys::settle();
    messages.clear();
    w->CmbStk->setText(QStringLiteral("MOTORİN"));
    w->CmbDp->setText(QStringLiteral("01   MERKEZ DEPO"));
    w->CmbPet->setText(QStringLiteral("PETROL OFİSİ"));
    w->TxtMktr1->setText(QStringLiteral("100"));
    w->TxtPetBf->setText(QStringLiteral("2,50"));
    w->TxtPetTtr->setText(QStringLiteral("250,00"));
    w->TxtPetAck->setText(QString(10000, QChar(u'A')));
    keys::click(w->StyleButon9);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Açıklama En Fazla 255 Karakter Olabilir.")});
    EXPECT_EQ(keys::focusedName(), "TxtPetAck");
    EXPECT_TRUE(w->GRID4->TextMatrix(1, grid4::Date).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    w->UnsavedChanges = 0;
}

}  // namespace linelimitstest
