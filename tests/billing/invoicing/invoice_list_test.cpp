// The invoice list FATURALIST: invoices posted through the ledger's door, the
// filters, the totals per currency, the click that opens an invoice in CARI,
// the print panel's export and printer memory.
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <sqlite3.h>

#include "billing/invoicing/FATURALIST.h"
#include "billing/invoicing/store_list.h"
#include "company/templates.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "invoicingfixture.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"
#include "support/platform/xlsxcheck.h"
#include "support/windows/contents.h"

using namespace invoicingfixture;
namespace listcol = billing::invoicing::store::listcol;

namespace {

// Shared ground for the invoice list tests. A test posts invoices straight through the ledger with
// post(), opens FATURALIST, presses its controls, then compares whole grid columns and the total
// boxes with sums worked out by hand. Opening already lists the default week, so search() is
// needed only when a filter changes. Days are counted from one work date read at construction,
// which keeps posted dates and expected dates in step. Tests that click a row or unload the window
// must fetch or open the form again afterwards.
class InvoiceList : public InvoicingTest {
protected:
    InvoiceList() {
        today = ui::WorkDate();
        catchWorkbooks();
        placeTemplate(QStringLiteral("FtrListYD"));
    }

    // Tests fill this with designated initializers, so a new field must keep the order in which
    // they name fields. net and vat are YTL figures even for a foreign invoice; post() divides
    // them by the rate.
    struct Invoice {
        QString number;
        QDate day;
        QString mid1 = QStringLiteral("0001"), group = QStringLiteral("01");
        double net = 1000, vat = 180;
        core::Currency currency = core::Currency::YTL;
        // The rate is YTL per unit of the foreign currency. Zero is for YTL invoices; post() then
        // divides by 1 rather than by zero.
        double rate = 0;
        std::optional<QDate> due;
        bool withVat = true;
        QString vatText;   // the VAT line's text when not the sale's
    };
    // The sale (a money and a goods line of the service item) and its VAT, as an invoice save posts them.
    struct Posted {
        // The ids core::post returned for the two postings. vat stays 0 when the invoice was
        // posted without VAT.
        qint64 sale = 0, vat = 0;
    };
    // One Posting serves both lines: the sale goes first, then only the fields that differ for the
    // VAT are overwritten. Date, number, debit account, currency, rate and due date are therefore
    // the same on both, which the list needs to see them as one invoice.
    Posted post(const Invoice& in) {
        core::Posting p;
        p.date = in.day;
        // Group and card go together: a test that posts to card 0002 must also pass group 02, as
        // the default is 01.
        p.debit = {120, in.group, in.mid1};
        p.credit = {0, QStringLiteral("01"), QStringLiteral("0101")};
        p.documentType = 1;
        p.documentNumber = in.number;
        p.transactionType = 2;
        p.description = QStringLiteral("NAKLİYE");
        p.currency = in.currency;
        p.rate = in.rate;
        p.dueDate = in.due;
        const double k = in.rate > 0 ? in.rate : 1;
        // Sets all three amounts anew for each line, so the sale's foreign amount cannot linger on
        // the VAT. For USD at 34.5, a net of 3450 gives 100 USD and a VAT of 621 gives 18 USD; the
        // EURO amount is 0.
        const auto amounts = [&](double ytl) {
            p.amountLocal = ytl;
            p.amountCurrency1 = in.currency == core::Currency::USD ? ytl / k : 0;
            p.amountCurrency2 = in.currency == core::Currency::EURO ? ytl / k : 0;
        };
        amounts(in.net);
        p.stockCode = QStringLiteral("0101");
        p.qtyOut1 = 1;
        p.unit1 = QStringLiteral("ADET");
        Posted out;
        out.sale = core::post(db(), p, core::Kind::GoodsLine);
        // Leaves a sale without a VAT posting, which the list does not show unless another posting
        // of the same invoice brings the VAT.
        if (!in.withVat) return out;
        p.transactionType = 3;
        p.credit = {391, QStringLiteral("01"), QStringLiteral("001")};
        // The VAT is a money line, so the sale's stock code is taken off before it is posted.
        p.stockCode.clear();
        // Without a text of its own the VAT keeps the sale's description, and so both lines fall
        // in one row of the list.
        if (!in.vatText.isEmpty()) p.description = in.vatText;
        amounts(in.vat);
        out.vat = core::post(db(), p, core::Kind::MoneyLine);
        return out;
    }

    // May return null, so each test asserts the pointer before using it. The rows of the default
    // week are in the grid on return, without a click on the search button.
    FATURALIST* openList() {
        FATURALIST* w = ui::forms().show<FATURALIST>();
        keys::settle();
        return w;
    }
    // Starts at row 1 because row 0 holds the captions. An empty listing keeps one blank row, so
    // the result is then a list with one empty text, not an empty list.
    static QStringList column(const FATURALIST* w, int col) {
        QStringList out;
        for (int row = 1; row < w->GRID1->Rows(); ++row) out << w->GRID1->TextMatrix(row, col);
        return out;
    }
    // Text that is no number gives -1, which no test expects as an amount. A blank or garbled cell
    // thus fails the comparison instead of passing as 0.
    static double number(const QString& shown) { return text::parseNumber(shown.trimmed()).value_or(-1); }
    // Sets all four filters each time, so nothing typed by an earlier call stays in force; an
    // empty text means no limit. The two dates are left as they stand.
    static void search(FATURALIST* w, const QString& account, const QString& kind, const QString& from,
                       const QString& to) {
        w->CmbHspAd->setText(account);
        w->Cmbİslm->setText(kind);
        w->TxtFtrBas->setText(from);
        w->TxtFtrBit->setText(to);
        keys::click(w->BtnAra);
        keys::settle();
    }
    // Counts workbooks in every subfolder, so a test need not know where below the folder an
    // export is filed. Other file types, such as a PDF made for printing, do not count.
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

