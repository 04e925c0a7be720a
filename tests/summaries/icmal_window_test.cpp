// The summary table window as a person uses it: the default range, the
// company's heading, filters computing nothing until "Göster" or an option,
// the failures reported with the grid as far as it got, the hidden office
// button, the cover summary by code, and the databases left as they were.
#include <functional>
#include <QApplication>
#include <QDir>

#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "shell/MAIN.h"
#include "summaries/ICMAL.h"
#include "summaries/KAPAKICMAL.h"
#include "summarydata.h"
#include "support/platform/statementcount.h"
#include "support/windows/contents.h"
#include "core/clock.h"

namespace {

const QStringList kHeaders = {"İşlem Ayı",   "Taşıma Türü", "Yük Kodu",     "Yükün Cinsi", "Ülke Kodu",
                              "Yükleme Yeri", "Ülke Kodu",   "Boşaltma Yeri", "Sefer Sayısı", "Miktar Ton",
                              "Mesafe",      "Ücret (YTL)", "Ücret (USD)"};

class SummaryWindow : public SummaryData {
protected:
    SummaryWindow() {
        serveTemplate(QStringLiteral("icmalYD"));
        catchWorkbooks();
    }
    ICMAL* open() {
        ICMAL* w = ui::forms().show<ICMAL>();
        keys::settle();
        return w;
    }
    // Opened on June's month, whose opening read finds none of the March
    // trips written: what the grid shows after is what the test asked for.
    ICMAL* openOnJune() {
        core::ClockAt opening(QDate(2027, 6, 15));
        return open();
    }
    static void typeDate(ui::DatePicker* picker, const QString& date, QWidget* next) {
        keys::focus(picker);
        keys::type(date);
        keys::focus(next);
    }
    // March 2009, typed into the two pickers.
    static void typeMarch(ICMAL* w) {
        typeDate(w->DtBas, QStringLiteral("01.03.2009"), w->DtBit);
        typeDate(w->DtBit, QStringLiteral("31.03.2009"), w->TxtUnv);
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
    static QStringList headers(const ui::FlexGrid* g) {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(0, c);
        return out;
    }
};

const QString kEmptyRow = QStringLiteral("||||||||||||");
const QString kRowOwn = QStringLiteral("3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00");
const QString kRowOther = QStringLiteral("3|1|200|MAKİNE|0052|İSTANBUL|49|KÖLN|1|2|1000|100,00|50,00");

TEST(SummaryRange, TheWindowOpensOnTodaysMonthInTheWorkingYear) {
    const struct {
        const char* year;
        QDate today, first, last;
    } cases[] = {
        {"2008", QDate(2026, 3, 15), QDate(2008, 3, 1), QDate(2008, 3, 31)},
        {"2008", QDate(2026, 2, 10), QDate(2008, 2, 1), QDate(2008, 2, 29)},
        {"2009", QDate(2026, 2, 10), QDate(2009, 2, 1), QDate(2009, 2, 28)},
        {"2009", QDate(2024, 2, 29), QDate(2009, 2, 1), QDate(2009, 2, 28)},
        {" 2010 ", QDate(2026, 12, 31), QDate(2010, 12, 1), QDate(2010, 12, 31)},
        {"2010", QDate(2026, 4, 30), QDate(2010, 4, 1), QDate(2010, 4, 30)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ICMAL::defaultRange(QString::fromLatin1(k.year), k.today), std::pair(k.first, k.last));
    }
}

TEST_F(WindowTest, TheSummaryWindowsNeedAnOpenCompany) {
    logIn({.company = QString()});
    for (const char* code : {"ICMAL", "KAPAKICMAL", "ICMALGRUPLARI"}) {
        EXPECT_EQ(ui::forms().open(QLatin1String(code)), nullptr) << code;
        EXPECT_EQ(ui::forms().findLoaded(QLatin1String(code)), nullptr) << code;
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SummaryWindow, OpensOnTheCurrentMonthWithTheCompanyHeadingAndAnEmptyTable) {
    c().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'ABC NAKLİYAT', U_Net = NULL, icmal_Belge = NULL, "
                               "icmal_Belge_No = 'B-17'"));
    ICMAL* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtUnv->text(), QStringLiteral("ABC NAKLİYAT"));
    EXPECT_EQ(w->TxtUnt->text(), QString());
    EXPECT_EQ(w->TxtBelT->text(), QString());
    EXPECT_EQ(w->TxtBelN->text(), QStringLiteral("B-17"));
    const auto [first, last] = ICMAL::defaultRange(QStringLiteral("2009"), core::today());
    EXPECT_EQ(w->DtBas->value(), first);
    EXPECT_EQ(w->DtBit->value(), last);
    EXPECT_TRUE(w->Option1->value());
    EXPECT_EQ(w->ChkMes->value(), 1);
    EXPECT_EQ(w->CmbTasTur->text(), QString());
    EXPECT_EQ(w->CmbTasTur->listCount(), 9);
    EXPECT_FALSE(w->Command2->isVisibleTo(w));
    EXPECT_EQ(w->borderStyle(), ui::BorderStyle::None);
    // No trip this month: the header over one empty row.
    EXPECT_EQ(headers(w->GRID1), kHeaders);
    EXPECT_EQ(gridRows(w->GRID1), QStringList{kEmptyRow});
    EXPECT_EQ(w->GRID1->ColAlignment(11), ui::align::Numbers);
    EXPECT_EQ(w->GRID1->ColAlignment(3), ui::align::LeftCenter);
    EXPECT_EQ(w->GRID1->ColWidth(3), 2000);
    EXPECT_GT(w->GRID1->ColWidth(12), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The window is on screen before its opening read of the month begins, so
// that it answers (the hourglass, Esc) while the read lasts; and it reads the
// month once (setting its option read it a second time).
TEST_F(SummaryWindow, TheWindowShowsBeforeItsOpeningRead) {
    // A pass reads its trips, or the sums kept per month for a month's range.
    testsupport::StatementCount tripReads(c(), QStringLiteral("SELECT h.Sefer_No")),
        monthReads(c(), QStringLiteral("SELECT s.Ilk"));
    const auto reads = [&] { return tripReads.count() + monthReads.count(); };
    struct ShownAt : QObject {
        std::function<int()> reads;
        int readsWhenShown = -1;
        explicit ShownAt(std::function<int()> r) : reads(std::move(r)) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && readsWhenShown < 0 && dynamic_cast<ICMAL*>(o))
                readsWhenShown = reads();
            return false;
        }
    } shownAt(reads);
    qApp->installEventFilter(&shownAt);
    ICMAL* w = open();
    qApp->removeEventFilter(&shownAt);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shownAt.readsWhenShown, 0);
    EXPECT_EQ(reads(), 2) << "one read: the single-goods and the groupage pass";
}

