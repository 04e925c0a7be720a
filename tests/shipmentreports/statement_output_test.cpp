// The shipment statement's two workbooks: "Ekstre" (the grid and its totals)
// and "Tur Raporu" (the grid cut into tours, a block under each, the vehicle
// summary), read back with the spreadsheet layer and once with openpyxl.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "shipmentreports/store_statement.h"
#include "support/platform/xlsxcheck.h"
#include "support/windows/contents.h"
#include "statement_fixture.h"

namespace {

using statementtest::kDay;
using statementtest::supplierExpense;

// Adds the output side to the statement fixture: templates to fetch and a record of the workbooks
// that get opened. The tests save data, open() and show() the window, click Command3 for the
// statement or StyleButon1 for the tour report, settle, and then read the sheet through book().
class StatementOutput : public statementtest::StatementTest {
protected:
    StatementOutput() {
        // The update server holds the templates as the build makes them.
        for (const char* name : {"SevkEkstreYi", "TurRprYi"})
            serveTemplate(QString::fromLatin1(name));
        // From here on a finished output is noted in opened, which the tests use both to count
        // outputs and to find the file to read back.
        catchWorkbooks();
    }
    QString outputFolder() const { return scratch.filePath(QStringLiteral("Belgeler")); }
    QStringList outputFiles() const {
        return QDir(outputFolder()).entryList(QDir::Files);
    }
    // The workbook the last output opened.
    excel::Workbook book() {
        // A gtest ASSERT needs a void function, so this one records the failure without leaving.
        // last() needs a list that is not empty, so click an output and settle before calling
        // book().
        EXPECT_FALSE(opened.isEmpty());
        return excel::Workbook::open(opened.last());
    }
    // The grid's tour column set as a person would have numbered it.
    static void tours(SEVKEKSTRE* w, const QStringList& numbers) {
        // Row 0 of the grid holds the captions, so the first number goes to row 1. Column 10 is
        // "Tur". An empty string leaves a row without a tour, and rows beyond the list keep what
        // they had.
        for (int i = 0; i < numbers.size(); ++i) w->GRID1->setTextMatrix(i + 1, 10, numbers[i]);
    }
};

// Reads the cell as text, which is an empty string for an empty cell. Numbers and dates are
// compared through value() instead, so that their type is checked as well.
QString statementCellText(const excel::Sheet& s, const char* cell) { return s.text(excel::CellAddress(cell)); }

// ---- the statement ----

TEST_F(StatementOutput, OneRowThenAnEmptyRowAndTheTotals) {
    saveShipment(1);
    SEVKEKSTRE* w = open();
    show(w);
    // Rows() counts the caption row, so one line makes 2. A list without a match also has 2 rows,
    // the second one blank, which is why the cells are checked afterwards.
    ASSERT_EQ(w->GRID1->Rows(), 2);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_EQ(opened.size(), 1);
    excel::Workbook b = book();
    excel::Sheet s = b.sheet(1);
    // Data starts in row 6. Grid columns 0, 2, 3, 4, 5, 6, 8 and 9 go to A to H; the shipment
    // number (1) and the unit price (7) are left out.
    EXPECT_EQ(s.value(excel::CellAddress("A6")).toString(), shipmentdata::kPlate);
    EXPECT_EQ(s.value(excel::CellAddress("B6")).toDate(), kDay);
    EXPECT_EQ(statementCellText(s, "C6"), QStringLiteral("Gelir"));
    EXPECT_EQ(statementCellText(s, "D6"), QStringLiteral("TÜRKİYE İSTANBUL - ALMANYA KÖLN"));
    EXPECT_EQ(statementCellText(s, "E6"), QStringLiteral("GÖNDEREN ANONİM ŞİRKETİ"));
    // The quantity goes out as the text the grid shows, thousands separators included, while the
    // amounts in G and H are real numbers.
    EXPECT_EQ(s.value(excel::CellAddress("F6")), QVariant(w->GRID1->TextMatrix(1, 6)));
    EXPECT_EQ(s.value(excel::CellAddress("G6")), QVariant(25.0));
    EXPECT_EQ(s.value(excel::CellAddress("H6")), QVariant(0.0));
    // One blank row follows the last data row, so the totals start two rows below it: data in 6,
    // blank 7, totals in 8, 9 and 10.
    for (const char* c : {"A7", "B7", "G7", "H7"}) EXPECT_EQ(statementCellText(s, c), QString()) << c;
    EXPECT_EQ(statementCellText(s, "G8"), QStringLiteral("GELİRLER TOPLAM"));
    EXPECT_EQ(s.value(excel::CellAddress("H8")), QVariant(25.0));
    EXPECT_EQ(statementCellText(s, "G9"), QStringLiteral("GİDERLER TOPLAM"));
    EXPECT_EQ(s.value(excel::CellAddress("H9")), QVariant(0.0));
    EXPECT_EQ(statementCellText(s, "G10"), QStringLiteral("NET TOPLAM"));
    EXPECT_EQ(s.value(excel::CellAddress("H10")), QVariant(25.0));
    for (const char* c : {"G11", "H11"}) EXPECT_EQ(statementCellText(s, c), QString()) << c;
    // Rows 1 to 5 are the template's.
    EXPECT_EQ(statementCellText(s, "A1"), QStringLiteral("SEVKİYAT EKSTRESİ"));
    EXPECT_EQ(statementCellText(s, "A5"), QStringLiteral("Plaka No."));

    // The checks above need no Python and have already run at this point, so a machine without
    // openpyxl loses just the second reading below.
    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.first());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    // The dump puts the stored type before the value: d for a date, n for a number, s for a
    // string. This catches a date or an amount that was written as mere text.
    EXPECT_EQ(d.cell(1, "B6"), "d:2009-07-10T00:00:00");
    EXPECT_EQ(d.cell(1, "G6"), "n:25.0");
    EXPECT_EQ(d.cell(1, "F6"), "s:" + w->GRID1->TextMatrix(1, 6));
    EXPECT_EQ(d.cell(1, "H10"), "n:25.0");
}