    QDate today;
};

}  // namespace

// Each invoice left out fails one condition alone: 101 has no VAT, the VAT of 102 is cancelled,
// the card of 103 is deleted, and 105 is a day too old. If one of them shows up, its number tells
// which condition was lost.
TEST_F(InvoiceList, OneRowPerInvoiceWithSaleAndVatSummedAndOnlyInvoicesWithALiveVatAndCard) {
    post({.number = QStringLiteral("100"), .day = today.addDays(-1), .due = today.addDays(30)});
    post({.number = QStringLiteral("101"), .day = today, .withVat = false});
    const Posted cancelled = post({.number = QStringLiteral("102"), .day = today});
    core::CancelPosting(db(), cancelled.vat);
    // A card deleted after its invoice was posted (the ledger's door takes no
    // posting to a deleted card).
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0003'"));
    // Must stand between the two updates: the card is live while the ledger takes the posting and
    // is deleted again before the list opens.
    post({.number = QStringLiteral("103"), .day = today, .mid1 = QStringLiteral("0003")});
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0003'"));
    post({.number = QStringLiteral("104"), .day = today, .mid1 = QStringLiteral("0002"), .group = QStringLiteral("02"),
          .net = 3450, .vat = 621, .currency = core::Currency::USD, .rate = 34.5});
    // The default range starts seven days back, first day included, so eight days back is the
    // nearest day outside it.
    post({.number = QStringLiteral("105"), .day = today.addDays(-8)});   // before the default week

    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DtBas->value(), today.addDays(-7));
    EXPECT_EQ(w->DtBit->value(), today);
    EXPECT_EQ(column(w, listcol::EvrakNo), (QStringList{"100", "104"}));
    EXPECT_EQ(column(w, listcol::Tarih), (QStringList{today.addDays(-1).toString("dd.MM.yyyy"),
                                                      today.toString("dd.MM.yyyy")}));
    EXPECT_EQ(column(w, listcol::HesapAdi), (QStringList{"ABC LİMİTED", "ABD TİCARET"}));
    EXPECT_EQ(column(w, listcol::EvrakTuru), (QStringList{"Satış Faturası", "Satış Faturası"}));
    EXPECT_EQ(column(w, listcol::BA), (QStringList{"+", "+"}));
    EXPECT_EQ(column(w, listcol::ParaBirimi), (QStringList{"YTL", "USD"}));
    EXPECT_EQ(column(w, listcol::Vade), (QStringList{today.addDays(30).toString("dd.MM.yyyy"), ""}));
    EXPECT_DOUBLE_EQ(number(w->GRID1->TextMatrix(1, listcol::TutarYtl)), 1180);
    // Sale and VAT together: 3450 + 621 = 4071 YTL. At 34.5 that is 100 + 18 = 118 USD, as the
    // next check expects.
    EXPECT_DOUBLE_EQ(number(w->GRID1->TextMatrix(2, listcol::TutarYtl)), 4071);
    EXPECT_DOUBLE_EQ(number(w->GRID1->TextMatrix(2, listcol::TutarUsd)), 118);
    EXPECT_DOUBLE_EQ(number(w->GRID1->TextMatrix(2, listcol::DovizKuru)), 34.5);
    // Every invoice counts in YTL as its row shows it; the USD one counts in USD besides.
    const core::NumberFormats& f = core::formats();
    EXPECT_EQ(w->TxtYtlTplm->text(), text::formatNumber(1180 + 4071, f.LocalAmountFormat));
    EXPECT_EQ(w->TxtDvz1Tplm->text(), text::formatNumber(118, f.Currency1AmountFormat));
    EXPECT_EQ(w->TxtDvz2Tplm->text(), text::formatNumber(0, f.Currency2AmountFormat));
    // The account box lists the live full titles.
    QStringList titles;
    for (int i = 0; i < w->CmbHspAd->listCount(); ++i) titles << w->CmbHspAd->list(i);
    EXPECT_TRUE(titles.contains("ABC LİMİTED"));
    EXPECT_FALSE(titles.contains("ESKİ LİMİTED"));
}

