// The statement print window and the statement workbook: the window's options,
// the export read back from the saved book as a table of statements, the
// column removals, the mended faults (a header the template lacks, an export
// made on the shipments tab), a template fetched from the update server, and
// that nothing is written.
#include <QFile>

#include "../support/platform/httpserver.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/net/net.h"
#include "statements/CARIEKSTREYAZDIR.h"
#include "statementtest.h"
#include "support/platform/xlsxcheck.h"
#include "support/windows/contents.h"

namespace {

QDate on(int y, int m, int day) { return QDate(y, m, day); }

// Builds the named .tpl source into a real workbook and returns the file's bytes. The workbook is
// saved to a temporary folder that is deleted on return, so callers get bytes, never a path.
QByteArray builtTemplate(const char* name) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    excel::buildFromSourceFile(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/%1.tpl").arg(QLatin1String(name)))
        .save(path);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

// Each test posts entries, picks an account, opens the print window from the statement and reads
// the exported book back cell by cell. The expected layout is fixed: headers in row 7, the
// carry-over in row 8, then n lines from row 9, an empty row, the separator in row 10 + n and the
// closing balances in row 11 + n.
class StatementPrint : public StatementTest {
protected:
    StatementPrint() {
        // The update server holds the templates as the build makes them.
        for (const char* name : {"Cekstreyty", "Cekstredky"}) {
            // QFile creates no folders, so the update folder under scratch has to exist by now.
            QFile f(scratch.filePath(QStringLiteral("update/%1.xlsx").arg(QLatin1String(name))));
            f.open(QIODevice::WriteOnly);
            f.write(builtTemplate(name));
        }
        // send() finds the exported book through the list of opened workbooks, so the catching has
        // to be on before a test clicks "Gönder".
        catchWorkbooks();
    }

    CARIEKSTREYAZDIR* printWindow(CARIEKSTRE* w) {
        keys::click(w->BtnYzdr);
        keys::settle();
        return ui::forms().find<CARIEKSTREYAZDIR>();
    }
    // "Gönder"; the first sheet of the book it opened for the user.
    std::optional<excel::Sheet> send(CARIEKSTREYAZDIR* p) {
        // The count before the click tells a new book from an earlier one: a click that opens
        // none, or more than one, gives nullopt instead of the sheet of a previous export.
        const qsizetype before = opened.size();
        keys::click(p->StyleButon1);
        keys::settle();
        if (opened.size() != before + 1) return std::nullopt;
        // Held in the fixture, so the book outlives this call; the next successful send() replaces
        // it.
        book = excel::Workbook::open(opened.last());
        return book.sheet(1);
    }
    // Both ends are included, and columns count from 1: 'C' - 'A' + 1 = 3. The default A to N
    // gives 14 texts, which is why an empty row is compared with 14 empty strings.
    static QStringList row(const excel::Sheet& s, int r, char from = 'A', char to = 'N') {
        QStringList out;
        for (char c = from; c <= to; ++c) out << s.text(excel::CellAddress(r, c - 'A' + 1));
        return out;
    }
    // Always 13 texts. After a removal the later headers have moved left and the end is filled
    // with empty texts.
    static QStringList headers(const excel::Sheet& s) { return row(s, 7, 'A', 'M'); }
    static double num(const excel::Sheet& s, const char* cell) { return s.value(cell).toDouble(); }
    // Sets the five optional columns directly, without clicks. The local column and the choice of
    // orientation are left as they are.
    static void tickAll(CARIEKSTREYAZDIR* p) {
        for (ui::CheckBox* b : {p->OpUsd, p->OpEuro, p->OpYtlKum, p->OpUsdKum, p->OpEuKum}) b->setValue(1);
    }

    excel::Workbook book;
};

TEST_F(StatementPrint, TheWindowStartsAfreshAndKeepsTheLocalColumn) {
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    // 15 twips are one pixel at 96 dpi, so a position rounded to whole pixels still passes.
    EXPECT_NEAR(p->formLeftTwips(), 30, 15);
    EXPECT_NEAR(p->formTopTwips(), 30, 15);
    // By reference: the window is closed and opened again below.
    const auto values = [&p] {
        return QList<int>{p->OpYtlStn->value(), p->OpUsd->value(),    p->OpEuro->value(), p->OpYtlKum->value(),
                          p->OpUsdKum->value(), p->OpEuKum->value(), int(p->Opyty->value()), int(p->Opdky->value())};
    };
    // In the order of the lambda above: the local amount column and the YTL balance are on, the
    // USD and EURO options off, and Opyty is chosen over Opdky.
    const QList<int> starting{1, 0, 0, 1, 0, 0, 1, 0};
    EXPECT_EQ(values(), starting);

    // A click would turn an ordinary check box from 1 to 0; this one has to hold its 1.
    keys::click(p->OpYtlStn);
    keys::settle();
    EXPECT_EQ(p->OpYtlStn->value(), 1) << "the local column cannot be cleared";

    // Moves the options away from their starting values, so that the comparison after reopening
    // can tell a fresh window from one that kept its state.
    tickAll(p);
    keys::click(p->Opdky);
    keys::settle();
    auto sheet = send(p);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->orientation(), excel::Orientation::Portrait) << "Dikey takes the vertical template";
    EXPECT_TRUE(ui::forms().isLoaded<CARIEKSTREYAZDIR>()) << "the window stays open after Gönder";

    keys::click(p->StyleButon2);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<CARIEKSTREYAZDIR>());
    p = printWindow(w);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(values(), starting) << "reopened with the starting values";
    // Nothing was chosen since reopening, so this export also shows that Opyty leads to the
    // landscape template.
    sheet = send(p);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->orientation(), excel::Orientation::Landscape);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();

    ui::forms().unloadAll();
    logIn({.company = QString()});
    EXPECT_EQ(ui::forms().open(QStringLiteral("CARIEKSTREYAZDIR")), nullptr) << "no company: it does not stay open";
}

