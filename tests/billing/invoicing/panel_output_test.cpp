// The statement panel's outputs without the panel: the invoice print through
// the "FATURA" layout and the shipment-detail letter, read back from the file
// handed to the user.
#include <QDirIterator>
#include <QRegularExpression>

#include "billing/invoicing/paneloutput.h"
#include "company/templates.h"
#include "core/words.h"
#include "invoicingfixture.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "support/platform/xlsxcheck.h"
#include "support/windows/contents.h"

using namespace invoicingfixture;
using billing::invoicing::PanelOutput;

namespace {

// Sets up the company and the templates, builds one panel invoice and one panel letter as plain
// values, and gives the tests their ways of reading results back. A test changes such a value or
// the layout rows, calls the print or the letter, and opens the workbook last added to the opened
// list. Success is judged by that workbook's cells; a refusal by the returned outcome or the error
// number, with no workbook opened and no file saved.
class PanelOutputs : public InvoicingTest {
protected:
    PanelOutputs() {
        catchWorkbooks();
        for (const char* name : {"FATURA", "FtrYdUsd", "FtrYdEuro", "SevkDty"})
            placeTemplate(QString::fromLatin1(name));
        // Cards 0004 and 0005 share the title ORTAK LTD. The first gets every address field, the
        // second only street and city, so a lookup by title instead of id would show up as the
        // wrong name or as text in cells that must be empty.
        db().execute(QStringLiteral("UPDATE Hesaplar SET Adres = 'ATATÜRK CAD. 1', Sehir = '6', Ilce = 'ÇANKAYA', "
                                    "Vergi_D = 'KIZILAY', Vergi_No = '1234567890' WHERE MID1 = '0004'"));
        db().execute(QStringLiteral("UPDATE Hesaplar SET Adres = 'İNÖNÜ CAD. 5', Sehir = '34' WHERE MID1 = '0005'"));
        db().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'DRAVONİK NAKLİYAT'"));
    }