// An invoice number used on two days lists each invoice once, with its own
// amounts; a cash payment ("Tediye") on a 120 card whose "Evrak No." is an
// invoice's number is no invoice and counts in no total.
TEST_F(InvoiceList, EachInvoiceOnceByItsOwnVatAndNothingThatIsNoInvoice) {
    // Two invoices with the same number, two days apart. Lines gathered by number alone would mix
    // them; by number and day they give 2500 + 450 = 2950 and 1000 + 180 = 1180.
    post({.number = QStringLiteral("000123"), .day = today.addDays(-2), .net = 2500, .vat = 450});
    post({.number = QStringLiteral("000123"), .day = today, .net = 1000, .vat = 180});
    // This posting shares card, document type, number and day with the second invoice. The
    // transaction type and the credit account are what set it apart, so a list that matched on
    // number and day alone would take it in.
    core::Posting cash;
    cash.date = today;
    cash.debit = {120, QStringLiteral("01"), QStringLiteral("0001")};
    cash.credit = {100, QStringLiteral("01"), QStringLiteral("001")};
    cash.documentType = 1;
    cash.documentNumber = QStringLiteral("000123");
    cash.transactionType = 40;
    cash.description = QStringLiteral("Tediye");
    cash.currency = core::Currency::YTL;
    cash.amountLocal = 4000;
    // Posted with the same kind as a VAT line, so the kind cannot tell the two apart.
    core::post(db(), cash, core::Kind::MoneyLine);

    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w, listcol::EvrakNo), (QStringList{"000123", "000123"}));
    EXPECT_EQ(column(w, listcol::Tarih), (QStringList{today.addDays(-2).toString("dd.MM.yyyy"),
                                                      today.toString("dd.MM.yyyy")}));
    EXPECT_DOUBLE_EQ(number(w->GRID1->TextMatrix(1, listcol::TutarYtl)), 2950);
    EXPECT_DOUBLE_EQ(number(w->GRID1->TextMatrix(2, listcol::TutarYtl)), 1180);
    // The total is 4130; with the payment counted in it would be 8130.
    EXPECT_EQ(w->TxtYtlTplm->text(), text::formatNumber(2950 + 1180, core::formats().LocalAmountFormat));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(InvoiceList, FiltersNarrowByTitlePartExactKindAndNumbersAsText) {
    // Number 25 alone goes to card 0002, so a title filter has something to separate. The numbers
    // are chosen so that text order (10, 100, 2, 25, 9) differs from numeric order.
    for (const char* n : {"2", "10", "100", "25", "9"})
        post({.number = QString::fromLatin1(n), .day = today, .mid1 = QString::fromLatin1(n) == u"25" ? "0002" : "0001",
              .group = QString::fromLatin1(n) == u"25" ? "02" : "01"});
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char *account, *kind, *from, *to;
        QStringList numbers;
    };
    // With "2'5" read as "2 5", the bound lies between "2" and "25": "2" is shorter and falls
    // below it, while in "25" the 5 comes after the blank. So 2 drops out and 25 and 9 stay. "d
    // tic" finds ABD TİCARET only if i and İ compare as the same letter.
    const QList<Case> cases = {
        {"", "", "", "", {"10", "100", "2", "25", "9"}},
        {"C LİM", "", "", "", {"10", "100", "2", "9"}},           // a part from the middle of a title
        {"  d tic ", "", "", "", {"25"}},                          // trimmed, case as the column compares
        {"", "Satış Faturası", "", "", {"10", "100", "2", "25", "9"}},
        {"", "Satış", "", "", {}},                                 // the kind is exact
        {"", "Alış Faturası", "", "", {}},
        {"", "", "2", "9", {"2", "25", "9"}},                      // text order: 10 and 100 fall outside
        {"", "", "", "2", {"10", "100", "2"}},
        {"O'NEIL", "", "", "", {}},                                // the apostrophe is a blank, no SQL error
        {"", "", "2'5", "", {"25", "9"}},                          // "2 5" as the lower bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "|" + c.kind + "|" + c.from + "|" + c.to);
        search(w, QString::fromUtf8(c.account), QString::fromUtf8(c.kind), QString::fromUtf8(c.from),
               QString::fromUtf8(c.to));
        QStringList shown = column(w, listcol::EvrakNo);
        // No match still leaves a blank row in the grid, so an expected empty list is compared
        // with one empty text and two rows.
        if (c.numbers.isEmpty()) {
            EXPECT_EQ(shown, QStringList{""});   // the heading and one empty row
            EXPECT_EQ(w->GRID1->Rows(), 2);
        } else {
            EXPECT_EQ(shown, c.numbers);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The rows follow the date, then the number as text, whatever the order of
// posting and across months; each row sums its own invoice alone.
TEST_F(InvoiceList, RowsComeByDateThenNumberAsTextAcrossMonthsEachWithItsOwnSums) {
    struct Posting {
        const char* number;
        QDate day;
    };
    // The days are picked so that sorting on the shown text would fail: "01.12.2009" would come
    // before "31.01.2009". Numbers 5 and 6 lie one day outside either end of the year searched
    // below.
    const QList<Posting> postings = {
        {"9", {2009, 2, 1}},    {"2", {2009, 1, 31}},  {"1", {2009, 12, 1}}, {"100", {2009, 2, 1}},
        {"10", {2009, 1, 31}},  {"25", {2009, 3, 15}}, {"5", {2008, 12, 31}}, {"6", {2010, 1, 1}},
    };
    for (const Posting& p : postings) {
        // The amount carries the invoice's number, so a row that took another's lines shows at
        // once. Number 25 gets 1025 + 102.5 = 1127.5.
        const double net = 1000 + QString::fromLatin1(p.number).toInt();
        post({.number = QString::fromLatin1(p.number), .day = p.day, .net = net, .vat = net / 10});
    }
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    // Setting the dates alone does not bring the rows being checked; the click on the search
    // button reads the new range.
    w->DtBas->setValue(QDate(2009, 1, 1));
    w->DtBit->setValue(QDate(2009, 12, 31));
    keys::click(w->BtnAra);
    keys::settle();
    EXPECT_EQ(column(w, listcol::EvrakNo), (QStringList{"10", "2", "100", "9", "25", "1"}));
    EXPECT_EQ(column(w, listcol::Tarih),
              (QStringList{"31.01.2009", "31.01.2009", "01.02.2009", "01.02.2009", "15.03.2009", "01.12.2009"}));
    // This column holds the day as year, month, day, which sorts as text in date order, unlike the
    // day shown to the user.
    EXPECT_EQ(column(w, listcol::Trh),
              (QStringList{"2009-01-31", "2009-01-31", "2009-02-01", "2009-02-01", "2009-03-15", "2009-12-01"}));
    const QStringList numbers = column(w, listcol::EvrakNo), amounts = column(w, listcol::TutarYtl);
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_DOUBLE_EQ(number(amounts[i]), (1000 + numbers[i].toInt()) * 1.1) << numbers[i].toStdString();
    // Six invoices are in range, and their numbers add up to 157, so the total is 6157 * 1.1 =
    // 6772.7.
    EXPECT_DOUBLE_EQ(number(w->TxtYtlTplm->text()), (6000 + 10 + 2 + 100 + 9 + 25 + 1) * 1.1);
}

// A range of hundreds of invoices is read in parts: every invoice comes once,
// in date and number order, its lines summed in one row, also an invoice of
// two sales whose headers run past the first part's end, and those of a day
// whose invoices fill several parts; the invoices outside the range stay out.
TEST_F(InvoiceList, AManyInvoicesRangeListsEachOnceInOrderWithItsLinesSummed) {
    const QDate first{2009, 3, 2}, second{2009, 3, 3};
    QList<std::pair<QDate, QString>> expected;
    for (int i = 1; i <= 100; ++i) {
        // "10" before "9": the numbers are texts.
        const QString number = QString::number(i);
        // Gives invoice 30 a second sale. It has no VAT of its own and is listed through the VAT
        // posted by the next call for the same number and day: 500 + 1030 + 10 = 1540 in one row.
        if (i == 30) post({.number = number, .day = first, .net = 500, .withVat = false});
        post({.number = number, .day = first, .net = 1000.0 + i, .vat = 10});
        expected << std::pair{first, number};
    }
    for (int i = 1; i <= 160; ++i) {
        // Padded to three digits, B001 to B160, so that on this day text order and number order
        // agree.
        const QString number = QStringLiteral("B%1").arg(i, 3, 10, QChar(u'0'));
        post({.number = number, .day = second, .net = 2000.0 + i, .vat = 10});
        expected << std::pair{second, number};
    }
    // One invoice on the day before the range and one on the day after, to catch a bound that is
    // off by a day.
    post({.number = QStringLiteral("C1"), .day = first.addDays(-1)});
    post({.number = QStringLiteral("C2"), .day = second.addDays(1)});
    // Expected rows are ordered with the program's own text comparison, not by numeric value, so
    // "100" comes after "10" and before "11".
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : text::compare(a.second, b.second) < 0;
    });
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    w->DtBas->setValue(first);
    w->DtBit->setValue(second);
    keys::click(w->BtnAra);
    keys::settle();
    const QStringList numbers = column(w, listcol::EvrakNo), days = column(w, listcol::Trh),
                      amounts = column(w, listcol::TutarYtl);
    // Stops here if a row is missing or doubled, because the loop below indexes the shown columns
    // by the expected count.
    ASSERT_EQ(numbers.size(), expected.size());
    double total = 0;
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(numbers[i], expected[i].second) << i;
        EXPECT_EQ(days[i], text::isoDate(expected[i].first)) << i;
        // Works the sum back from the number shown. B007 gives 2000 + 7 + 10 = 2017; a plain 7
        // gives 1017; a plain 30 gets the extra 500.
        const bool b = numbers[i].startsWith(u'B');
        const int n = numbers[i].mid(b ? 1 : 0).toInt();
        const double sum = (b ? 2000 : 1000) + n + 10 + (!b && n == 30 ? 500 : 0);
        EXPECT_DOUBLE_EQ(number(amounts[i]), sum) << numbers[i].toStdString();
        total += sum;
    }
    EXPECT_DOUBLE_EQ(number(w->TxtYtlTplm->text()), total);
}

