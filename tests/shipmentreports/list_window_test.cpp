// The shipment list window as a person uses it: opened from the dashboard,
// filtered, totalled, a shipment opened under each rights answer, its filter
// fields typed into; the mended faults; and that it writes nothing.
#include <QAbstractItemModel>
#include <QDate>
#include <QHeaderView>
#include <QMdiArea>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/formats.h"
#include "listfixture.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "session/ADMINONAYI.h"
#include "session/rights.h"
#include "masterdata/codes/MALLIST.h"
#include "shell/MAIN.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipmentreports/SEFERLIST.h"
#include "support/platform/keys.h"
#include "support/windows/savefixture.h"

namespace {

using listfixture::ListTest;

class ShipmentList : public ListTest {
protected:
    // As a person: the dashboard's "Sevkiyat Listesi".
    SEFERLIST* openFromDashboard() {
        MAIN* dashboard = ui::forms().show<MAIN>();
        if (!dashboard) return nullptr;
        keys::click(dashboard->Command3);
        keys::settle();
        return ui::forms().find<SEFERLIST>();
    }
    // The list on a range, "Göster" pressed.
    void show(SEFERLIST* w, const QDate& from, const QDate& to) {
        w->DTBas->setValue(from);
        w->DTBit->setValue(to);
        keys::click(w->BtnFltr);
        keys::settle();
    }
    static QStringList column(SEFERLIST* w, int col) {
        QStringList out;
        for (int r = 1; r < w->GRID1->Rows(); ++r) out << w->GRID1->TextMatrix(r, col);
        return out;
    }
    static QStringList totals(SEFERLIST* w) {
        return {w->TxtMsYtl->text(), w->TxtMsUsd->text(), w->TxtMsEuro->text()};
    }
    // A double click on a grid row (the view counts rows below the captions).
    static void openRow(SEFERLIST* w, int row) {
        keys::doubleClickCell(w->GRID1, row - 1, 1);
        keys::settle();
    }
};

TEST(ShipmentListRange, TheDefaultRangeRunsFromAMondayOrSaturdayToASaturdayOrMonday) {
    struct Case {
        QDate work, from, to;
    };
    const Case cases[] = {
        {{2009, 7, 15}, {2009, 7, 13}, {2009, 7, 18}},   // Wednesday
        {{2009, 7, 13}, {2009, 7, 11}, {2009, 7, 18}},   // Monday
        {{2009, 7, 18}, {2009, 7, 13}, {2009, 7, 20}},   // Saturday
        {{2009, 7, 19}, {2009, 7, 18}, {2009, 7, 20}},   // Sunday
    };
    for (const Case& c : cases) {
        const auto [from, to] = SEFERLIST::defaultRange(c.work);
        EXPECT_EQ(from, c.from) << c.work.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(to, c.to) << c.work.toString(Qt::ISODate).toStdString();
    }
}

// The dashboard opens the list on the working date's range: the load queries
// once (the activation that comes with it reads nothing again), one result. A
// new date waits for "Göster" or the next activation.
TEST_F(ShipmentList, OpensOnTheDefaultRangeAndRefreshesOnActivationOnly) {
    const QDate work = ui::WorkDate();
    const qint64 n = saveShipment(work);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->queryRuns(), 1);
    EXPECT_EQ(std::pair(w->DTBas->value(), w->DTBit->value()), SEFERLIST::defaultRange(work));
    EXPECT_EQ(column(w, 1), QStringList{QString::number(n)});
    EXPECT_EQ(w->GRID1->Cols(), 20);

    w->DTBas->setValue(w->DTBit->value().addDays(1));
    keys::settle();
    EXPECT_EQ(column(w, 1), QStringList{QString::number(n)});

    MAIN* dashboard = ui::forms().find<MAIN>();
    QMdiArea* area = w->subWindow()->mdiArea();
    area->setActiveSubWindow(dashboard->subWindow());
    keys::settle();
    area->setActiveSubWindow(w->subWindow());
    keys::settle();
    EXPECT_EQ(column(w, 0), QStringList{QString()});
    EXPECT_EQ(w->GRID1->TextMatrix(0, 19), QStringLiteral("Konteyner Bilgisi"));
    EXPECT_EQ(errors, QStringList());
}