TEST_F(StatementOutput, RowsComeOutInTheGridsOrderWithoutTourNumbers) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    // Dated a day after the shipment, so the list starts out as revenue 25, expense 100 (118 gross
    // less 18 VAT), expense 40.
    expenseOutsideShipment(kDay.addDays(1), 40);
    SEVKEKSTRE* w = open();
    show(w);
    ASSERT_EQ(w->GRID1->Rows(), 4);
    // Numbered against the list's order so that the sort by StyleButon2 turns the rows round: 40
    // comes first, then 100, then the revenue. An output that read the database again would show
    // them in date order.
    tours(w, {"3", "2", "1"});
    keys::click(w->StyleButon2);
    keys::click(w->Command3);
    keys::settle();
    excel::Workbook b = book();
    excel::Sheet s = b.sheet(1);
    EXPECT_EQ(s.value(excel::CellAddress("H6")), QVariant(40.0));
    EXPECT_EQ(s.value(excel::CellAddress("H7")), QVariant(100.0));
    EXPECT_EQ(statementCellText(s, "C8"), QStringLiteral("Gelir"));
    for (int r = 6; r <= 8; ++r)
        for (const char* c : {"I", "J", "K"}) EXPECT_EQ(s.text(excel::CellAddress(c + QString::number(r))), QString());
    // Data fills 6 to 8 and row 9 is blank, so the totals stand in 10 to 12: expenses 100 + 40 =
    // 140, net 25 - 140 = -115.
    EXPECT_EQ(s.value(excel::CellAddress("H11")), QVariant(140.0));
    EXPECT_EQ(s.value(excel::CellAddress("H12")), QVariant(-115.0));
}