// Both entries are dated before the statement's period, 2009, so they reach the sheet only as the
// carry-over.
TEST_F(StatementPrint, AnEmptyStatementGivesTheCarryOverTheSeparatorAndTheBalances) {
    post({.date = on(2008, 5, 1), .ytl = 100});
    post({.date = on(2008, 5, 2), .ytl = 150, .cur = core::Currency::USD, .fx = 100, .rate = 1.5});
    CARIEKSTRE* w = pick(kCustomer, QStringLiteral("MÜŞTERİ A"));
    ASSERT_NE(w, nullptr);
    // The caption row over one empty row. That empty row is exported as if it were one line (n =
    // 1), which puts the separator in row 11 and the balances in row 12.
    ASSERT_EQ(w->GRID1->Rows(), 2);
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    tickAll(p);
    const auto s = send(p);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->text("B2"), "MÜŞTERİ A");
    EXPECT_EQ(s->value("B4").toDate(), on(2009, 1, 1));
    EXPECT_EQ(s->value("B5").toDate(), on(2009, 12, 31));
    EXPECT_EQ(s->value("A8").toDate(), on(2009, 1, 1));
    EXPECT_EQ(row(*s, 8, 'D', 'H'), (QStringList{"Önceki Dönem Bakiyesi", "", "---", "---", "---"}));
    // The USD entry's 150 YTL stay out of the YTL balance: K is 100, not 250, while L carries its
    // 100 USD. Row 9 repeats the carry-over because the empty line moves nothing.
    for (const char* cell : {"K8", "K9"}) EXPECT_DOUBLE_EQ(num(*s, cell), 100) << cell;
    for (const char* cell : {"L8", "L9"}) EXPECT_DOUBLE_EQ(num(*s, cell), 100) << cell;
    EXPECT_DOUBLE_EQ(num(*s, "M9"), 0);
    EXPECT_EQ(row(*s, 9, 'A', 'J'), QStringList(10, QString())) << "no date, no amounts, empty texts";
    EXPECT_EQ(row(*s, 10), QStringList(14, QString()));
    EXPECT_EQ(s->text("N11"), QString(157, u'-'));
    EXPECT_EQ(s->text("E11"), " ");
    EXPECT_DOUBLE_EQ(num(*s, "K12"), 100);
    EXPECT_DOUBLE_EQ(num(*s, "L12"), 100);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();

    // The checks above read the book with the program's own reader; openpyxl reads it
    // independently and also shows each cell's stored type: s for text, d for date, n for number.
    // Without it, only this second half is skipped.
    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "B2"), "s:MÜŞTERİ A");
    EXPECT_EQ(d.cell(1, "A8"), "d:2009-01-01T00:00:00");
    EXPECT_EQ(d.cell(1, "K9"), "n:100.0");
    EXPECT_EQ(d.cell(1, "N11"), "s:" + QString(157, u'-'));
    EXPECT_EQ(d.numberFormat(1, "K12"), "#,##0.00");
}

