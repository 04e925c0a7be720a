// The cover summary by destination country as a person uses it: the lines of
// the working year per unloading country from live ledger headers dated in
// the range, the home country never listed, the country filter (an apostrophe
// included), the totals, a changed date or another workstation's save applied
// on returning to the window and an unchanged range not read again,
// the workbook read back, and the databases left as they were.
#include <QApplication>
#include <QFile>
#include <QProcess>

#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/text/format.h"
#include "summaries/ICMAL.h"
#include "summaries/KAPAKICMAL.h"
#include "summarydata.h"
#include "support/platform/statementcount.h"
#include "support/platform/xlsxcheck.h"
#include "support/windows/contents.h"
#include "support/platform/childprocess.h"

namespace {

class CoverSummary : public SummaryData {
protected:
    CoverSummary() {
        serveTemplate(QStringLiteral("Kpkicmal"));
        catchWorkbooks();
    }
    KAPAKICMAL* open() {
        KAPAKICMAL* w = ui::forms().show<KAPAKICMAL>();
        keys::settle();
        return w;
    }
    static QStringList gridRows(const ui::FlexGrid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    static QStringList totals(const KAPAKICMAL* w) {
        return {w->TxtSef->text(), w->TxtMik->text(), w->TxtMes->text(), w->TxtYtl->text(), w->TxtUsd->text()};
    }
    void chooseCountry(KAPAKICMAL* w, const QString& name) {
        keys::focus(w->CmbYuk);
        w->CmbYuk->setText(name);
        keys::click(w->Command4);
        keys::settle();
    }
    // Lines to Germany (two) and France, one to the home country, one under a
    // deleted header, and two whose header dates differ from their shipment's.
    void writeYear() {
        write({{.sefer = 1, .mesafe = 1200, .kg = 1000, .ytl = 100.25, .usd = 50},
               {.sefer = 2, .mesafe = 1500, .kg = 1500, .ytl = 200, .usd = 60.5},
               {.sefer = 3, .mesafe = 800, .kg = 12340, .ytl = 1000, .usd = 500, .bos = "33", .bosIlce = "PARİS"},
               {.sefer = 4, .yuk = "49", .bos = "0052", .yukIlce = "KÖLN", .bosIlce = "İSTANBUL"}});
        shipment::store::LoadLine deleted;
        deleted.Sefer_No = 5;
        deleted.tarih = QDate(2009, 5, 1);
        deleted.Bos_Yeri = QStringLiteral("33");
        deleted.MESAFE = 9999;
        testshipments::writeLoadLine(c(), deleted, false);
        // The header's date counts, not the shipment's.
        const auto moved = write({{.sefer = 6, .bos = "33", .date = QDate(2009, 12, 30)},
                                  {.sefer = 7, .mesafe = 700, .kg = 660, .ytl = 1, .usd = 1, .bos = "33", .date = QDate(2008, 12, 30)}});
        c().execute(QStringLiteral("UPDATE Kayit SET Tarih = '2010-01-02' WHERE Kayit_No = ?"), {moved[0]});
        c().execute(QStringLiteral("UPDATE Kayit SET Tarih = '2009-12-31' WHERE Kayit_No = ?"), {moved[1]});
    }
};

const QString kZeros = QStringLiteral("||0|0|0|0,00|0,00");

TEST_F(CoverSummary, ListsTheYearsLinesPerUnloadingCountryWithTheirTotals) {
    writeYear();
    KAPAKICMAL* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DTBas->value(), QDate(2009, 1, 1));
    EXPECT_EQ(w->DTBit->value(), QDate(2009, 12, 31));
    // Germany: two lines, the longer distance twice; France: the line of 800 km and the one whose header is in range.
    EXPECT_EQ(gridRows(w->GRID1), (QStringList{"33|FRANSA|2|13,00|1600|1.001,00|501,00",
                                               "49|ALMANYA|2|2,50|3000|300,25|110,50"}));
    EXPECT_EQ(totals(w), (QStringList{"4", "15,50", "4600", "1.301,25", "611,50"}));
    EXPECT_EQ(w->GRID1->TextMatrix(0, 0), QStringLiteral("Ülke Kodu"));
    EXPECT_EQ(w->GRID1->ColAlignment(5), ui::align::Numbers);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(CoverSummary, TheCountryFilterTakesTheNameAsTyped) {
    writeYear();
    testshipments::addPlace(c(), QStringLiteral("44"), QStringLiteral("D'ÜLKE"), 0);
    write({{.sefer = 8, .mesafe = 100, .kg = 1000, .ytl = 10, .usd = 5, .bos = "44"}});
    KAPAKICMAL* w = open();
    const struct {
        const char* country;
        QStringList rows;
    } cases[] = {
        {"ALMANYA", {"49|ALMANYA|2|2,50|3000|300,25|110,50"}},
        {"D'ÜLKE", {"44|D'ÜLKE|1|1,00|100|10,00|5,00"}},
        {"TÜRKİYE", {kZeros}},   // the home country is never listed
        {"YOK ÜLKE", {kZeros}},
        {"   ", {"33|FRANSA|2|13,00|1600|1.001,00|501,00", "44|D'ÜLKE|1|1,00|100|10,00|5,00",
                 "49|ALMANYA|2|2,50|3000|300,25|110,50"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.country);
        chooseCountry(w, QString::fromUtf8(k.country));
        EXPECT_EQ(gridRows(w->GRID1), k.rows);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(CoverSummary, NoMatchGivesZerosAndNoWorkbook) {
    KAPAKICMAL* w = open();
    EXPECT_EQ(gridRows(w->GRID1), QStringList{kZeros});
    EXPECT_EQ(totals(w), (QStringList{"0", "0,00", "0", "0,00", "0,00"}));
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt Bulunamadı.")});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Sablon/Kpkicmal.xlsx"))));
}

// The combo lists the countries at its first focus, sorted, and completes
// only when an item is chosen.
TEST_F(CoverSummary, TheCountryComboListsTheCountriesAtItsFirstFocus) {
    KAPAKICMAL* w = open();
    EXPECT_EQ(w->CmbYuk->listCount(), 0);
    keys::focus(w->CmbYuk);
    QStringList listed;
    for (int i = 0; i < w->CmbYuk->listCount(); ++i) listed << w->CmbYuk->list(i);
    EXPECT_EQ(listed, (QStringList{"ALMANYA", "FRANSA", "TÜRKİYE"}));
    keys::type(QStringLiteral("FR"));
    EXPECT_EQ(w->CmbYuk->text(), QStringLiteral("FR"));
}

TEST_F(CoverSummary, AChangedDateAppliesOnReturningToTheWindow) {
    writeYear();
    KAPAKICMAL* w = open();
    keys::focus(w->DTBit);
    keys::type(QStringLiteral("30.06.2009"));
    keys::focus(w->DTBas);
    EXPECT_EQ(gridRows(w->GRID1).size(), 2);
    ICMAL* other = ui::forms().show<ICMAL>();
    keys::settle();
    ASSERT_NE(other, nullptr);
    w->showWindow();
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1), (QStringList{"33|FRANSA|1|12,34|800|1.000,00|500,00",
                                               "49|ALMANYA|2|2,50|3000|300,25|110,50"}));
}