// A return to the list reads again only when something it lists from changed:
// a mere return reads nothing, a shipment saved meanwhile shows.
TEST_F(ShipmentList, AReturnReadsOnlyWhatChanged) {
    const QDate work = ui::WorkDate();
    const qint64 first = saveShipment(work);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    MAIN* dashboard = ui::forms().find<MAIN>();
    QMdiArea* area = w->subWindow()->mdiArea();
    const auto leaveAndReturn = [&] {
        area->setActiveSubWindow(dashboard->subWindow());
        keys::settle();
        area->setActiveSubWindow(w->subWindow());
        keys::settle();
    };
    const int runs = w->queryRuns();
    leaveAndReturn();
    EXPECT_EQ(w->queryRuns(), runs);

    const qint64 second = saveShipment(work);
    leaveAndReturn();
    EXPECT_EQ(w->queryRuns(), runs + 1);
    EXPECT_EQ(column(w, 1), (QStringList{QString::number(first), QString::number(second)}));
    leaveAndReturn();
    EXPECT_EQ(w->queryRuns(), runs + 1);
    EXPECT_EQ(errors, QStringList());
}

// On a 1366x768 screen the fitted grid ends above the totals, which stay
// inside the window, their right edge under the grid's.
TEST_F(ShipmentList, TheTotalsStayBelowTheFittedGrid) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        ui::forms().unloadAll();
        keys::settle();
        frame->resize(screen);
        keys::settle();
        SEFERLIST* w = openFromDashboard();
        ASSERT_NE(w, nullptr);
        const QRect grid = w->GRID1->geometry();
        for (QWidget* t : {static_cast<QWidget*>(w->Label1), static_cast<QWidget*>(w->TxtMsYtl),
                           static_cast<QWidget*>(w->TxtMsEuro)}) {
            EXPECT_GT(t->geometry().top(), grid.bottom()) << t->objectName().toStdString() << screen.height();
            EXPECT_LE(t->geometry().bottom(), w->height()) << t->objectName().toStdString() << screen.height();
        }
        EXPECT_LE(w->TxtMsEuro->geometry().right(), grid.right());
    }
}

// At 1366x768 a listed date shows whole in "Tarih", not "14.12.2…".
TEST_F(ShipmentList, TheDateColumnShowsADateWhole) {
    frame->resize(QSize(1366, 768));
    keys::settle();
    const QDate day{2009, 12, 14};
    saveShipment(day);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, day, day);
    const QString shown = w->GRID1->TextMatrix(1, 0);
    ASSERT_EQ(shown, text::displayDate(day));
    EXPECT_LE(ui::figureWidth(w->GRID1, shown), w->GRID1->horizontalHeader()->sectionSize(0));
}

// At 1366x768, where the twenty columns already run past the view, every
// listed cell still shows whole ("TÜRKİYE …", "ALMANYA HAMBU…", "10001
// TEKSTİL Ü…" at the designed widths): a cut column takes what it needs and
// the grid scrolls sideways.
TEST_F(ShipmentList, EveryListedCellShowsWholeWithNoWidthLeft) {
    frame->resize(QSize(1366, 768));
    keys::settle();
    const QDate day{2009, 12, 14};
    saveShipment(day);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Bos_ilce = 'HAMBURG-WILHELMSBURG'"));
    db().execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'TEKSTİL ÜRÜNLERİ VE KONFEKSİYON' "
                                "WHERE Mal_Kodu = '20001'"));
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, day, day);
    ASSERT_TRUE(w->GRID1->TextMatrix(1, 6).contains(QStringLiteral("HAMBURG-WILHELMSBURG")))
        << w->GRID1->TextMatrix(1, 6).toStdString();
    ASSERT_GT(w->GRID1->horizontalHeader()->length(), w->GRID1->viewport()->width());
    const QList<int> shortfalls = ui::cellShortfalls(w->GRID1);
    for (int col = 0; col < shortfalls.size(); ++col)
        EXPECT_EQ(shortfalls[col], 0) << col << " " << w->GRID1->TextMatrix(1, col).toStdString();
}

