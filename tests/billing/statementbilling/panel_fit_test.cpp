// On the office's small screen the statement's invoice panel, brought in front
// of the tabs, has nothing of the statement standing clipped over it; sent
// back, the statement's switches are there again; the listed lines show their
// short texts whole.
#include <QHeaderView>

#include "platform/forms/fit.h"
#include "support/windows/cutcells.h"
#include "statementbillingtest.h"

namespace {

class InvoicePanelFit : public StatementBillingTest {
protected:
    // The visible controls that stand clipped by the panel or over it: one in
    // front of it that covers part of it, one behind it that shows a part
    // beside it ("USD Süt..." sticking out above its top edge).
    static QStringList clippedByThePanel(const CARIEKSTRE* w) {
        QStringList out;
        const QWidget* panel = w->Frames2;
        const QRect area = panel->geometry();
        const QObjectList& siblings = panel->parentWidget()->children();
        const qsizetype at = siblings.indexOf(const_cast<QWidget*>(panel));
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            const auto* c = qobject_cast<const QWidget*>(siblings[i]);
            if (!c || i == at || !c->isVisible() || !c->geometry().intersects(area)) continue;
            if (i > at || !area.contains(c->geometry())) out << c->objectName();
        }
        return out;
    }
};

}  // namespace

TEST_F(InvoicePanelFit, NothingOfTheStatementStandsOverTheInvoicePanel) {
    store(line("0001", kDay, 100));
    for (const QSize screen : {QSize(1366, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(screen.width());
        ui::forms().unloadAll();
        frame->resize(screen);
        keys::settle();
        CARIEKSTRE* w = openShipments();
        ASSERT_NE(w, nullptr);
        openPanel(w);
        EXPECT_EQ(clippedByThePanel(w), QStringList{});
        // Every control of the panel within it.
        QStringList outside;
        for (const QWidget* c : w->Frames2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(w->Frames2) && !w->Frames2->rect().contains(c->geometry())) outside << c->objectName();
        EXPECT_EQ(outside, QStringList{}) << w->Frames2->width();
        // Sent back by its "Çıkış": the statement's switches and refresh button show again.
        keys::click(w->StyleButon7);
        keys::settle();
        EXPECT_TRUE(w->OpShwDvz1->isVisible());
        EXPECT_TRUE(w->OpShwDvz2->isVisible());
        EXPECT_TRUE(w->BtnAra->isVisible());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// At 1366 x 768 the shipments tab's lines show their dates whole in the grid's
// font, whatever the month is called ("14.Aralık.2…" was cut), and their carnet
// numbers and plates as long as they are stored; the domestic list likewise.
TEST_F(InvoicePanelFit, TheListedLinesShowTheirDatesWholeInEveryMonth) {
    namespace col = billing::statementbilling::store::col;
    for (int month = 1; month <= 12; ++month) {
        const QDate day(2027, month, month == 2 ? 28 : 30);
        auto l = line("0001", day, 100);
        l.irs_No = QStringLiteral("XT45123456");
        store(l);
        domestic(900 + month, QStringLiteral("0001"), day, 100);
    }
    ui::forms().unloadAll();
    frame->resize(1366, 768);
    keys::settle();
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    w->DtBas->setValue(QDate(2027, 1, 1));
    w->DtBit->setValue(QDate(2027, 12, 31));
    keys::click(w->StyleButon6);
    keys::settle();
    const auto cutCells = [](const ui::FlexGrid* g) {
        QStringList cut;
        for (int c : {int(col::Tarih), int(col::KarneNo), int(col::Plaka)})
            for (int r = 1; r < g->Rows(); ++r)
                if (ui::figureWidth(g, g->TextMatrix(r, c)) > g->columnWidth(c))
                    cut << QStringLiteral("%1 (%2 in %3)")
                               .arg(g->TextMatrix(r, c))
                               .arg(ui::figureWidth(g, g->TextMatrix(r, c)))
                               .arg(g->columnWidth(c));
        return cut;
    };
    ASSERT_EQ(w->GRID6->Rows(), 13);
    EXPECT_EQ(cutCells(w->GRID6), QStringList());
    EXPECT_EQ(w->GRID6->TextMatrix(0, col::Tarih), "Tarih");
    EXPECT_EQ(w->GRID6->TextMatrix(0, col::KarneNo), "Karne No.");
    // The domestic tab is hidden; its click is what a shown one would do.
    w->StyleButon8->onClick();
    keys::settle();
    ASSERT_EQ(w->GRID7->Rows(), 13);
    EXPECT_EQ(cutCells(w->GRID7), QStringList());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// At 1366 x 768 the shipments tab shows every cell of its lines whole where
// the list has the room: the places and a long goods name were cut beside
// the list's empty width.
TEST_F(InvoicePanelFit, EveryListedCellShowsWholeWhereTheListHasRoom) {
    db().execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'TEKSTİL VE KONFEKSİYON' WHERE Mal_Kodu = '20001'"));
    for (int i = 0; i < 3; ++i) store(line("0001", kDay.addDays(i), 100 + i));
    ui::forms().unloadAll();
    frame->resize(1366, 768);
    keys::settle();
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon6);
    keys::settle();
    ASSERT_EQ(w->GRID6->Rows(), 4);
    EXPECT_EQ(testgrids::cutCells(w->GRID6), QStringList());
    EXPECT_LE(w->GRID6->horizontalHeader()->length(), w->GRID6->viewport()->width());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Names longer than the list has room for ("Müller Logistik G…", "ALMANY…")
// were left cut with no width left: the columns still cut take their widest
// cell and the list scrolls sideways.
TEST_F(InvoicePanelFit, ACellStillCutWithNoRoomLeftIsShownWholeAndTheListScrolls) {
    db().execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'TEKSTİL VE KONFEKSİYON ÜRÜNLERİ, HAZIR "
                                "GİYİM VE EV TEKSTİLİ PARÇA YÜK' WHERE Mal_Kodu = '20001'"));
    db().execute(QStringLiteral("UPDATE Plk_Kod SET il = il || ' HAMBURG FREIHAFEN GÜMRÜK ANTREPOSU'"));
    for (int i = 0; i < 3; ++i) store(line("0001", kDay.addDays(i), 100 + i));
    ui::forms().unloadAll();
    frame->resize(1366, 768);
    keys::settle();
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon6);
    keys::settle();
    ASSERT_EQ(w->GRID6->Rows(), 4);
    EXPECT_EQ(testgrids::cutCells(w->GRID6), QStringList());
    EXPECT_GT(w->GRID6->horizontalHeader()->length(), w->GRID6->viewport()->width());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