    // The panel of ORTAK LTD's second card, a USD invoice of 1.000 USD net.
    static billing::invoicing::PanelInvoice invoice() {
        // The box arrays run by currency: index 0 holds the YTL amounts and index 1 the USD ones,
        // which this USD invoice prints. In each column net and VAT add up to gross, as 1.000,00 +
        // 180,00 = 1.180,00.
        billing::invoicing::PanelInvoice p;
        p.accountId = QStringLiteral("0005");
        p.number = QStringLiteral("245");
        p.date = kDay;
        p.currency = QStringLiteral("USD");
        // The blanks around the service name are deliberate: the print is expected to show it
        // trimmed.
        p.service = QStringLiteral("  NAKLİYE HİZMETİ ");
        const char* net[] = {"34.500,00", "1.000,00", "860,00"};
        const char* vat[] = {"6.210,00", "180,00", "154,80"};
        const char* gross[] = {"40.710,00", "1.180,00", "1.014,80"};
        for (int k = 0; k < 3; ++k) {
            p.net[k] = QString::fromLatin1(net[k]);
            p.vat[k] = QString::fromLatin1(vat[k]);
            p.gross[k] = QString::fromLatin1(gross[k]);
        }
        return p;
    }
    // The thirteen texts of one listed shipment. In the letter, the text at index i lands in sheet
    // column i + 2, so the price at 11 goes to column M and the amount at 12 to N. The date
    // pattern puts a 1 before n, so n = 2 gives 12.07.2009; n must stay a single digit for a real
    // date.
    static QStringList shipmentCells(int n) {
        return {QString::number(n), QStringLiteral("1%1.07.2009").arg(n), QStringLiteral("K-%1").arg(n),
                QStringLiteral("34 AB 100"), QStringLiteral("ABC LTD"), QStringLiteral("ABD TIC"),
                QStringLiteral("TÜRKİYE"), QStringLiteral("ALMANYA"), QStringLiteral("TEKSTİL"),
                QStringLiteral("1.250"), QStringLiteral("KG"), QStringLiteral("1.234,50"),
                QStringLiteral("12.345,00")};
    }
    static billing::invoicing::PanelLetter letter(const QList<int>& marked) {
        billing::invoicing::PanelLetter l;
        l.accountId = QStringLiteral("0005");
        l.accountTitle = QStringLiteral("ORTAK LTD");
        l.from = QDate(2009, 7, 1);
        l.to = QDate(2009, 7, 31);
        l.number = QStringLiteral("245");
        l.date = kDay;
        // Each marked entry pairs the row's index in the list with its cells. The totals below are
        // fixed texts, not sums of these rows, so they stay the same whatever is marked.
        for (int i : marked) l.marked.append({i, shipmentCells(i)});
        l.net = QStringLiteral("1.500,00");
        l.vat = QStringLiteral("270,00");
        l.gross = QStringLiteral("1.770,00");
        return l;
    }
    void setLayout(const QList<std::tuple<QString, QString, int>>& rows) {
        // The old FATURA rows go first, so a case sees its own rows alone and not those of the
        // case before. The rows are written in the given order, which matters where two rows name
        // the same field.
        db().execute(QStringLiteral("DELETE FROM Dzyn WHERE Dzyn_Adi = 'FATURA'"));
        for (const auto& [field, place, active] : rows)
            db().execute(QStringLiteral("INSERT INTO Dzyn (Dzyn_Adi, Alan_Adi, Konum, Durum) VALUES ('FATURA', ?, ?, ?)"),
                         {field, place, active});
    }
    // Needs at least one opened workbook: last() on an empty list is not allowed, so tests first
    // assert that the output was shown.
    excel::Workbook lastBook() { return excel::Workbook::open(opened.last()); }
    static QString at(const excel::Workbook& b, const char* cell) { return b.sheet(1).text(excel::CellAddress(cell)); }
    static QVariant valueAt(const excel::Workbook& b, const char* cell) {
        return b.sheet(1).value(excel::CellAddress(cell));
    }
    // Counts workbooks at any depth under Belgeler; if the folder does not exist the count is 0.
    int savedFiles() {
        int n = 0;
        QDirIterator it(scratch.filePath(QStringLiteral("Belgeler")), {QStringLiteral("*.xlsx")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
        return n;
    }

};

}  // namespace

TEST_F(PanelOutputs, ThePrintNeedsANumberAndWritesNothingToEitherDatabase) {
    auto p = invoice();
    p.number.clear();
    EXPECT_EQ(billing::invoicing::printPanelInvoice(db(), p), PanelOutput::NeedsNumber);
    EXPECT_EQ(billing::invoicing::panelOutputMessage(PanelOutput::NeedsNumber), "Lütfen Önce Fatura Seçiniz");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(savedFiles(), 0);

    // Both snapshots are taken after the fixture has written its data, so a difference later can
    // come only from the print or the letter.
    const QStringList before = contentsOf(db()), config = contentsOf(folder.config());
    EXPECT_EQ(billing::invoicing::printPanelInvoice(db(), invoice()), PanelOutput::Shown);
    EXPECT_EQ(billing::invoicing::writePanelLetter(db(), letter({1, 2})), PanelOutput::Shown);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(contentsOf(folder.config()), config);
}

TEST_F(PanelOutputs, AUsdInvoicePrintsTheStatementsOwnCardWithTheUsdBoxesAndWords) {
    ASSERT_EQ(billing::invoicing::printPanelInvoice(db(), invoice()), PanelOutput::Shown);
    ASSERT_EQ(opened.size(), 1);
    const excel::Workbook b = lastBook();
    // The heading follows the invoice's currency: this one gives FATURA (USD), a YTL invoice plain
    // FATURA.
    EXPECT_EQ(at(b, "A1"), "FATURA (USD)");
    // The card of the id, not the first live card of the title "ORTAK LTD".
    EXPECT_EQ(at(b, "B8"), "ORTAK İKİ");
    EXPECT_EQ(at(b, "B9"), "İNÖNÜ CAD. 5");
    // Null district, tax office and number: empty texts.
    EXPECT_EQ(at(b, "B10"), "");
    EXPECT_EQ(at(b, "B11"), "");
    EXPECT_EQ(at(b, "E11"), "");
    EXPECT_EQ(valueAt(b, "G6").toDate(), kDay);
    EXPECT_EQ(at(b, "B16"), "NAKLİYE HİZMETİ");
    EXPECT_EQ(valueAt(b, "C16").toDouble(), 1);
    EXPECT_EQ(at(b, "D16"), "Ad.");
    // The quantity is 1, so the unit price equals the net amount.
    EXPECT_EQ(valueAt(b, "E16").toDouble(), 1000);
    EXPECT_EQ(valueAt(b, "I40").toDouble(), 1000);
    EXPECT_EQ(valueAt(b, "I41").toDouble(), 180);
    EXPECT_EQ(valueAt(b, "I42").toDouble(), 1180);
    // The expected words come from the same function the program offers, so this checks which
    // amount and currency are put into words, here the gross 1180 and not the net.
    EXPECT_EQ(at(b, "B40"), core::AmountInWords(1180, QStringLiteral("USD")));
    EXPECT_TRUE(at(b, "B40").contains(" USD"));

    // Without Python the test ends here and still passes, so checks that must run on every machine
    // belong above this line. The dump reads the file a second way and prefixes each value with
    // its kind: n for number, d for date, s for text.
    if (xlsxcheck::python().isEmpty()) return;
    const auto d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "I40"), "n:1000.0");
    EXPECT_EQ(d.cell(1, "G6"), "d:2009-07-15T00:00:00");
    EXPECT_EQ(d.cell(1, "B8"), "s:ORTAK İKİ");
}