// A long read letting the events through between its rows: the widest texts
// of its middle and last lines, and a kerned name repeated down the list, show
// whole when the read ends, each beside lines that repeat the row before.
TEST_F(ShipmentList, TheWidestCellsOfALongReadShowWhole) {
    frame->resize(QSize(1366, 768));
    keys::settle();
    const QDate day{2009, 12, 14};
    const qint64 first = saveShipment(day);
    for (int i = 1; i <= 80; ++i) {
        shipment::store::LoadLine l = line(first + i, day);
        if (i == 41) l.Bos_ilce = QStringLiteral("HAMBURG-WILHELMSBURG");
        if (i % 7 == 0) l.Yuk_ilce = QStringLiteral("AVCILAR TAVŞANTEPE");
        if (i == 80) l.Poz_No = QStringLiteral("POZ-2009-WWW-004711");
        writeLine(l);
        writeLine(l);   // a second line of the trip, as the row before
    }
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    ui::FlexGrid::setShowWhileReadingAfter(0);
    show(w, day, day);
    ui::FlexGrid::setShowWhileReadingAfter(20);
    ASSERT_EQ(w->GRID1->Rows(), 162);
    const QStringList places = column(w, 6), loading = column(w, 5), positions = column(w, 2);
    ASSERT_EQ(places.indexOf(QStringLiteral("ALMANYA HAMBURG-WILHELMSBURG")), 81);
    ASSERT_EQ(loading.count(QStringLiteral("TÜRKİYE AVCILAR TAVŞANTEPE")), 22);
    ASSERT_EQ(positions.indexOf(QStringLiteral("POZ-2009-WWW-004711")), 159);
    const QList<int> shortfalls = ui::cellShortfalls(w->GRID1);
    for (int col = 0; col < shortfalls.size(); ++col)
        EXPECT_EQ(shortfalls[col], 0) << col << " " << w->GRID1->TextMatrix(0, col).toStdString();
    EXPECT_EQ(errors, QStringList());
}

// The main menu's "Sevkiyat Listesi" opens the real window under the list's rights.
TEST_F(ShipmentList, TheMenuItemOpensTheList) {
    frame->SEFERS->trigger();
    keys::settle();
    SEFERLIST* w = ui::forms().find<SEFERLIST>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    w->unload();
    setRight(QStringLiteral("SEFERLIST"), 0, 0);
    messages.clear();
    frame->SEFERS->trigger();
    keys::settle();
    EXPECT_EQ(ui::forms().find<SEFERLIST>(), nullptr);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur.")});
}

