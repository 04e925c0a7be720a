// The invoice print and the shipment-detail letter: CARI filled and clicked,
// the book read back from the file handed to the user.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "billing/invoicing/store_lines.h"
#include "company/templates.h"
#include "core/words.h"
#include "invoicingfixture.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "support/windows/cardlist.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "support/platform/xlsxcheck.h"
#include "support/windows/contents.h"

using namespace invoicingfixture;
namespace col = billing::invoicing::store::col;

namespace {

// Fixture for both outputs of CARI: Command6 prints the invoice, Command2 the letter. GoogleTest
// builds a new one for each test, so every test starts from the same templates, card details and
// five lines and may delete or replace them freely. The path of each book handed over is read from
// opened, which is why a test checks its size before it calls lastBook.
class Outputs : public InvoicingTest {
protected:
    // Runs after the base constructor, so db() and templatePath can be used here. The card and
    // company texts written below are the ones the tests look for in the cells: Ilce comes back in
    // B10 of the invoice, Sehir in D4 of the letter.
    Outputs() {
        catchWorkbooks();
        for (const char* name : {"FATURA", "FtrYdUsd", "FtrYdEuro", "SevkDtyYD"})
            build(QString::fromLatin1(name), templatePath(QString::fromLatin1(name) + QStringLiteral(".xls")));
        db().execute(QStringLiteral("UPDATE Hesaplar SET Adres = 'ATATÜRK CAD. 1', Sehir = '6', Ilce = 'ÇANKAYA', "
                                    "Vergi_D = 'KIZILAY', Vergi_No = '1234567890' WHERE MID1 = '0001'"));
        db().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'DRAVONİK NAKLİYAT'"));
        // Amounts run 100, 200, 300, 400, 500 on consecutive days from kDay, 1500 together. Only
        // the first line has vehicle 12, plate 34 CD 200; the others have 11, plate 34 AB 100.
        // That difference lets a test tell from which row a plate was taken.
        for (int i = 0; i < 5; ++i) {
            auto l = line("0001", kDay.addDays(i), 100 * (i + 1));
            l.Arac_No = i == 0 ? 12 : 11;
            store(l);
        }
    }
    // Turns a template source into a workbook at the given path. The constructor saves under the
    // name the window looks for; a test can save elsewhere, as in the update folder, to play the
    // server.
    void build(const QString& name, const QString& path) {
        excel::buildFromSourceFile(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/%1.tpl").arg(name)).save(path);
    }

    // The window on ABC LTD's five lines of July, the number and content typed.
    CARI* filled(const QString& number = QStringLiteral("245")) {
        CARI* w = open();
        // An ASSERT cannot stand in a function that returns a value, so a window that fails to
        // open is passed on as null and each test asserts on it. No row is marked here: a test
        // that needs marks sets them through Chkİsr or setMark.
        if (!w) return nullptr;
        setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
        chooseAccount(w, QStringLiteral("ABC LTD"));
        w->TxtFtr->setText(number);
        w->DtFtr->setValue(kDay);
        w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
        return w;
    }
    // Replaces the whole FATURA layout; an empty list leaves it without rows. The order of the
    // list is the order of insertion, which counts when one field is given twice. Each tuple is
    // field, place and active flag.
    void setLayout(const QList<std::tuple<QString, QString, int>>& rows) {
        db().execute(QStringLiteral("DELETE FROM Dzyn WHERE Dzyn_Adi = 'FATURA'"));
        for (const auto& [field, place, active] : rows)
            db().execute(QStringLiteral("INSERT INTO Dzyn (Dzyn_Adi, Alan_Adi, Konum, Durum) VALUES ('FATURA', ?, ?, ?)"),
                         {field, place, active});
    }
    // Needs at least one opened book, as last() on an empty list is not allowed.
    excel::Workbook lastBook() { return excel::Workbook::open(opened.last()); }
    static QString at(const excel::Workbook& b, const char* cell) { return b.sheet(1).text(excel::CellAddress(cell)); }
    // The stored value rather than the shown text, so that numbers and dates are compared without
    // depending on the cell's format.
    static QVariant valueAt(const excel::Workbook& b, const char* cell) {
        return b.sheet(1).value(excel::CellAddress(cell));
    }
    // Counts files only, not folders. A folder that does not exist gives 0 as well, so a test need
    // not create it first.
    int filesIn(const QString& folder) {
        return int(QDir(scratch.filePath(folder)).entryList(QDir::Files).size());
    }

};

}  // namespace

// The empty number stops the print at its message, before a book is opened. The letter has no such
// condition: TheLetterWithoutMarksNumberOrCard prints one with the number left out.
TEST_F(Outputs, PrintNeedsANumberAndTouchesNothingWithout) {
    CARI* w = filled(QString());
    ASSERT_NE(w, nullptr);
    const QStringList before = contentsOf(db());
    keys::click(w->Command6);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Önce Fatura Seçiniz"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(contentsOf(db()), before);
}

// An unsaved invoice through the shipped layout: the header, one line for five
// marked lines, the first row's plate, the totals and the words.
TEST_F(Outputs, AnUnsavedInvoicePrintsThroughTheShippedLayout) {
    CARI* w = filled();
    ASSERT_NE(w, nullptr);
    w->Chkİsr->setValue(1);
    ASSERT_EQ(w->TxtTplm->text(), "1.500,00");
    // Both databases are copied as text before the click, so a write to either one, even of a
    // single field, shows up in the comparison after it.
    const QStringList before = contentsOf(db()), config = contentsOf(folder.config());
    keys::click(w->Command6);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
    const excel::Workbook b = lastBook();
    EXPECT_EQ(at(b, "A1"), "FATURA");
    EXPECT_EQ(at(b, "A8"), "Sayın :");
    // The invoice takes the card's full title, ABC LİMİTED, though the window was filled with ABC
    // LTD. The letter uses the short one.
    EXPECT_EQ(at(b, "B8"), "ABC LİMİTED");
    EXPECT_EQ(at(b, "B9"), "ATATÜRK CAD. 1");
    EXPECT_EQ(at(b, "B10"), "ÇANKAYA");
    EXPECT_EQ(at(b, "B11"), "KIZILAY");
    EXPECT_EQ(at(b, "E11"), "1234567890");
    EXPECT_EQ(at(b, "G8"), "34 CD 200");
    EXPECT_EQ(valueAt(b, "G6").toDate(), kDay);
    EXPECT_EQ(at(b, "B16"), "NAKLİYE HİZMETİ");
    EXPECT_EQ(valueAt(b, "C16").toDouble(), 1);
    EXPECT_EQ(at(b, "D16"), "Ad.");
    // Five marked lines become one of quantity 1 at their sum, 100 + 200 + 300 + 400 + 500 = 1500.
    // VAT at 18 % is 270, which gives the 1770 in I42.
    EXPECT_EQ(valueAt(b, "E16").toDouble(), 1500);
    EXPECT_EQ(at(b, "B17"), "");   // one line only
    EXPECT_EQ(valueAt(b, "I40").toDouble(), 1500);
    EXPECT_EQ(valueAt(b, "I41").toDouble(), 270);
    EXPECT_EQ(valueAt(b, "I42").toDouble(), 1770);
    // The expected words come from the same function, so this line proves which amount and
    // currency were passed; the next one pins the start of the text and the currency itself.
    EXPECT_EQ(at(b, "B40"), core::AmountInWords(1770, QStringLiteral("YTL")));
    EXPECT_TRUE(at(b, "B40").startsWith("YALNIZ ") && at(b, "B40").contains(" YTL"));
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(contentsOf(folder.config()), config);

    // The plate is the first row's, marked or not.
    w->setMark(1, false);
    // Rows 2 to 5 are still marked and have plate 34 AB 100, so a plate taken from the first
    // marked row would differ here.
    keys::click(w->Command6);
    keys::settle();
    EXPECT_EQ(at(lastBook(), "G8"), "34 CD 200");
}

// "ORTAK LTD" is two cards' title: the invoice of the card picked from the
// card list prints that card's full title, not the first card's.
TEST_F(Outputs, TheInvoiceOfACardPickedAmongOneTitlesCardsPrintsThatCard) {
    // The fixture's five lines belong to card 0001. This one gives the card to be picked a line of
    // its own, so two grid rows, the heading and this line, show that the picked card's lines were
    // loaded.
    store(line("0005", kDay, 200));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ORTAK LTD"));
    ASSERT_TRUE(cardlist::pickInList(QStringLiteral("120.01.005")));
    ASSERT_EQ(w->GRID1->Rows(), 2);
    w->TxtFtr->setText(QStringLiteral("246"));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    w->Chkİsr->setValue(1);
    keys::click(w->Command6);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(at(lastBook(), "B8"), "ORTAK İKİ");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(Outputs, AUsdInvoiceTakesItsTemplateBoxesAndWords) {
    CARI* w = filled();
    ASSERT_NE(w, nullptr);
    w->CmbPr->setText(QStringLiteral("USD"));
    w->Chkİsr->setValue(1);
    keys::click(w->Command6);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    const excel::Workbook b = lastBook();
    // The heading shows that the currency chose another template. The amounts are the dollar ones:
    // 750 net and 135 VAT at 18 % make 885, and the words are built from that gross.
    EXPECT_EQ(at(b, "A1"), "FATURA (USD)");
    EXPECT_EQ(valueAt(b, "I40").toDouble(), 750);
    EXPECT_EQ(valueAt(b, "I42").toDouble(), 885);
    EXPECT_EQ(at(b, "B40"), core::AmountInWords(885, QStringLiteral("USD")));

    // Another letter case is no currency: refused before anything is opened.
    messages.clear();
    w->CmbPr->setText(QStringLiteral("usd"));
    keys::click(w->Command6);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Değer Giriniz."});
    EXPECT_EQ(keys::focusedName(), "CmbPr");
    // Still the one book of the first click: the refusal came before a second was made.
    EXPECT_EQ(opened.size(), 1);
}

// One window serves all cases, so the layout has to be read again at each print. A line field
// takes its column from its own place and its row from Kalemler: Kalemler 18 with Stok_Adi C25
// writes C18 and leaves C25 empty. A header field is written at its place as it stands, and at
// both places if it is given twice.
TEST_F(Outputs, TheLayoutRowsDecideTheCells) {
    using Row = std::tuple<QString, QString, int>;
    const struct {
        const char* name;
        QList<Row> rows;
        std::function<void(const excel::Workbook&)> check;
    } cases[] = {
        {"line row from Kalemler", {{"Kalemler", "18", 1}, {"Stok_Adi", "C25", 1}},
         [](const excel::Workbook& b) {
             EXPECT_EQ(at(b, "C18"), "NAKLİYE HİZMETİ");
             EXPECT_EQ(at(b, "C25"), "");
         }},
        {"Kalemler inactive still counts", {{"Kalemler", "20", 0}, {"Birim", "D16", 1}},
         [](const excel::Workbook& b) { EXPECT_EQ(at(b, "D20"), "Ad."); }},
        {"an inactive line field", {{"Kalemler", "16", 1}, {"Miktar", "C16", 0}, {"Birim", "D16", 1}},
         [](const excel::Workbook& b) {
             // Passes for a cell without a value as well as for one holding an empty text.
             EXPECT_FALSE(valueAt(b, "C16").isValid() && !valueAt(b, "C16").toString().isEmpty());
             EXPECT_EQ(at(b, "D16"), "Ad.");
         }},
        {"a field twice", {{"TAMUNVAN", "B8", 1}, {"TAMUNVAN", "B30", 1}},
         [](const excel::Workbook& b) {
             EXPECT_EQ(at(b, "B8"), "ABC LİMİTED");
             EXPECT_EQ(at(b, "B30"), "ABC LİMİTED");
         }},
        {"a later row decides a line column", {{"Kalemler", "16", 1}, {"Stok_Adi", "B16", 1}, {"Stok_Adi", "F16", 1}},
         [](const excel::Workbook& b) {
             EXPECT_EQ(at(b, "F16"), "NAKLİYE HİZMETİ");
             EXPECT_EQ(at(b, "B16"), "");
         }},
        {"no rows", {},
         [](const excel::Workbook& b) {
             EXPECT_EQ(at(b, "A1"), "FATURA");
             EXPECT_EQ(at(b, "B8"), "");
         }},
    };
    CARI* w = filled();
    ASSERT_NE(w, nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        setLayout(k.rows);
        // Exactly one more book per case makes sure that lastBook returns this case's print and
        // not the one before.
        const qsizetype before = opened.size();
        keys::click(w->Command6);
        keys::settle();
        ASSERT_EQ(opened.size(), before + 1);
        k.check(lastBook());
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A rejected cell is reported as such: the template stays, nothing is opened
// and no file is left.
TEST_F(Outputs, ARejectedCellIsReportedAndTheTemplateLeftAlone) {
    CARI* w = filled();
    ASSERT_NE(w, nullptr);
    // Stok_Adi has a column but no Kalemler row gives it a line, so its address is rejected.
    // TAMUNVAN comes first with a good address, so the failure falls on a print that already had a
    // valid cell.
    setLayout({{"TAMUNVAN", "B8", 1}, {"Stok_Adi", "B16", 1}});
    QFile file(templatePath(QStringLiteral("FATURA.xls")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    keys::click(w->Command6);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::CellAddressRejected});
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(filesIn(QStringLiteral("Belgeler")), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Three clicks, three outcomes: with nothing on the server the fetch fails and no template
// appears; with the file there it is fetched but the user is asked to try again; only the third
// click prints.
TEST_F(Outputs, AMissingTemplateIsFetchedAndTheNextClickPrints) {
    CARI* w = filled();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QFile::remove(templatePath(QStringLiteral("FATURA.xls"))));
    keys::click(w->Command6);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList{"Şablon Dosya bulunamadı ve Güncelleme denemesi başarısız oldu."});
    EXPECT_FALSE(QFileInfo::exists(templatePath(QStringLiteral("FATURA.xls"))));
    EXPECT_TRUE(opened.isEmpty());

    // The server holds it now.
    messages.clear();
    build(QStringLiteral("FATURA"), scratch.filePath(QStringLiteral("update/FATURA.xlsx")));
    keys::click(w->Command6);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList{"Şablon Dosya bulunamadı ve dosya Güncellendi. Lütfen Çıktıyı Tekrar Deneyin."});
    EXPECT_TRUE(opened.isEmpty());
    keys::click(w->Command6);
    keys::settle();
    EXPECT_EQ(opened.size(), 1);
}

// ---- the letter ----

TEST_F(Outputs, TheLetterListsTheMarkedLinesAndTheYtlTotals) {
    CARI* w = filled();
    ASSERT_NE(w, nullptr);
    w->setMark(2, true);
    w->setMark(5, true);
    // The marks were set in code, so the totals are worked out by a direct call. The price of row
    // 5 is emptied only afterwards, and its amount of 500 still counts: 200 + 500 = 700, VAT 126,
    // gross 826.
    w->HESAPLA();
    w->GRID1->setTextMatrix(5, col::Fiyat, QString());
    const QStringList before = contentsOf(db());
    keys::click(w->Command2);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
    const excel::Workbook b = lastBook();
    EXPECT_EQ(at(b, "A1"), "DRAVONİK NAKLİYAT");
    EXPECT_EQ(at(b, "A3"), "ABC LTD SEVKİYAT ŞEFLİĞİ'NE");
    EXPECT_EQ(at(b, "D4"), "6");
    EXPECT_EQ(at(b, "A6"), "   Firmamızca 01.07.2009 ile 31.07.2009 tarihleri arasında çeşitli güzergahlara yapılan "
                           "sevkiyatlarla ilgili olarak 15.07.2009");
    EXPECT_EQ(at(b, "A7"), "tarihli 245   No'lu fatura düzenlenmiş, sevkiyat detayları da aşağıdaki listede "
                           "gösterilmiştir. Bilgi ve Gereğini rica ederiz.");
    // Column A holds the grid's row numbers, 2 and 5, not a running count of the listed lines.
    EXPECT_EQ(valueAt(b, "A10").toDouble(), 2);
    EXPECT_EQ(valueAt(b, "A11").toDouble(), 5);
    EXPECT_EQ(at(b, "C10"), w->GRID1->TextMatrix(2, col::Tarih));
    EXPECT_EQ(at(b, "E11"), "34 AB 100");
    EXPECT_EQ(valueAt(b, "M10").toDouble(), 20);
    EXPECT_EQ(valueAt(b, "N10").toDouble(), 200);
    EXPECT_EQ(at(b, "M11"), "");   // an empty price keeps the prototype's cell
    EXPECT_EQ(valueAt(b, "N11").toDouble(), 500);
    EXPECT_EQ(at(b, "A12"), "");   // the prototype copy
    EXPECT_EQ(b.sheet(1).format(excel::CellAddress("N12")).numberFormat,
              b.sheet(1).format(excel::CellAddress("N10")).numberFormat);
    // Lines start at row 10, one empty prototype row follows them, then the three totals. Two
    // lines fill 10 and 11, leave 12 empty and put the totals on 13 to 15; no lines put them on 11
    // to 13, thirty on 41 to 43.
    EXPECT_EQ(at(b, "L13"), "TOPLAM");
    EXPECT_EQ(at(b, "L14"), "KDV");
    EXPECT_EQ(at(b, "L15"), "GENEL TOPLAM");
    EXPECT_EQ(valueAt(b, "N13").toDouble(), 700);
    EXPECT_EQ(valueAt(b, "N14").toDouble(), 126);
    EXPECT_EQ(valueAt(b, "N15").toDouble(), 826);
    EXPECT_EQ(contentsOf(db()), before);

    // An independent reader sees the same letter.
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    // The dump puts the cell's type before its content, s for text and n for a number, so this
    // also proves that the row number was not written as text.
    EXPECT_EQ(d.cell(1, "L13"), "s:TOPLAM");
    EXPECT_TRUE(d.cell(1, "A11").startsWith("n:5"));
}

TEST_F(Outputs, TheLetterWithoutMarksNumberOrCard) {
    CARI* w = filled(QString());
    ASSERT_NE(w, nullptr);
    keys::click(w->Command2);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    excel::Workbook b = lastBook();
    // Without a number the invoice date is left out too, although filled has set it.
    EXPECT_TRUE(at(b, "A6").endsWith("ilgili olarak "));
    EXPECT_EQ(at(b, "A7"), "tarihli" + QString(25, ' ') + "No'lu fatura düzenlenmiş, sevkiyat detayları da aşağıdaki "
                                                          "listede gösterilmiştir. Bilgi ve Gereğini rica ederiz.");
    EXPECT_EQ(at(b, "A10"), "");
    EXPECT_EQ(at(b, "L11"), "TOPLAM");
    EXPECT_EQ(at(b, "L13"), "GENEL TOPLAM");

    // No live card of the title: the message, nothing opened.
    w->CmbHsp->setText(QStringLiteral("ESKİ LTD"));
    keys::click(w->Command2);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"İlgili Hesap Bulunamadı"});
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Outputs, ThirtyMarkedLinesRunOnInOneBlock) {
    // With the fixture's five lines this makes thirty, and the heading row makes 31 in the grid.
    for (int i = 0; i < 25; ++i) store(line("0001", kDay, 10));
    CARI* w = filled();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID1->Rows(), 31);
    w->Chkİsr->setValue(1);
    keys::click(w->Command2);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    const excel::Workbook b = lastBook();
    EXPECT_EQ(valueAt(b, "A39").toDouble(), 30);
    EXPECT_EQ(at(b, "A40"), "");
    EXPECT_EQ(at(b, "L41"), "TOPLAM");
    EXPECT_EQ(at(b, "L43"), "GENEL TOPLAM");
}

TEST_F(Outputs, ReadOnlyOutputsStillPrint) {
    // Fetched directly instead of through filled, so that read-only is set before the window is
    // shown. The content box stays empty here, and the invoice is printed all the same.
    CARI* w = ui::forms().get<CARI>();
    ASSERT_NE(w, nullptr);
    w->setReadOnly(true);
    w->showWindow();
    keys::settle();
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    w->TxtFtr->setText(QStringLiteral("245"));
    const QStringList before = contentsOf(db());
    keys::click(w->Command6);
    keys::click(w->Command2);
    keys::settle();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(contentsOf(db()), before);
}