// A return reads again when the tables of the lines changed since the read,
// whoever changed them: another workstation's save counts (a second process).
// Nobody writing, a return reads nothing.
TEST_F(CoverSummary, AReturnReadsAgainWhenAnotherWorkstationSavedLines) {
    writeYear();
    testsupport::StatementCount reads(c(), QStringLiteral("SELECT p.Plaka_Kod, p.il"));
    KAPAKICMAL* w = open();
    ASSERT_NE(w, nullptr);
    const auto leaveAndReturn = [w] {
        ui::forms().show<ICMAL>();
        keys::settle();
        w->showWindow();
        keys::settle();
    };
    leaveAndReturn();
    EXPECT_EQ(reads.count(), 1);
    const QStringList before = gridRows(w->GRID1);
    QProcess otherWorkstation;
    childprocess::endsWithTest(otherWorkstation);
    otherWorkstation.start(DRAVONIK_WRITE_PROBE,
                           {c().path(), QStringLiteral("UPDATE Sefer_H_Yd SET MiktarKG = 2340 WHERE Sefer_No = 3")});
    ASSERT_TRUE(childprocess::waitForEnd(otherWorkstation));
    ASSERT_EQ(otherWorkstation.exitCode(), 0) << otherWorkstation.readAllStandardError().toStdString();
    leaveAndReturn();
    EXPECT_EQ(reads.count(), 2);
    const QStringList afterReturn = gridRows(w->GRID1);
    EXPECT_NE(afterReturn, before);
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1), afterReturn) << "what \"Göster\" reads";
    leaveAndReturn();
    EXPECT_EQ(reads.count(), 3);
}

