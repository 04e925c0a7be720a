// The shipped template sources build into workbooks that LibreOffice opens
// without complaint.
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "../../support/platform/xlsxcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace excel;

namespace {

// A folder that does not exist gives an empty list rather than an error, so a wrong
// DRAVONIK_UPDATE_DIR only shows up in the caller's count of built files. The paths come back
// sorted by name.
QStringList templateSources() {
    const QDir dir(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates"));
    QStringList out;
    for (const QString& f : dir.entryList({"*.tpl"}, QDir::Files, QDir::Name)) out << dir.filePath(f);
    return out;
}

}  // namespace

// Follows each name the way the program would: storedTemplateName turns the .xls name into the
// stored .xlsx name, and its base name must have a .tpl source. FATURA.xls, for instance, needs a
// source named after whatever base name the stored file has.
TEST(ExcelTemplates, CatalogueHasASourceForEveryTemplateTheSystemNames) {
    const QStringList names = {"MstrLstYD.xls", "SefListYD.xls", "SevkEkstreYi.xls", "TurRprYi.xls",
                               "SevkDtyYD.xls", "FATURA.xls", "FtrYdUsd.xls", "FtrYdEuro.xls", "FtrYD.xls",
                               "Cekstreyty.xls", "Cekstredky.xls", "SevkDty.xls", "FtrListYD.xls", "Tahsilat.xls",
                               "ikmalYD.xls", "bakimkartYD.xls", "KarZrrYi.xls", "GiderDkmYD.xls", "CMRYD.xls",
                               "AVIS.xls", "AVISYD.xls", "Vrsihb.xls", "Cksihb.xls", "YdSozYD.xls",
                               "icmalYD.xls", "Kpkicmal.xls"};
    for (const QString& n : names) {
        const QString stored = storedTemplateName(n);
        EXPECT_TRUE(stored.endsWith(".xlsx")) << n.toStdString();
        const QString source = QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/") +
                               QFileInfo(stored).completeBaseName() + ".tpl";
        EXPECT_TRUE(QFileInfo::exists(source)) << source.toStdString();
    }
    // A name that already ends in .xlsx comes back unchanged, so converting twice does no harm.
    EXPECT_EQ(storedTemplateName("SefListYD.xlsx"), "SefListYD.xlsx");
}

// The header texts in row 7 must match letter for letter, Turkish capitals included. Renaming a
// header or moving a column in either source breaks this test.
TEST(ExcelTemplates, StatementTemplatesCarryTheHeadersTheExportSearches) {
    for (const char* name : {"Cekstreyty", "Cekstredky"}) {
        const Workbook book = buildFromSourceFile(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/%1.tpl").arg(name));
        const Sheet s = book.sheet(1);
        EXPECT_EQ(s.text("H7"), "TUTAR EURO");
        EXPECT_EQ(s.text("K7"), "YTL BAKİYE");
        EXPECT_EQ(s.text("L7"), "USD BAKİYE");
        EXPECT_EQ(s.text("M7"), "EURO BAKİYE");
    }
    // The two statements share these header cells but not the page direction, so one source cannot
    // simply replace the other.
    EXPECT_EQ(buildFromSourceFile(DRAVONIK_UPDATE_DIR "/templates/Cekstreyty.tpl").sheet(1).orientation(),
              Orientation::Landscape);
    EXPECT_EQ(buildFromSourceFile(DRAVONIK_UPDATE_DIR "/templates/Cekstredky.tpl").sheet(1).orientation(),
              Orientation::Portrait);
}

TEST(ExcelTemplates, EveryBuiltTemplateOpensInLibreOffice) {
    if (xlsxcheck::office().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    QStringList built;
    // Base name of the template to the A1 text held in memory; compared at the end with the first
    // cell of the CSV that LibreOffice wrote.
    QMap<QString, QString> titles;
    for (const QString& src : templateSources()) {
        const QString name = QFileInfo(src).completeBaseName();
        const Workbook book = buildFromSourceFile(src);
        const QString out = dir.filePath(name + ".xlsx");
        book.save(out);
        built << out;
        titles[name] = book.sheet(1).text("A1");
    }
    // The same number as the names listed in the catalogue test above. A new template has to be
    // counted here and named there.
    ASSERT_EQ(built.size(), 26);
    // A formula written without a result is calculated when the file is opened.
    Workbook calc;
    calc.sheet(1).setNumber("A1", 2);
    calc.sheet(1).setFormula("A2", "=A1*21");
    // Letters outside ASCII and a line break inside one cell: the text must survive both the
    // workbook and the quoted CSV field.
    calc.sheet(1).setText("A3", "İğüşöç\nikinci satır");
    calc.save(dir.filePath("calc.xlsx"));
    built << dir.filePath("calc.xlsx");
    const QString csvDir = dir.filePath("csv");
    QString log;
    ASSERT_EQ(xlsxcheck::convertToCsv(built, csvDir, &log), 0) << log.toStdString();
    const auto calcRows = xlsxcheck::readCsv(QDir(csvDir).filePath("calc.csv"));
    // Stops the test before rows 1 and 2 are indexed below.
    ASSERT_GE(calcRows.size(), 3) << log.toStdString();
    // A1 holds 2, so 2 * 21 gives 42 only if LibreOffice calculated the formula itself.
    EXPECT_EQ(calcRows[1].value(0), "42");
    EXPECT_EQ(calcRows[2].value(0), "İğüşöç\nikinci satır");
    for (auto it = titles.begin(); it != titles.end(); ++it) {
        const auto rows = xlsxcheck::readCsv(QDir(csvDir).filePath(it.key() + ".csv"));
        // An empty result means the workbook gave no readable CSV; the test must end here because
        // rows[0] is read next.
        ASSERT_FALSE(rows.isEmpty()) << it.key().toStdString() << "\n" << log.toStdString();
        EXPECT_EQ(rows[0].value(0), it.value()) << it.key().toStdString();
    }
}
