// The account statement window: its opening and period, the per-user views,
// the list and its balances as a table of ledgers, the tabs and switches, the
// mended faults (a view 2 that cannot be made, an unload under another
// window's prefix, a group holding an apostrophe) and that it writes nothing
// but its switches.
#include <QColor>
#include <QSqlDriver>
#include <sqlite3.h>

#include "company/store.h"
#include "core/views.h"
#include "platform/forms/basics.h"
#include "platform/text/format.h"
#include "statementtest.h"
#include "support/windows/contents.h"
#include "core/clock.h"

namespace {

using core::Currency;

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Reading the colour moves the grid's current cell to the one asked for, so a test that cares
// about the current row must check it before calling this. The value 255 is red alone, as red
// stands in the lowest byte.
bool redAt(CARIEKSTRE* w, int row, int col) {
    w->GRID1->setRow(row);
    w->GRID1->setCol(col);
    return ui::colorValue(w->GRID1->CellForeColor()) == 255;
}

quint32 captionColour(ui::Button* b) { return ui::colorValue(b->palette().color(QPalette::ButtonText)); }

// Eleven empty cells: a listing without postings still leaves one blank row in the grid, and this
// is how that row reads.
const QString kEmptyLine = QStringLiteral("||||||||||");

}  // namespace

// The tests post lines into the ledger, open the statement for an account with pick, and compare
// the grid through lines and the nine balance boxes through boxes. Most end by checking that the
// collected errors are empty, since a failing query would otherwise show only as a wrong listing.
class StatementWindow : public StatementTest {};