// The lines of an invoice share a row when their texts are the same in
// Turkish letter case; a line of another text has a row of its own, after
// the first line's.
TEST_F(InvoiceList, AnInvoicesLinesShareARowUnlessTheirTextsDiffer) {
    struct Case {
        const char* vatText;
        QStringList texts;
        QList<double> amounts;
    };
    const QList<Case> cases = {
        {"nakliye", {"NAKLİYE"}, {1180}},
        {"KDV", {"NAKLİYE", "KDV"}, {1000, 180}},
    };
    for (int i = 0; i < cases.size(); ++i)
        post({.number = QString::number(100 + i), .day = today, .vatText = QString::fromUtf8(cases[i].vatText)});
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.vatText);
        const QString invoice = QString::number(100 + i);
        // The same number as lower and upper bound picks out one invoice, so the columns below
        // hold its rows alone.
        search(w, "", "", invoice, invoice);
        EXPECT_EQ(column(w, listcol::Aciklama), c.texts);
        // The number is repeated on each row of the invoice, also on the second line of text.
        EXPECT_EQ(column(w, listcol::EvrakNo), QStringList(c.texts.size(), invoice));
        const QStringList amounts = column(w, listcol::TutarYtl);
        ASSERT_EQ(amounts.size(), c.amounts.size());
        for (int i = 0; i < amounts.size(); ++i) EXPECT_DOUBLE_EQ(number(amounts[i]), c.amounts[i]);
    }
}