TEST_F(StatementOutput, AListShowingAnEarlierRangeIsWrittenAsShown) {
    saveShipment(1);
    SEVKEKSTRE* w = open();
    show(w);
    // The pickers and the views move on to August, but "Göster" is not clicked, so the grid still
    // holds the July line. The date in B6 shows that the output takes its rows from the grid and
    // not from the views.
    w->DTBas->setValue(QDate(2009, 8, 1));
    w->DTBit->setValue(QDate(2009, 8, 31));
    w->rebuildViews();
    keys::click(w->Command3);
    keys::settle();
    excel::Workbook b = book();
    EXPECT_EQ(b.sheet(1).value(excel::CellAddress("B6")).toDate(), kDay);
}

TEST_F(StatementOutput, AnEmptyStatementFetchesTheTemplateAndSaysSo) {
    SEVKEKSTRE* w = open();
    show(w);
    // Both local templates are removed first, so that finding them again after the clicks proves
    // they were fetched even though there was nothing to write.
    QFile::remove(folder.filePath(QStringLiteral("Sablon/SevkEkstreYi.xlsx")));
    QFile::remove(folder.filePath(QStringLiteral("Sablon/TurRprYi.xlsx")));
    keys::click(w->Command3);
    keys::click(w->StyleButon1);
    keys::settle();
    // One message for each button. The blank row that an empty list shows must not count as a line
    // to print.
    EXPECT_EQ(messages.texts(), (QStringList{"Kayıt Bulunamadı.", "Kayıt Bulunamadı."}));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Sablon/SevkEkstreYi.xlsx"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Sablon/TurRprYi.xlsx"))));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(outputFiles().isEmpty());
}