TEST_F(StatementWindow, WithoutAWorkingYearNothingOpensAndNothingIsSaid) {
    logIn({.year = QString()});
    EXPECT_EQ(ui::forms().get<CARIEKSTRE>(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementWindow, OpensOnTheWorkingYearWithTheStoredColumnSwitches) {
    struct Case {
        const char* name;
        QVariant usd, euro;
        int usdShown, euroShown;
    };
    // Only a stored 1 shows a column. Null, 0 and 2 all leave it hidden, with the switch at 0 and
    // the column's width at 0.
    const QList<Case> cases = {
        {"Null", db::Null(), db::Null(), 0, 0},
        {"0 and 1", 0, 1, 0, 1},
        {"1 and 0", 1, 0, 1, 0},
        {"2 is not 1", 2, 1, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute(QStringLiteral("UPDATE PARATANIM SET Shw_Dvz1 = ?, Shw_Dvz2 = ?"), {k.usd, k.euro});
        CARIEKSTRE* w = pick();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->DtBas->value(), d(2009, 1, 1)) << "whatever today is";
        EXPECT_EQ(w->DtBit->value(), d(2009, 12, 31));
        EXPECT_EQ(w->DtFtr->value(), ui::workDate(QStringLiteral("2009"), core::today()));
        EXPECT_EQ(w->OpShwDvz1->value(), k.usdShown);
        EXPECT_EQ(w->OpShwDvz2->value(), k.euroShown);
        EXPECT_EQ(w->GRID1->ColWidth(8), k.usdShown ? 1200 : 0);
        EXPECT_EQ(w->GRID1->ColWidth(9), k.euroShown ? 1200 : 0);
        // SQL's quote tells a stored Null from a 0. In the first case the switch shows 0 while the
        // table must still hold NULL, and in the last it shows 0 while the table must still hold
        // 2; a switch that saved itself as it was set would turn both into 0.
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT quote(Shw_Dvz1) FROM PARATANIM")).toString(),
                  db::isNull(k.usd) ? QStringLiteral("NULL") : k.usd.toString())
            << "setting the switches at the load stores nothing";
        EXPECT_EQ(w->TxtDrm->text(), "Ekstre");
        EXPECT_FALSE(w->BtnFtr->isEnabled());
        EXPECT_FALSE(w->StyleButon8->isVisible());
        EXPECT_EQ(captionColour(w->StyleButon1), 255u);
        EXPECT_EQ(captionColour(w->StyleButon6), 33023u);
        // The window is closed so that the next case loads it afresh and reads the switches again.
        keys::click(w->CIK);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<CARIEKSTRE>());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The service list holds the live service items, read when its box first
// takes the focus: read as the window opened, a walk of every stock item held
// the opening of the statement with nothing answered.
TEST_F(StatementWindow, TheServiceListHoldsTheLiveServiceItemsReadAtItsFocus) {
    // Only NAKLİYE qualifies: ESKİ HİZMET is deleted, MAL has 153 in A_Hs where a service item has
    // 0, and the last item has no name to list.
    c().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Adi, A_Hs, Sil) VALUES "
                               "('0001', 'NAKLİYE', 0, 0), ('0002', 'ESKİ HİZMET', 0, 1), "
                               "('0003', 'MAL', 153, 0), ('0004', NULL, 0, 0)"));
    post({.date = d(2009, 3, 1), .ytl = 10});
    // The reads of the service names the company's connection starts.
    struct ItemReads {
        int count = 0;
        sqlite3* h;
        // SQLite is asked to call back as each statement starts on this connection. The driver's
        // handle holds a pointer to the sqlite3 connection, hence the double indirection. The
        // object passes its own address as the context, so it has to stay where it is while the
        // trace is on.
        explicit ItemReads(db::Connection& conn)
            : h(*static_cast<sqlite3* const*>(conn.sql().driver()->handle().data())) {
            sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &ItemReads::traced, this);
        }
        // The trace is taken off before the object goes, or SQLite would call back into a dead
        // one.
        ~ItemReads() { sqlite3_trace_v2(h, 0, nullptr, nullptr); }
        static int traced(unsigned, void* self, void* stmt, void*) {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
            // The query is recognised by the start of its text. If that text changes, the count
            // stays 0 and the check after the opening passes for nothing, but the last check,
            // which wants exactly one read, then fails.
            if (sql && QByteArray(sql).startsWith("SELECT Stok_Adi FROM Stok_Tanim WHERE A_Hs = 0")) ++static_cast<ItemReads*>(self)->count;
            return 0;
        }
    };
    // The trace must be on before the window opens, as the opening is what it watches first.
    const ItemReads reads(c());
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    // A listed line shows that the opening really ran its queries before the count is looked at.
    EXPECT_EQ(lines(w).size(), 1);
    EXPECT_EQ(reads.count, 0) << "the opening read the service names";
    const auto items = [&] {
        QStringList out;
        for (int i = 0; i < w->Cmbİcr->count(); ++i) out << w->Cmbİcr->itemText(i);
        return out;
    };
    // The first focus fills the box. Leaving it and coming back must neither read again nor add
    // the names a second time.
    keys::focus(w->Cmbİcr);
    EXPECT_EQ(items(), QStringList{"NAKLİYE"});
    keys::focus(w->TxtAck);
    keys::focus(w->Cmbİcr);
    EXPECT_EQ(items(), QStringList{"NAKLİYE"});
    EXPECT_EQ(reads.count, 1) << "read once a load";
}

TEST_F(StatementWindow, EnterInTheAccountBoxDoesNothing) {
    post({.date = d(2009, 3, 1), .ytl = 10});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    // The listing is taken before the key and compared after it, so Enter may neither move the
    // focus nor change the lines.
    const QStringList before = lines(w);
    keys::focus(w->TxtHsp);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->TxtHsp);
    EXPECT_EQ(lines(w), before);
}

TEST_F(StatementWindow, TheViewsComeAndGoWithTheWindowAndLeftOnesDoNotBlock) {
    post({.date = d(2009, 3, 1), .ytl = 10});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    // The names are made of the prefix EKS, the user code 001 and the view's number.
    EXPECT_EQ(views(), (QStringList{"EKS0011", "EKS0012"}));
    keys::click(w->CIK);
    keys::settle();
    EXPECT_TRUE(views().isEmpty());

    // An earlier session that ended abnormally left views of these names behind.
    c().execute(QStringLiteral("CREATE TEMP VIEW EKS0011 AS SELECT 1 AS x"));
    // The leftovers have columns no statement query could use, so the right line can be listed
    // only if both views were made anew.
    c().execute(QStringLiteral("CREATE TEMP VIEW EKS0012 AS SELECT 2 AS y"));
    w = pick();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(lines(w), QStringList{"01.03.2009|F1|Satış Faturası|Fatura|+|10,00 |0,00|0,00|0,0000|YTL|"});
}

