// "Excel" of the CMR window: the note as shown written into CMRYD.xls at the
// cells of the layout "CMR", read back from the workbook the user is shown.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "cmrtest.h"
#include "company/templates.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "support/platform/xlsxcheck.h"

namespace {

class CmrPrint : public CmrTest {
protected:
    CmrPrint() {
        // The update server holds the template as the build makes it.
        serveTemplate(QStringLiteral("CMRYD"));
        catchWorkbooks();
    }
    // The layout "CMR" replaced by these rows (field, cell, state), in ID order.
    struct Row {
        QString field, cell;
        int state;
    };
    void setLayout(const QList<Row>& rows) {
        c().execute("DELETE FROM Dzyn WHERE Dzyn_Adi = 'CMR'");
        for (const Row& r : rows)
            c().execute("INSERT INTO Dzyn (Dzyn_Adi, Alan_Adi, Konum, Durum) VALUES ('CMR', ?, ?, ?)",
                        {r.field, r.cell, r.state});
    }
    // "Excel" pressed; the first sheet of the workbook shown (nullopt when none was).
    std::optional<excel::Workbook> print(CMR* w) {
        opened.clear();
        keys::click(w->StyleButon1);
        keys::settle();
        if (opened.size() != 1) return std::nullopt;
        return excel::Workbook::open(opened.first());
    }
    // Every cell of a sheet that holds a value, as "B4=text".
    static QStringList filled(const excel::Sheet& s) {
        QStringList out;
        for (int r = 1; r <= s.lastRow(); ++r)
            for (int col = 1; col <= s.lastColumn(); ++col)
                if (const QString t = s.text(excel::CellAddress(r, col)); !t.isEmpty())
                    out << excel::CellAddress(r, col).name() + "=" + t;
        return out;
    }
    QByteArray templateHash() {
        QFile f(folder.filePath(QStringLiteral("Sablon/CMRYD.xlsx")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

};

// The shipped layout fills its 49 cells from the boxes as shown (trimmed), the
// date as a date; the hidden total and the key are printed nowhere.
TEST_F(CmrPrint, TheShippedLayoutFillsEveryField) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    QHash<QString, QString> expected;   // field -> text
    const QList<QPair<QString, QWidget*>> boxes = {
        {"Cmr_No", w->TxtCmrNo},       {"Gonderen", w->CmbGndAd},      {"Gonderen_Adr", w->TxtGndAdr},
        {"Gonderen_Sehir", w->TxtGndIl}, {"Gonderen_Ulke", w->TxtGndUlke}, {"Alici", w->CmbAlcAd},
        {"Alici_Adr", w->TxtAlcAdr},   {"Alici_Sehir", w->TxtAlcIl},   {"Alici_Ulke", w->TxtAlcUlke},
        {"Frm2", w->CmbFrm2},          {"Frm2Adres", w->TxtFrm2},      {"Frm2Sehir", w->TxtFrm2Il},
        {"Frm2Ulke", w->TxtFrm2Ulke},  {"Yuk_Adr", w->TxtYukYeri},     {"Bos_Adr", w->TxtBosYeri},
        {"Ek_Bel1", w->TxtEk1},        {"Ek_Bel2", w->TxtEk2},         {"Ek_Bel3", w->TxtEk3},
        {"Plaka", w->CmbPlk},          {"Yuk_Agr", w->TxtAgr},         {"Yuk1", w->TxtYuk1},
        {"Yuk2", w->TxtYuk2},          {"Yuk3", w->TxtYuk3},           {"Yuk4", w->TxtYuk4},
        {"Yuk5", w->TxtYuk5},          {"Yuk1_Ist", w->TxtIst1},       {"Yuk2_Ist", w->TxtIst2},
        {"Yuk3_Ist", w->TxtIst3},      {"Yuk4_Ist", w->TxtIst4},       {"Yuk5_Ist", w->TxtIst5},
        {"Yuk1_Brt", w->TxtBrt1},      {"Yuk2_Brt", w->TxtBrt2},       {"Yuk3_Brt", w->TxtBrt3},
        {"Yuk4_Brt", w->TxtBrt4},      {"Yuk5_Brt", w->TxtBrt5},       {"Yuk1_Hcm", w->TxtHcm1},
        {"Yuk2_Hcm", w->TxtHcm2},      {"Yuk3_Hcm", w->TxtHcm3},       {"Yuk4_Hcm", w->TxtHcm4},
        {"Yuk5_Hcm", w->TxtHcm5},      {"Tal1", w->TxtGndTal1},        {"Tal2", w->TxtGndTal2},
        {"Tal3", w->TxtGndTal3},       {"Tal4", w->TxtGndTal4},        {"Tal5", w->TxtGndTal5},
        {"Duz_Yer", w->TxtDYeri},      {"Sts", w->TxtSts},             {"Karne_No", w->TxtKrn},
    };
    ASSERT_EQ(boxes.size(), 48);
    int i = 0;
    for (const auto& [field, box] : boxes) {
        const QString text = QStringLiteral("D%1 ").arg(++i) + field.left(4);
        editOf(box)->setText("  " + text + " ");
        expected[field] = text;
    }
    expected["Yuk1_Brt"] = "1.250,5 kg";   // as typed, no number formatting
    w->TxtBrt1->setText(" 1.250,5 kg");
    w->TxtTp->setText("GİZLİ TOPLAM");
    w->TxtNo->setText("12345");
    w->DtDTrh->setValue(QDate(2009, 3, 15));
    EnsureTemplate(QStringLiteral("CMRYD.xls"));
    const QByteArray before = templateHash();
    ASSERT_FALSE(before.isEmpty());

    std::optional<excel::Workbook> book = print(w);
    ASSERT_TRUE(book);
    const excel::Sheet s = book->sheet(1);
    const QStringList layout = rowsOf("SELECT Alan_Adi || '|' || Konum FROM Dzyn WHERE Dzyn_Adi = 'CMR' AND Durum = 1");
    ASSERT_EQ(layout.size(), 49);
    for (const QString& row : layout) {
        const QString field = row.section('|', 0, 0), cell = row.section('|', 1);
        if (field == "Duz_Trh") {
            EXPECT_EQ(s.value(excel::CellAddress(cell)).toDate(), QDate(2009, 3, 15));
        } else {
            EXPECT_EQ(s.text(excel::CellAddress(cell)), expected.value(field)) << field.toStdString();
        }
    }
    const QString all = filled(s).join("\n");
    EXPECT_FALSE(all.contains("GİZLİ")) << "the hidden total is never printed";
    EXPECT_FALSE(all.contains("12345")) << "the key is never printed";
    EXPECT_EQ(s.text("A1"), "CMR ULUSLARARASI HAMULE SENEDİ");
    EXPECT_EQ(templateHash(), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());

    // An independent reader sees texts as texts and the date as a date.
    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.first());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "B4"), "s:" + expected["Gonderen"]);
    EXPECT_EQ(d.cell(1, "D22"), "s:1.250,5 kg");
    EXPECT_EQ(d.cell(1, "C36"), "d:2009-03-15T00:00:00");
    EXPECT_TRUE(d.numberFormat(1, "C36").contains("dd")) << d.numberFormat(1, "C36").toStdString();
}