TEST_F(SummaryWindow, TheDashboardButtonOpensIt) {
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    keys::click(dashboard->Command5);
    keys::settle();
    EXPECT_NE(ui::forms().find<ICMAL>(), nullptr);
}

TEST_F(SummaryWindow, FiltersComputeNothingUntilGosterOrAnOption) {
    write({{.sefer = 1, .mesafe = 1200}, {.sefer = 2, .mesafe = 1500, .type = 3},
           {.sefer = 3, .goods = "200", .kg = 2000, .vehicle = 2}});
    ICMAL* w = openOnJune();
    ASSERT_NE(w, nullptr);
    typeMarch(w);
    keys::click(w->ChkMes);
    keys::focus(w->CmbTasTur);
    keys::type(QStringLiteral("3"));
    EXPECT_EQ(gridRows(w->GRID1), QStringList{kEmptyRow});

    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1), QStringList{QStringLiteral("3|3|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|1|1|1500|100,00|50,00")});

    // An option computes at once, with the controls as they stand.
    w->CmbTasTur->setText(QString());
    keys::click(w->Option2);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1), QStringList{kRowOther});
    keys::click(w->Option1);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1), QStringList{QStringLiteral("3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|2|2|1500|200,00|100,00")});

    keys::click(w->ChkMes);   // ticked again: nothing until "Göster"
    EXPECT_EQ(gridRows(w->GRID1).value(0).section(u'|', 10, 10), QStringLiteral("1500"));
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1).value(0).section(u'|', 10, 10), QStringLiteral("2700"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(SummaryWindow, OnlyGroupageTripsLeaveNoEmptyRowBelowThem) {
    write({{.sefer = 1, .grupaj = 1}, {.sefer = 2, .bos = "33", .bosIlce = "PARİS", .grupaj = 1}});
    ICMAL* w = open();
    typeMarch(w);
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1), (QStringList{"3|1||Grupaj|0052|İSTANBUL|49|KÖLN|1|1|1000|100,00|50,00",
                                               "3|1||Grupaj|0052|İSTANBUL|33|PARİS|1|1|1000|100,00|50,00"}));
}

