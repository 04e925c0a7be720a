// The invoice panel's "Fatura Yazdır" and "Detay Ekstre" as a person uses
// them: what the panel shows at the click goes into the book handed to the user.
#include "company/templates.h"
#include "core/words.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/text/format.h"
#include "statementbillingtest.h"
#include "support/windows/contents.h"

using namespace statementbilling;

namespace {

// Each test stores shipments, opens a statement and its invoice panel, marks lines and presses a
// button, then reads the produced workbook back from the paths gathered in opened. Expected cells
// are mostly taken from the panel's own boxes and grid, so the tests check that book and screen
// agree rather than fixed amounts. Messages, errors and the database contents are checked
// alongside.
class PanelButtons : public StatementBillingTest {
protected:
    PanelButtons() {
        catchWorkbooks();
        for (const char* name : {"FATURA", "FtrYdUsd", "FtrYdEuro", "SevkDty"})
            placeTemplate(QString::fromLatin1(name));
        // Different cities for the two cards, so the city cell of the letter tells which card was
        // used.
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sehir = '06' WHERE MID1 = '0001'"));
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sehir = '34' WHERE MID1 = '0002'"));
        db().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'DRAVONİK NAKLİYAT'"));
    }
    static void press(ui::Button* b) {
        keys::click(b);
        keys::settle();
    }
    excel::Sheet lastSheet() {
        // The book is held in the fixture so that it is still there while a test reads the
        // returned sheet. Another call replaces it, so finish with the earlier sheet first.
        book = excel::Workbook::open(opened.last());
        return book.sheet(1);
    }
    // Text that is no number gives -1 rather than 0, so an empty box can't pass for a zero amount.
    static double valueOf(const ui::TextBox* b) { return text::parseNumber(b->text()).value_or(-1); }

    excel::Workbook book;
};

}  // namespace

TEST_F(PanelButtons, ThePrintTakesThePanelAsItStandsAndTheStatementsOwnCard) {
    store(line("0002", kDay, 100));
    store(line("0002", kDay.addDays(1), 300));
    // "ABC LTD" is the title of two cards: the statement is the second's.
    CARIEKSTRE* w = openShipments(QStringLiteral("0002"));
    ASSERT_NE(w, nullptr);
    openPanel(w);
    EXPECT_EQ(w->CmbPr->text(), "EURO");
    // Only the second line, of 300, is marked; the one of 100 stays out of the totals.
    mark(w, 2);
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    keys::settle();

    // Without a number nothing is opened.
    const QString number = w->TxtFtr->text();
    w->TxtFtr->setText(QString());
    // Taken before the first click, so the comparison at the end covers the refused print as well
    // as the one that succeeds.
    const QStringList before = contentsOf(db()), config = contentsOf(folder.config());
    press(w->Command6);
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Önce Fatura Seçiniz"});
    EXPECT_TRUE(opened.isEmpty());

    messages.clear();
    w->TxtFtr->setText(number);
    press(w->Command6);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(',').toStdString();
    ASSERT_EQ(opened.size(), 1);
    const excel::Sheet s = lastSheet();
    EXPECT_EQ(s.text("A1"), "FATURA (EURO)");
    EXPECT_EQ(s.text("B8"), "ABC İKİ");
    EXPECT_EQ(s.value("G6").toDate(), w->DtFtr->value());
    EXPECT_EQ(s.text("B16"), "NAKLİYE HİZMETİ");
    const double net = valueOf(w->TxtTplmEuro), gross = valueOf(w->TxtgTplmEuro);
    // Rules out both 0 and the -1 of an unreadable box, either of which would make the comparisons
    // with the net below mean little.
    EXPECT_GT(net, 0);
    EXPECT_EQ(s.value("E16").toDouble(), net);
    EXPECT_EQ(s.value("I40").toDouble(), net);
    EXPECT_EQ(s.value("I41").toDouble(), valueOf(w->TxtKdvEuro));
    EXPECT_EQ(s.value("I42").toDouble(), gross);
    // The words are formed from the gross, VAT included, not from the net.
    EXPECT_EQ(s.text("B40"), core::AmountInWords(gross, QStringLiteral("EURO")));

    // A print writes nothing to either database.
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(contentsOf(folder.config()), config);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

TEST_F(PanelButtons, TheLetterListsTheMarkedShipmentsOfTheShownList) {
    store(line("0001", kDay, 100));
    store(line("0001", kDay.addDays(1), 200));
    store(line("0001", kDay.addDays(2), 400));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    mark(w, 1);
    mark(w, 3);
    const QString number = w->TxtFtr->text();
    // With an empty number the check of the letter's opening words in A7 would prove nothing about
    // the number.
    ASSERT_FALSE(number.isEmpty());
    const QStringList before = contentsOf(db());
    press(w->Command2);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(',').toStdString();
    ASSERT_EQ(opened.size(), 1);
    const excel::Sheet s = lastSheet();
    EXPECT_EQ(s.text("A1"), "DRAVONİK NAKLİYAT");
    EXPECT_EQ(s.text("A3"), "ABC LTD");
    EXPECT_EQ(s.text("D4"), "06");
    EXPECT_TRUE(s.text("A7").startsWith("tarihli " + number + "   "));
    // Rows 1 and 3 of the list, by their index, with the cells as the list shows them.
    const int listRows[] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        // List rows 1 and 3 land on sheet rows 10 and 11 without a gap, yet the first column keeps
        // the list's own index, so the second one reads 3 and not 2.
        const int row = 10 + i, listRow = listRows[i];
        EXPECT_EQ(s.value(excel::CellAddress(row, 1)).toDouble(), listRow);
        EXPECT_EQ(s.text(excel::CellAddress(row, 3)), w->GRID6->TextMatrix(listRow, 1));
        EXPECT_EQ(s.text(excel::CellAddress(row, 5)), w->GRID6->TextMatrix(listRow, 3));
        EXPECT_EQ(s.value(excel::CellAddress(row, 14)).toDouble(),
                  text::parseNumber(w->GRID6->TextMatrix(listRow, 12)).value_or(-1));
    }
    EXPECT_EQ(s.text(excel::CellAddress(13, 12)), "TOPLAM");
    // Column 14 takes list column 12 for each line, then the net on row 13 and the gross on row
    // 15.
    EXPECT_EQ(s.value(excel::CellAddress(13, 14)).toDouble(), valueOf(w->TxtTplm));
    EXPECT_EQ(s.value(excel::CellAddress(15, 14)).toDouble(), valueOf(w->TxtgTplm));
    EXPECT_EQ(contentsOf(db()), before);

    // A marked row whose price shows no number: the letter still comes, that
    // cell as the template has it, the row's amount and the totals written.
    w->GRID6->setTextMatrix(3, 11, QString());
    press(w->Command2);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(',').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    // The list of opened books keeps growing, so the second letter makes it 2, and the refused
    // click further down must leave it at 2.
    ASSERT_EQ(opened.size(), 2);
    const excel::Sheet again = lastSheet();
    EXPECT_EQ(again.value(excel::CellAddress(11, 13)), QVariant());
    EXPECT_EQ(again.value(excel::CellAddress(11, 14)).toDouble(),
              text::parseNumber(w->GRID6->TextMatrix(3, 12)).value_or(-1));
    EXPECT_EQ(again.value(excel::CellAddress(15, 14)).toDouble(), valueOf(w->TxtgTplm));

    // The statement's card gone: the message, and nothing opened.
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0001'"));
    press(w->Command2);
    EXPECT_EQ(messages.texts(), QStringList{"İlgili Hesap Bulunamadı"});
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}
