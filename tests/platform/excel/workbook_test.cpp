// A workbook made from a template source, filled as the outputs fill theirs,
// read back by the layer and by openpyxl.
#include "platform/apperror.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "../../support/platform/commalocale.h"
#include "../../support/platform/xlsxcheck.h"
#include "support/platform/childprocess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace excel;

namespace {

// Row 4 carries the formats, height, merge and formula that fillList copies down; row 7 holds a
// footer with a merge of its own, and F10 sums a range wider than the filled rows. The expected
// values in the first two tests are worked out from this text, so a change here changes them too.
const char* const ListSource = R"SRC(# a list with a prototype row 4
sheet "Liste"
orientation landscape
width A 11
width D 30
height 4 18
style title bold size=14 align=center
style head bold border=thin fill=D9D9D9 align=center
style money format="#,##0.00" border=thin
style day format="dd.mm.yyyy" border=thin
text A1 "SEFER LİSTESİ" title
merge A1:F1
text A3 "Tarih" head
text B3 "Sefer No." head
text C3 "Gönderen" head
text E3 "Tutar" head
text F3 "Toplam" head
format A4 day
format E4:F4 money
merge C4:D4
formula F4 "=E4*2" money
text C7 "Dipnot" head
merge C7:D7
formula F10 "=SUM(F4:F8)" money
)SRC";

QByteArray fileHash(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every test gets a fresh temporary folder that goes away with the fixture, so file names such as
// out.xlsx can be used again in several tests.
class ExcelWorkbook : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString makeTemplate() const {
        const QString t = path("Liste.xlsx");
        buildFromSource(QString::fromUtf8(ListSource), "Liste").save(t);
        return t;
    }
};

// The shipment-list way: copy the prototype row down before filling it, then
// delete a column the user did not choose and unmerge the row below the data.
QString fillList(const QString& templatePath, const QString& out) {
    // The template is opened and the result saved under another path, which is what lets the
    // caller check that the template file stays as it was.
    Workbook book = Workbook::open(templatePath);
    Sheet s = book.sheet(1);
    const QString senders[] = {"İSTANBUL ĞÜŞİÖÇ Ltd.", "Kırıkkale ığüşiöç", "Satır 1\nSatır 2"};
    // Data rows are i + 3, that is rows 4, 5 and 6, directly below the headings in row 3.
    for (int i = 1; i <= 3; ++i) {
        const int r = i + 3;
        // The row is copied while it is still unfilled, so the next row starts as a clean
        // prototype. The last pass copies nothing: a copy of row 6 would land on row 7 and wipe
        // out the footer.
        if (i < 3) s.copyRows(r, r, r + 1);
        s.setDate({r, 1}, QDate(2024, 3, i));
        s.setText({r, 2}, QString("S-%1").arg(i));
        s.setText({r, 3}, senders[i - 1]);
        s.setNumber({r, 5}, 1234.5 * i);
    }
    // Takes away C7:D7, the footer's merge, so it must not appear among the merges read back
    // later.
    s.unmerge(RangeAddress::rows(7, 7));
    // Done after the filling, because the column numbers used above are those of the template.
    // From here on, C is B, E is D and F is E, and the merge C4:D4 becomes B4:C4.
    s.deleteColumns(2);  // "Sefer No." goes; the columns to its right move left
    // The whole row is made bold while G9 is still empty; the text put there next has to show the
    // row's format. The address G9 already counts from the columns left after the deletion.
    s.setBold("9:9");
    s.setText("G9", "kalın");
    book.save(out);
    return out;
}

}  // namespace