TEST_F(ShipmentList, TotalsAddEveryLineToYtlAndEachCurrencyToItsOwn) {
    const QDate day{2009, 7, 15};
    QStringList euro = shipmentdata::lineRow(day);
    euro[19] = QStringLiteral("EURO");
    euro[11] = QStringLiteral("100,00");
    euro[12] = QStringLiteral("60,00");
    euro[13] = QStringLiteral("50,00");
    QStringList ytl = shipmentdata::lineRow(day);
    ytl[11] = QStringLiteral("1.000,25");
    ytl[12] = QStringLiteral("600,00");
    ytl[13] = QStringLiteral("500,00");
    saveShipment({euro, ytl}, day);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, {2009, 7, 13}, {2009, 7, 18});
    EXPECT_EQ(totals(w), (QStringList{QStringLiteral("1.100,25"), QStringLiteral("0,00"), QStringLiteral("50,00")}));

    // Nothing found: 20 captions over one empty row, zero totals, and a double
    // click opens nothing.
    show(w, {2009, 1, 1}, {2009, 1, 2});
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->Cols(), 20);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 0), QStringLiteral("Tarih"));
    EXPECT_EQ(totals(w), (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")}));
    messages.clear();
    openRow(w, 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(ui::forms().find<SEFERTANIM>(), nullptr);
}

// A long read (the events let through at every row here): its first page is
// on screen while the rest is read, a clerk's Ctrl+End during the read goes
// to the last row shown and, pressed again, on to the rows read since; at the
// end every row and the totals of them all.
TEST_F(ShipmentList, ALongReadShowsItsFirstPageAtOnceAndScrollsWhileReading) {
    const QDate day{2009, 7, 15};
    saveShipment(day, 120);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, day, day);
    const QStringList whole = column(w, 0);
    const QStringList sums = totals(w);
    ASSERT_EQ(whole.size(), 120);
    w->GRID1->setRows(1);
    keys::settle();

    // Each time the view hears of rows during the read, the clerk's next key.
    QList<int> rowsShown, rowsReached;
    const auto connection = QObject::connect(w->GRID1->model(), &QAbstractItemModel::rowsInserted, [&] {
        if (!w->GRID1->reading() || rowsShown.size() >= 2) return;
        rowsShown << w->GRID1->model()->rowCount();
        if (rowsShown.size() == 1) ui::postKey(w->GRID1, Qt::Key_Down);   // a current cell first
        ui::postKey(w->GRID1, Qt::Key_End, Qt::ControlModifier);
        QMetaObject::invokeMethod(qApp, [&] { rowsReached << w->GRID1->Row(); }, Qt::QueuedConnection);
    });
    ui::FlexGrid::setShowWhileReadingAfter(0);
    keys::click(w->BtnFltr);
    keys::settle();
    ui::FlexGrid::setShowWhileReadingAfter(20);
    QObject::disconnect(connection);

    ASSERT_EQ(rowsShown.size(), 2);
    EXPECT_GE(rowsShown[0], w->GRID1->pageRows()) << "the first page at once";
    EXPECT_LT(rowsShown[0], 120) << "before the read ended";
    ASSERT_EQ(rowsReached.size(), 2);
    EXPECT_EQ(rowsReached[0], rowsShown[0]) << "Ctrl+End to the last row shown";
    EXPECT_GT(rowsReached[1], rowsReached[0]) << "and on to the rows read since";
    EXPECT_EQ(column(w, 0), whole);
    EXPECT_EQ(totals(w), sums);
    EXPECT_EQ(errors, QStringList());
}

// The totals are summed as the rows come: a read ended by Esc keeps the rows
// and the totals the list had, and the next whole read sums every row.
TEST_F(ShipmentList, EscDuringAReadKeepsTheRowsAndTotalsItHad) {
    const QDate day{2009, 7, 15};
    QStringList euro = shipmentdata::lineRow(day);
    euro[19] = QStringLiteral("EURO");
    euro[11] = QStringLiteral("100,00");
    euro[13] = QStringLiteral("50,00");
    saveShipment({euro}, day);
    QStringList usd = shipmentdata::lineRow(day.addDays(1));
    usd[19] = QStringLiteral("USD");
    usd[11] = QStringLiteral("300,00");
    usd[12] = QStringLiteral("200,00");
    saveShipment({usd, usd}, day.addDays(1));
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, {2009, 7, 13}, day);
    const QStringList numbers = column(w, 1);
    const QStringList euroOnly{QStringLiteral("100,00"), QStringLiteral("0,00"), QStringLiteral("50,00")};
    ASSERT_EQ(totals(w), euroOnly);

    // The next day's read, ended at its first row: every read lets the events
    // through from its first row on, and the Esc waits there.
    w->DTBas->setValue(day.addDays(1));
    w->DTBit->setValue(day.addDays(1));
    ui::FlexGrid::setShowWhileReadingAfter(0);
    ui::postKey(w->CmbGon, Qt::Key_Escape);
    w->FILTRELE();
    keys::settle();
    ui::FlexGrid::setShowWhileReadingAfter(20);
    EXPECT_EQ(column(w, 1), numbers);
    EXPECT_EQ(totals(w), euroOnly);

    show(w, {2009, 7, 13}, {2009, 7, 18});
    EXPECT_EQ(column(w, 1).size(), 3);
    EXPECT_EQ(totals(w), (QStringList{QStringLiteral("700,00"), QStringLiteral("400,00"), QStringLiteral("50,00")}));
    EXPECT_EQ(errors, QStringList());
}