// The year is read once at the opening, once per "Göster" and once per
// changed range found on a return, never for a mere return.
TEST_F(CoverSummary, ReadsAtTheOpeningAtGosterAndAtAChangedRangeOnly) {
    writeYear();
    testsupport::StatementCount reads(c(), QStringLiteral("SELECT p.Plaka_Kod, p.il"));
    KAPAKICMAL* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(reads.count(), 1);
    const auto leaveAndReturn = [w] {
        ui::forms().show<ICMAL>();
        keys::settle();
        w->showWindow();
        keys::settle();
    };
    leaveAndReturn();
    leaveAndReturn();
    EXPECT_EQ(reads.count(), 1);
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(reads.count(), 2);
    keys::focus(w->DTBit);
    keys::type(QStringLiteral("30.06.2009"));
    keys::focus(w->DTBas);
    leaveAndReturn();
    EXPECT_EQ(reads.count(), 3);
    leaveAndReturn();
    EXPECT_EQ(reads.count(), 3);
}

// The window is on screen before its opening read begins, so that it answers
// (the hourglass, Esc) while a long year is read.
TEST_F(CoverSummary, TheWindowShowsBeforeItsOpeningRead) {
    writeYear();
    testsupport::StatementCount reads(c(), QStringLiteral("SELECT p.Plaka_Kod, p.il"));
    struct ShownAt : QObject {
        testsupport::StatementCount& reads;
        int readsWhenShown = -1;
        explicit ShownAt(testsupport::StatementCount& r) : reads(r) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && readsWhenShown < 0 && dynamic_cast<KAPAKICMAL*>(o))
                readsWhenShown = reads.count();
            return false;
        }
    } shownAt(reads);
    qApp->installEventFilter(&shownAt);
    KAPAKICMAL* w = open();
    qApp->removeEventFilter(&shownAt);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shownAt.readsWhenShown, 0);
    EXPECT_EQ(reads.count(), 1);
    EXPECT_EQ(gridRows(w->GRID1).size(), 2);
}