TEST_F(ExcelWorkbook, FilledTemplateReadsBackThroughTheLayer) {
    const QString tpl = makeTemplate();
    // Taken before the filling, so that the comparison below covers opening, editing and saving.
    const QByteArray before = fileHash(tpl);
    Workbook book = Workbook::open(fillList(tpl, path("out.xlsx")));
    EXPECT_EQ(fileHash(tpl), before) << "the template must not change";

    Sheet s = book.sheet("Liste");
    EXPECT_EQ(s.text("A1"), "SEFER LİSTESİ");
    EXPECT_EQ(s.value("A4"), QVariant(QDate(2024, 3, 1)));
    EXPECT_EQ(s.value("A6"), QVariant(QDate(2024, 3, 3)));
    EXPECT_EQ(s.text("B4"), "İSTANBUL ĞÜŞİÖÇ Ltd.");
    EXPECT_EQ(s.text("B6"), "Satır 1\nSatır 2");
    // Second data row: 1234.5 * 2 = 2469. The amount was written to column E and moved to D.
    EXPECT_EQ(s.value("D5"), QVariant(2469.0));
    EXPECT_EQ(s.text("B3"), "Gönderen");
    // Copied rows carry formulas (moved), formats and heights of the prototype.
    EXPECT_EQ(s.formula("E4"), "=D4*2");
    // The prototype's F4 holds =E4*2. Two copies down make it =E6*2 in F6, and the deleted column
    // then moves both the cell and its reference one to the left.
    EXPECT_EQ(s.formula("E6"), "=D6*2");
    EXPECT_EQ(s.format("A6").numberFormat, "dd.mm.yyyy");
    EXPECT_EQ(s.format("D6").numberFormat, "#,##0.00");
    EXPECT_EQ(s.format("D6").left, BorderStyle::Thin);
    // The template sets a height for row 4 only, so 18 here shows that copying rows takes the
    // height along.
    EXPECT_EQ(s.rowHeight(6), 18);
    // The rows of the sum stay 4 to 8 because copyRows overwrites the rows below and inserts none;
    // only the column letter moves.
    EXPECT_EQ(s.formula("E10"), "=SUM(E4:E8)");
    // A1:F1 has shrunk by the deleted column, the merge of row 4 is there once for each data row,
    // and row 7 has none left.
    EXPECT_EQ(s.merges(), (QList<RangeAddress>{"A1:E1", "B4:C4", "B5:C5", "B6:C6"}));
    EXPECT_TRUE(s.format("A3").bold);
    EXPECT_EQ(s.format("A3").fill, QColor("#D9D9D9"));
    EXPECT_EQ(s.format("A1").hAlign, HAlign::Center);
    EXPECT_EQ(s.format("A1").fontSize, 14);
    EXPECT_TRUE(s.format("G9").bold);
    EXPECT_EQ(s.columnWidth(3), 30);  // D moved to C
    EXPECT_EQ(s.orientation(), Orientation::Landscape);
}

// Checks the same output with a reader that shares no code with the layer, so that a mistake made
// alike in writing and in reading cannot hide. The letter before the colon in a dumped cell tells
// its kind: s text, d date, n number, f formula.
TEST_F(ExcelWorkbook, FilledTemplateReadsBackThroughOpenpyxl) {
    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const auto d = xlsxcheck::dump(fillList(makeTemplate(), path("out.xlsx")));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.sheet(1).value("name").toString(), "Liste");
    EXPECT_EQ(d.cell(1, "A1"), "s:SEFER LİSTESİ");
    // The sheet was given a plain date; openpyxl hands it back as a date with the time at
    // midnight.
    EXPECT_EQ(d.cell(1, "A4"), "d:2024-03-01T00:00:00");
    EXPECT_EQ(d.cell(1, "A5"), "d:2024-03-02T00:00:00");
    EXPECT_EQ(d.cell(1, "B5"), "s:Kırıkkale ığüşiöç");
    EXPECT_EQ(d.cell(1, "B6"), "s:Satır 1\nSatır 2");
    // Third data row: 1234.5 * 3 = 3703.5.
    EXPECT_EQ(d.cell(1, "D6"), "n:3703.5");
    EXPECT_EQ(d.cell(1, "E5"), "f:=D5*2");
    EXPECT_EQ(d.cell(1, "E10"), "f:=SUM(E4:E8)");
    EXPECT_EQ(d.cell(1, "B2"), "");  // "Sefer No." went with its column
    EXPECT_EQ(d.merges(1), (QStringList{"A1:E1", "B4:C4", "B5:C5", "B6:C6"}));
    EXPECT_EQ(d.numberFormat(1, "D6"), "#,##0.00");
    EXPECT_TRUE(d.bold(1, "A3"));
    EXPECT_TRUE(d.bold(1, "G9"));
    EXPECT_FALSE(d.bold(1, "B4"));
    EXPECT_EQ(d.width(1, "A"), 11);
    EXPECT_EQ(d.width(1, "C"), 30);
    EXPECT_EQ(d.height(1, 5), 18);
    EXPECT_EQ(d.orientation(1), "landscape");
}