// Full rights open the shipment with the seven buttons enabled, read-only
// rights with them (and every other writing control) disabled; each of a
// shipment's rows opens the same shipment.
TEST_F(ShipmentList, ARowOpensItsShipmentUnderTheEntryRights) {
    const QDate day{2009, 7, 15};
    const qint64 n = saveShipment(day, 3);
    saveShipment(day);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, {2009, 7, 13}, {2009, 7, 18});
    ASSERT_EQ(column(w, 1).mid(0, 3), QStringList(3, QString::number(n)));

    for (int row = 1; row <= 3; ++row) {
        setRight(QStringLiteral("IRSALIYELIST"), 1, row == 2 ? 0 : 1);
        openRow(w, row);
        SEFERTANIM* e = ui::forms().find<SEFERTANIM>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->TxtSfrNo->text(), QString::number(n));
        EXPECT_EQ(e->SfrNo->text(), QString::number(n));
        EXPECT_EQ(e->GRID1->TextMatrix(3, 0), QStringLiteral("GÖNDEREN A.Ş.")) << row;
        const bool full = row != 2;
        for (QWidget* b : {static_cast<QWidget*>(e->BtnKyt), static_cast<QWidget*>(e->BtnSil),
                           static_cast<QWidget*>(e->BtnYeni), static_cast<QWidget*>(e->Command1),
                           static_cast<QWidget*>(e->Command2), static_cast<QWidget*>(e->BtnEkle),
                           static_cast<QWidget*>(e->BtnEkleMsrf), static_cast<QWidget*>(e->StyleButon8),
                           static_cast<QWidget*>(e->StyleButon10)})
            EXPECT_EQ(b->isEnabled(), full) << b->objectName().toStdString() << " row " << row;
    }
    EXPECT_EQ(errors, QStringList());
}

// Read-only: the advance's and the fuel's "Sil", which delete at once, write nothing.
TEST_F(ShipmentList, ReadOnlyOpeningLeavesTheAdvanceAndFuelDeletesDead) {
    const QDate day{2009, 7, 15};
    shipment::save::ShipmentSnapshot s = shipmentdata::shipment(1, 0, 1, 1, day);
    const shipment::save::SaveOutcome o = shipment::save::saveShipment(db(), s);
    ASSERT_FALSE(o.refusal.has_value());
    setRight(QStringLiteral("IRSALIYELIST"), 1, 0);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, {2009, 7, 13}, {2009, 7, 18});
    openRow(w, 1);
    SEFERTANIM* e = ui::forms().find<SEFERTANIM>();
    ASSERT_NE(e, nullptr);
    ASSERT_FALSE(e->GRID3->TextMatrix(1, 0).isEmpty());
    const QStringList before = contentsOf(db());
    messages.agreeToAll();
    keys::clickCell(e->GRID3, 0, 1);
    keys::click(e->StyleButon8);
    keys::clickCell(e->GRID4, 0, 2);
    keys::click(e->StyleButon10);
    keys::settle();
    EXPECT_EQ(contentsOf(db()), before);
}

// The entry window's editor, as the save tests drive it.
struct EntryEditor : savefixture::SaveTest {
    using SaveTest::addLine;
};

// A listed shipment opened over unsaved lines: "Hayır" keeps the window's
// lines under its own number, and "Kaydet" saves them there; "Evet" loads the
// listed shipment.
TEST_F(ShipmentList, DecliningTheLoadKeepsTheWindowsOwnShipment) {
    const QDate day{2009, 7, 15};
    const qint64 first = saveShipment(day, 2);
    const qint64 second = saveShipment(day);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, {2009, 7, 13}, {2009, 7, 18});
    ASSERT_EQ(column(w, 1).mid(0, 3), (QStringList{QString::number(first), QString::number(first), QString::number(second)}));
    openRow(w, 1);
    SEFERTANIM* e = ui::forms().find<SEFERTANIM>();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->SfrNo->text(), QString::number(first));
    EntryEditor::addLine(e);
    ASSERT_EQ(e->UnsavedChanges, 1);
    const auto linesOf = [&](qint64 n) {
        return count(db(), QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ?"), {n});
    };

    messages.clear();
    messages.answer(ui::Answer::No);
    openRow(w, 3);
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LoadQuestion});
    EXPECT_EQ(e->SfrNo->text(), QString::number(first));
    EXPECT_EQ(e->TxtSfrNo->text(), QString::number(first));
    EXPECT_FALSE(e->GRID1->TextMatrix(3, 0).isEmpty());

    messages.clear();
    messages.agreeToAll();
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_EQ(linesOf(first), 3);
    EXPECT_EQ(linesOf(second), 1);

    show(w, {2009, 7, 13}, {2009, 7, 18});
    ASSERT_EQ(w->GRID1->TextMatrix(4, 1), QString::number(second));
    e->UnsavedChanges = 1;
    messages.clear();
    messages.answer(ui::Answer::Yes);
    openRow(w, 4);
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LoadQuestion});
    EXPECT_EQ(e->SfrNo->text(), QString::number(second));
    EXPECT_EQ(e->TxtSfrNo->text(), QString::number(second));
    EXPECT_TRUE(e->GRID1->TextMatrix(2, 0).isEmpty());
}