TEST_F(StatementWindow, ComingBackListsWhatOtherWindowsPostedAndASecondPickKeepsThePeriod) {
    post({.date = d(2009, 3, 1), .ytl = 10, .doc = "F1"});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(lines(w).size(), 1);

    // A second window takes the focus, so that focusing the grid afterwards counts as coming back
    // to the statement.
    ui::Form* cash = ui::forms().open(QStringLiteral("KASAISLEM"));
    ASSERT_NE(cash, nullptr);
    cash->showWindow();
    keys::settle();
    post({.date = d(2009, 4, 1), .debit = false, .ytl = 4, .doc = "K7", .docType = 9, .text = "Tahsilat"});
    keys::focus(w->GRID1);   // the user clicks back into the statement
    keys::settle();
    EXPECT_EQ(lines(w), (QStringList{"01.03.2009|F1|Satış Faturası|Fatura|+|10,00 |0,00|0,00|0,0000|YTL|",
                                     "01.04.2009|K7|Kasa Fişi|Tahsilat|-|4,00 |0,00|0,00|0,0000|YTL|"}))
        << "no search pressed";

    // With the start moved to 1 February, the January posting of 7 falls before the period and
    // becomes the carry-over, while the June posting of 8 is listed. Had the second pick reset the
    // start to 1 January, both would be listed and the carry-over would be 0,00.
    post({.date = d(2009, 1, 15), .ytl = 7, .doc = "F9", .account = kOtherCustomer});
    post({.date = d(2009, 6, 15), .ytl = 8, .doc = "F10", .account = kOtherCustomer});
    w->DtBas->setValue(d(2009, 2, 1));
    w = pick(kOtherCustomer, QStringLiteral("MÜŞTERİ B"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DtBas->value(), d(2009, 2, 1)) << "the period stays as the user left it";
    EXPECT_EQ(lines(w), QStringList{"15.06.2009|F10|Satış Faturası|Fatura|+|8,00 |0,00|0,00|0,0000|YTL|"});
    EXPECT_EQ(w->TxtYtlDvr->text(), "7,00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A return with nothing posted and the same account and period reads nothing:
// the line the user stood on stays current.
TEST_F(StatementWindow, AReturnWithNothingNewKeepsTheLineTheUserStoodOn) {
    post({.date = d(2009, 3, 1), .ytl = 10, .doc = "F1"});
    post({.date = d(2009, 3, 2), .ytl = 20, .doc = "F2"});
    post({.date = d(2009, 3, 3), .ytl = 30, .doc = "F3"});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    keys::clickCell(w->GRID1, 2, 3);
    // Row 0 is the heading, so row 3 is the line of F3, the last of the three.
    ASSERT_EQ(w->GRID1->Row(), 3);
    // The cash window is opened and left without a posting, which makes the return one with
    // nothing new to read.
    ui::Form* cash = ui::forms().open(QStringLiteral("KASAISLEM"));
    ASSERT_NE(cash, nullptr);
    cash->showWindow();
    keys::settle();
    keys::focus(w->GRID1);
    keys::settle();
    EXPECT_EQ(w->GRID1->Row(), 3);
    EXPECT_EQ(lines(w).size(), 3);
}

// Esc during a long read keeps the lines and the balances of the last whole
// listing: the carry-over of a period whose lines were never shown must not
// stand over the old lines.
TEST_F(StatementWindow, EscDuringTheReadKeepsTheLastListingWithItsBalances) {
    // The delay is one setting for all grids, so it is put back by a destructor: that runs also
    // when a failed ASSERT leaves the test early.
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    // One line of 5 in January and sixty of 1 from 2 March to 30 April give 61 lines and a total
    // of 65,00.
    post({.date = d(2009, 1, 2), .ytl = 5, .doc = "F0"});
    for (int i = 1; i <= 60; ++i)
        post({.date = d(2009, 3, 1).addDays(i), .ytl = 1, .doc = QStringLiteral("F%1").arg(i)});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(lines(w).size(), 61);
    // The total alone would not show the fault. From 1 April the boxes would read 35,00 carried
    // over (5 and the thirty lines of March), 30,00 in the period and again 65,00 in total,
    // against 0,00, 65,00 and 65,00 before. So all the boxes are compared.
    const QStringList shown = lines(w), balances = boxes(w);
    ASSERT_EQ(balances.value(2), "65,00");

    ui::FlexGrid::setShowWhileReadingAfter(0);
    w->DtBas->setValue(d(2009, 4, 1));
    // The key is posted, not sent: it waits in the event queue until the read lets events through.
    // It has to be queued before FILTRELE, which returns only when the read is over.
    ui::postKey(w->GRID1, Qt::Key_Escape);
    w->FILTRELE();
    EXPECT_EQ(lines(w), shown);
    EXPECT_EQ(boxes(w), balances);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Picked from the list, the statement is on the screen while it reads: its
// first page is painted before the last line is read, not after.
TEST_F(StatementWindow, APickPaintsTheFirstPageWhileTheStatementIsRead) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    for (int i = 1; i <= 60; ++i)
        post({.date = d(2009, 3, 1).addDays(i), .ytl = 1, .doc = QStringLiteral("F%1").arg(i)});
    ui::FlexGrid::setShowWhileReadingAfter(0);
    // The list window is opened first, because the statement is to be shown the way a pick from it
    // does.
    if (ui::Form* picker = ui::forms().open(QStringLiteral("CARIHESAPEKSTRESI"))) picker->showWindow();
    keys::settle();
    CARIEKSTRE* w = ui::forms().get<CARIEKSTRE>();
    ASSERT_NE(w, nullptr);
    w->TxtAhs->setText(QString::number(kCustomer.cls));   // loads the window
    // The filter counts the paints that reach the grid's viewport while the grid says it is
    // reading. It returns false, so each event goes on to the grid and the painting itself is
    // unchanged.
    struct PaintWatch : QObject {
        ui::FlexGrid* grid;
        int whileReading = 0;
        explicit PaintWatch(ui::FlexGrid* g) : grid(g) { g->viewport()->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && grid->reading()) ++whileReading;
            return false;
        }
    } watch(w->GRID1);
    // The account is filled in and the window shown only now, with the watch in place; a first
    // page painted earlier would go uncounted.
    w->TxtGrp->setText(kCustomer.group);
    w->TxtHsp->setText(kCustomer.id);
    w->TxtHspAd->setText(QStringLiteral("MÜŞTERİ A"));
    w->showWindow();
    keys::settle();
    EXPECT_GT(watch.whileReading, 0);
    // Painting during the read must not cost lines or amounts: all sixty lines of 1 are there and
    // add up to 60,00.
    EXPECT_EQ(lines(w).size(), 60);
    EXPECT_EQ(boxes(w).value(2), "60,00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Each case its own account, so the ledgers do not meet.
TEST_F(StatementWindow, TheListAndItsBalances) {
    // In creditRows the grid's rows count from 1, the first line under the heading. The boxes
    // stand in threes for each currency: carry-over, period, total.
    struct Case {
        const char* name;
        QList<Line> postings;
        QStringList lines;
        QStringList boxes;   // YTL carry, period, total; USD ...; EURO ...
        QList<int> creditRows;
        bool anyOrder = false;   // lines of one date and document stand in no given order
    };
    const QString z = QStringLiteral("0,00");
    // A line moves the boxes of its own currency only. In the last case 100 USD come from 2008 and
    // a credit of 40 USD falls in the period, giving 100,00, -40,00 and 60,00, while the YTL
    // amounts 150 and 60 leave the YTL boxes at 0,00. In the start date case 50 is carried over,
    // 10 less 3 makes 7, the total is 57, and the 1000 of 1 January 2010 counts nowhere.
    const QList<Case> cases = {
        {"no posting at all", {}, {kEmptyLine}, {z, z, z, z, z, z, z, z, z}, {}},
        {"no posting in the period", {{.date = d(2008, 12, 31), .ytl = 100}}, {kEmptyLine},
         {"100,00", z, "100,00", z, z, z, z, z, z}, {}},
        {"the start date is in the period, the day before carried over, the end date listed",
         {{.date = d(2008, 12, 31), .ytl = 50, .doc = "F1"},
          {.date = d(2009, 1, 1), .ytl = 10, .doc = "F2"},
          {.date = d(2009, 12, 31), .debit = false, .ytl = 3, .doc = "K3", .docType = 9, .text = "Tahsilat"},
          {.date = d(2010, 1, 1), .ytl = 1000, .doc = "F4"}},
         {"01.01.2009|F2|Satış Faturası|Fatura|+|10,00 |0,00|0,00|0,0000|YTL|",
          "31.12.2009|K3|Kasa Fişi|Tahsilat|-|3,00 |0,00|0,00|0,0000|YTL|"},
         {"50,00", "7,00", "57,00", z, z, z, z, z, z}, {2}},
        {"a USD invoice moves the USD boxes only",
         {{.date = d(2009, 5, 2), .ytl = 1500, .cur = Currency::USD, .fx = 1000, .rate = 1.5,
           .due = d(2009, 6, 1)}},
         {"02.05.2009|F1|Satış Faturası|Fatura|+|1.500,00 |1.000,00|0,00|1,5000|USD|01.06.2009"},
         {z, z, z, z, "1.000,00", "1.000,00", z, z, z}, {}},
        {"one document's lines of one text are one line",
         {{.date = d(2009, 2, 1), .ytl = 10, .doc = "F5", .text = "Navlun"},
          {.date = d(2009, 2, 1), .ytl = 20, .doc = "F5", .text = "Navlun"},
          {.date = d(2009, 2, 1), .ytl = 5, .doc = "F5", .text = "KDV"}},
         {"01.02.2009|F5|Satış Faturası|KDV|+|5,00 |0,00|0,00|0,0000|YTL|",
          "01.02.2009|F5|Satış Faturası|Navlun|+|30,00 |0,00|0,00|0,0000|YTL|"},
         {z, "35,00", "35,00", z, z, z, z, z, z}, {}, true},
        {"a EURO credit before and in the period",
         {{.date = d(2008, 6, 1), .ytl = 300, .cur = Currency::EURO, .fx = 200, .rate = 1.5},
          {.date = d(2009, 6, 1), .debit = false, .ytl = 75, .cur = Currency::EURO, .fx = 50, .doc = "K1",
           .docType = 9, .text = "Ödeme", .rate = 1.5}},
         {"01.06.2009|K1|Kasa Fişi|Ödeme|-|75,00 |0,00|50,00|1,5000|EURO|"},
         {z, z, z, z, z, z, "200,00", "-50,00", "150,00"}, {1}},
        {"carry-over 100 USD and period -40 USD",
         {{.date = d(2008, 11, 1), .ytl = 150, .cur = Currency::USD, .fx = 100, .rate = 1.5},
          {.date = d(2009, 7, 1), .debit = false, .ytl = 60, .cur = Currency::USD, .fx = 40, .doc = "K2",
           .docType = 9, .text = "Tahsilat", .rate = 1.5}},
         {"01.07.2009|K2|Kasa Fişi|Tahsilat|-|60,00 |40,00|0,00|1,5000|USD|"},
         {z, z, z, "100,00", "-40,00", "60,00", z, z, z}, {1}},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The ids run 0001, 0002 and so on in group 02, the number padded with zeros to four
        // places.
        const core::PostingAccount account{120, QStringLiteral("02"), QStringLiteral("%1").arg(++n, 4, 10, QChar(u'0'))};
        // The loop takes each line by value, so the case's account can be put in without touching
        // the table.
        for (Line l : k.postings) {
            l.account = account;
            post(l);
        }
        CARIEKSTRE* w = pick(account);
        ASSERT_NE(w, nullptr);
        QStringList listed = lines(w), expected = k.lines;
        // Both lists are sorted only where the order is left open; elsewhere the order is part of
        // what is checked.
        if (k.anyOrder) {
            listed.sort();
            expected.sort();
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(boxes(w), k.boxes);
        for (int r = 1; r < w->GRID1->Rows(); ++r) {
            const bool credit = k.creditRows.contains(r);
            // A credit line shows its four amount columns in red, a debit line none of them, and
            // the description in column 5 is never red.
            for (int col : {6, 7, 8, 9}) EXPECT_EQ(redAt(w, r, col), credit) << "row " << r << " col " << col;
            EXPECT_FALSE(redAt(w, r, 5));
        }
        // The kept balances are the boxes' figures.
        const QList<ui::TextBox*> kept = {w->TxtYtlDvr, w->TxtYtlDnm, w->TxtYtlTplm, w->TxtDvz1Dvr, w->TxtDvz1Dnm,
                                          w->TxtDvz1Tplm, w->TxtDvz2Dvr, w->TxtDvz2Dnm, w->TxtDvz2Tplm};
        // The box of a currency is found at three times its index, plus 0, 1 or 2: for index 1 the
        // boxes 3, 4 and 5, which are those of USD. The texts are parsed back to numbers, so the
        // kept figures must agree with what is shown.
        for (int cur = 0; cur < 3; ++cur) {
            EXPECT_DOUBLE_EQ(w->Balances.carryOver[cur], *text::parseNumber(kept[cur * 3]->text()));
            EXPECT_DOUBLE_EQ(w->Balances.period[cur], *text::parseNumber(kept[cur * 3 + 1]->text()));
            EXPECT_DOUBLE_EQ(w->Balances.total[cur], *text::parseNumber(kept[cur * 3 + 2]->text()));
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementWindow, DeletedPostingsAndWaybillsCountNowhere) {
    post({.date = d(2009, 3, 1), .ytl = 10, .doc = "F1"});
    const qint64 gone = post({.date = d(2009, 3, 2), .ytl = 500, .doc = "F2"});
    const qint64 goneBefore = post({.date = d(2008, 3, 2), .ytl = 600, .doc = "F3"});
    // One cancelled posting lies in the period and one before it, and so do the two waybills. Each
    // has its own amount, so a wrong sum tells which got through: 500 or 700 in the period, 600 or
    // 800 in the carry-over.
    core::CancelPostings(c(), {gone, goneBefore});
    post({.date = d(2009, 3, 3), .ytl = 700, .doc = "I1", .docType = 5});
    post({.date = d(2008, 3, 3), .ytl = 800, .doc = "I2", .docType = 6});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(lines(w), QStringList{"01.03.2009|F1|Satış Faturası|Fatura|+|10,00 |0,00|0,00|0,0000|YTL|"});
    EXPECT_EQ(boxes(w).mid(0, 3), (QStringList{"0,00", "10,00", "10,00"}));
}

TEST_F(StatementWindow, LinesOfOneDocumentCarryItsNewestPostingAsTheirKey) {
    // This posting's own number must not appear as a key: its line shares the document F5 with the
    // next posting and takes that one's number.
    const qint64 first = post({.date = d(2009, 2, 1), .ytl = 10, .doc = "F5", .text = "Navlun"});
    const qint64 second = post({.date = d(2009, 2, 1), .ytl = 5, .doc = "F5", .text = "KDV"});
    post({.date = d(2009, 2, 1), .ytl = 1, .doc = "", .text = "Numarasız"});
    // The same number under another type is another document.
    const qint64 cash = post({.date = d(2009, 2, 1), .debit = false, .ytl = 2, .doc = "F5", .docType = 9});
    // Posted last, the voucher has the highest number and therefore stands last on the day. If the
    // type were left out of the document's identity, all the F5 lines would carry this number.
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    QStringList keys;
    for (int r = 1; r < w->GRID1->Rows(); ++r)
        keys << w->GRID1->TextMatrix(r, 0) + u'/' + w->GRID1->TextMatrix(r, 1) + u'/' + w->GRID1->TextMatrix(r, 5);
    // Ordered by date, then by key: the line without a number first, the two
    // lines of F5 together (in no given order between them), the cash voucher last.
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[0], "/1/Numarasız");
    QStringList middle{keys[1], keys[2]};
    middle.sort();
    EXPECT_EQ(middle, (QStringList{QString::number(second) + "/1/KDV", QString::number(second) + "/1/Navlun"}));
    EXPECT_EQ(keys[3], QString::number(cash) + "/9/Fatura");
    // The numbers rise as lines are posted, which makes the second one the newest; the expected
    // keys above rest on it.
    EXPECT_LT(first, second);
}

TEST_F(StatementWindow, TheShipmentsTabZeroesTheLocalBoxesOnlyAndTheSwitchesWaitForTheStatement) {
    // Both currency columns start shown, so that unticking one later is a visible change of the
    // grid.
    c().execute(QStringLiteral("UPDATE PARATANIM SET Shw_Dvz1 = 1, Shw_Dvz2 = 1"));
    post({.date = d(2008, 5, 1), .ytl = 30});
    post({.date = d(2009, 5, 1), .ytl = 150, .cur = Currency::USD, .fx = 100, .rate = 1.5});
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    const QStringList statement = boxes(w);
    ASSERT_EQ(statement, (QStringList{"30,00", "0,00", "30,00", "0,00", "100,00", "100,00", "0,00", "0,00", "0,00"}));
    // This is a copy, so the switch to the other tab can be checked to have left the window's own
    // figures alone.
    const auto kept = w->Balances;

    keys::click(w->StyleButon6);
    keys::settle();
    EXPECT_EQ(w->TxtDrm->text(), "          Sevkiyat");
    EXPECT_EQ(w->mode(), "Sevkiyat");
    EXPECT_TRUE(w->BtnFtr->isEnabled());
    EXPECT_TRUE(w->BtnYzdr->isEnabled());
    EXPECT_EQ(captionColour(w->StyleButon1), 33023u);
    EXPECT_EQ(captionColour(w->StyleButon6), 255u);
    // The footer shows the invoice totals of the unmarked list (the statement invoicing).
    QStringList expected(9, QStringLiteral("0,00"));
    // All nine boxes fall to 0,00, although the statement's balances were 30,00 YTL and 100,00
    // USD. Only the boxes change; the Balances member goes on holding the statement's figures.
    EXPECT_EQ(boxes(w), expected);
    EXPECT_EQ(w->LblDvrBky->caption(), "TOPLAM");
    EXPECT_EQ(w->Balances.carryOver, kept.carryOver) << "the kept balances stay the statement's";
    EXPECT_EQ(w->Balances.total, kept.total);

    // The search there lists the shipments again; the footer follows the marks.
    w->TxtDvz1Dnm->setText("9,99");
    keys::click(w->BtnAra);
    keys::settle();
    EXPECT_EQ(boxes(w), expected);

    // Unticking the USD column stores it at once; the statement grid waits.
    keys::click(w->OpShwDvz1);
    keys::settle();
    EXPECT_EQ(w->OpShwDvz1->value(), 0);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Shw_Dvz1 FROM PARATANIM")).toInt(), 0);
    // The switch is stored, but the statement's grid keeps the width 1200 until its tab is chosen
    // again; then the column goes to 0 and the EURO column stays.
    EXPECT_EQ(w->GRID1->ColWidth(8), 1200);
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(w->mode(), "Ekstre");
    EXPECT_EQ(w->GRID1->ColWidth(8), 0);
    EXPECT_EQ(w->GRID1->ColWidth(9), 1200);
    EXPECT_FALSE(w->BtnFtr->isEnabled());
    // Back on the statement, the boxes show its balances again, not the zeroes of the shipments.
    EXPECT_EQ(boxes(w), statement);
    EXPECT_EQ(w->GRID1->TextMatrix(1, 8), "100,00") << "a hidden column still holds its amounts";

    // On the statement tab a switch re-lays the grid at once.
    keys::click(w->OpShwDvz2);
    keys::settle();
    EXPECT_EQ(w->GRID1->ColWidth(9), 0);
    keys::click(w->CIK);
    keys::settle();

    // Another user of the company sees the columns as stored.
    logIn({.user = QStringLiteral("002")});
    w = pick();
    ASSERT_NE(w, nullptr);
    // Both switches were unticked by user 001 and stored in PARATANIM, which holds them for the
    // company, so user 002 finds both off. Only the views are per user, with 002 in their names.
    EXPECT_EQ(w->OpShwDvz1->value(), 0);
    EXPECT_EQ(w->OpShwDvz2->value(), 0);
    EXPECT_EQ(views(), (QStringList{"EKS0021", "EKS0022"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Mended: a view 2 that cannot be made stopped nothing, and the list ran on
// whatever stood under that name: another account's lines under this title.
TEST_F(StatementWindow, AViewTwoThatCannotBeMadeStopsTheRefresh) {
    post({.date = d(2009, 3, 1), .ytl = 10, .doc = "F1"});
    post({.date = d(2009, 3, 2), .ytl = 99, .doc = "I1", .docType = 5});
    // Something else holds the name: every posting of the ledger, waybills included.
    c().execute(QStringLiteral("CREATE TEMP TABLE EKS0012 AS SELECT * FROM Kayit"));
    // The table taking the name makes the creation of view 2 fail. If the refresh ran on
    // regardless, it would read the table and list the waybill I1 of 99.
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(reportedNumbers().size(), 1) << "the failed view is reported";
    EXPECT_FALSE(lines(w).join(u'|').contains("I1")) << lines(w).join(u'\n').toStdString();
    // The table is not the window's own, so the test removes it; the temp prefix keeps the drop to
    // the connection's temporary objects.
    c().execute(QStringLiteral("DROP TABLE temp.EKS0012"));
}

// Mended: the unload dropped the views under whatever prefix another window set last.
TEST_F(StatementWindow, ClosingAfterAnotherWindowSetItsPrefixStillDropsTheStatementViews) {
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    // The prefix is shared by all windows. Changing it between opening and closing means the
    // unload finds its views only if it goes by the prefix they were made with.
    core::ViewPrefix() = QStringLiteral("FTRAC");
    keys::click(w->CIK);
    keys::settle();
    EXPECT_TRUE(views().isEmpty());
}

// Mended: the group and id went into view 2 unquoted.
TEST_F(StatementWindow, AGroupHoldingAnApostropheIsData) {
    // The group needs quoting in both reads: the posting of 2009 tests the list and the one of
    // 2008 the carry-over. The credit of 4 gives -4,00, the debit of 10 gives 10,00, and the total
    // is 6,00; the 20 of the other account must show in none of them.
    const core::PostingAccount odd{320, QStringLiteral("0'1"), QStringLiteral("0001")};
    post({.date = d(2009, 3, 1), .ytl = 10, .account = odd});
    post({.date = d(2009, 3, 1), .ytl = 20, .doc = "F2"});   // 01-0001, which a broken quote might reach
    post({.date = d(2008, 3, 1), .debit = false, .ytl = 4, .doc = "K1", .docType = 9, .account = odd});
    CARIEKSTRE* w = pick(odd);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(lines(w), QStringList{"01.03.2009|F1|Satış Faturası|Fatura|+|10,00 |0,00|0,00|0,0000|YTL|"});
    EXPECT_EQ(boxes(w).mid(0, 3), (QStringList{"-4,00", "10,00", "6,00"}));
}

TEST_F(StatementWindow, ItWritesNothingButItsSwitches) {
    post({.date = d(2008, 5, 1), .ytl = 30});
    post({.date = d(2009, 5, 1), .ytl = 150, .cur = Currency::USD, .fx = 100, .rate = 1.5});
    // Both databases are copied out after the postings, so the test's own lines are part of what
    // has to stay the same.
    const QStringList configBefore = contentsOf(config());
    const QStringList companyBefore = contentsOf(c());
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    // The search is pressed on each tab and the window closed at the end, so opening, listing,
    // changing tabs and unloading all fall between the two copies. No column switch is clicked, so
    // even PARATANIM must come out unchanged.
    for (ui::Button* b : {w->StyleButon6, w->BtnAra, w->StyleButon1, w->BtnAra, w->CIK}) {
        keys::click(b);
        keys::settle();
    }
    EXPECT_FALSE(ui::forms().isLoaded<CARIEKSTRE>());
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(c()), companyBefore);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