// Each kind of failure must reach the caller as an AppError with its own number, since callers can
// tell them apart by nothing else here than that number.
TEST_F(ExcelWorkbook, FailuresCarryTheirOwnNumbers) {
    // Runs the call and gives the number of the AppError it throws, or 0 when it throws nothing.
    // An exception of another type is not caught and fails the test.
    auto numberOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const AppError& e) {
            return e.number;
        }
        return 0;
    };
    // A file that exists but holds no package, to keep "unreadable" apart from "not found".
    QFile junk(path("junk.xlsx"));
    junk.open(QIODevice::WriteOnly);
    junk.write("this is no workbook");
    junk.close();
    // A new workbook already has one sheet, which is why sheet(1) works here and sheet(2) fails
    // below.
    Workbook book;
    Sheet s = book.sheet(1);
    EXPECT_EQ(numberOf([&] { Workbook::open(path("missing.xlsx")); }), err::FileNotFound);
    EXPECT_EQ(numberOf([&] { Workbook::open(path("junk.xlsx")); }), err::TemplateUnreadable);
    // Rows and columns count from 1: an empty address, row 0 in "B0" and column 0 in {1, 0} are
    // all refused.
    EXPECT_EQ(numberOf([&] { s.setText("", "x"); }), err::CellAddressRejected);
    EXPECT_EQ(numberOf([&] { s.setNumber("B0", 1); }), err::CellAddressRejected);
    EXPECT_EQ(numberOf([&] { s.setText({1, 0}, "x"); }), err::CellAddressRejected);
    EXPECT_EQ(numberOf([&] { book.sheet(2); }), err::SubscriptOutOfRange);
    EXPECT_EQ(numberOf([&] { book.sheet("Yok"); }), err::SubscriptOutOfRange);
    // Saving does not create the folders that are absent from the path.
    EXPECT_EQ(numberOf([&] { book.save(path("no/such/folder/x.xlsx")); }), err::PathFileAccess);
    // The source uses a style it never declared, which makes the whole template unreadable instead
    // of leaving the cell plain.
    EXPECT_EQ(numberOf([&] { buildFromSource("text A1 \"x\" nostyle"); }), err::TemplateUnreadable);
}

// Follows one sum, one reference from another sheet, one merge and one row height through an
// insertion and two deletions. Each step starts from the result of the one before, so the row
// numbers below depend on the order.
TEST_F(ExcelWorkbook, InsertedAndDeletedRowsKeepFormulasAndMergesInStep) {
    Workbook book;
    Sheet s = book.sheet(1);
    Sheet other = book.addSheet("Özet");
    for (int r = 2; r <= 5; ++r) s.setNumber({r, 1}, r);
    s.setFormula("A7", "=SUM(A2:A5)");
    other.setFormula("A1", "=Sayfa1!A5*2");
    s.merge("B3:C4");
    s.setRowHeight(4, 30);

    // The new rows go in before row 3. Row 3 becomes 5, row 5 becomes 7 and the sum in A7 moves to
    // A9, while its range grows from A2:A5 to A2:A7 because the insertion lies inside it.
    s.insertRows(3, 2);  // two rows inside the summed range
    EXPECT_EQ(s.formula("A9"), "=SUM(A2:A7)");
    // References from other sheets have to follow as well: the cell they mean is now in row 7.
    EXPECT_EQ(other.formula("A1"), "=Sayfa1!A7*2");
    EXPECT_EQ(s.value("A7"), QVariant(5.0));
    EXPECT_EQ(s.merges(), (QList<RangeAddress>{"B5:C6"}));
    EXPECT_EQ(s.rowHeight(6), 30);

    // A reference to a single deleted cell has nothing left to point at and turns into #REF!,
    // while a range that loses its last row only shrinks, from A2:A7 to A2:A6.
    s.deleteRows(7, 1);  // the row A7 points at
    EXPECT_EQ(other.formula("A1"), "=Sayfa1!#REF!*2");
    EXPECT_EQ(s.formula("A8"), "=SUM(A2:A6)");
    // The merge B5:C6 loses its upper row and lives on as B5:C5. The sum moves up to A7 and its
    // range loses one more row.
    s.deleteRows(5, 1);  // half of the merge
    EXPECT_EQ(s.merges(), (QList<RangeAddress>{"B5:C5"}));
    // The formula started this step in A8 and has moved up, and nothing may be left behind below
    // it.
    EXPECT_TRUE(s.value("A9").isNull());
    EXPECT_EQ(s.formula("A7"), "=SUM(A2:A5)");
}