TEST_F(ShipmentList, ApprovalAndRefusalOpenNoShipment) {
    const QDate day{2009, 7, 15};
    saveShipment(day);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, {2009, 7, 13}, {2009, 7, 18});

    // No rights row: the approval question; No opens nothing, Yes the approval window.
    config().execute(QStringLiteral("DELETE FROM SECRET WHERE FORMADI = 'IRSALIYELIST'"));
    ASSERT_EQ(GetModuleRights(QStringLiteral("IRSALIYELIST")), 3);
    messages.clear();
    messages.answer(ui::Answer::No);
    openRow(w, 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?")});
    EXPECT_EQ(ui::forms().find<ADMINONAYI>(), nullptr);
    messages.clear();
    messages.answer(ui::Answer::Yes);
    openRow(w, 1);
    ADMINONAYI* approval = ui::forms().find<ADMINONAYI>();
    ASSERT_NE(approval, nullptr);
    EXPECT_EQ(approval->TxtFrm->text(), QStringLiteral("IRSALIYELIST"));
    EXPECT_EQ(ui::forms().find<SEFERTANIM>(), nullptr);

    setRight(QStringLiteral("IRSALIYELIST"), 0, 0);
    messages.clear();
    openRow(w, 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur.")});
    EXPECT_EQ(ui::forms().find<SEFERTANIM>(), nullptr);
}

// The sender's list keeps the order the cards were read in, the countries'
// is sorted: typing completes to the first of each.
TEST_F(ShipmentList, CompletionFollowsEachListsOrder) {
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                "('A9', '120.01.009', 'GAMMA LTD', 'GAMMA LTD', 120, '01', 0)"));
    testshipments::addPlace(db(), QStringLiteral("1"), QStringLiteral("ABD"), 0);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbGon);
    keys::type(QStringLiteral("G"));
    EXPECT_EQ(w->CmbGon->text(), QStringLiteral("GÖNDEREN A.Ş."));
    keys::focus(w->CmbYuk);
    keys::type(QStringLiteral("a"));
    EXPECT_EQ(w->CmbYuk->text(), QStringLiteral("ABD"));
    // Backspace pauses completion: the last letter goes and "AB" stays "AB".
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->CmbYuk->text(), QStringLiteral("AB"));
}

// Leaving a country rebuilds its city list from waybills and load lines and
// empties the city typed, even when the country did not change.
TEST_F(ShipmentList, LeavingTheCountryRebuildsItsCities) {
    saveShipment(QDate(2009, 7, 15));
    db().execute(QStringLiteral("INSERT INTO Irsaliye_Yd (Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, Sil) VALUES "
                                "('0052', '49', 'İSTANBUL', 'BONN', 1), ('0052', '49', 'BURSA', NULL, 0)"));
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    w->CmbYuk->setText(QStringLiteral("TÜRKİYE"));
    keys::focus(w->CmbYuk);
    keys::focus(w->CmbYukIlce);
    ASSERT_EQ(w->CmbYukIlce->listCount(), 2);
    EXPECT_EQ(w->CmbYukIlce->list(0), QStringLiteral("BURSA"));
    EXPECT_EQ(w->CmbYukIlce->list(1), QStringLiteral("İSTANBUL"));
    w->CmbYukIlce->setText(QStringLiteral("BURSA"));
    keys::focus(w->CmbYuk);
    keys::focus(w->CmbYukIlce);
    EXPECT_EQ(w->CmbYukIlce->text(), QString());
    EXPECT_EQ(w->CmbYukIlce->listCount(), 2);

    keys::focus(w->CmbBos);
    keys::focus(w->CmbBosIlce);   // an empty country: no cities
    EXPECT_EQ(w->CmbBosIlce->listCount(), 0);
    w->CmbBos->setText(QStringLiteral("ALMANYA"));
    keys::focus(w->CmbBos);
    keys::focus(w->CmbBosIlce);
    EXPECT_EQ(w->CmbBosIlce->listCount(), 2);   // BONN and KÖLN
}