// An entry moves the balance of its own currency alone, though its YTL value is still shown in the
// amount column.
TEST_F(StatementPrint, LinesCarryRunningBalancesPerCurrency) {
    post({.date = on(2008, 5, 1), .ytl = 100});
    // Carried over as 200 in the EURO balance; its 300 YTL do not enter K8, which stays at 100.
    post({.date = on(2008, 5, 2), .ytl = 300, .cur = core::Currency::EURO, .fx = 200, .rate = 1.5});
    // A credit: 200 - 50 leaves 150 EURO, and the 75 YTL appear in column F without touching K.
    post({.date = on(2009, 2, 1), .debit = false, .ytl = 75, .cur = core::Currency::EURO, .fx = 50, .doc = "K1",
          .docType = 9, .text = "Ödeme", .rate = 1.5});
    post({.date = on(2009, 3, 1), .ytl = 10, .doc = "F2"});
    post({.date = on(2009, 4, 1), .ytl = 1500, .cur = core::Currency::USD, .fx = 1000, .doc = "F3", .rate = 1.5});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID1->Rows(), 4);
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    tickAll(p);
    const auto s = send(p);
    ASSERT_TRUE(s);
    // n = 3 lines: rows 9 to 11, row 12 empty, the separator in 13, the balances in 14.
    EXPECT_EQ(row(*s, 9, 'B', 'J'),
              (QStringList{"K1", "Kasa Fişi", "Ödeme", "-", "75", "0", "50", "EURO", "1,5000"}));
    EXPECT_EQ(s->value("A9").toDate(), on(2009, 2, 1));
    // K, L and M are the YTL, USD and EURO balances only while no column is removed, hence the
    // tickAll() before the export.
    const auto balances = [&](int r) {
        return QList<double>{num(*s, qPrintable(QStringLiteral("K%1").arg(r))),
                             num(*s, qPrintable(QStringLiteral("L%1").arg(r))),
                             num(*s, qPrintable(QStringLiteral("M%1").arg(r)))};
    };
    EXPECT_EQ(balances(8), (QList<double>{100, 0, 200}));
    EXPECT_EQ(balances(9), (QList<double>{100, 0, 150})) << "a first EURO credit: M9 = M8 - 50";
    EXPECT_EQ(balances(10), (QList<double>{110, 0, 150})) << "a YTL debit moves K only";
    EXPECT_EQ(balances(11), (QList<double>{110, 1000, 150})) << "a USD debit moves L only";
    EXPECT_EQ(row(*s, 12), QStringList(14, QString())) << "the last line's balances are not copied below it";
    EXPECT_EQ(s->text("N13"), QString(157, u'-'));
    EXPECT_EQ(balances(14), (QList<double>{110, 1000, 150}));
}