// A transport type is the number its text begins with; a text without one is
// reported before any query.
TEST_F(SummaryWindow, ATransportTypeThatIsNoNumberIsReported) {
    write({{.sefer = 1}});
    ICMAL* w = open();
    typeMarch(w);
    w->CmbTasTur->setText(QStringLiteral("Avrupa"));
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::TypeMismatch});
    EXPECT_EQ(gridRows(w->GRID1), QStringList{kEmptyRow});
    errors.clear();
    w->CmbTasTur->setText(QStringLiteral("1 - Avrupa - İhracat"));
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(gridRows(w->GRID1), QStringList{kRowOwn});
    EXPECT_TRUE(errors.isEmpty());
}

// The table's rows come when both passes are done; meanwhile the read lets the
// events through, and Esc ends it with the grid as it stood, nothing reported.
TEST_F(SummaryWindow, EscEndsALongComputationAndGosterComputesItAgain) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    std::vector<Line> trips;
    for (int i = 1; i <= 40; ++i) trips.push_back({.sefer = i});
    write(trips);
    ICMAL* w = open();
    typeMarch(w);
    ui::FlexGrid::setShowWhileReadingAfter(0);
    ui::postKey(w->GRID1, Qt::Key_Escape);
    keys::click(w->Command4);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(gridRows(w->GRID1), QStringList{kEmptyRow});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    keys::click(w->Command4);
    keys::settle();
    const QStringList rows = gridRows(w->GRID1);
    EXPECT_EQ(rows, QStringList{QStringLiteral("3|1|100|TEKSTİL|0052|İSTANBUL|49|KÖLN|40|40|40000|4.000,00|2.000,00")})
        << rows.join(u'/').toStdString();
}

// A failing trip ends the computation in the error reporter; the grid keeps
// what was built, with its free row below and, before the first layout, no
// header texts.
TEST_F(SummaryWindow, AFailingTripIsReportedWithTheGridAsFarAsItGot) {
    write({{.sefer = 1}, {.sefer = 2, .goods = "999"}});
    ICMAL* w = openOnJune();
    typeMarch(w);
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::NoCurrentRecord});
    EXPECT_EQ(gridRows(w->GRID1), (QStringList{kRowOwn, kEmptyRow}));
    EXPECT_EQ(headers(w->GRID1).join(QString()), QString());

    // A groupage failure comes after the first layout.
    errors.clear();
    clearTrips();
    write({{.sefer = 1}, {.sefer = 2, .grupaj = 1}});
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = NULL WHERE Sefer_No = 2"));
    keys::click(w->Command4);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::InvalidUseOfNull});
    EXPECT_EQ(gridRows(w->GRID1), (QStringList{kRowOwn, kEmptyRow}));
    EXPECT_EQ(headers(w->GRID1), kHeaders);
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(SummaryWindow, TheOfficeButtonIsHiddenAndEndsInTheReporter) {
    ICMAL* w = open();
    EXPECT_FALSE(w->Command2->isVisibleTo(w));
    w->Command2->press();
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::ExternalProgramMissing});
}

TEST_F(SummaryWindow, OzetIcmalOpensTheCoverSummary) {
    ICMAL* w = open();
    keys::click(w->StyleButon14);
    keys::settle();
    EXPECT_NE(ui::forms().find<KAPAKICMAL>(), nullptr);
    EXPECT_TRUE(w->isLoaded());
}