TEST_F(ShipmentList, TheContainerTypeListIsRebuiltOnEachVisitKeepingItsText) {
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    shipment::save::ShipmentSnapshot s = shipmentdata::shipment(1, 0, 0, 0, QDate(2009, 7, 15));
    s.containerType = QStringLiteral("40HC");
    ASSERT_FALSE(shipment::save::saveShipment(db(), s).refusal.has_value());
    w->CmbKBilg->setText(QStringLiteral("  40 "));
    ui::AutoCompleteSkip = 0;
    keys::focus(w->CmbKBilg);
    EXPECT_EQ(w->CmbKBilg->listCount(), 1);
    EXPECT_EQ(w->CmbKBilg->text(), QStringLiteral("40HC"));
    keys::focus(w->TxtKnt);
    w->CmbKBilg->setText(QStringLiteral(" 20 "));
    keys::focus(w->CmbKBilg);
    EXPECT_EQ(w->CmbKBilg->text(), QStringLiteral("20"));
}

// Focus selects the text only in the fields that ask for it.
TEST_F(ShipmentList, FocusSelectsTheTextOfTheShipmentNumbersOnly) {
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    const std::pair<ui::TextBox*, bool> fields[] = {
        {w->TxtSfBas, true}, {w->TxtSfBit, true}, {w->TxtPozNo, false}, {w->TxtKnt, false}};
    for (const auto& [box, selects] : fields) {
        box->setText(QStringLiteral("P-12"));
        box->deselect();
        keys::focus(box);
        keys::settle();
        EXPECT_EQ(box->hasSelectedText(), selects) << box->objectName().toStdString();
    }
}

TEST_F(ShipmentList, EnterFollowsTheFieldsChains) {
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    struct Step {
        QWidget* from;
        const char* to;
    };
    const Step steps[] = {
        {w->CmbGon, "CmbAl"},         {w->CmbAl, "TxtIrs"},       {w->TxtIrs, "CmbMl"},
        {w->CmbPlk, "CmbGon"},        {w->CmbMl, "CmbYuk"},       {w->CmbYuk, "CmbYukIlce"},
        {w->CmbYukIlce, "CmbBos"},    {w->CmbBos, "CmbBosIlce"},  {w->CmbBosIlce, "CmbGon"},
        {w->TxtSfBas, "TxtSfBit"},    {w->TxtSfBit, "TxtKnt"},    {w->TxtKnt, "CmbKBilg"},
        {w->CmbKBilg, "CmbKBilg"},
    };
    for (const Step& s : steps) {
        keys::focus(s.from);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(keys::focusedName(), QString::fromLatin1(s.to)) << s.from->objectName().toStdString();
    }
}

// Goods items: the code padded to seven characters, a longer one unpadded; the
// criterion takes the code of the item the field holds.
TEST_F(ShipmentList, GoodsItemsAndTheirCriterion) {
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES "
                                "('AB', 'KUTU'), ('1234567', 'YEDİLİ'), ('ABCDEFGHIJ', NULL)"));
    shipment::store::LoadLine seven = line(700, {2009, 7, 15});
    seven.Mal_Kodu = QStringLiteral("1234567");
    writeLine(seven);
    shipment::store::LoadLine ten = line(701, {2009, 7, 15});
    ten.Mal_Kodu = QStringLiteral("ABCDEFGHIJ");
    writeLine(ten);
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    QStringList items;
    for (int i = 0; i < w->CmbMl->listCount(); ++i) items << w->CmbMl->list(i);
    EXPECT_TRUE(items.contains(QStringLiteral("AB     KUTU")));
    EXPECT_TRUE(items.contains(QStringLiteral("1234567YEDİLİ")));
    EXPECT_TRUE(items.contains(QStringLiteral("ABCDEFGHIJ ")));
    for (const auto& [item, number] :
         {std::pair{QStringLiteral("1234567YEDİLİ"), 700}, {QStringLiteral("ABCDEFGHIJ "), 701}}) {
        w->CmbMl->setText(item);
        show(w, {2009, 7, 13}, {2009, 7, 18});
        EXPECT_EQ(column(w, 1), QStringList{QString::number(number)}) << item.toStdString();
    }
    EXPECT_EQ(errors, QStringList());
}