// Row 4 is both a source and a target here. If rows were written one after the other from the live
// sheet, row 4 would already hold "prototype" when it was copied, and "below" would be lost.
TEST_F(ExcelWorkbook, CopiedBlockOfRowsReplacesTheRowsBelowEvenWhenOverlapping) {
    Workbook book;
    Sheet s = book.sheet(1);
    s.setText("A3", "prototype");
    s.setFormula("B3", "=A3&\"!\"");
    s.setText("A4", "below");
    s.merge("C4:D4");
    s.setText("A5", "old");
    s.merge("A5:B5");
    // rows 3..4 onto 4..5: the prototype and the row below it move down one row
    s.copyRows(3, 4, 4);
    EXPECT_EQ(s.text("A4"), "prototype");
    // The relative reference goes down by the same one row as its cell, from A3 to A4.
    EXPECT_EQ(s.formula("B4"), "=A4&\"!\"");
    EXPECT_EQ(s.text("A5"), "below");
    EXPECT_EQ(s.text("A3"), "prototype");
    // The merge C4:D4 travels with its row to row 5. The old A5:B5 goes, because a target row is
    // replaced together with its merges, and row 4 takes over from row 3, which has none.
    EXPECT_EQ(s.merges(), (QList<RangeAddress>{"C5:D5"}));
}

// A workbook the layer did not make must be read correctly, and after one edit and a save the
// cells that were not touched must still hold what they held.
TEST_F(ExcelWorkbook, ReadsAndKeepsAWorkbookWrittenByAnotherProgram) {
    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const QString foreign = path("foreign.xlsx");
    QProcess py;
    py.start(xlsxcheck::python(), {"-c", R"PY(
import sys, datetime, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Veri"
ws["A1"] = "Başlık"
ws["A1"].font = Font(bold=True)
ws["A2"] = 12.25
ws["A3"] = datetime.date(2023, 12, 31)
ws["A4"] = "=A2*2"
ws.merge_cells("B1:D1")
ws.column_dimensions["B"].width = 25
wb.create_sheet("İkinci")["C3"] = "ikinci sayfa"
wb.save(sys.argv[1])
)PY", foreign});
    ASSERT_TRUE(childprocess::waitForEnd(py));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();

    Workbook book = Workbook::open(foreign);
    ASSERT_EQ(book.sheetCount(), 2);
    Sheet s = book.sheet(1);
    EXPECT_EQ(s.text("A1"), "Başlık");
    EXPECT_TRUE(s.format("A1").bold);
    EXPECT_EQ(s.value("A2"), QVariant(12.25));
    // The file stores a date as a number with a date format, so getting a QDate back depends on
    // the layer reading the format of the cell.
    EXPECT_EQ(s.value("A3"), QVariant(QDate(2023, 12, 31)));
    EXPECT_EQ(s.formula("A4"), "=A2*2");
    EXPECT_EQ(s.merges(), (QList<RangeAddress>{"B1:D1"}));
    EXPECT_EQ(s.columnWidth(2), 25);
    EXPECT_EQ(book.sheet("İkinci").text("C3"), "ikinci sayfa");

    // One cell is changed so that the save writes an edited book; the checks after it look mostly
    // at cells that were left alone, on both sheets.
    s.setText("A5", "eklendi");
    book.save(path("foreign2.xlsx"));
    const auto d = xlsxcheck::dump(path("foreign2.xlsx"));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "A5"), "s:eklendi");
    EXPECT_EQ(d.cell(1, "A3"), "d:2023-12-31T00:00:00");
    EXPECT_EQ(d.cell(1, "A4"), "f:=A2*2");
    EXPECT_EQ(d.cell(2, "C3"), "s:ikinci sayfa");
}