// The layout decides: only active rows of known names (exactly as written)
// print, a field may go into two cells, and of two rows naming one cell the
// later one wins.
TEST_F(CmrPrint, TheLayoutRowsDecideWhatGoesWhere) {
    struct Case {
        const char* name;
        QList<Row> layout;
        QStringList cells;   // every filled cell but the template's own
    };
    const QList<Case> cases = {
        {"an inactive row", {{"Gonderen", "B4", 0}, {"Alici", "B9", 1}}, {"B9=ALICI"}},
        {"one field in two cells", {{"Gonderen", "B4", 1}, {"Gonderen", "D40", 1}}, {"B4=GÖNDEREN", "D40=GÖNDEREN"}},
        {"two rows on one cell, the later wins", {{"Gonderen", "B4", 1}, {"Alici", "B4", 1}}, {"B4=ALICI"}},
        {"names not exactly a field", {{"gonderen", "B4", 1}, {"Gonderen ", "B5", 1}, {"Toplam", "B6", 1},
                                       {"TOPLAM", "B7", 1}, {"TxtNo", "B8", 1}, {"Alici", "", 0}},
         {}},
        {"no rows at all", {}, {}},
    };
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    w->CmbGndAd->setText("GÖNDEREN");
    w->CmbAlcAd->setText("ALICI");
    w->TxtTp->setText("GİZLİ");
    w->TxtNo->setText("7");
    QStringList templateCells;
    {
        setLayout({});
        std::optional<excel::Workbook> plain = print(w);
        ASSERT_TRUE(plain);
        templateCells = filled(plain->sheet(1));
        const excel::Workbook shipped = excel::Workbook::open(folder.filePath(QStringLiteral("Sablon/CMRYD.xlsx")));
        EXPECT_EQ(templateCells, filled(shipped.sheet(1))) << "without rows the template opens unchanged";
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setLayout(k.layout);
        std::optional<excel::Workbook> book = print(w);
        ASSERT_TRUE(book);
        QStringList cells = filled(book->sheet(1));
        for (const QString& t : templateCells) cells.removeOne(t);
        EXPECT_EQ(cells, k.cells);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// A window just opened prints empty texts and the date its picker shows; an
// edited note prints as shown, not as stored.
TEST_F(CmrPrint, ItPrintsWhatTheWindowShows) {
    const qint64 id = addNote({{"Gond_Ad", "KAYITLI"}});
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    std::optional<excel::Workbook> book = print(w);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet(1).text("B4"), "");
    EXPECT_EQ(book->sheet(1).value("C36").toDate(), w->DtDTrh->value());

    enterKey(w, QString::number(id));
    keys::retype(w->CmbGndAd, "EKRANDA");
    book = print(w);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet(1).text("B4"), "EKRANDA");
    EXPECT_EQ(rowsOf("SELECT Gond_Ad FROM CMR"), QStringList{"KAYITLI"});
}

// An active row of a known field without a cell ends the print in the error
// reporter: nothing is shown and no file is left.
TEST_F(CmrPrint, AKnownFieldWithoutACellEndsThePrint) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    setLayout({{"Gonderen", "B4", 1}, {"Alici", "", 1}, {"Plaka", "F14", 1}});
    EXPECT_FALSE(print(w));
    EXPECT_EQ(reportedNumbers().size(), 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(scratch.filePath(QStringLiteral("Belgeler"))).entryList(QDir::Files).isEmpty());
}

}  // namespace