// Every figure column is wide enough for its widest figure, wherever in the
// list it stands, and a later listing of small figures keeps the totals of
// its own rows only.
TEST_F(InvoiceList, EachFigureColumnHoldsItsWidestFigureWholeAndTheTotalsFollowEachListing) {
    // The wide figures stand in the middle row on purpose: a width measured from the first or the
    // last row alone would be too small. Invoice 201 has a VAT of 0, but the VAT line is still
    // posted, and without it the invoice would not be listed.
    post({.number = QStringLiteral("200"), .day = today.addDays(-2)});
    post({.number = QStringLiteral("201"), .day = today.addDays(-1), .net = 9876543210.5, .vat = 0,
          .currency = core::Currency::USD, .rate = 1.2345});
    post({.number = QStringLiteral("202"), .day = today});
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(column(w, listcol::EvrakNo), (QStringList{"200", "201", "202"}));
    for (const int col : {listcol::TutarYtl, listcol::TutarUsd, listcol::DovizKuru}) {
        const QString widest = w->GRID1->TextMatrix(2, col);
        EXPECT_LE(ui::figureWidth(w->GRID1, widest), w->GRID1->horizontalHeader()->sectionSize(col))
            << widest.toStdString();
    }
    const core::NumberFormats& f = core::formats();
    EXPECT_EQ(w->TxtYtlTplm->text(), text::formatNumber(1180 + 9876543210.5 + 1180, f.LocalAmountFormat));
    // The USD amount is a division by 1.2345 that does not come out even, so the expected total is
    // taken from the shown cell. The other two invoices are in YTL and add nothing to it.
    EXPECT_EQ(w->TxtDvz1Tplm->text(), text::formatNumber(number(w->GRID1->TextMatrix(2, listcol::TutarUsd)),
                                                         f.Currency1AmountFormat));
    // Only a small YTL invoice is left. A total that kept adding to the former listing, or a USD
    // box not set back to 0, would show here.
    search(w, "", "", "202", "202");
    EXPECT_EQ(column(w, listcol::EvrakNo), (QStringList{"202"}));
    EXPECT_EQ(w->TxtYtlTplm->text(), text::formatNumber(1180, f.LocalAmountFormat));
    EXPECT_EQ(w->TxtDvz1Tplm->text(), text::formatNumber(0, f.Currency1AmountFormat));
}

// A long title beside a short description: the title is not cut while the
// description's column has width beyond its caption and its texts.
TEST_F(InvoiceList, ALongTitleTakesTheWidthADescriptionDoesNotUse) {
    // The card has a short UNVAN and a long TAMUNVAN; the list shows the long one, which is what
    // strains the column.
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, KDV, Sil) VALUES "
                                "('0007', '120.01.007', 'ANADOLU', 'ANADOLU TEKSTİL SANAYİ VE TİCARET', 120, '01', 0, 0)"));
    post({.number = QStringLiteral("200"), .day = today, .mid1 = QStringLiteral("0007")});
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(column(w, listcol::HesapAdi), QStringList{"ANADOLU TEKSTİL SANAYİ VE TİCARET"});
    const int cut = ui::cellShortfalls(w->GRID1).value(listcol::HesapAdi);
    // The width the description column cannot do without: the wider of its caption and its widest
    // text.
    int descriptionNeeds = ui::headerWidth(w->GRID1, QStringLiteral("Açıklama"));
    for (const QString& t : column(w, listcol::Aciklama))
        descriptionNeeds = std::max(descriptionNeeds, ui::figureWidth(w->GRID1, t));
    // Two outcomes are right: the title is whole, or it is cut but the description has nothing
    // left to give. One pixel is allowed for rounding.
    EXPECT_TRUE(cut == 0 || w->GRID1->columnWidth(listcol::Aciklama) <= descriptionNeeds + 1)
        << "the title misses " << cut << " px while the description's column is "
        << w->GRID1->columnWidth(listcol::Aciklama) << " px for " << descriptionNeeds << " px of text";
}