// In a shared formula only the first cell holds the text, and the others hold just a group index.
// The test writes ordinary formulas, rewrites the package into that form with a script and checks
// that each cell gives its own formula.
TEST_F(ExcelWorkbook, SharedFormulasOfAnExcelFileAreReadCellByCell) {
    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3 is needed to rewrite the package";
    Workbook book;
    Sheet s = book.sheet(1);
    for (int r = 1; r <= 3; ++r) {
        s.setNumber({r, 1}, r);
        // One relative and one absolute reference: A%1 has to move with the row, $A$1 has to stay.
        s.setFormula({r, 2}, QString("=A%1*2+$A$1").arg(r));
    }
    book.save(path("plain.xlsx"));
    // Excel writes such a column as one shared formula and two references to it.
    QProcess py;
    // B1 keeps its text and gets the range B1:B3 and index 0; B2 and B3 are left as empty elements
    // with the same index. The script prints how many shared elements it made.
    py.start(xlsxcheck::python(), {"-c", R"PY(
import sys, zipfile, re
src, dst = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w") as zout:
    for item in zin.infolist():
        data = zin.read(item.filename)
        if item.filename == "xl/worksheets/sheet1.xml":
            text = data.decode()
            text = text.replace("<f>A1*2+$A$1</f>", '<f t="shared" ref="B1:B3" si="0">A1*2+$A$1</f>')
            text = re.sub(r"<f>A[23]\*2\+\$A\$1</f>", '<f t="shared" si="0"/>', text)
            data = text.encode()
            print(text.count('t="shared"'))
        zout.writestr(item, data)
)PY", path("plain.xlsx"), path("shared.xlsx")});
    ASSERT_TRUE(childprocess::waitForEnd(py));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    // The script looks for the exact text the layer writes. If that text changed, nothing would be
    // replaced and the checks below would pass on plain formulas, so the count is checked first.
    ASSERT_EQ(py.readAllStandardOutput().trimmed(), "3") << "the package was not rewritten";

    const Workbook shared = Workbook::open(path("shared.xlsx"));
    EXPECT_EQ(shared.sheet(1).formula("B1"), "=A1*2+$A$1");
    // B3 has no text of its own: it is B1's formula moved down two rows, so A1 becomes A3 and $A$1
    // stays.
    EXPECT_EQ(shared.sheet(1).formula("B3"), "=A3*2+$A$1");
}

// The file must hold sizes with a decimal point whatever the locale. The test writes under the
// normal locale, then reads and writes under a comma locale, then reads once more under the normal
// one.
TEST_F(ExcelWorkbook, FractionalSizesDoNotFollowTheDesktopsDecimalComma) {
    {
        Workbook book;
        Sheet s = book.sheet(1);
        s.setText("A1", "genişlik");
        // The fractions used in this test are exact in binary (9.140625 is 9 + 9/64), so they can
        // be compared for equality without a tolerance.
        s.setColumnWidth(1, 9.140625);
        s.setRowHeight(2, 12.75);
        s.setFont("A1", "Arial", 10.5);
        book.save(path("point.xlsx"));
    }
    {
        // The comma applies only while this object lives; the inner block ends it before the last
        // reading.
        const CommaDecimals comma;
        if (!comma.reason.empty()) GTEST_SKIP() << comma.reason;
        // Read under the comma: "9.140625" must not stop at the point.
        Workbook book = Workbook::open(path("point.xlsx"));
        Sheet s = book.sheet(1);
        EXPECT_EQ(s.columnWidth(1), 9.140625);
        EXPECT_EQ(s.rowHeight(2), 12.75);
        EXPECT_EQ(s.format("A1").fontSize, 10.5);
        // Written under the comma.
        s.setColumnWidth(3, 20.5);
        s.setRowHeight(3, 15.25);
        s.setFont("B1", "Arial", 11.25);
        book.save(path("comma.xlsx"));
    }
    // Read back where the point is the decimal sign anyway.
    const Workbook book = Workbook::open(path("comma.xlsx"));
    const Sheet s = book.sheet(1);
    EXPECT_EQ(s.columnWidth(1), 9.140625);
    EXPECT_EQ(s.columnWidth(3), 20.5);
    EXPECT_EQ(s.rowHeight(2), 12.75);
    EXPECT_EQ(s.rowHeight(3), 15.25);
    EXPECT_EQ(s.format("A1").fontSize, 10.5);
    EXPECT_EQ(s.format("B1").fontSize, 11.25);
    // A plain return and not a skip: the checks above have already run and count without Python.
    if (xlsxcheck::python().isEmpty()) return;
    const auto d = xlsxcheck::dump(path("comma.xlsx"));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.width(1, "C"), 20.5);
    EXPECT_EQ(d.height(1, 3), 15.25);
}