TEST_F(StatementOutput, AFailingOutputReportsAndLeavesNoFile) {
    saveShipment(1);
    SEVKEKSTRE* w = open();
    show(w);
    // spoil makes one thing wrong before the clicks and mend puts it back after them, so that a
    // case fails for its own reason and not for one left over from the case before.
    struct Case {
        const char* what;
        std::function<void()> spoil, mend;
    };
    // Taken before the first case, while both are still good. The mend steps write these texts
    // back.
    const QString date = w->GRID1->TextMatrix(1, 2), total = w->TxtTtr->text();
    const QList<Case> cases{
        {"a date that cannot be read", [&] { w->GRID1->setTextMatrix(1, 2, "31.02.2009"); },
         [&] { w->GRID1->setTextMatrix(1, 2, date); }},
        {"a total that is no number", [&] { w->TxtTtr->setText("x"); }, [&] { w->TxtTtr->setText(total); }},
        {"a template that cannot be opened",
         [&] {
             // This case has to stay last, because its mend leaves the broken files in place. The
             // ASSERT inside the lambda leaves the lambda alone, not the test.
             for (const char* n : {"SevkEkstreYi.xlsx", "TurRprYi.xlsx"}) {
                 QFile f(folder.filePath(QStringLiteral("Sablon/") + n));
                 ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                 f.write("kein Arbeitsbuch");
             }
         },
         [&] {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Emptied for each case so that the count of 2 below means one error from each button in
        // this case.
        errors.clear();
        k.spoil();
        keys::click(w->Command3);
        keys::click(w->StyleButon1);
        keys::settle();
        EXPECT_EQ(errors.size(), 2);
        // opened and the folder are not emptied between the cases, so a file left behind by one
        // case would also fail the cases after it.
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(outputFiles().isEmpty());
        k.mend();
    }
}

// ---- the tour report ----

// Grids of revenue lines (one saved shipment of n lines) with tour numbers;
// where the data rows, blocks and summary land.
TEST_F(StatementOutput, TourBlocksAsTheToursRun) {
    // The expected rows follow from the layout: data from row 6, a block of five rows right after
    // each run of equal tour numbers, then one blank row and the summary. summaryFrom is therefore
    // the last block's start plus 6.
    struct Case {
        const char* what;
        QStringList tours;         // one a grid row
        QList<int> dataRows;       // sheet rows of the grid rows
        QList<int> blockStarts;    // first row of each block
        int summaryFrom;
    };
    // For three and two, the data stands in 6 to 8, the block in 9 to 13, data in 14 and 15, the
    // block in 16 to 20, and the summary starts at 22. The last case shows that a block closes a
    // run and not a number: 1, 2, 1 gives three blocks.
    const QList<Case> cases{
        {"three and two", {"1", "1", "1", "2", "2"}, {6, 7, 8, 14, 15}, {9, 16}, 22},
        {"one row", {""}, {6}, {7}, 13},
        {"no tour numbers are one tour", {"", "", ""}, {6, 7, 8}, {9}, 15},
        {"two runs of one number", {"1", "2", "1"}, {6, 12, 18}, {7, 13, 19}, 25},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Not committed, so the shipment goes again at the end of the round and the next case
        // counts just its own lines.
        db::Transaction t(db());
        saveShipment(int(k.tours.size()));
        // Workbooks of earlier cases would upset the count of 1 below.
        opened.clear();
        SEVKEKSTRE* w = open();
        // The plate is set before the output because it is written to B3 and decides whose revenue
        // and expenses the summary lists.
        w->CmbPlk->setText(shipmentdata::kPlate);
        show(w);
        ASSERT_EQ(w->GRID1->Rows(), k.tours.size() + 1);
        // The numbers come after show(), because reading the list again empties the tour column.
        tours(w, k.tours);
        keys::click(w->StyleButon1);
        keys::settle();
        ASSERT_EQ(opened.size(), 1);
        excel::Workbook b = book();
        excel::Sheet s = b.sheet(1);
        EXPECT_EQ(statementCellText(s, "B3"), shipmentdata::kPlate);
        for (int i = 0; i < k.dataRows.size(); ++i) {
            const int r = k.dataRows[i];
            EXPECT_EQ(s.text(excel::CellAddress(r, 1)), k.tours[i]) << r;
            EXPECT_EQ(s.value(excel::CellAddress(r, 2)).toDate(), kDay) << r;
            EXPECT_EQ(s.text(excel::CellAddress(r, 3)), QStringLiteral("Gelir")) << r;
            EXPECT_EQ(s.value(excel::CellAddress(r, 7)), QVariant(25.0)) << r;
        }
        QStringList merges;
        for (int i = 0; i < k.blockStarts.size(); ++i) {
            const int b0 = k.blockStarts[i];
            const bool last = i == k.blockStarts.size() - 1;
            EXPECT_EQ(s.text(excel::CellAddress(b0, 1)), QStringLiteral("TUR SONU"));
            // The last block differs from those before it: its fuel label is YAKIT instead of
            // MOTORİN, and its kilometre and fuel cells are left empty instead of 0.
            EXPECT_EQ(s.text(excel::CellAddress(b0 + 3, 2)), last ? QStringLiteral("YAKIT") : QStringLiteral("MOTORİN"));
            // Formulas are compared as text, so the blank after the minus and after the slash
            // counts. For a block at 9 they are "=C10- C9" in C11 and "=(C12/ C11)*100" in C13.
            EXPECT_EQ(s.formula(excel::CellAddress(b0 + 2, 3)), QStringLiteral("=C%1- C%2").arg(b0 + 1).arg(b0));
            EXPECT_EQ(s.formula(excel::CellAddress(b0 + 4, 3)), QStringLiteral("=(C%1/ C%2)*100").arg(b0 + 3).arg(b0 + 2));
            EXPECT_EQ(s.value(excel::CellAddress(b0, 3)), last ? QVariant() : QVariant(0.0)) << b0;
            // Each block merges its caption down column A and the area D to E, both five rows
            // high: A9:A13 and D9:E13 for a block at 9.
            merges << QStringLiteral("A%1:A%2").arg(b0).arg(b0 + 4) << QStringLiteral("D%1:E%2").arg(b0).arg(b0 + 4);
        }
        QStringList actual;
        for (const excel::RangeAddress& m : s.merges()) actual << m.name();
        actual.sort();
        // The title's merge comes with the template. Both lists are sorted because the sheet may
        // return its merges in another order, and comparing them whole also shows any merge too
        // many.
        merges << QStringLiteral("A1:H1");
        merges.sort();
        EXPECT_EQ(actual, merges);
        // The summary: the vehicle's revenue, then NET KAZANÇ.
        EXPECT_EQ(s.text(excel::CellAddress(k.summaryFrom - 1, 6)), QString());
        EXPECT_EQ(s.text(excel::CellAddress(k.summaryFrom, 6)), QStringLiteral("SEVKİYAT GELİRLERİ"));
        // Each load line earns 25, so three lines give 75. With no expenses saved the net below is
        // the same amount.
        EXPECT_EQ(s.value(excel::CellAddress(k.summaryFrom, 8)), QVariant(25.0 * k.tours.size()));
        EXPECT_EQ(s.text(excel::CellAddress(k.summaryFrom + 1, 6)), QStringLiteral("NET KAZANÇ"));
        EXPECT_EQ(s.value(excel::CellAddress(k.summaryFrom + 1, 8)), QVariant(25.0 * k.tours.size()));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // Unloaded inside the loop so that the next case's open() builds the window anew, without
        // this case's rows and tour numbers.
        ui::forms().unload<SEVKEKSTRE>();
        keys::settle();
    }
}

TEST_F(StatementOutput, TheFirstBlocksFormulasMergesAndTotals) {
    // Two load lines and an expense on one day, then a line two days later: the grid lists
    // revenue, revenue, expense, revenue, which the tours 1, 1, 1, 2 cut after the third row.
    saveShipment(2, {supplierExpense(kDay, QStringLiteral("E1"))});
    saveShipment(1, {}, kDay.addDays(2));
    SEVKEKSTRE* w = open();
    w->CmbPlk->setText(shipmentdata::kPlate);
    show(w);
    ASSERT_EQ(w->GRID1->Rows(), 5);
    tours(w, {"1", "1", "1", "2"});
    keys::click(w->StyleButon1);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    excel::Workbook b = book();
    excel::Sheet s = b.sheet(1);
    // Data 6 to 8, the first block 9 to 13 with its totals, data 14, the last block 15 to 19.
    EXPECT_EQ(s.formula(excel::CellAddress("C11")), QStringLiteral("=C10- C9"));
    EXPECT_EQ(s.formula(excel::CellAddress("C13")), QStringLiteral("=(C12/ C11)*100"));
    EXPECT_EQ(statementCellText(s, "B9"), QStringLiteral("GİDİŞ KM."));
    EXPECT_EQ(statementCellText(s, "B10"), QStringLiteral("DÖNÜŞ KM."));
    EXPECT_EQ(statementCellText(s, "B11"), QStringLiteral("YAPILAN KM."));
    EXPECT_EQ(statementCellText(s, "B12"), QStringLiteral("MOTORİN"));
    EXPECT_EQ(statementCellText(s, "B13"), QStringLiteral("YAKIT %"));
    for (const char* c : {"C9", "C10", "C12"}) EXPECT_EQ(s.value(excel::CellAddress(c)), QVariant(0.0)) << c;
    EXPECT_EQ(statementCellText(s, "F9"), QStringLiteral("GELİR TOP."));
    // The tour's own sums: two lines of 25 make 50, the expense is 100, the net is -50. The
    // expense total stands in column H, the other two in G.
    EXPECT_EQ(s.value(excel::CellAddress("G9")), QVariant(50.0));
    EXPECT_EQ(statementCellText(s, "F10"), QStringLiteral("GİDER TOP."));
    EXPECT_EQ(s.value(excel::CellAddress("H10")), QVariant(100.0));
    EXPECT_EQ(statementCellText(s, "F11"), QStringLiteral("NET KAZANÇ"));
    EXPECT_EQ(s.value(excel::CellAddress("G11")), QVariant(-50.0));
    // The last tour: its own line only.
    EXPECT_EQ(s.value(excel::CellAddress("G15")), QVariant(25.0));
    EXPECT_EQ(statementCellText(s, "B18"), QStringLiteral("YAKIT"));
    for (const char* c : {"C15", "C16", "C18"}) EXPECT_EQ(s.value(excel::CellAddress(c)), QVariant()) << c;
    // The summary from row 21: the vehicle's revenue, its expense types, the window's net.
    EXPECT_EQ(statementCellText(s, "F21"), QStringLiteral("SEVKİYAT GELİRLERİ"));
    // The summary runs across the tours: three lines of 25 make 75, less the expense of 100 gives
    // the net of -25.
    EXPECT_EQ(s.value(excel::CellAddress("H21")), QVariant(75.0));
    EXPECT_EQ(statementCellText(s, "F22"), QStringLiteral("OTOYOL VE KÖPRÜ"));
    EXPECT_EQ(s.value(excel::CellAddress("H22")), QVariant(100.0));
    EXPECT_EQ(statementCellText(s, "F23"), QStringLiteral("NET KAZANÇ"));
    EXPECT_EQ(s.value(excel::CellAddress("H23")), QVariant(-25.0));
    // Nothing of the window changed.
    EXPECT_EQ(w->GRID1->TextMatrix(4, 10), QStringLiteral("2"));

    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.first());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "C11"), "f:=C10- C9");
    EXPECT_EQ(d.cell(1, "C13"), "f:=(C12/ C11)*100");
    // contains() is enough here, since the test of the tour blocks compares the whole list of
    // merges.
    EXPECT_TRUE(d.merges(1).contains("A9:A13"));
    EXPECT_TRUE(d.merges(1).contains("D9:E13"));
    EXPECT_EQ(d.cell(1, "A9"), "s:TUR SONU");
}