// At 1366 x 768 a title longer than its column, with the area beside the
// window free, shows whole: the window widens for it, inside the area. One
// longer than the area has room for leaves the window inside the area.
TEST_F(InvoiceList, ALongTitleShowsWholeWhereTheAreaHasRoomBesideTheWindow) {
    const struct {
        const char* name;
        QString title;
        bool whole;
    } cases[] = {
        {"room beside", QStringLiteral("ANADOLU TEKSTİL SANAYİ VE TİCARET LİMİTED ŞİRKETİ"), true},
        {"wider than the area",
         QStringLiteral("ANADOLU TEKSTİL SANAYİ VE TİCARET LİMİTED ŞİRKETİ ").repeated(3), false},
    };
    // Each pass makes a card of its own, 0007 and then 0008. The counter has already moved on when
    // the invoice number is built, so the invoices are 208 and 209.
    int mid = 7;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString mid1 = QStringLiteral("%1").arg(mid++, 4, 10, QLatin1Char('0'));
        db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, KDV, Sil) "
                                    "VALUES (?, ?, 'ANADOLU', ?, 120, '01', 0, 0)"),
                     {mid1, QStringLiteral("120.01.") + mid1.right(3), k.title.trimmed()});
        post({.number = QString::number(200 + mid), .day = today, .mid1 = mid1});
        // The window is closed and the frame resized before the list opens, so it is laid out anew
        // for this size and reads the invoice just posted.
        ui::forms().unloadAll();
        frame->resize(1366, 768);
        keys::settle();
        FATURALIST* w = openList();
        ASSERT_NE(w, nullptr);
        // The second pass also lists the first pass's invoice, so the title is looked for among
        // the rows and not expected to be alone.
        ASSERT_TRUE(column(w, listcol::HesapAdi).contains(k.title.trimmed()));
        const ui::FlexGrid* g = w->GRID1;
        const int needed = ui::figureWidth(g, k.title.trimmed());
        if (k.whole) {
            EXPECT_LE(needed, g->columnWidth(listcol::HesapAdi));
        }
        // Every other column keeps its caption whole.
        for (int c = 0; c < g->Cols(); ++c)
            if (g->ColWidth(c) > 0) {
                // Columns of width 0 are skipped, as they are hidden and have no caption to show.
                EXPECT_LE(ui::headerWidth(g, g->TextMatrix(0, c)), g->columnWidth(c))
                    << g->TextMatrix(0, c).toStdString();
            }
        QWidget* view = frame->mdiArea()->viewport();
        // The subwindow, where there is one, includes the title bar and borders, so it is the
        // outer frame that must fit. Its corner is mapped to the viewport so that both rectangles
        // use the same coordinates.
        const QWidget* outer = w->subWindow() ? static_cast<const QWidget*>(w->subWindow()) : w;
        EXPECT_TRUE(view->rect().contains(QRect(outer->mapTo(view, QPoint()), outer->size())));
        EXPECT_EQ(ui::layoutFaults(w), QStringList{});
    }
}

TEST_F(InvoiceList, AnEmptyListShowsOneEmptyRowAndZeroTotalsAndItsClickDoesNothing) {
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    // The heading and one blank row: an empty list never shrinks to the heading alone, so a click
    // on row 1 is possible and must be harmless.
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->TextMatrix(0, listcol::EvrakNo), "Evrak No.");
    EXPECT_EQ(w->GRID1->TextMatrix(0, listcol::Vade), "Vade Tarihi");
    const core::NumberFormats& f = core::formats();
    EXPECT_EQ(w->TxtYtlTplm->text(), text::formatNumber(0, f.LocalAmountFormat));
    EXPECT_EQ(w->TxtDvz1Tplm->text(), text::formatNumber(0, f.Currency1AmountFormat));
    EXPECT_EQ(w->TxtDvz2Tplm->text(), text::formatNumber(0, f.Currency2AmountFormat));
    // clickCell counts rows without the fixed ones, while TextMatrix counts them in; hence the
    // subtraction.
    keys::clickCell(w->GRID1, 1 - w->GRID1->FixedRows(), listcol::EvrakNo);
    keys::settle();
    EXPECT_NE(ui::forms().find<FATURALIST>(), nullptr);
    EXPECT_EQ(ui::forms().find<CARI>(), nullptr);
}

TEST_F(InvoiceList, EveryActivationPutsTheDefaultWeekBackAndKeepsTheTypedAccount) {
    // The form is kept, not made anew, between the two activations: the same pointer is read at
    // the end, so the account text survives in the window itself.
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    w->DtBas->setValue(QDate(2009, 1, 1));
    w->DtBit->setValue(QDate(2009, 1, 2));
    w->CmbHspAd->setText(QStringLiteral("ABC"));
    ASSERT_NE(open(), nullptr);   // CARI comes forward
    ui::forms().show<FATURALIST>();
    keys::settle();
    EXPECT_EQ(w->DtBas->value(), today.addDays(-7));
    EXPECT_EQ(w->DtBit->value(), today);
    EXPECT_EQ(w->CmbHspAd->text(), "ABC");
}