// Text typed into the heading boxes is what the workbook prints, and it is
// gone when the window is opened again.
TEST_F(SummaryWindow, TypedHeadingsArePrintedAndLostOnClosing) {
    c().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'ABC', U_Net = '77', icmal_Belge = 'K1', "
                               "icmal_Belge_No = '5'"));
    write({{.sefer = 1}});
    ICMAL* w = open();
    typeMarch(w);
    keys::click(w->Command4);
    keys::settle();
    keys::focus(w->TxtBelN);
    keys::type(QStringLiteral("X-99"));
    keys::click(w->Command1);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    excel::Workbook book = excel::Workbook::open(opened.front());
    const excel::Sheet s = book.sheet(1);
    EXPECT_EQ(s.text("H3"), QStringLiteral("ABC"));
    EXPECT_EQ(s.text("H4"), QStringLiteral("77"));
    EXPECT_EQ(s.text("V3"), QStringLiteral("K1"));
    EXPECT_EQ(s.text("V4"), QStringLiteral("X-99"));
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(ui::forms().find<ICMAL>(), nullptr);
    EXPECT_EQ(open()->TxtBelN->text(), QStringLiteral("5"));
}

TEST_F(SummaryWindow, AnEmptyTableExportsNothing) {
    ICMAL* w = open();
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt Bulunamadı.")});
    EXPECT_TRUE(opened.isEmpty());
    // The template was fetched all the same.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Sablon/icmalYD.xlsx"))));
}

TEST_F(SummaryWindow, TheTableTheWorkbookAndClosingLeaveBothDatabasesAsTheyWere) {
    write({{.sefer = 1}, {.sefer = 2, .grupaj = 1}});
    const QStringList configBefore = contentsOf(config()), companyBefore = contentsOf(c());
    ICMAL* w = open();
    typeMarch(w);
    keys::click(w->Command4);
    keys::click(w->Option2);
    keys::click(w->Option1);
    keys::click(w->Command1);
    keys::click(w->StyleButon14);
    keys::settle();
    ASSERT_EQ(opened.size(), 1);
    ui::forms().unload<KAPAKICMAL>();
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(c()), companyBefore);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A picture for the documentation, taken only when asked for.
TEST_F(SummaryWindow, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    c().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'ANADOLU ULUSLARARASI NAKLİYAT A.Ş.', U_Net = '340112', "
                               "icmal_Belge = 'C2', icmal_Belge_No = '2009/118'"));
    write({{.sefer = 1, .mesafe = 2850, .kg = 18500, .ytl = 5400, .usd = 3600},
           {.sefer = 2, .mesafe = 2850, .kg = 21000, .ytl = 5700, .usd = 3800, .type = 7},
           {.sefer = 3, .goods = "200", .mesafe = 3100, .kg = 12400, .ytl = 6150.5, .usd = 4100, .bos = "33",
            .bosIlce = "LYON"},
           {.sefer = 4, .goods = "200", .mesafe = 1950, .kg = 8000, .ytl = 3900, .usd = 2600, .yuk = "49",
            .bos = "0052", .yukIlce = "MÜNİH", .bosIlce = "BURSA", .type = 2},
           {.sefer = 5, .mesafe = 3000, .kg = 9600, .ytl = 4800, .usd = 3200, .bos = "33", .bosIlce = "PARİS",
            .grupaj = 1},
           {.sefer = 6, .goods = "200", .mesafe = 3000, .kg = 4100, .ytl = 2050, .usd = 1370, .bos = "33",
            .bosIlce = "PARİS", .grupaj = 1}});
    frame->showMaximized();
    keys::settle();
    ICMAL* w = open();
    ASSERT_NE(w, nullptr);
    w->DtBas->setValue(QDate(2009, 3, 1));
    w->DtBit->setValue(QDate(2009, 3, 31));
    keys::click(w->Command4);
    keys::settle();
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/summary-table.png"));
}

}  // namespace