TEST_F(StatementOutput, ATourOfExpensesOnlyHasNoRevenueAndANegativeNet) {
    // One revenue row and one expense row, numbered 1 and 2 below, so that the second tour has no
    // revenue at all.
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    SEVKEKSTRE* w = open();
    show(w);
    tours(w, {"1", "2"});
    keys::click(w->StyleButon1);
    keys::settle();
    excel::Workbook b = book();
    excel::Sheet s = b.sheet(1);
    // Data 6, block 7-11, data 12, last block 13-17.
    EXPECT_EQ(s.value(excel::CellAddress("G13")), QVariant(0.0));
    EXPECT_EQ(s.value(excel::CellAddress("H14")), QVariant(100.0));
    EXPECT_EQ(s.value(excel::CellAddress("G15")), QVariant(-100.0));
}

// ---- the vehicle summary ----

TEST_F(StatementOutput, TheSummaryOfAPlate) {
    // A second vehicle record with the same plate, with revenue of its own.
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sil) VALUES (15, ?, 0)"), {shipmentdata::kPlate});
    // Two expense types of one name, and a type known only among the international ones.
    db().execute(QStringLiteral("UPDATE Masraf_Tanim_Yd SET Masraf_Tanim = 'OTOYOL VE KÖPRÜ' WHERE Masraf_Kod = 4"));
    // The net amounts are 118 - 18 = 100, 59 - 9 = 50 and 11.80 - 1.80 = 10. The first two types
    // now share a name, so they are expected as one line of 150.
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1")),
                     supplierExpense(kDay, QStringLiteral("E2"), QStringLiteral("4     -   BAKIM"), "59,00", "9,00"),
                     supplierExpense(kDay, QStringLiteral("E3"), QStringLiteral("7     -   HARCIRAH"), "11,80", "1,80")});
    const qint64 other = saveShipment(1);
    // Moves the second shipment's revenue to vehicle 15, and 30 tells it from the 25 of the first.
    // Two vehicles under one plate give two revenue lines, not one of 55.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Arac_No = 15, Tutar_Ytl = 30 WHERE Sefer_No = ?"), {other});
    // Outside the range, and of another plate: not summed.
    saveShipment(1, {supplierExpense(QDate(2009, 8, 3), QStringLiteral("E4"))}, QDate(2009, 8, 3));
    expenseOutsideShipment(kDay, 40, 3, 12);

    // Calls the store without the window and turns each line into text in the order it comes, with
    // "gelir" for a revenue line and the type's name for an expense, so that one comparison covers
    // order, names and amounts.
    const auto summary = [&](const QString& plate) {
        QStringList lines;
        shipmentreports::store::eachVehicleSummaryLine(
            db(), plate, QDate(2009, 7, 1), QDate(2009, 7, 31), [&](const shipmentreports::store::SummaryLine& l) {
                lines << (l.revenue ? QStringLiteral("gelir") : l.name) + QStringLiteral(" ") + QString::number(l.amount);
            });
        return lines;
    };
    EXPECT_EQ(summary(shipmentdata::kPlate),
              (QStringList{"gelir 25", "gelir 30", "HARCIRAH 10", "OTOYOL VE KÖPRÜ 150"}));
    // Blanks around the plate make no difference: the same four lines are found.
    EXPECT_EQ(summary(QStringLiteral(" ") + shipmentdata::kPlate + QStringLiteral(" ")).size(), 4);
    EXPECT_EQ(summary(shipmentdata::kTrailer), QStringList{"OTOYOL VE KÖPRÜ 40"});
    // An empty plate means no vehicle here, not all of them.
    EXPECT_TRUE(summary(QString()).isEmpty());

    // The report: the account filter and the tours change nothing of it.
    SEVKEKSTRE* w = open();
    w->CmbPlk->setText(shipmentdata::kPlate);
    w->CmbGon->setText(QStringLiteral("GÖNDEREN A.Ş."));
    show(w);
    // The account filter leaves the two revenue lines in the grid, yet the summary below still
    // lists the plate's expenses.
    ASSERT_EQ(w->GRID1->Rows(), 3);
    keys::click(w->StyleButon1);
    keys::settle();
    excel::Workbook b = book();
    excel::Sheet s = b.sheet(1);
    // Data 6 and 7, the block 8-12, the summary from 14.
    EXPECT_EQ(statementCellText(s, "F14"), QStringLiteral("SEVKİYAT GELİRLERİ"));
    EXPECT_EQ(statementCellText(s, "F15"), QStringLiteral("SEVKİYAT GELİRLERİ"));
    EXPECT_EQ(statementCellText(s, "F16"), QStringLiteral("HARCIRAH"));
    EXPECT_EQ(statementCellText(s, "F17"), QStringLiteral("OTOYOL VE KÖPRÜ"));
    EXPECT_EQ(statementCellText(s, "F18"), QStringLiteral("NET KAZANÇ"));
    // The net is that of the filtered window, 25 + 30 = 55. Taken from the summary lines it would
    // be 55 - 160 = -105.
    EXPECT_EQ(s.value(excel::CellAddress("H18")), QVariant(55.0));
}