// A return reads again when the file changed, whoever changed it (another
// workstation's correction included), or a filter was typed.
TEST_F(InvoiceList, AReturnReadsAgainOnlyWhenAnInvoiceOrAFilterChanged) {
    post({.number = QStringLiteral("100"), .day = today});
    const Posted second = post({.number = QStringLiteral("101"), .day = today});
    post({.number = QStringLiteral("102"), .day = today});
    CARI* cari = open();
    ASSERT_NE(cari, nullptr);
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(column(w, listcol::EvrakNo), (QStringList{"100", "101", "102"}));
    const QString before = w->GRID1->TextMatrix(2, listcol::TutarYtl);
    // Brings CARI forward and then the list again. The return is the event that may read the rows
    // anew; no button is pressed.
    const auto away = [&] {
        cari->showWindow();
        keys::settle();
        w->showWindow();
        keys::settle();
    };
    // Another workstation corrects the sale of 101 to 2000.
    sqlite3* other = nullptr;
    // A second connection straight to the file, so the change does not pass through the program's
    // own connection and the list can learn of it only from the file.
    ASSERT_EQ(sqlite3_open_v2(db().path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray update = QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 2000 WHERE Kayit_No = %1")
                                  .arg(second.sale)
                                  .toUtf8();
    const int written = sqlite3_exec(other, update.constData(), nullptr, nullptr, nullptr);
    // The message is copied before the close, because SQLite's text belongs to the connection. The
    // result is asserted only after the close, so a failure does not leave the connection open.
    const std::string why = sqlite3_errmsg(other);
    sqlite3_close(other);
    ASSERT_EQ(written, SQLITE_OK) << why;
    away();
    EXPECT_NE(w->GRID1->TextMatrix(2, listcol::TutarYtl), before);
    // The corrected sale of 2000 with its untouched VAT of 180.
    EXPECT_EQ(number(w->GRID1->TextMatrix(2, listcol::TutarYtl)), 2180);

    post({.number = QStringLiteral("103"), .day = today});
    away();
    EXPECT_EQ(column(w, listcol::EvrakNo), (QStringList{"100", "101", "102", "103"}));

    // The filter is typed without a search; coming back must apply it. As a lower bound "102"
    // leaves 102 and 103.
    w->TxtFtrBas->setText(QStringLiteral("102"));
    away();
    EXPECT_EQ(column(w, listcol::EvrakNo), (QStringList{"102", "103"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(InvoiceList, AClickOpensTheInvoiceInCariWhetherCariIsOpenOrNot) {
    const Posted first = post({.number = QStringLiteral("100"), .day = today});
    const Posted second = post({.number = QStringLiteral("200"), .day = today});
    // The two passes click different rows, so the second cannot pass on what the first left in
    // CARI.
    for (bool cariOpen : {true, false}) {
        SCOPED_TRACE(cariOpen ? "CARI open" : "CARI closed");
        CARI* cari = nullptr;
        if (cariOpen) {
            cari = open();
            ASSERT_NE(cari, nullptr);
            // The click must replace a number already typed, not just fill an empty box.
            cari->TxtFtr->setText(QStringLiteral("999"));   // another number typed
        }
        FATURALIST* w = openList();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(column(w, listcol::EvrakNo), (QStringList{"100", "200"}));
        const int row = cariOpen ? 1 : 2;
        keys::clickCell(w->GRID1, row - w->GRID1->FixedRows(), listcol::EvrakNo);
        keys::settle();
        // The list closes itself when an invoice opens, so w must not be used from here on; CARI
        // is looked up again, as in the second pass it was not open before.
        EXPECT_EQ(ui::forms().find<FATURALIST>(), nullptr) << "the list stays open";
        cari = ui::forms().find<CARI>();
        ASSERT_NE(cari, nullptr);
        const Posted& expected = cariOpen ? first : second;
        EXPECT_EQ(cari->TxtFtr->text(), cariOpen ? "100" : "200");
        // An invoice without shipment lines keeps no sale link (CARI's rule); its VAT link shows it loaded.
        EXPECT_EQ(cari->TxtKdvKyt->text(), QString::number(expected.vat));
        // Closes CARI so that the second pass really starts without it.
        ui::forms().unload<CARI>();
        keys::settle();
    }
}

TEST_F(InvoiceList, ThePrinterIsRememberedOncePerUserAndIsTheOnlyRowTheWindowWrites) {
    post({.number = QStringLiteral("100"), .day = today});
    excel::setPrinterListHook([] { return QStringList{"Muhasebe_HP", "Depo"}; });
    // Opened from a read-only CARI, as "Fatura Aç" opens it: no rights check of its own.
    CARI* cari = open();
    ASSERT_NE(cari, nullptr);
    cari->setReadOnly(true);
    // The rows of the whole database before the window is used; the comparison at the end shows
    // what it wrote.
    const QStringList before = contentsOf(db());
    keys::click(cari->Command3);
    keys::settle();
    FATURALIST* w = ui::forms().find<FATURALIST>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->readOnly());
    EXPECT_EQ(w->CmbYzc->listCount(), 2);
    EXPECT_EQ(w->CmbYzc->text(), "");
    EXPECT_FALSE(w->Frames2->isVisibleTo(w));
    keys::click(w->BtnYzdr);
    EXPECT_TRUE(w->Frames2->isVisibleTo(w));
    // Chooses the workbook instead of the printer, so the export further down needs no printing
    // program.
    w->OpExc->setValue(true);
    keys::click(w->BtnAra);
    keys::click(w->StyleButon6);
    // Saves twice, first with blanks around the name. The second save must replace the first, so
    // one row with the last name remains.
    for (const char* typed : {"  Depo ", "Muhasebe_HP"}) {
        w->CmbYzc->setText(QString::fromUtf8(typed));
        keys::click(w->StyleButon7);
    }
    keys::click(w->StyleButon5);
    keys::settle();
    EXPECT_FALSE(w->Frames2->isVisibleTo(w));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(opened.size(), 1);

    QStringList added = contentsOf(db());
    // Takes away one copy per former row, so a row written twice would still show among the added
    // ones.
    for (const QString& row : before) added.removeOne(row);
    EXPECT_EQ(added, (QStringList{"Yzc: Fatura_Listesi|001|Muhasebe_HP"}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Yzc"), 1);
    // The next opening starts from the remembered printer.
    w->unload();
    w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbYzc->text(), "Muhasebe_HP");
    // The hook outlives the test, so it is cleared lest later tests see these printers.
    excel::setPrinterListHook({});
}

TEST_F(InvoiceList, TheExportWritesTheRangeAndTheRowsAsShownWithDatesAndNumbers) {
    post({.number = QStringLiteral("100"), .day = today.addDays(-2), .due = today.addDays(28)});
    post({.number = QStringLiteral("104"), .day = today, .mid1 = QStringLiteral("0002"), .group = QStringLiteral("02"),
          .net = 3450, .vat = 621, .currency = core::Currency::USD, .rate = 34.5});
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    w->OpExc->setValue(true);
    // Taken before the export so that the check below can show that exporting writes nothing to
    // the database.
    const QStringList before = contentsOf(db());
    keys::click(w->StyleButon6);
    keys::settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(contentsOf(db()), before);

    const excel::Workbook book = excel::Workbook::open(opened.last());
    const excel::Sheet s = book.sheet(1);
    // The range searched goes to B3 and B4, and the invoices start in row 7, one sheet row for
    // each grid row.
    EXPECT_EQ(s.value("B3"), QVariant(today.addDays(-7)));
    EXPECT_EQ(s.value("B4"), QVariant(today));
    // Compared as a date value, not as text, so a cell holding "dd.MM.yyyy" text would fail.
    EXPECT_EQ(s.value("A7"), QVariant(today.addDays(-2)));
    EXPECT_EQ(s.text("B7"), "100");
    EXPECT_EQ(s.text("C7"), "Satış Faturası");
    EXPECT_EQ(s.text("D7"), "ABC LİMİTED");
    EXPECT_EQ(s.text("E7"), "NAKLİYE");
    EXPECT_EQ(s.text("F7"), "+");
    EXPECT_EQ(s.value("G7").toDouble(), 1180);
    EXPECT_EQ(s.text("K7"), "YTL");
    EXPECT_EQ(s.value("L7"), QVariant(today.addDays(28)));
    EXPECT_EQ(s.value("H8").toDouble(), 118);
    EXPECT_EQ(s.value("J8").toDouble(), 34.5);
    EXPECT_EQ(s.text("K8"), "USD");
    EXPECT_FALSE(s.value("L8").isValid() && !s.value("L8").toString().isEmpty()) << "an empty due date is an empty cell";
    EXPECT_EQ(s.text("B9"), "");

    // The checks above read the file with the program's own workbook code. Where Python is at hand
    // a separate reader confirms the cell types as well; without it the test ends here with its
    // other results standing.
    if (xlsxcheck::python().isEmpty()) return;
    const auto d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "B3"), "d:" + today.addDays(-7).toString(Qt::ISODate) + "T00:00:00");
    EXPECT_EQ(d.cell(1, "A7"), "d:" + today.addDays(-2).toString(Qt::ISODate) + "T00:00:00");
    EXPECT_EQ(d.cell(1, "G7"), "n:1180.0");
    EXPECT_EQ(d.cell(1, "J8"), "n:34.5");
    EXPECT_EQ(d.cell(1, "L8"), "");
    EXPECT_EQ(d.cell(1, "A9"), "");
}

// The grid's one blank row must not reach the sheet, while the range is written even without
// invoices.
TEST_F(InvoiceList, AnEmptyListExportsItsRangeAndNoRow) {
    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    w->OpExc->setValue(true);
    keys::click(w->StyleButon6);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(opened.size(), 1);
    const excel::Workbook book = excel::Workbook::open(opened.last());
    const excel::Sheet s = book.sheet(1);
    EXPECT_EQ(s.value("B4"), QVariant(today));
    EXPECT_EQ(s.text("A7"), "");
    EXPECT_EQ(s.text("F7"), "");
}

TEST_F(InvoiceList, PrintingGoesToTheNamedPrinterAndAMissingOneKeepsTheFile) {
    post({.number = QStringLiteral("100"), .day = today});
    QTemporaryDir bin;
    // Writes a small shell script and makes it executable; the file is closed first so that its
    // text is on disk when it is run.
    const auto script = [&](const QString& name, const QString& body) {
        QFile f(QDir(bin.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    // lp keeps its arguments; soffice writes a PDF where it is told.
    script("lp", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/lp-args'\necho \"request id is $2-3\"\n")
                     .arg(bin.path()));
    // Walks through the arguments, noting the one after --outdir, until only the last, the
    // workbook, is left. For "--outdir /x a.xlsx" it writes /x/a.pdf holding just a PDF header
    // line.
    script("soffice", QStringLiteral("#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; "
                                     "done\nprintf '%%PDF-1.4\\n' > \"$out/$(basename \"$1\" .xlsx).pdf\"\n"));
    const QByteArray path = qgetenv("PATH");
    // The scripts' folder goes first, so they are found ahead of any real lp or soffice, and the
    // rest of the path stays for the shell tools they call.
    qputenv("PATH", (bin.path() + ':').toLocal8Bit() + path);
    excel::setPrinterListHook([] { return QStringList{"Muhasebe_HP"}; });

    FATURALIST* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->OpYzdr->value());   // the printer is the choice at opening
    // Blanks and letter case are forgiven, and lp is still given the name as the printer list
    // spells it; the check on its arguments below rests on this.
    w->CmbYzc->setText(QStringLiteral(" muhasebe_hp "));
    keys::click(w->StyleButon6);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(opened.isEmpty()) << "printed and shown";
    QFile args(QDir(bin.path()).filePath("lp-args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(args.readAll()).startsWith("-d\nMuhasebe_HP\n"));
    EXPECT_EQ(savedFiles(), 1);

    // This name is not in the printer list. The error must name it, and the workbook is still
    // saved, which makes two files; it is not opened in place of the print.
    w->CmbYzc->setText(QStringLiteral("Yok"));
    keys::click(w->StyleButon6);
    keys::settle();
    ASSERT_EQ(reportedNumbers(), QList<int>{err::PrinterError});
    EXPECT_TRUE(errors.last().contains("Yok")) << errors.last().toStdString();
    EXPECT_EQ(savedFiles(), 2);
    EXPECT_TRUE(opened.isEmpty());

    excel::setPrinterListHook({});
    // The path belongs to the whole process, so it is put back for the tests that follow.
    qputenv("PATH", path);
}