// A number format and whether a number under it has to be read as a date.
struct DateFormatCase {
    const char* code;
    bool date;
};

// Letters such as d, m, y and h make a date format only when they stand for themselves. Those in
// quotes, after a backslash, after an underscore (a gap as wide as that letter) or after an
// asterisk (a fill) do not count, so the YTL amounts stay numbers.
TEST_F(ExcelWorkbook, OnlyFormatsWithDateLettersOfTheirOwnShowDates) {
    const std::vector<DateFormatCase> cases = {
        {"dd.mm.yyyy", true},
        {"[$-41F]d mmmm yyyy;@", true},
        {"dd/mm/yyyy\\ hh:mm", true},
        {"[h]:mm:ss", true},
        {"dd.mm.yyyy_)", true},
        {"#,##0.00 _T_L", false},
        {"#,##0.00 _Y_T_L_-", false},
        {"_-* #,##0.00 _Y_T_L_-;\\-* #,##0.00 _Y_T_L_-;_-* \"-\"?? _Y_T_L_-;_-@_-", false},
        {"#,##0.00 \"YTL\";[Red]-#,##0.00 \"YTL\"", false},
        {"#,##0.00 _m_s;[Red]-#,##0.00 _m_s", false},
        {"#,##0.00\\ \\Y\\T\\L", false},
        {"0*y", false},  // filled with y
        {"General", false},
    };
    const QDate day(2024, 2, 29);
    // Sheets store a date as a count of days, and for dates after February 1900 the count starts
    // at 30 December 1899. 29 February 2024 gives 45351.
    const double serial = double(QDate(1899, 12, 30).daysTo(day));
    Workbook book;
    Sheet s = book.sheet(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const int row = int(i) + 1;
        const QString code = QString::fromUtf8(cases[i].code);
        // Both cells of the row get the format. Column 1 then takes the bare serial number and
        // column 2 a real date, so reading and writing are tested with the same code.
        s.setNumberFormat(RangeAddress(CellAddress(row, 1), CellAddress(row, 2)), code);
        s.setNumber({row, 1}, serial);
        s.setDate({row, 2}, day);
    }
    book.save(path("formats.xlsx"));
    const Workbook reopened = Workbook::open(path("formats.xlsx"));
    // The same checks run on the sheet in memory and on the saved file, as the format is judged in
    // both.
    for (const Sheet& sheet : {s, reopened.sheet(1)}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            const int row = int(i) + 1;
            SCOPED_TRACE(cases[i].code);
            if (cases[i].date) {
                EXPECT_EQ(sheet.value({row, 1}), QVariant(day));
                // The text has one fixed form, day.month.year, even where the format is something
                // like [h]:mm:ss.
                EXPECT_EQ(sheet.text({row, 1}), "29.02.2024");
                EXPECT_EQ(sheet.format({row, 2}).numberFormat, QString::fromUtf8(cases[i].code));
            } else {
                EXPECT_EQ(sheet.value({row, 1}), QVariant(serial));
                EXPECT_EQ(sheet.text({row, 1}), QString::number(serial, 'g', 15));
                // A date written there gets a date format of its own.
                EXPECT_EQ(sheet.format({row, 2}).numberFormat, "mm-dd-yy");
            }
            // What was written as a date reads back as one under both kinds of format.
            EXPECT_EQ(sheet.value({row, 2}), QVariant(day));
        }
    }
}