// "Yük Listesi" opens the goods picker with the list's tag; a pick there
// writes the goods item into the goods field, which then filters by its code.
TEST_F(ShipmentList, TheGoodsPickerWritesIntoTheGoodsField) {
    const qint64 n = saveShipment({shipmentdata::lineRow({2009, 7, 15}, QStringLiteral("20002   CAM"))}, {2009, 7, 15});
    saveShipment(QDate(2009, 7, 15));
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    keys::click(w->Command4);
    keys::settle();
    MALLIST* picker = ui::forms().find<MALLIST>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->TxtFrm->text(), QStringLiteral("SFLST"));
    int row = 1;
    while (row < picker->GRID1->Rows() && picker->GRID1->TextMatrix(row, 0) != QStringLiteral("20002")) ++row;
    ASSERT_LT(row, picker->GRID1->Rows());
    keys::clickCell(picker->GRID1, row - 1, 0);
    keys::settle();
    EXPECT_EQ(w->CmbMl->text(), QStringLiteral("20002  CAM"));
    show(w, {2009, 7, 13}, {2009, 7, 18});
    EXPECT_EQ(column(w, 1), QStringList{QString::number(n)});
}

// Typed text is only data: a number field that is no number is reported and
// the list stays; an apostrophe in the sender finds nothing and fails nothing.
TEST_F(ShipmentList, TypedTextNeverBecomesSql) {
    const qint64 n = saveShipment(QDate(2009, 7, 15));
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    show(w, {2009, 7, 13}, {2009, 7, 18});
    ASSERT_EQ(column(w, 1), QStringList{QString::number(n)});
    const int runs = w->queryRuns();
    w->TxtSfBas->setText(QStringLiteral("1 OR 1=1"));
    w->DTBas->setValue({2009, 1, 1});
    keys::click(w->BtnFltr);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{13});
    EXPECT_EQ(w->queryRuns(), runs);
    EXPECT_EQ(column(w, 1), QStringList{QString::number(n)});

    errors.clear();
    w->TxtSfBas->clear();
    w->CmbGon->setText(QStringLiteral("GÖNDEREN A.Ş.' OR '1'='1"));
    keys::click(w->BtnFltr);
    keys::settle();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(column(w, 1), QStringList{QString()});
}

// A Null plate, title or place name is passed over; the lists after it fill.
TEST_F(ShipmentList, NullNamesDoNotStopTheLists) {
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (30, NULL, 0, 0)"));
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                "('A8', '120.01.008', NULL, 'ADSIZ', 120, '01', 0)"));
    db().execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('77', NULL, 0)"));
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbPlk->listCount(), 2);   // the two plates of the company, not the Null one
    EXPECT_GE(w->CmbGon->listCount(), 3);
    EXPECT_EQ(w->CmbAl->listCount(), w->CmbGon->listCount());
    EXPECT_GE(w->CmbYuk->listCount(), 2);
    EXPECT_EQ(w->CmbBos->listCount(), w->CmbYuk->listCount());
    EXPECT_EQ(errors, QStringList());
}

// The list writes nothing: both databases are the same before it opens and
// after its lists, queries, refills and close.
TEST_F(ShipmentList, WritesNothing) {
    saveShipment(ui::WorkDate(), 2);
    const QStringList config0 = contentsOf(config()), company0 = contentsOf(db());
    SEFERLIST* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    w->CmbYuk->setText(QStringLiteral("TÜRKİYE"));
    keys::focus(w->CmbYuk);
    keys::focus(w->CmbKBilg);
    keys::click(w->BtnFltr);
    keys::settle();
    keys::click(w->Command1);
    keys::settle();
    EXPECT_EQ(ui::forms().find<SEFERLIST>(), nullptr);
    EXPECT_EQ(contentsOf(config()), config0);
    EXPECT_EQ(contentsOf(db()), company0);
}

}  // namespace