// Each case replaces the whole layout, so the cells it does not name keep what the template has.
TEST_F(PanelOutputs, TheLayoutRowsDecideTheCells) {
    using Row = std::tuple<QString, QString, int>;
    const struct {
        const char* name;
        QList<Row> rows;
        std::function<void(const excel::Workbook&)> check;
    } cases[] = {
        {"an inactive header row leaves the template's cell", {{"TAMUNVAN", "A1", 0}},
         [](const excel::Workbook& b) { EXPECT_EQ(at(b, "A1"), "FATURA (USD)"); }},
        {"two active Toplam rows fill both", {{"Toplam", "C30", 1}, {"Toplam", "D31", 1}},
         [](const excel::Workbook& b) {
             EXPECT_EQ(valueAt(b, "C30").toDouble(), 1000);
             EXPECT_EQ(valueAt(b, "D31").toDouble(), 1000);
         }},
        {"the later Stok_Adi row sets the column",
         {{"Kalemler", "18", 1}, {"Stok_Adi", "B30", 1}, {"Stok_Adi", "F16", 1}},
         [](const excel::Workbook& b) {
             // Kalemler gives the line's row and the field's position only the column: 18 with F16
             // makes F18. The earlier B30 row loses to the later one, so B18 stays empty.
             EXPECT_EQ(at(b, "F18"), "NAKLİYE HİZMETİ");
             EXPECT_EQ(at(b, "B18"), "");
         }},
        {"a line position starting with a blank names no column", {{"Kalemler", "18", 1}, {"Birim", " D18", 1}},
         [](const excel::Workbook& b) { EXPECT_EQ(at(b, "D18"), ""); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        setLayout(k.rows);
        // The opened list grows through the cases, so each one is measured against the count
        // before it.
        const qsizetype before = opened.size();
        ASSERT_EQ(billing::invoicing::printPanelInvoice(db(), invoice()), PanelOutput::Shown);
        ASSERT_EQ(opened.size(), before + 1);
        k.check(lastBook());
    }
}

TEST_F(PanelOutputs, ZeroTotalsWriteZeroAndItsWords) {
    auto p = invoice();
    p.currency = QStringLiteral("YTL");
    // Index 0 is the YTL column, the one this invoice's currency selects.
    p.net[0] = p.vat[0] = p.gross[0] = QStringLiteral("0,00");
    ASSERT_EQ(billing::invoicing::printPanelInvoice(db(), p), PanelOutput::Shown);
    const excel::Workbook b = lastBook();
    EXPECT_EQ(at(b, "A1"), "FATURA");
    for (const char* cell : {"I40", "I41", "I42", "E16"}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(valueAt(b, cell), QVariant(0.0));
    }
    EXPECT_EQ(at(b, "B40"), core::AmountInWords(0, QStringLiteral("YTL")));
}

TEST_F(PanelOutputs, AFailingPrintOpensNothingAndLeavesNoFile) {
    struct Case {
        const char* name;
        std::function<void(billing::invoicing::PanelInvoice&)> change;
        QList<std::tuple<QString, QString, int>> layout;
        int error;
    };
    // The second case spoils index 1 because the invoice is in USD. The third uses card 0003,
    // which is marked deleted; the print throws for it, whereas the letter returns NoAccount.
    const QList<Case> cases = {
        {"a line field without Kalemler", {}, {{"TAMUNVAN", "B8", 1}, {"Stok_Adi", "B16", 1}},
         err::CellAddressRejected},
        {"a total box that is no number", [](auto& p) { p.gross[1] = QStringLiteral("yok"); },
         {{"Genel_Toplam", "I42", 1}}, err::TypeMismatch},
        {"a deleted card", [](auto& p) { p.accountId = QStringLiteral("0003"); }, {{"TAMUNVAN", "B8", 1}},
         err::NoCurrentRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLayout(c.layout);
        auto p = invoice();
        // The first case has no change, and calling an empty std::function would throw.
        if (c.change) c.change(p);
        try {
            billing::invoicing::printPanelInvoice(db(), p);
            // Reached only if the print returned without throwing. The failure is not fatal, so
            // the remaining cases still run.
            ADD_FAILURE() << "printed";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, c.error) << e.text.toStdString();
        }
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(savedFiles(), 0);
}

TEST_F(PanelOutputs, TheLetterListsTheMarkedRowsByTheirListIndexThenTheTotals) {
    struct Case {
        const char* name;
        QList<int> marked;
        // Marked rows start at row 10 and one empty row follows them, so the totals begin at 11
        // plus the number marked: rows 2 and 5 fill 10 and 11, row 12 stays empty, and the totals
        // start at 13.
        int totalsRow;
    };
    const QList<Case> cases = {
        {"no marked row", {}, 11},
        {"rows 2 and 5", {2, 5}, 13},
        {"all four rows", {1, 2, 3, 4}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(billing::invoicing::writePanelLetter(db(), letter(c.marked)), PanelOutput::Shown);
        const excel::Workbook book = lastBook();
        const excel::Sheet s = book.sheet(1);
        for (int i = 0; i < c.marked.size(); ++i) {
            const int row = 10 + i, n = c.marked[i];
            // Column A holds the index the row had in the list, not its place in the letter: with
            // rows 2 and 5 marked, row 11 shows 5.
            EXPECT_EQ(s.value(excel::CellAddress(row, 1)).toDouble(), n);
            EXPECT_EQ(s.text(excel::CellAddress(row, 2)), QString::number(n));
            EXPECT_EQ(s.text(excel::CellAddress(row, 3)), QStringLiteral("1%1.07.2009").arg(n));   // as shown
            // The quantity stays text as the list shows it, while price and amount become numbers,
            // 1.234,50 turning into 1234.5.
            EXPECT_EQ(s.text(excel::CellAddress(row, 11)), "1.250");
            EXPECT_EQ(s.text(excel::CellAddress(row, 12)), "KG");
            EXPECT_EQ(s.value(excel::CellAddress(row, 13)), QVariant(1234.5));
            EXPECT_EQ(s.value(excel::CellAddress(row, 14)), QVariant(12345.0));
        }
        // The last copy of the prototype row stays empty above the totals.
        EXPECT_EQ(s.text(excel::CellAddress(c.totalsRow - 1, 2)), "");
        EXPECT_EQ(s.text(excel::CellAddress(c.totalsRow, 12)), "TOPLAM");
        EXPECT_EQ(s.text(excel::CellAddress(c.totalsRow + 1, 12)), "KDV");
        EXPECT_EQ(s.text(excel::CellAddress(c.totalsRow + 2, 12)), "GENEL TOPLAM");
        EXPECT_EQ(s.value(excel::CellAddress(c.totalsRow, 14)), QVariant(1500.0));
        EXPECT_EQ(s.value(excel::CellAddress(c.totalsRow + 2, 14)), QVariant(1770.0));
        EXPECT_EQ(s.text("A1"), "DRAVONİK NAKLİYAT");
        EXPECT_EQ(s.text("A3"), "ORTAK LTD");
        EXPECT_EQ(s.text("D4"), "34");   // the statement's own card's city code
    }
    if (xlsxcheck::python().isEmpty()) return;
    const auto d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "M10"), "n:1234.5");
    EXPECT_EQ(d.cell(1, "K10"), "s:1.250");
    // The pattern finds merged ranges that start at row 8 or lower: A10:B10 would match, A7:N7
    // does not. The dump is of the last case, the one with four marked rows.
    EXPECT_TRUE(d.merges(1).filter(QRegularExpression("^[A-Z]+([89]|\\d\\d+):")).isEmpty()) << "merged below row 7";
}

TEST_F(PanelOutputs, TheLetterSentencesWithAndWithoutANumber) {
    const QString period = QStringLiteral("   Firmamızca 01.07.2009 ile 31.07.2009 tarihleri arasında çeşitli "
                                          "güzergahlara yapılan sevkiyatlarla ilgili olarak ");
    const QString sentence = QStringLiteral("No'lu fatura düzenlenmiş, sevkiyat detayları da aşağıdaki listede "
                                            "gösterilmiştir. Bilgi ve Gereğini rica ederiz.");
    ASSERT_EQ(billing::invoicing::writePanelLetter(db(), letter({})), PanelOutput::Shown);
    EXPECT_EQ(at(lastBook(), "A6"), period + "15.07.2009");
    EXPECT_EQ(at(lastBook(), "A7"), "tarihli 245   " + sentence);
    auto l = letter({});
    // Only the number is cleared and the date stays set, yet the date must vanish from A6 as well.
    l.number.clear();
    ASSERT_EQ(billing::invoicing::writePanelLetter(db(), l), PanelOutput::Shown);
    EXPECT_EQ(at(lastBook(), "A6"), period);
    EXPECT_EQ(at(lastBook(), "A7"), "tarihli" + QString(25, u' ') + sentence);
    // 7 characters of "tarihli", 25 blanks and the 112 of the sentence make 144.
    EXPECT_EQ(at(lastBook(), "A7").size(), 144);
}

TEST_F(PanelOutputs, TheLetterNeedsTheLiveCardOfTheIdAndTheModeChoosesTheList) {
    // 0003 exists but is marked deleted, 9999 does not exist; both must give the same outcome.
    for (const char* id : {"0003", "9999"}) {
        SCOPED_TRACE(id);
        auto l = letter({1});
        l.accountId = QString::fromLatin1(id);
        EXPECT_EQ(billing::invoicing::writePanelLetter(db(), l), PanelOutput::NoAccount);
    }
    EXPECT_EQ(billing::invoicing::panelOutputMessage(PanelOutput::NoAccount), "İlgili Hesap Bulunamadı");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(savedFiles(), 0);
    // A price or an amount that is no number is passed over: its cell keeps the
    // prototype's (empty) content, and the rest of the letter is written.
    auto l = letter({1, 2});
    // The first row loses its price and the second its amount, so M10 and N11 stay empty while N10
    // and M11 beside them are still filled.
    l.marked[0].second[11] = QStringLiteral("?");
    l.marked[1].second[12] = QString();
    ASSERT_EQ(billing::invoicing::writePanelLetter(db(), l), PanelOutput::Shown);
    const excel::Workbook book = lastBook();
    const excel::Sheet s = book.sheet(1);
    // An empty cell reads as an invalid variant, which differs from a written 0.
    EXPECT_EQ(s.value("M10"), QVariant());
    EXPECT_EQ(s.value("N10"), QVariant(12345.0));
    EXPECT_EQ(s.value("M11"), QVariant(1234.5));
    EXPECT_EQ(s.value("N11"), QVariant());
    EXPECT_EQ(s.text("L13"), "TOPLAM");

    // Blanks around the mode are ignored, but the rest must match exactly: YiSevkiyat contains the
    // word and is still refused, and so is the lower-case spelling.
    EXPECT_TRUE(billing::invoicing::letterTakesInternationalList(QStringLiteral("Sevkiyat")));
    EXPECT_TRUE(billing::invoicing::letterTakesInternationalList(QStringLiteral("   Sevkiyat ")));
    for (const char* mode : {"YiSevkiyat", "Ekstre", "", "sevkiyat"})
        EXPECT_FALSE(billing::invoicing::letterTakesInternationalList(QString::fromLatin1(mode))) << mode;
}
