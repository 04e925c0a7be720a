// The shipment statement window: its views, its lines and totals, the date
// fields, the tours, and that it writes nothing.
#include <QDate>
#include <QHeaderView>
#include <gtest/gtest.h>

#include "core/views.h"
#include "platform/forms/basics.h"
#include "shell/MAIN.h"
#include "shipmentreports/store_statement.h"
#include "support/windows/contents.h"
#include "support/windows/cutcells.h"
#include "statement_fixture.h"

namespace {

using statementtest::kDay;
using statementtest::StatementTest;
using statementtest::supplierExpense;

// The texts the grid shows for the shipment the fixture saves. The two names are the cards' full
// titles (TAMUNVAN), whereas the account box lists and filters by the short title, "PETROL OFİSİ"
// for the petrol firm.
const QString kStatementRoute = QStringLiteral("TÜRKİYE İSTANBUL - ALMANYA KÖLN");
const QString kStatementSender = QStringLiteral("GÖNDEREN ANONİM ŞİRKETİ");
const QString kStatementPetrol = QStringLiteral("PETROL OFİSİ A.Ş.");

TEST_F(StatementTest, LoadBuildsTheMonthsViewsAndTheCloseDropsThem) {
    // A deleted card and a deleted vehicle, to show that the two boxes differ: the account box
    // lists the card, the plate box leaves out the vehicle.
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Sil) VALUES ('X9', 'SİLİNMİŞ', 'S', 1)"));
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sil) VALUES (13, '06 SIL 1', 1)"));
    // Set before the dashboard opens, because this test reaches the window through the dashboard's
    // button instead of through open().
    setRight(QStringLiteral("SEVKEKSTRE"), 1, 1);
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    keys::click(dashboard->StyleButon12);
    keys::settle();
    auto* w = ui::forms().find<SEVKEKSTRE>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    const QDate work = ui::WorkDate();
    // The range starts as the whole month of the work date, from its first day to its last, and
    // not as a range around the computer's own date.
    EXPECT_EQ(w->DTBas->value(), QDate(work.year(), work.month(), 1));
    EXPECT_EQ(w->DTBit->value(), QDate(work.year(), work.month(), work.daysInMonth()));
    // The prefix TURR is followed by 001 and the number of the view, 1 or 2. They are temporary
    // views on the company connection.
    EXPECT_EQ(views(), (QStringList{"TURR0011", "TURR0012"}));
    // Live plates, trailers too; every card's title, deleted ones too.
    QStringList plates;
    for (int i = 0; i < w->CmbPlk->listCount(); ++i) plates << w->CmbPlk->list(i);
    EXPECT_EQ(plates, (QStringList{shipmentdata::kPlate, shipmentdata::kTrailer}));
    QStringList titles;
    for (int i = 0; i < w->CmbGon->listCount(); ++i) titles << w->CmbGon->list(i);
    EXPECT_TRUE(titles.contains(QStringLiteral("SİLİNMİŞ")));
    EXPECT_TRUE(titles.contains(QStringLiteral("PETROL OFİSİ")));

    keys::click(w->Command1);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SEVKEKSTRE>());
    // Temporary views last as long as their connection, which outlives the window, so the close
    // has to drop them itself.
    EXPECT_TRUE(views().isEmpty());
}

