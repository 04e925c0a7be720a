// "Gelir Gider Tablosu" as a person uses it: opened from the menu, "Göster"
// after dates, options, a plate or "Yurtiçi Dahil"; a row of GRID1 clicked or
// reached with the arrow keys; "Excel" and its workbook read back; and both
// database files left as they were.
#include "expenses/lists/incomeexpense_fixture.h"

#include "core/views.h"
#include "expenses/lists/GELIRGIDER.h"
#include "expenses/vouchers/store.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "shell/MDIForm1.h"
#include "shipment/save/save.h"
#include "support/platform/keys.h"
#include "support/platform/statementcount.h"
#include "support/platform/xlsxcheck.h"
#include "support/windows/contents.h"
#include "support/windows/shipmentdata.h"
#include "core/clock.h"

namespace incomeexpensetest {
namespace {

class IncomeExpenseWindow : public IncomeExpenseTest {
protected:
    IncomeExpenseWindow() {
        serveTemplate(QStringLiteral("KarZrrYi"));
        catchWorkbooks();
    }

    GELIRGIDER* open() {
        auto* w = ui::forms().show<GELIRGIDER>();
        keys::settle();
        return w;
    }
    // The range in the pickers as typed, each left (the views follow), then "Göster".
    static void show(GELIRGIDER* w, const QDate& from = kFrom, const QDate& to = kTo) {
        w->DtBas->setValue(from);
        w->DtBit->setValue(to);
        keys::click(w->StyleButon1);
        keys::settle();
    }
    static QStringList rows(ui::FlexGrid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    static QStringList header(ui::FlexGrid* g) {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(0, c);
        return out;
    }
    static QStringList totals(GELIRGIDER* w) { return {w->TxtGel->text(), w->TxtGid->text(), w->TxtTtr->text()}; }
    static void clickRow(ui::FlexGrid* g, int row) {
        g->setTopRow(row);
        keys::settle();
        keys::clickCell(g, row - 1, 0);
        keys::settle();
    }
    static void retype(QWidget* box, const QString& text) {
        keys::focus(box);
        keys::press(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) keys::press(Qt::Key_Delete);
        else keys::type(text);
        keys::settle();
    }

    // A month of July: two own vehicles with income and expense, one of them
    // with a loss, the deleted one, the idle one, an other vehicle, and rows
    // that count nowhere or only in part.
    void july() {
        loadLine(Own1, 5000);
        loadLine(Own1, 1000, kDay, false);       // deleted header
        expense(Own1, Mazot, 1200);
        expense(Own1, Lastik, 300.5);
        expense(Own1, UnknownType, 99.5);        // in GRID1 and under an empty name in GRID3
        expense(Own1, Mazot, 700, kDay, false);  // deleted header
        expense(Own1, Lastik, std::nullopt);     // no money line
        loadLine(Own2, 100);
        expense(Own2, Mazot, 400);               // a loss
        loadLine(OwnDeleted, 50);
        expense(0, Mazot, 10000);                // no vehicle: nowhere
        loadLine(Other1, 800);
        expense(Other1, Lastik, 80);
        domesticLine(DomShared, 2000);
        domesticExpense(DomShared, DomYakit, 500);
        domesticLine(DomOwn, 30);
    }

};

TEST_F(IncomeExpenseWindow, TheDefaultRangeIsTodaysMonthInTheWorkingYear) {
    struct Case { QDate today; const char* year; QDate from, to; };
    const Case cases[] = {
        {QDate(2026, 3, 15), "2008", QDate(2008, 3, 1), QDate(2008, 3, 31)},
        {QDate(2026, 12, 31), "2009", QDate(2009, 12, 1), QDate(2009, 12, 31)},
        {QDate(2024, 2, 29), "2009", QDate(2009, 2, 1), QDate(2009, 2, 28)},
        {QDate(2023, 2, 10), "2008", QDate(2008, 2, 1), QDate(2008, 2, 29)},
    };
    for (const Case& c : cases) {
        const auto [from, to] = GELIRGIDER::defaultRange(QString::fromLatin1(c.year), c.today);
        EXPECT_EQ(from, c.from) << c.today.toString().toStdString();
        EXPECT_EQ(to, c.to) << c.today.toString().toStdString();
    }
}

TEST_F(IncomeExpenseWindow, TheMenuOpensItOnTheOwnVehiclesOfTheMonthWithItsViews) {
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("GELIRGIDER"), 1, 1}}});
    frame->GGT->trigger();
    keys::settle();
    auto* w = ui::forms().find<GELIRGIDER>();
    ASSERT_NE(w, nullptr);
    const auto [from, to] = GELIRGIDER::defaultRange(QStringLiteral("2009"), core::today());
    EXPECT_EQ(w->DtBas->value(), from);
    EXPECT_EQ(w->DtBit->value(), to);
    EXPECT_TRUE(w->Option1->value());
    EXPECT_EQ(w->ChYI->value(), 0);
    EXPECT_EQ(views(), (QStringList{"GG0021", "GG0022"}));
    EXPECT_EQ(header(w->GRID1), (QStringList{"Plaka No.", "Gelirler", "Giderler", "Kar/Zarar"}));
    EXPECT_EQ(header(w->GRID2), (QStringList{"Masraf Bilgisi", "Tutar"}));
    EXPECT_EQ(header(w->GRID3), (QStringList{"Masraf Bilgisi", "Tutar"}));
    // Nothing in this month: every own vehicle, the deleted one too, at zero.
    EXPECT_EQ(rows(w->GRID1), (QStringList{"34 GG 01|0,00|0,00|0,00", "34 GG 02|0,00|0,00|0,00",
                                           "34 GG 03|0,00|0,00|0,00", "34 GG 05|0,00|0,00|0,00"}));
    EXPECT_EQ(totals(w), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(rows(w->GRID3), QStringList{"|"});
    // The live plates of both kinds; the deleted vehicle is missing.
    QStringList plates;
    for (int i = 0; i < w->CmbPlk->listCount(); ++i) plates << w->CmbPlk->list(i);
    EXPECT_EQ(plates, (QStringList{"34 GG 01", "34 GG 02", "06 DG 01", "34 GG 05"}));
    EXPECT_EQ(w->geometry().topLeft(), QPoint(0, 0));
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(ui::forms().find<GELIRGIDER>(), nullptr);
    EXPECT_TRUE(views().isEmpty()) << "dropped at the unload";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The table is read once at the load (the menu's Enter reads nothing more),
// never when the window is brought forward again, and once per "Göster".
TEST_F(IncomeExpenseWindow, ItReadsItsTablesOncePerFillAndNotWhenBroughtForward) {
    july();
    logIn({.rights = {{QStringLiteral("GELIRGIDER"), 1, 1}}});
    testsupport::StatementCount plates(db(), QStringLiteral("SELECT Plaka, FORMAT(SUM(TTR)"));
    frame->GGT->trigger();
    keys::settle();
    auto* w = ui::forms().find<GELIRGIDER>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(plates.count(), 1);
    frame->GGT->trigger();   // already open: brought forward
    keys::settle();
    EXPECT_EQ(ui::forms().find<GELIRGIDER>(), w);
    EXPECT_EQ(plates.count(), 1);
    show(w);
    EXPECT_EQ(plates.count(), 2);
    EXPECT_EQ(rows(w->GRID1).first(), "34 GG 01|5.000,00|1.600,00|3.400,00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(IncomeExpenseWindow, GosterShowsIncomeExpenseAndProfitPerPlateWithTheTotalsAndTheTypes) {
    july();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    EXPECT_EQ(rows(w->GRID1), (QStringList{"34 GG 01|5.000,00|1.600,00|3.400,00", "34 GG 02|100,00|400,00|-300,00",
                                           "34 GG 03|50,00|0,00|50,00", "34 GG 05|0,00|0,00|0,00"}));
    EXPECT_EQ(totals(w), (QStringList{"5.150,00", "2.000,00", "3.150,00"}));
    EXPECT_EQ(rows(w->GRID3), (QStringList{"|99,50", "LASTİK|300,50", "MAZOT|1.600,00"}));
    EXPECT_EQ(rows(w->GRID2), QStringList{"|"});

    // The other vehicles.
    keys::click(w->Option2);
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(rows(w->GRID1), QStringList{"06 DG 01|800,00|80,00|720,00"});
    EXPECT_EQ(rows(w->GRID3), QStringList{"LASTİK|80,00"});

    // None matching: the header, one empty row, zero totals.
    retype(w->CmbPlk, "XX");
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(header(w->GRID1), (QStringList{"Plaka No.", "Gelirler", "Giderler", "Kar/Zarar"}));
    EXPECT_EQ(rows(w->GRID1), QStringList{"|||"});
    EXPECT_EQ(totals(w), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(rows(w->GRID3), QStringList{"|"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(IncomeExpenseWindow, YurticiDahilAddsTheDomesticTablesAndUntickingRemovesThem) {
    july();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    keys::click(w->ChYI);
    keys::settle();
    EXPECT_EQ(views(), (QStringList{"GG0011", "GG0012", "GG0013", "GG0014"})) << "made when it is ticked";
    EXPECT_EQ(rows(w->GRID1).first(), "34 GG 01|5.000,00|1.600,00|3.400,00") << "nothing until Göster";
    keys::click(w->StyleButon1);
    keys::settle();
    // The shared plate is one row with both sets; the domestic own vehicle joins.
    EXPECT_EQ(rows(w->GRID1), (QStringList{"34 GG 01|7.000,00|2.100,00|4.900,00", "34 GG 02|100,00|400,00|-300,00",
                                           "34 GG 03|50,00|0,00|50,00", "34 GG 05|0,00|0,00|0,00",
                                           "35 YI 02|30,00|0,00|30,00"}));
    EXPECT_EQ(totals(w), (QStringList{"7.180,00", "2.500,00", "4.680,00"}));
    EXPECT_EQ(rows(w->GRID3), (QStringList{"|99,50", "LASTİK|300,50", "MAZOT|1.600,00", "YAKIT|500,00"}));

    keys::click(w->ChYI);
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(rows(w->GRID1).size(), 4);
    EXPECT_EQ(totals(w), (QStringList{"5.150,00", "2.000,00", "3.150,00"}));
    EXPECT_EQ(views().size(), 4) << "views 3 and 4 stay until the unload";
    ui::forms().unloadAll();
    keys::settle();
    EXPECT_TRUE(views().isEmpty());
}

TEST_F(IncomeExpenseWindow, DatesOptionsPlateAndBoxChangeNothingUntilGoster) {
    july();
    loadLine(Own1, 111, QDate(2009, 8, 3));
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    const QStringList before = rows(w->GRID1), typesBefore = rows(w->GRID3), totalsBefore = totals(w);
    // A person moves through the pickers (leaving each makes the views), picks the other kind, types a plate.
    keys::focus(w->DtBas);
    w->DtBas->setValue(QDate(2009, 8, 1));
    keys::focus(w->DtBit);
    w->DtBit->setValue(QDate(2009, 8, 31));
    keys::focus(w->CmbPlk);
    keys::settle();
    keys::click(w->Option2);
    keys::click(w->ChYI);
    retype(w->CmbPlk, "06");
    EXPECT_EQ(rows(w->GRID1), before);
    EXPECT_EQ(rows(w->GRID3), typesBefore);
    EXPECT_EQ(totals(w), totalsBefore);
    keys::click(w->Option1);
    retype(w->CmbPlk, "GG 01");
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(rows(w->GRID1), QStringList{"34 GG 01|111,00|0,00|111,00"});
}

TEST_F(IncomeExpenseWindow, AClickAndTheArrowKeysShowTheTypesOfTheRowTheyReach) {
    july();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    clickRow(w->GRID1, 1);
    EXPECT_EQ(rows(w->GRID2), (QStringList{"LASTİK|300,50", "MAZOT|1.200,00"})) << "the unknown type is not listed";
    EXPECT_EQ(header(w->GRID2), (QStringList{"Masraf Bilgisi", "Tutar"}));
    // Fault: a key showed the types of the row it left. Down reaches row 2 and shows it.
    keys::press(w->GRID1, Qt::Key_Down);
    keys::settle();
    ASSERT_EQ(w->GRID1->Row(), 2);
    EXPECT_EQ(rows(w->GRID2), QStringList{"MAZOT|400,00"});
    keys::press(w->GRID1, Qt::Key_Down);
    keys::settle();
    EXPECT_EQ(rows(w->GRID2), QStringList{"|"}) << "the deleted vehicle has no expense";
    keys::press(w->GRID1, Qt::Key_Up);
    keys::settle();
    EXPECT_EQ(rows(w->GRID2), QStringList{"MAZOT|400,00"});
    // "Göster" empties it again.
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(rows(w->GRID2), QStringList{"|"});
    // The empty row of an empty table shows nothing.
    retype(w->CmbPlk, "XX");
    keys::click(w->StyleButon1);
    clickRow(w->GRID1, 1);
    EXPECT_EQ(rows(w->GRID2), QStringList{"|"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Fault: the drill-down and the workbook's title took the pickers' dates of the
// moment, so after a picker changed they described another range than the table.
TEST_F(IncomeExpenseWindow, TheDrillDownAndTheTitleKeepTheRangeOfTheLastFill) {
    july();
    expense(Own1, Mazot, 5, QDate(2009, 8, 2));
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    keys::focus(w->DtBas);
    w->DtBas->setValue(QDate(2009, 8, 1));
    keys::focus(w->DtBit);
    w->DtBit->setValue(QDate(2009, 8, 31));
    keys::focus(w->CmbPlk);
    keys::settle();
    clickRow(w->GRID1, 1);
    EXPECT_EQ(rows(w->GRID2), (QStringList{"LASTİK|300,50", "MAZOT|1.200,00"}));
    keys::click(w->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 1) << errors.join(u'\n').toStdString();
    excel::Workbook book = excel::Workbook::open(opened.last());
    EXPECT_EQ(book.sheet(1).text("A1"), "01.07.2009 - 31.07.2009 TARİHLERİ ARASI GELİR-GİDER TABLOSU");
    // The set of the fill counts too: a box ticked after it adds nothing, one unticked after it takes nothing away.
    show(w);
    keys::click(w->ChYI);
    clickRow(w->GRID1, 1);
    EXPECT_EQ(rows(w->GRID2), (QStringList{"LASTİK|300,50", "MAZOT|1.200,00"}));
    keys::click(w->StyleButon1);
    keys::click(w->ChYI);
    keys::settle();
    clickRow(w->GRID1, 1);
    EXPECT_EQ(rows(w->GRID2), (QStringList{"LASTİK|300,50", "MAZOT|1.200,00", "YAKIT|500,00"}));
}

// Fault: another window that sets its own view prefix afterwards made this
// window name, read and drop views under that prefix.
TEST_F(IncomeExpenseWindow, ItKeepsToItsOwnViewsWhateverPrefixAnotherWindowSets) {
    july();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    core::ViewPrefix() = QStringLiteral("EKS");
    core::createUserView(core::companyDb(), 1, QStringLiteral("SELECT 1 AS X"));
    show(w);
    EXPECT_EQ(rows(w->GRID1).first(), "34 GG 01|5.000,00|1.600,00|3.400,00");
    core::ViewPrefix() = QStringLiteral("EKS");
    keys::click(w->ChYI);
    keys::settle();
    EXPECT_EQ(views(), (QStringList{"EKS0011", "GG0011", "GG0012", "GG0013", "GG0014"}));
    core::ViewPrefix() = QStringLiteral("EKS");
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(views(), QStringList{"EKS0011"}) << "the other window's view stays";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Fault: the totals and the workbook's types stopped at the first empty name.
// A vehicle without a plate and expenses of an unknown type are rows like the others.
TEST_F(IncomeExpenseWindow, RowsWithAnEmptyPlateOrTypeNameCountAndAreWritten) {
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (50, '', 1, 0)"));
    july();
    loadLine(50, 10);
    expense(50, UnknownType, 100);
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    EXPECT_EQ(rows(w->GRID1).first(), "|10,00|100,00|-90,00") << "an empty plate sorts first";
    EXPECT_EQ(totals(w), (QStringList{"5.160,00", "2.100,00", "3.060,00"}));
    EXPECT_EQ(rows(w->GRID3).first(), "|199,50");
    keys::click(w->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 1) << errors.join(u'\n').toStdString();
    excel::Workbook book = excel::Workbook::open(opened.last());
    excel::Sheet s = book.sheet(1);
    EXPECT_EQ(s.text("A4"), "");
    EXPECT_EQ(s.value("B4").toDouble(), 10);
    EXPECT_EQ(s.value("D4").toDouble(), -90);
    // Five vehicles: R = 8; the types from row 18, the unnamed one first.
    EXPECT_EQ(s.text("A8"), "34 GG 05");
    EXPECT_EQ(s.value("D11").toDouble(), 5160);
    EXPECT_EQ(s.text("A18"), "");
    EXPECT_EQ(s.value("B18").toDouble(), 199.5);
    EXPECT_EQ(s.text("A19"), "LASTİK");
    EXPECT_EQ(s.text("A20"), "MAZOT");
    EXPECT_EQ(s.value("B20").toDouble(), 1600);
}

TEST_F(IncomeExpenseWindow, TheWorkbookCopiesTheTablesAndTotalsAsShown) {
    july();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // One vehicle: data in row 4, totals in rows 7 to 9, the heading in row 12, the first type in row 14.
    retype(w->CmbPlk, "GG 01");
    show(w);
    keys::click(w->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 1) << errors.join(u'\n').toStdString();
    {
        excel::Workbook book = excel::Workbook::open(opened.last());
        excel::Sheet s = book.sheet(1);
        EXPECT_EQ(s.text("A1"), "01.07.2009 - 31.07.2009 TARİHLERİ ARASI GELİR-GİDER TABLOSU");
        EXPECT_EQ(s.text("A4"), "34 GG 01");
        EXPECT_EQ(s.value("B4").toDouble(), 5000);
        EXPECT_EQ(s.value("C4").toDouble(), 1600);
        EXPECT_EQ(s.value("D4").toDouble(), 3400);
        EXPECT_FALSE(s.value("A5").isValid());
        const char* labels[] = {"GELİRLER TOPLAMI", "GİDERLER TOPLAMI", "NET TOPLAM"};
        const double sums[] = {5000, 1600, 3400};
        for (int i = 0; i < 3; ++i) {
            const QString a = QStringLiteral("A%1").arg(7 + i), d = QStringLiteral("D%1").arg(7 + i);
            EXPECT_EQ(s.text(a), QString::fromUtf8(labels[i]));
            EXPECT_EQ(s.value(d).toDouble(), sums[i]);
            EXPECT_TRUE(s.format(a).bold && s.format(d).bold) << a.toStdString();
        }
        EXPECT_EQ(s.text("A12"), "MASRAF BİLGİSİ");
        EXPECT_EQ(s.text("B12"), "TUTARI");
        EXPECT_TRUE(s.format("A12").bold && s.format("B12").bold);
        EXPECT_EQ(s.format("A12").hAlign, excel::HAlign::General);
        EXPECT_EQ(s.format("B12").hAlign, excel::HAlign::Center);
        EXPECT_FALSE(s.value("A13").isValid());
        EXPECT_EQ(s.text("A14"), "");
        EXPECT_EQ(s.value("B14").toDouble(), 99.5);
        EXPECT_EQ(s.text("A15"), "LASTİK");
        EXPECT_EQ(s.value("B15").toDouble(), 300.5);
        EXPECT_EQ(s.text("A16"), "MAZOT");
        EXPECT_FALSE(s.value("A17").isValid());
    }

    // Several vehicles, one with a loss, and a negative net.
    db().execute(QStringLiteral("DELETE FROM Masraf_H_Yd"));
    expense(Own2, Mazot, 8000);
    retype(w->CmbPlk, "");
    keys::click(w->StyleButon1);
    keys::settle();
    const QStringList shown = rows(w->GRID1);
    ASSERT_EQ(shown.size(), 4);
    keys::click(w->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 2) << errors.join(u'\n').toStdString();
    {
        excel::Workbook book = excel::Workbook::open(opened.last());
        excel::Sheet s = book.sheet(1);
        for (int i = 0; i < 4; ++i) {
            const QStringList cells = shown[i].split(u'|');
            EXPECT_EQ(s.text(QStringLiteral("A%1").arg(4 + i)), cells[0]);
            EXPECT_EQ(s.value(QStringLiteral("D%1").arg(4 + i)).toDouble(), *text::parseNumber(cells[3]));
        }
        EXPECT_EQ(s.value("D5").toDouble(), -7900);
        EXPECT_EQ(s.value("D10").toDouble(), 5150);
        EXPECT_EQ(s.value("D11").toDouble(), 8000);
        EXPECT_EQ(s.value("D12").toDouble(), -2850) << "the net total as TxtTtr shows it";
        EXPECT_EQ(s.text("A15"), "MASRAF BİLGİSİ");
        EXPECT_FALSE(s.value("A16").isValid());
        EXPECT_EQ(s.text("A17"), "MAZOT");
        EXPECT_EQ(s.value("B17").toDouble(), 8000);
    }
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "D5"), "n:-7900.0");
    EXPECT_EQ(d.cell(1, "A4"), "s:34 GG 01");
    EXPECT_TRUE(d.bold(1, "D12"));

    // No type at all: the heading pair and no type row.
    db().execute(QStringLiteral("DELETE FROM Masraf_H_Yd"));
    keys::click(w->StyleButon1);
    keys::settle();
    ASSERT_EQ(rows(w->GRID3), QStringList{"|"});
    keys::click(w->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 3);
    {
        excel::Workbook book = excel::Workbook::open(opened.last());
        excel::Sheet s = book.sheet(1);
        EXPECT_EQ(s.text("A15"), "MASRAF BİLGİSİ");
        EXPECT_FALSE(s.value("A16").isValid());
        EXPECT_FALSE(s.value("A17").isValid());
    }

    // An empty table: the message and no workbook.
    retype(w->CmbPlk, "XX");
    keys::click(w->StyleButon1);
    messages.clear();
    keys::click(w->Command5);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı."});
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Trip expenses of a saved shipment and a voucher of the expense window count
// alike; the voucher's VAT posting does not.
TEST_F(IncomeExpenseWindow, TripExpensesAndVouchersCountAlike) {
    shipmentdata::prepareCompany(db());
    shipment::save::ShipmentSnapshot s = shipmentdata::shipment(1, 1, 0, 0, kDay);
    const shipment::save::SaveOutcome out = shipment::save::saveShipment(db(), s);
    ASSERT_FALSE(out.refusal.has_value()) << out.refusal->message.toStdString();
    expenses::store::ExpenseVoucher v;
    v.kind = expenses::store::VoucherKind::Fuel;
    v.plate = shipmentdata::kPlate;
    v.expenseType = QStringLiteral("MAZOT");
    v.supplier = QStringLiteral("GENEL GİDERLER");
    v.gross = QStringLiteral("236,00");
    v.vatAmount = QStringLiteral("36,00");
    v.vatRate = QStringLiteral("18");
    v.vatTicked = true;
    v.currency = QStringLiteral("YTL");
    v.usdRate = QStringLiteral("1,5");
    v.euroRate = QStringLiteral("2");
    v.km = QStringLiteral("0");
    v.litres = QStringLiteral("0");
    v.date = kDay;
    v.dueDate = kDay;
    const auto saved = expenses::store::saveExpenseVoucher(db(), v);
    ASSERT_FALSE(saved.refusal.has_value());
    const double income = db().scalar(QStringLiteral("SELECT SUM(Tutar_Ytl) FROM Sefer_H_Yd WHERE Arac_No = 11")).toDouble();
    ASSERT_GT(income, 0);
    auto* w = open();
    ASSERT_NE(w, nullptr);
    retype(w->CmbPlk, shipmentdata::kPlate);
    show(w);
    const QString in = text::formatValue(income, QStringLiteral("##,###0.00"));
    EXPECT_EQ(rows(w->GRID1), QStringList{shipmentdata::kPlate + u'|' + in + QStringLiteral("|300,00|") +
                                          text::formatValue(income - 300, QStringLiteral("##,###0.00"))});
    EXPECT_EQ(rows(w->GRID3), (QStringList{"MAZOT|200,00", "OTOYOL VE KÖPRÜ|100,00"}));
}

TEST_F(IncomeExpenseWindow, TablesDrillDownWorkbookAndClosingLeaveBothFilesAsTheyWere) {
    july();
    const QStringList configBefore = contentsOf(config());
    const QStringList companyBefore = contentsOf(db());
    auto* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->ChYI);
    show(w);
    clickRow(w->GRID1, 1);
    keys::press(w->GRID1, Qt::Key_Down);
    keys::click(w->Command5);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(db()), companyBefore);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(IncomeExpenseWindow, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    july();
    frame->showMaximized();
    keys::settle();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    clickRow(w->GRID1, 1);
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/income-expense.png"));
}

// Esc during a fill of more vehicles than come at once ends it: the table, its
// totals, the types and the drill-down keep what they showed; "Göster" then
// reads the range in full.
TEST_F(IncomeExpenseWindow, EscEndsALongFillAndEveryGridKeepsWhatItShowed) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    july();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    clickRow(w->GRID1, 1);
    const QStringList vehicles = rows(w->GRID1), types = rows(w->GRID3), drilled = rows(w->GRID2);
    const QStringList sums = totals(w);
    ASSERT_EQ(drilled, (QStringList{"LASTİK|300,50", "MAZOT|1.200,00"}));
    // Forty more own vehicles with a load line each, and a new expense of a known type.
    moreOwnVehicles(40);
    expense(Own1, Lastik, 1000);
    // Every read lets the events through between its rows; the Esc (pressed in
    // the plate box: a key let go on the table shows its row's types) waits for
    // the first such moment.
    ui::FlexGrid::setShowWhileReadingAfter(0);
    ui::postKey(w->CmbPlk, Qt::Key_Escape);
    w->FILTRELE();
    keys::settle();
    EXPECT_EQ(rows(w->GRID1), vehicles);
    EXPECT_EQ(totals(w), sums);
    EXPECT_EQ(rows(w->GRID3), types);
    EXPECT_EQ(rows(w->GRID2), drilled);

    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(rows(w->GRID1).size(), vehicles.size() + 40);
    EXPECT_EQ(rows(w->GRID3), (QStringList{"|99,50", "LASTİK|1.300,50", "MAZOT|1.600,00"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}


// Esc during the expense-type read, after the vehicle table of the new read is
// in: the window keeps the period it showed whole (table, totals, types), so
// "Excel" never prints one period's vehicles beside another's types.
TEST_F(IncomeExpenseWindow, EscDuringTheTypeReadKeepsThePeriodShownWhole) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    july();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    show(w);
    const QStringList vehicles = rows(w->GRID1), types = rows(w->GRID3);
    const QStringList sums = totals(w);
    moreOwnVehicles(5);
    expense(Own1, Lastik, 1000);
    ui::FlexGrid::setShowWhileReadingAfter(0);
    // The totals are written between the two reads: the Esc is pressed then.
    bool armed = true;
    w->TxtGel->onChange = [&] {
        if (!armed) return;
        armed = false;
        ui::postKey(w->CmbPlk, Qt::Key_Escape);
    };
    w->FILTRELE();
    keys::settle();
    EXPECT_FALSE(armed);
    EXPECT_EQ(rows(w->GRID1), vehicles);
    EXPECT_EQ(totals(w), sums);
    EXPECT_EQ(rows(w->GRID3), types);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
}  // namespace incomeexpensetest
