// The summary table's workbook read back: the rows by page (25 to 28 rows
// make one or two pages), the page subtotals and the grand total at their
// markers, the code columns one character a cell, the grand distance equal to
// the column's sum, and a template page without its subtotal marker.
#include <QFile>

#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/text/format.h"
#include "summaries/ICMAL.h"
#include "summarydata.h"
#include "support/platform/xlsxcheck.h"

namespace {

class SummaryBook : public SummaryData {
protected:
    SummaryBook() {
        serveTemplate(QStringLiteral("icmalYD"));
        catchWorkbooks();
    }
    // n trips to n cities (one row each), trip i of i * 100 km and i tons.
    void writeRows(int n) {
        std::vector<Line> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back({.sefer = i, .mesafe = 100.0 * i, .kg = 1000.0 * i, .ytl = 10.5 * i, .usd = double(i),
                             .bosIlce = QStringLiteral("ŞEHİR %1").arg(i)});
        write(lines);
    }
    // The window on March 2009, "Excel" pressed; the workbook it opened.
    excel::Workbook export_() {
        opened.clear();
        ICMAL* w = ui::forms().show<ICMAL>();
        keys::settle();
        w->DtBas->setValue(QDate(2009, 3, 1));
        w->DtBit->setValue(QDate(2009, 3, 31));
        keys::click(w->Command4);
        keys::click(w->Command1);
        keys::settle();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        if (opened.size() != 1) throw std::runtime_error("no workbook opened");
        return excel::Workbook::open(opened.front());
    }
    static double number(const excel::Sheet& s, const QString& cell) { return s.value(cell).toDouble(); }
};

TEST_F(SummaryBook, RowsGoByPageWithSubtotalsAndAGrandTotal) {
    const struct {
        int rows;
        bool secondPage;              // a copy of the page at row 51
        QList<int> subtotalRows;      // rows of "T" that get sums
        int grandRow;
        int lastRow;                  // sheet row of the last summary row
    } cases[] = {
        {1, false, {35}, 37, 8},
        {25, false, {35}, 37, 32},
        {26, true, {35}, 37, 33},
        {27, true, {35}, 37, 34},
        {28, true, {35, 85}, 87, 58},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rows);
        clearTrips();
        writeRows(k.rows);
        const excel::Workbook book = export_();
        const excel::Sheet s = book.sheet(1);
        EXPECT_EQ(s.text("A51") == QStringLiteral("YURT İÇİ EŞYA TAŞIMACILIĞI İCMAL TABLOSU"), k.secondPage);
        EXPECT_FALSE(s.text("A101") == QStringLiteral("YURT İÇİ EŞYA TAŞIMACILIĞI İCMAL TABLOSU"));
        EXPECT_EQ(s.text(excel::CellAddress(k.lastRow, 18)), QStringLiteral("ŞEHİR %1").arg(k.rows));
        EXPECT_EQ(s.text(excel::CellAddress(k.lastRow + 1, 18)), QString());
        // Each page's subtotal covers its rows; the grand total all of them.
        double tripsSeen = 0, distanceSeen = 0;
        for (int row : k.subtotalRows) {
            EXPECT_EQ(s.text(excel::CellAddress(row, 1)), QStringLiteral("T"));
            tripsSeen += number(s, QStringLiteral("S%1").arg(row));
            distanceSeen += number(s, QStringLiteral("U%1").arg(row));
        }
        const double n = k.rows;
        EXPECT_EQ(tripsSeen, n);
        EXPECT_EQ(distanceSeen, 100 * n * (n + 1) / 2);
        const QString g = QString::number(k.grandRow);
        EXPECT_EQ(s.text("A" + g), QStringLiteral("TT"));
        EXPECT_EQ(number(s, "S" + g), n);
        EXPECT_EQ(number(s, "T" + g), n * (n + 1) / 2);
        EXPECT_EQ(number(s, "U" + g), distanceSeen);   // the column's sum
        EXPECT_DOUBLE_EQ(number(s, "V" + g), 10.5 * n * (n + 1) / 2);
        EXPECT_EQ(number(s, "W" + g), n * (n + 1) / 2);
        if (k.rows == 28) {
            // The 28th row meets page one's marker and goes on at page two's first summary row.
            EXPECT_EQ(number(s, "S35"), 27);
            EXPECT_EQ(s.text("R58"), QStringLiteral("ŞEHİR 28"));
            EXPECT_EQ(number(s, "S85"), 1);
            EXPECT_EQ(s.text("H53"), s.text("H3"));   // the copied page carries the heading
        }
    }
}

TEST_F(SummaryBook, CodesAreSpreadOneCharacterACell) {
    write({{.sefer = 1, .goods = QStringLiteral("1234567"), .yuk = QStringLiteral("0052"), .bos = QStringLiteral("49")},
           {.sefer = 2, .goods = QStringLiteral("100"), .bos = QStringLiteral("33"), .bosIlce = QStringLiteral("PARİS")}});
    const excel::Workbook book = export_();
    const excel::Sheet s = book.sheet(1);
    QStringList row8, row9;
    for (const char* col : {"C", "D", "E", "F", "G", "I", "J", "K", "L", "N", "O", "P", "Q"}) {
        row8 << s.text(QString::fromLatin1(col) + "8");
        row9 << s.text(QString::fromLatin1(col) + "9");
    }
    EXPECT_EQ(row8, (QStringList{"1", "2", "3", "4", "5", "0", "0", "5", "2", "4", "9", "", ""}));
    EXPECT_EQ(row9, (QStringList{"1", "0", "0", "", "", "0", "0", "5", "2", "3", "3", "", ""}));
    EXPECT_EQ(s.text("H8"), QStringLiteral("UZUN KODLU"));
    EXPECT_EQ(s.text("M8"), QStringLiteral("İSTANBUL"));
    EXPECT_EQ(s.text("R9"), QStringLiteral("PARİS"));
    // Once through an independent reader: texts, numbers and the template's formats.
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.front());
    if (!d.ok()) GTEST_SKIP() << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "A8"), QStringLiteral("s:3"));
    EXPECT_EQ(d.cell(1, "G8"), QStringLiteral("s:5"));
    EXPECT_EQ(d.cell(1, "F9"), QString());
    EXPECT_EQ(d.cell(1, "V8"), QStringLiteral("n:100.0"));
    EXPECT_EQ(d.cell(1, "S37"), QStringLiteral("n:2.0"));
    EXPECT_EQ(d.numberFormat(1, "V8"), QStringLiteral("#,##0.00"));
}

// A template page without "T" in A35 lets the rows run on over it without subtotals.
TEST_F(SummaryBook, APageWithoutItsSubtotalMarkerRunsOn) {
    QFile source(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/icmalYD.tpl"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(source.readAll());
    text.replace(QStringLiteral("text A35 \"T\" mark\n"), QString());
    QDir().mkpath(folder.filePath(QStringLiteral("Sablon")));
    excel::buildFromSource(text).save(folder.filePath(QStringLiteral("Sablon/icmalYD.xlsx")));
    writeRows(28);
    const excel::Workbook book = export_();
    const excel::Sheet s = book.sheet(1);
    EXPECT_EQ(s.text("R35"), QStringLiteral("ŞEHİR 28"));
    EXPECT_EQ(number(s, "S35"), 1);
    for (int row = 36; row <= 100; ++row) EXPECT_NE(s.text(excel::CellAddress(row, 1)), QStringLiteral("T")) << row;
    // The grand total still lands in the first "TT" row below.
    EXPECT_EQ(number(s, "S37"), 28);
}

}  // namespace