// Each cleared option takes its column out and moves everything right of it one to the left, the
// separator's column N included.
TEST_F(StatementPrint, TheColumnsTheUserDidNotChooseAreTakenOut) {
    post({.date = on(2009, 3, 1), .ytl = 10});
    struct Case {
        const char* name;
        QList<int> options;   // OpUsd, OpEuro, OpYtlKum, OpUsdKum, OpEuKum
        QStringList headers;  // row 7, A to M
        char hyphens;         // the separator's column
    };
    // Worked through for the starting options: G, H, L and M go, so the separator moves four
    // columns from N to J. With all five cleared it ends in I. The currency and rate columns stay
    // in every case.
    const QList<Case> cases = {
        {"all ticked: nothing goes", {1, 1, 1, 1, 1},
         {"TARİH", "EVRAK NO", "EVRAK TÜRÜ", "AÇIKLAMA", "BA", "TUTAR YTL", "TUTAR USD", "TUTAR EURO", "PARA BİRİMİ",
          "DÖVİZ KURU", "YTL BAKİYE", "USD BAKİYE", "EURO BAKİYE"},
         'N'},
        {"only the EURO column cleared", {1, 0, 1, 1, 1},
         {"TARİH", "EVRAK NO", "EVRAK TÜRÜ", "AÇIKLAMA", "BA", "TUTAR YTL", "TUTAR USD", "PARA BİRİMİ", "DÖVİZ KURU",
          "YTL BAKİYE", "USD BAKİYE", "EURO BAKİYE", ""},
         'M'},
        {"the starting options", {0, 0, 1, 0, 0},
         {"TARİH", "EVRAK NO", "EVRAK TÜRÜ", "AÇIKLAMA", "BA", "TUTAR YTL", "PARA BİRİMİ", "DÖVİZ KURU", "YTL BAKİYE",
          "", "", "", ""},
         'J'},
        {"every option cleared", {0, 0, 0, 0, 0},
         {"TARİH", "EVRAK NO", "EVRAK TÜRÜ", "AÇIKLAMA", "BA", "TUTAR YTL", "PARA BİRİMİ", "DÖVİZ KURU", "", "", "",
          "", ""},
         'I'},
    };
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QList<ui::CheckBox*> boxes{p->OpUsd, p->OpEuro, p->OpYtlKum, p->OpUsdKum, p->OpEuKum};
        for (int i = 0; i < boxes.size(); ++i) boxes[i]->setValue(k.options[i]);
        const auto s = send(p);
        ASSERT_TRUE(s);
        EXPECT_EQ(headers(*s), k.headers);
        // One line is posted, so the separator is in row 10 + 1.
        EXPECT_EQ(s->text(excel::CellAddress(11, k.hyphens - 'A' + 1)), QString(157, u'-'));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Mended: a header the removal did not find deleted whatever column was selected.
TEST_F(StatementPrint, AHeaderTheTemplateLacksTakesNoColumn) {
    excel::Workbook t = excel::buildFromSourceFile(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates/Cekstreyty.tpl"));
    // L7 holds "USD BAKİYE" in the built template; renamed, it no longer matches the header the
    // starting options take out.
    t.sheet(1).setText("L7", QStringLiteral("DOLAR BAKİYE"));
    QDir().mkpath(folder.filePath(QStringLiteral("Sablon")));
    // The export uses this copy in Sablon, not the unchanged one on the update server, as the
    // renamed header in the result shows.
    t.save(folder.filePath(QStringLiteral("Sablon/Cekstreyty.xlsx")));
    post({.date = on(2009, 3, 1), .ytl = 10});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    const auto s = send(p);   // the starting options
    ASSERT_TRUE(s);
    // Only G, H and M are removed. The renamed column survives and moves from L to J, and "YTL
    // BAKİYE" beside it is untouched.
    EXPECT_EQ(headers(*s), (QStringList{"TARİH", "EVRAK NO", "EVRAK TÜRÜ", "AÇIKLAMA", "BA", "TUTAR YTL", "PARA BİRİMİ",
                                        "DÖVİZ KURU", "YTL BAKİYE", "DOLAR BAKİYE", "", "", ""}));
}

// Mended: the export read the footer boxes, which the shipments tab zeroes in YTL.
TEST_F(StatementPrint, AnExportOnTheShipmentsTabShowsTheStatementsBalances) {
    post({.date = on(2008, 5, 1), .ytl = 100});
    post({.date = on(2009, 3, 1), .ytl = 10});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon6);
    keys::settle();
    // Makes sure the footer box really differs from the statement's balance; otherwise the 110
    // expected below would prove nothing.
    ASSERT_EQ(w->TxtYtlDvr->text(), "0,00");
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    const auto s = send(p);
    ASSERT_TRUE(s);
    // The starting options remove G and H, which stand left of the YTL balance, so K becomes I.
    // The carry-over of 100 and the line of 10 give 110.
    EXPECT_DOUBLE_EQ(num(*s, "I8"), 100) << "the YTL balance column, I after the removals";
    EXPECT_DOUBLE_EQ(num(*s, "I9"), 110);
    EXPECT_DOUBLE_EQ(num(*s, "I12"), 110);
}

// With no local copy, the export has to fetch the template over HTTP, keep it in Sablon and still
// fill it in the same run.
TEST_F(StatementPrint, AMissingTemplateIsFetchedFromTheUpdateServer) {
    HttpServer server;
    server.route("/update/Cekstreyty.xlsx", 200, builtTemplate("Cekstreyty"));
    net::setUpdateBaseUrl(server.url(QStringLiteral("/update")));
    QFile::remove(folder.filePath(QStringLiteral("Sablon/Cekstreyty.xlsx")));
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    const auto s = send(p);
    // The base address is shared by the whole program and the server ends with this test, so it is
    // set back before the assertion below, which would leave the function on failure.
    net::setUpdateBaseUrl(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("update"))).toString());
    ASSERT_TRUE(s);
    // Exactly one request: the template is fetched once and nothing else is asked of the server.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().target, "/update/Cekstreyty.xlsx");
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Sablon/Cekstreyty.xlsx"))));
    EXPECT_EQ(s->text("I7"), "YTL BAKİYE") << "after the starting removals";
}

TEST_F(StatementPrint, AnExportWritesNothing) {
    post({.date = on(2008, 5, 1), .ytl = 100});
    post({.date = on(2009, 3, 1), .ytl = 10});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    // Taken after the statement is open, so the comparison covers just the print window, the
    // export and the closing.
    const QStringList configBefore = contentsOf(config());
    const QStringList companyBefore = contentsOf(c());
    CARIEKSTREYAZDIR* p = printWindow(w);
    ASSERT_NE(p, nullptr);
    // Without a finished export, unchanged databases would say nothing.
    ASSERT_TRUE(send(p));
    keys::click(p->StyleButon2);
    keys::settle();
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(c()), companyBefore);
}