TEST_F(CoverSummary, TheWorkbookCarriesTheRowsFromRowThreeAndTheTotalsBelow) {
    writeYear();
    KAPAKICMAL* w = open();
    for (const auto& [country, n] : {std::pair{"ALMANYA", 1}, std::pair{"", 2}}) {
        SCOPED_TRACE(country);
        opened.clear();
        chooseCountry(w, QString::fromUtf8(country));
        keys::click(w->Command1);
        keys::settle();
        ASSERT_EQ(opened.size(), 1);
        const excel::Workbook book = excel::Workbook::open(opened.front());
        const excel::Sheet s = book.sheet(1);
        for (int i = 1; i <= n; ++i) {
            const int r = i + 2;
            EXPECT_EQ(s.text(excel::CellAddress(r, 1)), w->GRID1->TextMatrix(i, 0));
            EXPECT_EQ(s.text(excel::CellAddress(r, 2)), w->GRID1->TextMatrix(i, 1));
            EXPECT_EQ(s.value(excel::CellAddress(r, 3)).toDouble(), text::parseNumber(w->GRID1->TextMatrix(i, 2)).value());
            EXPECT_EQ(s.value(excel::CellAddress(r, 6)).toDouble(), text::parseNumber(w->GRID1->TextMatrix(i, 5)).value());
            // The prototype's formats carried down.
            EXPECT_EQ(s.format(excel::CellAddress(r, 4)).numberFormat, QStringLiteral("#,##0.00"));
        }
        const int t = n + 3;
        EXPECT_EQ(s.text(excel::CellAddress(t, 1)), QStringLiteral("TOPLAM"));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(s.value(excel::CellAddress(t, 3 + i)).toDouble(), text::parseNumber(totals(w)[i]).value()) << i;
        for (int r = t; r <= t + 2; ++r) EXPECT_TRUE(s.format(excel::CellAddress(r, 1)).bold) << r;
        for (const excel::RangeAddress& m : s.merges()) EXPECT_FALSE(m.top <= t + 1 && m.bottom >= t + 1);
        if (n == 2) {
            // Once through an independent reader.
            const xlsxcheck::Dump d = xlsxcheck::dump(opened.front());
            if (!d.ok()) GTEST_SKIP() << d.error.toStdString();
            EXPECT_EQ(d.cell(1, "A3"), QStringLiteral("s:33"));
            EXPECT_EQ(d.cell(1, "B4"), QStringLiteral("s:ALMANYA"));
            EXPECT_EQ(d.cell(1, "A5"), QStringLiteral("s:TOPLAM"));
            EXPECT_EQ(d.cell(1, "E5"), QStringLiteral("n:4600.0"));
            EXPECT_TRUE(d.bold(1, "A5"));
            EXPECT_EQ(d.numberFormat(1, "F4"), QStringLiteral("#,##0.00"));
        }
    }
}

TEST_F(CoverSummary, TheListTheWorkbookAndClosingLeaveBothDatabasesAsTheyWere) {
    writeYear();
    const QStringList configBefore = contentsOf(config()), companyBefore = contentsOf(c());
    KAPAKICMAL* w = open();
    chooseCountry(w, QStringLiteral("FRANSA"));
    keys::click(w->Command1);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(ui::forms().find<KAPAKICMAL>(), nullptr);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(c()), companyBefore);
}

// A read of more rows than come at once ends on Esc: the grid and the totals
// keep what they showed, and "Göster" reads the range again in full.
TEST_F(CoverSummary, EscEndsALongReadAndTheGridKeepsWhatItShowed) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    writeYear();
    KAPAKICMAL* w = open();
    ASSERT_NE(w, nullptr);
    const QStringList shown = gridRows(w->GRID1);
    const QStringList sums = totals(w);
    ASSERT_EQ(shown.size(), 2);
    std::vector<Line> more;
    for (int i = 0; i < 40; ++i) {
        const QString code = QStringLiteral("X%1").arg(i, 2, 10, QChar('0'));
        c().execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, 0)"),
                    {code, QStringLiteral("ÜLKE %1").arg(i)});
        more.push_back({.sefer = 100 + i, .bos = code, .bosIlce = QStringLiteral("ŞEHİR")});
    }
    write(more);
    // Every read lets the events through between its rows; the Esc waits for the first such moment.
    ui::FlexGrid::setShowWhileReadingAfter(0);
    ui::postKey(w->GRID1, Qt::Key_Escape);
    w->FILTRELE();
    keys::settle();
    EXPECT_TRUE(gridRows(w->GRID1) == shown) << gridRows(w->GRID1).size() << " rows";
    EXPECT_TRUE(totals(w) == sums) << totals(w).join(u' ').toStdString();

    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1).size(), 42);
    EXPECT_EQ(w->TxtSef->text(), QStringLiteral("44"));
}

}  // namespace