TEST_F(StatementTest, NoMatchShowsTheCaptionRowAndOneEmptyRowWithZeros) {
    SEVKEKSTRE* w = open();
    show(w);
    // An empty result still has a caption row and one blank row. A row count of 2 can therefore
    // mean one line or none, and a test that needs to know must look at the cells.
    ASSERT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->Cols(), 11);
    EXPECT_EQ(row(w, 0), (QStringList{"Plaka No.", "Sef.No.", "Tarih", "İşlem", "İzahat", "Hesap Adı", "Miktar",
                                      "B.Fiyat", "Gelir", "Gider", "Tur"}));
    EXPECT_EQ(row(w, 1), (QStringList{"", "", "", "", "", "", "", "", "0,00", "0,00", ""}));
    EXPECT_EQ(totals(w), (QStringList{"0,00", "0,00", "0,00"}));
    // The shipment number is hidden by its width, but the cell can still be read through
    // TextMatrix, as other tests here do.
    EXPECT_EQ(w->GRID1->ColWidth(1), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, RevenueAndExpenseLinesWithTheirTotals) {
    const qint64 number = saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    expenseOutsideShipment(kDay.addDays(1), 40);
    SEVKEKSTRE* w = open();
    show(w);
    ASSERT_EQ(w->GRID1->Rows(), 4);
    const QString n = QString::number(number);
    // The quantity is in kilograms. The amount stands under Gelir with 0,00 under Gider; an
    // expense line has them the other way round.
    EXPECT_EQ(row(w, 1), (QStringList{shipmentdata::kPlate, n, "10.07.2009", "Gelir", kStatementRoute, kStatementSender, "1.000,00", "0",
                                      "25,00", "0,00", ""}));
    // The expense is listed net, 118 less 18 VAT, with the type's name but without its code, and
    // the firm under its full title.
    EXPECT_EQ(row(w, 2), (QStringList{shipmentdata::kPlate, n, "10.07.2009", "Gider", "OTOYOL VE KÖPRÜ", kStatementPetrol, "1,00",
                                      "0", "0,00", "100,00", ""}));
    // An expense outside a shipment is listed with number 0.
    EXPECT_EQ(row(w, 3), (QStringList{shipmentdata::kPlate, "0", "11.07.2009", "Gider", "OTOYOL VE KÖPRÜ", kStatementPetrol, "0,00",
                                      "0", "0,00", "40,00", ""}));
    // Revenue 25, expenses 100 + 40 = 140, net 25 - 140 = -115.
    EXPECT_EQ(totals(w), (QStringList{"25,00", "140,00", "-115,00"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Each case changes the saved rows of one shipment of one line and one expense, then lists July.
TEST_F(StatementTest, LinesAsTheRowsHoldThem) {
    // One saved shipment serves all the cases; change and the two filters decide what is left of
    // it in the list. A case that lists nothing expects one empty text in kinds and routes, for
    // the blank row.
    struct Case {
        const char* what;
        const char* change;      // SQL on the saved rows; empty for none
        QString plate, account;  // the filters as typed
        QStringList kinds;       // column 3 of the rows listed
        QStringList routes;      // column 4
        QStringList totals;
    };
    const QStringList both{"Gelir", "Gider"};
    // Some changes drop a line and others just empty a part of it. A card whose full title is
    // empty or Null takes its line and its amount out of the list; a Null city empties the whole
    // route and a Null amount counts 0, but both of those lines stay.
    const QList<Case> cases{
        {"as saved", "", "", "", both, {kStatementRoute, "OTOYOL VE KÖPRÜ"}, {"25,00", "100,00", "-75,00"}},
        {"a Null city empties the route", "UPDATE Sefer_H_Yd SET Bos_ilce = NULL", "", "", both,
         {"", "OTOYOL VE KÖPRÜ"}, {"25,00", "100,00", "-75,00"}},
        {"a card without a full title is not listed", "UPDATE Hesaplar SET TAMUNVAN = '' WHERE MID1 = 'A1'", "",
         "", {"Gider"}, {"OTOYOL VE KÖPRÜ"}, {"0,00", "100,00", "-100,00"}},
        {"a card without any full title is not listed", "UPDATE Hesaplar SET TAMUNVAN = NULL WHERE MID1 = 'A3'",
         "", "", {"Gelir"}, {kStatementRoute}, {"25,00", "0,00", "25,00"}},
        {"the account filter, trimmed", "", "", "  PETROL OFİSİ ", {"Gider"}, {"OTOYOL VE KÖPRÜ"},
         {"0,00", "100,00", "-100,00"}},
        {"the plate filter", "", "34 TR 200", "", {""}, {""}, {"0,00", "0,00", "0,00"}},
        {"an empty amount counts 0", "UPDATE Sefer_H_Yd SET Tutar_Ytl = NULL", "", "", both,
         {kStatementRoute, "OTOYOL VE KÖPRÜ"}, {"0,00", "100,00", "-100,00"}},
        {"a deleted revenue header", "UPDATE Kayit SET Sil = 1 WHERE Kayit_No IN (SELECT Kayit_No FROM Sefer_H_Yd)",
         "", "", {"Gider"}, {"OTOYOL VE KÖPRÜ"}, {"0,00", "100,00", "-100,00"}},
    };
    // Saved before the loop and so outside the transactions: the rollback at the end of a case
    // brings these rows back as they were.
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        db::Transaction t(db());
        // Looks at the first character, so an empty string means that there is no SQL to run.
        if (*k.change) db().execute(QString::fromUtf8(k.change));
        SEVKEKSTRE* w = open();
        // The filters are typed before show(), which clicks "Göster"; the list takes them up at
        // that moment.
        w->CmbPlk->setText(k.plate);
        w->CmbGon->setText(k.account);
        show(w);
        EXPECT_EQ(column(w, 3), k.kinds);
        EXPECT_EQ(column(w, 4), k.routes);
        EXPECT_EQ(totals(w), k.totals);
        // With both lines listed the first one is the revenue, so its own cell must equal the
        // revenue total: 25,00, or 0,00 where the amount was set to Null.
        if (k.kinds.size() == 2) { EXPECT_EQ(column(w, 8).first(), k.totals.first()); }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // The next case gets a window built anew, without this one's filters and rows.
        ui::forms().unload<SEVKEKSTRE>();
        keys::settle();
        // The case's change goes again: the transaction is not committed.
    }
}

// By date (the stored text: a time of day after the day's plain dates, still
// shown as its day), a day's revenue before its expenses, then by shipment
// number, then in the order the lines were entered.
TEST_F(StatementTest, LinesComeByDateRevenueFirstThenNumberAndEntry) {
    // Entered first but given the highest number further down, so that the order by number and the
    // order of entry disagree and the test can tell which one rules.
    const qint64 renumbered = saveShipment(1);
    const qint64 two = saveShipment(2, {supplierExpense(kDay, QStringLiteral("E1"))});
    const qint64 before = saveShipment(1, {}, kDay.addDays(-1));
    const qint64 timed = saveShipment(1);
    expenseOutsideShipment(kDay.addDays(-1), 40);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Sefer_No = ? WHERE Sefer_No = ?"), {two + 100, renumbered});
    // Two equal lines could not be told apart. The highest Kayit_No is the line entered last, so 7
    // marks the second line and must come after the 25 of the same shipment.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 7 WHERE Kayit_No = "
                                "(SELECT MAX(Kayit_No) FROM Sefer_H_Yd WHERE Sefer_No = ?)"),
                 {two});
    // As text, '2009-07-10 08:30:00' sorts after '2009-07-10'. This revenue therefore comes even
    // after the expense of the same day, though both show 10.07.2009.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = '2009-07-10 08:30:00' WHERE Sefer_No = ?"), {timed});
    SEVKEKSTRE* w = open();
    show(w);
    QStringList lines;
    // Number, date, kind, revenue and expense of each row in one string. Row 0, the captions, is
    // left out.
    for (int r = 1; r < w->GRID1->Rows(); ++r)
        lines << QStringList{w->GRID1->TextMatrix(r, 1), w->GRID1->TextMatrix(r, 2), w->GRID1->TextMatrix(r, 3),
                             w->GRID1->TextMatrix(r, 8), w->GRID1->TextMatrix(r, 9)}
                     .join(u' ');
    const auto n = [](qint64 v) { return QString::number(v); };
    EXPECT_EQ(lines, (QStringList{n(before) + " 09.07.2009 Gelir 25,00 0,00", "0 09.07.2009 Gider 0,00 40,00",
                                  n(two) + " 10.07.2009 Gelir 25,00 0,00", n(two) + " 10.07.2009 Gelir 7,00 0,00",
                                  n(two + 100) + " 10.07.2009 Gelir 25,00 0,00",
                                  n(two) + " 10.07.2009 Gider 0,00 100,00", n(timed) + " 10.07.2009 Gelir 25,00 0,00"}));
    // Revenue is 25 for the day before, 25 + 7 for the shipment of two lines, 25 for the
    // renumbered one and 25 for the timed one: 107. Expenses are 40 + 100 = 140, the net -33.
    EXPECT_EQ(totals(w), (QStringList{"107,00", "140,00", "-33,00"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, LeavingADateRebuildsTheViewsButTheGridWaitsForGoster) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    SEVKEKSTRE* w = open();
    show(w);
    ASSERT_EQ(w->GRID1->Rows(), 3);
    // Typed and then left by moving the focus, as a person would do it; leaving the field is what
    // rebuilds the views. Calling setValue alone would not show that.
    keys::focus(w->DTBas);
    keys::type(QStringLiteral("01.08.2009"));
    keys::focus(w->CmbPlk);
    keys::settle();
    EXPECT_EQ(w->DTBas->value(), QDate(2009, 8, 1));
    // The view's own SQL is read from the temporary schema table, since the grid cannot show the
    // new range yet.
    const QString view = core::companyDb()
                             .scalar(QStringLiteral("SELECT sql FROM sqlite_temp_master WHERE name = 'TURR0011'"))
                             .toString();
    EXPECT_TRUE(view.contains(QStringLiteral("'2009-08-01'"))) << view.toStdString();
    EXPECT_EQ(w->GRID1->Rows(), 3) << "the list waits for Göster";
    EXPECT_EQ(totals(w), (QStringList{"25,00", "100,00", "-75,00"}));
    keys::click(w->BtnFltr);
    keys::settle();
    // From 1 August to 31 July nothing matches, which leaves the captions and the blank row.
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(totals(w), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, ToursByClicksAndTheSort) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    expenseOutsideShipment(kDay.addDays(1), 40);
    SEVKEKSTRE* w = open();
    show(w);
    ASSERT_EQ(w->GRID1->Rows(), 4);

    // The steps build on each other: each one starts from the tours and the box that the step
    // before left, so they cannot be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList tours;   // column 10
        QString tourBox;     // TxtTur
    };
    // clickCell counts from the first data row, so its row 0 is TextMatrix row 1. A left click in
    // any of the columns tried writes the box's number into the row's tour; a right click raises
    // the number in the box and leaves the row alone. The sort compares numbers: as text, 10 would
    // come before 2.
    const QList<Step> steps{
        {"left clicks write TxtTur", [&] { keys::clickCell(w->GRID1, 0, 2); keys::clickCell(w->GRID1, 2, 4); },
         {"1", "", "1"}, "1"},
        {"a right click moves 1 to 2", [&] { keys::clickCell(w->GRID1, 1, 2, Qt::RightButton); },
         {"1", "", "1"}, "2"},
        {"the next left click writes 2", [&] { keys::clickCell(w->GRID1, 1, 0); }, {"1", "2", "1"}, "2"},
        {"10 typed", [&] {
             keys::focus(w->TxtTur); keys::type(QStringLiteral("10")); keys::focus(w->CmbPlk);
             keys::clickCell(w->GRID1, 0, 3);
         }, {"10", "2", "1"}, "10"},
        {"Sırala", [&] { keys::click(w->StyleButon2); }, {"1", "2", "10"}, "10"},
        {"Göster clears the tours, keeps TxtTur", [&] { keys::click(w->BtnFltr); }, {"", "", ""}, "10"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        keys::settle();
        EXPECT_EQ(column(w, 10), s.tours);
        EXPECT_EQ(w->TxtTur->text(), s.tourBox);
    }
    // The sort keeps the totals; it moved the rows with their tour numbers.
    EXPECT_EQ(totals(w), (QStringList{"25,00", "140,00", "-115,00"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, SortMovesWholeRows) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    expenseOutsideShipment(kDay.addDays(1), 40);
    SEVKEKSTRE* w = open();
    show(w);
    // Kept from before the sort: Gelir, Gider, Gider.
    const QStringList kinds = column(w, 3);
    w->GRID1->setTextMatrix(1, 10, QStringLiteral("10"));
    w->GRID1->setTextMatrix(2, 10, QStringLiteral("2"));
    w->GRID1->setTextMatrix(3, 10, QStringLiteral("1"));
    keys::click(w->StyleButon2);
    keys::settle();
    // The numbers were put in as 10, 2, 1, so a sort by number turns the list round, and the
    // revenue line ends up last with its 10. A sort of the tour column alone would leave the kinds
    // where they were.
    EXPECT_EQ(column(w, 10), (QStringList{"1", "2", "10"}));
    EXPECT_EQ(column(w, 3), (QStringList{kinds[2], kinds[1], kinds[0]}));
}

TEST_F(StatementTest, ARightClickOnAnEmptyListRaisesTheTourAndTextIsRefused) {
    SEVKEKSTRE* w = open();
    show(w);
    // The box starts at 1 and the click raises it to 2, even though the list has just its blank
    // row.
    keys::clickCell(w->GRID1, 0, 3, Qt::RightButton);
    keys::settle();
    EXPECT_EQ(w->TxtTur->text(), QStringLiteral("2"));
    keys::focus(w->TxtTur);
    keys::type(QStringLiteral("abc"));
    keys::focus(w->CmbPlk);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Sayısal Değer Giriniz."});
    // Refused text sets the box back to 1 and not to the 2 it held before.
    EXPECT_EQ(w->TxtTur->text(), QStringLiteral("1"));
    // A press while the box holds no number does nothing and says nothing.
    w->TxtTur->setText(QStringLiteral("x"));
    // Neither button may act on the text in the box: the tour cell stays empty and the count of
    // messages stays at the one from the typed text.
    keys::clickCell(w->GRID1, 0, 3);
    keys::clickCell(w->GRID1, 0, 3, Qt::RightButton);
    keys::settle();
    EXPECT_EQ(w->GRID1->TextMatrix(1, 10), QString());
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// ---- the faults of the old statement ----

TEST_F(StatementTest, TwoEqualLoadLinesCountTwice) {
    // Two load lines alike in all that the list shows. SQL that drops equal rows, as DISTINCT or a
    // plain UNION does, would leave one line and 25,00.
    saveShipment(2);
    SEVKEKSTRE* w = open();
    show(w);
    EXPECT_EQ(column(w, 3), (QStringList{"Gelir", "Gelir"}));
    EXPECT_EQ(totals(w), (QStringList{"50,00", "0,00", "50,00"}));
}

// The totals are taken as the rows come: a read ended by Esc keeps the rows
// and the totals the grid had, and the next whole read totals every row.
TEST_F(StatementTest, EscDuringAReadKeepsTheRowsAndTotalsItHad) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    SEVKEKSTRE* w = open();
    show(w);
    // The columns as they stand before the broken read, to compare with afterwards.
    const QStringList income = column(w, 8), expense = column(w, 9);
    ASSERT_EQ(totals(w), (QStringList{"25,00", "100,00", "-75,00"}));
    // Saved after the list was read, so that a read that went through would give two more lines
    // and a revenue of 75. Without new rows a broken read and a whole one would look the same.
    saveShipment(2, {}, kDay.addDays(1));

    // Every read lets the events through from its first row on; the Esc waits there.
    ui::FlexGrid::setShowWhileReadingAfter(0);
    // The key is posted before the read starts and waits in the event queue until the read lets
    // events through. FILTRELE is called directly so that nothing takes the key earlier.
    ui::postKey(w->CmbPlk, Qt::Key_Escape);
    w->FILTRELE();
    keys::settle();
    // The setting is static and holds for all grids, so it must go back before the next whole read
    // and the tests that follow.
    ui::FlexGrid::setShowWhileReadingAfter(20);
    EXPECT_EQ(column(w, 8), income);
    EXPECT_EQ(column(w, 9), expense);
    EXPECT_EQ(totals(w), (QStringList{"25,00", "100,00", "-75,00"}));

    show(w);
    // The same rows now read to the end: revenue and expense of the 10th, then the two lines of
    // the 11th, 3 x 25 = 75 in all.
    EXPECT_EQ(column(w, 8), (QStringList{"25,00", "0,00", "25,00", "25,00"}));
    EXPECT_EQ(totals(w), (QStringList{"75,00", "100,00", "-25,00"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, AnExpenseIsNamedByTheInternationalExpenseTypes) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"), QStringLiteral("7     -   HARCIRAH"))});
    SEVKEKSTRE* w = open();
    show(w);
    // The list shows the name that belongs to the type's code, without the "7     -" in front of
    // it that the expense row carries.
    EXPECT_EQ(column(w, 4), (QStringList{kStatementRoute, "HARCIRAH"}));
}

TEST_F(StatementTest, APlateWithATrailingBlankFindsRevenueAndExpense) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    SEVKEKSTRE* w = open();
    // Revenue and expense are both checked, since a blank that was trimmed for just one of them
    // would lose the other line without any error.
    w->CmbPlk->setText(shipmentdata::kPlate + QStringLiteral(" "));
    show(w);
    EXPECT_EQ(column(w, 3), (QStringList{"Gelir", "Gider"}));
    EXPECT_EQ(totals(w), (QStringList{"25,00", "100,00", "-75,00"}));
}

TEST_F(StatementTest, NullPlatesAndTitlesAreSkippedByTheLoad) {
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sil) VALUES (14, NULL, 0)"));
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Sil) VALUES ('X8', NULL, NULL, 0)"));
    saveShipment(1);
    SEVKEKSTRE* w = open();
    // The two plates the company was prepared with. A Null plate must not add a blank entry to the
    // box.
    EXPECT_EQ(w->CmbPlk->listCount(), 2);
    EXPECT_GE(w->CmbGon->listCount(), 3);
    show(w);
    EXPECT_EQ(column(w, 3), QStringList{"Gelir"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, AnApostropheInTheAccountIsATitleLikeAnyOther) {
    // The doubled quote is SQL's way of writing one apostrophe, so the stored title is O'NEIL
    // PETROL, as typed into the filter below. Put unescaped into an SQL text, it would end the
    // string there.
    db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'O''NEIL PETROL' WHERE MID1 = 'A3'"));
    saveShipment(1);
    expenseOutsideShipment(kDay, 40);
    SEVKEKSTRE* w = open();
    w->CmbGon->setText(QStringLiteral("O'NEIL PETROL"));
    show(w);
    // The filter picks the expense on the petrol firm's card; the revenue belongs to the sender's
    // card and drops out.
    EXPECT_EQ(column(w, 3), QStringList{"Gider"});
    EXPECT_EQ(totals(w), (QStringList{"0,00", "40,00", "-40,00"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, AnotherWindowsPrefixLeavesItsViewsAlone) {
    saveShipment(1);
    SEVKEKSTRE* w = open();
    // Another window's views under its own prefix.
    core::ViewPrefix() = QStringLiteral("GLR");
    core::createUserView(core::companyDb(), 1, QStringLiteral("SELECT 1 AS X"));
    core::createUserView(core::companyDb(), 2, QStringLiteral("SELECT 2 AS X"));
    // Moving from one date field to the other makes the statement rebuild its views while the
    // foreign prefix is in force. It has to do so under TURR and leave the GLR views where they
    // are.
    keys::focus(w->DTBas);
    keys::focus(w->DTBit);
    keys::settle();
    EXPECT_EQ(views(), (QStringList{"GLR0011", "GLR0012", "TURR0011", "TURR0012"}));
    show(w);
    EXPECT_EQ(column(w, 3), QStringList{"Gelir"});
    // Set once more, because show() has rebuilt the statement's views in the meantime. The close
    // must then drop the TURR views and not those of the prefix in force.
    core::ViewPrefix() = QStringLiteral("GLR");
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(views(), (QStringList{"GLR0011", "GLR0012"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatementTest, ItWritesNothing) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    expenseOutsideShipment(kDay, 40);
    // Both databases are compared from before the opening until after the close, so building the
    // views, clicking tours and sorting are covered too.
    const QStringList configBefore = contentsOf(config());
    const QStringList companyBefore = contentsOf(db());
    SEVKEKSTRE* w = open();
    show(w);
    keys::clickCell(w->GRID1, 0, 2);
    keys::clickCell(w->GRID1, 1, 2, Qt::RightButton);
    keys::clickCell(w->GRID1, 1, 2);
    keys::click(w->StyleButon2);
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(db()), companyBefore);
}

}  // namespace

// At 1366 x 768 every cell shows whole where the grid has the room: the route
// ("TÜRKİYE İSTANBUL - ALMANYA KÖLN") was cut beside the grid's empty width.
TEST_F(StatementTest, AtTheOfficeScreenEveryCellShowsWholeWhereTheGridHasRoom) {
    saveShipment(1, {supplierExpense(kDay, QStringLiteral("E1"))});
    // Windows are unloaded before the frame changes, so that the statement opens at the new size
    // and lays out its columns for it.
    ui::forms().unloadAll();
    frame->resize(1366, 768);
    keys::settle();
    SEVKEKSTRE* w = open();
    show(w);
    // Checked first, because cells without the long route would fit at any width and the next
    // check would prove nothing.
    ASSERT_EQ(column(w, 4), (QStringList{kStatementRoute, "OTOYOL VE KÖPRÜ"}));
    EXPECT_EQ(testgrids::cutCells(w->GRID1), QStringList());
    // The columns together are no wider than the visible area, so cells are not shown whole at the
    // price of scrolling sideways.
    EXPECT_LE(w->GRID1->horizontalHeader()->length(), w->GRID1->viewport()->width());
    // The columns keep their order and captions.
    EXPECT_EQ(w->GRID1->TextMatrix(0, 4), "İzahat");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}