TEST_F(StatementOutput, AnEmptyPlateGivesOnlyTheNet) {
    saveShipment(1);
    SEVKEKSTRE* w = open();
    show(w);
    keys::click(w->StyleButon1);
    keys::settle();
    excel::Workbook b = book();
    excel::Sheet s = b.sheet(1);
    // Without a plate the summary has no vehicle lines, so NET KAZANÇ moves up to its first row:
    // data 6, block 7 to 11, blank 12, net 13.
    EXPECT_EQ(statementCellText(s, "B3"), QString());
    EXPECT_EQ(statementCellText(s, "F13"), QStringLiteral("NET KAZANÇ"));
    EXPECT_EQ(s.value(excel::CellAddress("H13")), QVariant(25.0));
    for (const char* c : {"F12", "H12", "F14", "H14"}) EXPECT_EQ(statementCellText(s, c), QString()) << c;
}

TEST_F(StatementOutput, BothOutputsWriteNothing) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    // Taken after the shipment is saved and before the window opens, so that the comparison covers
    // opening, listing, both outputs and closing.
    const QStringList configBefore = contentsOf(config());
    const QStringList companyBefore = contentsOf(db());
    SEVKEKSTRE* w = open();
    w->CmbPlk->setText(shipmentdata::kPlate);
    show(w);
    keys::click(w->Command3);
    keys::click(w->StyleButon1);
    keys::click(w->Command1);
    keys::settle();
    // Shows that both outputs really ran. Without it, unchanged tables would prove nothing.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(db()), companyBefore);
}

}  // namespace
