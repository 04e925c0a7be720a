// On the small screens the office uses, the invoicing window and the invoice
// list open inside the main window's area with their captions and column
// headings whole, and the listed lines their dates, carnet numbers and plates.
#include <QFontMetrics>
#include <QHeaderView>

#include "billing/invoicing/FATURALIST.h"
#include "invoicingfixture.h"
#include "platform/forms/fit.h"
#include "support/windows/cutcells.h"

using namespace invoicingfixture;

namespace {

class InvoicingFit : public InvoicingTest {
protected:
    // The window's frame, in the MDI area's viewport.
    static QRect frameIn(const ui::Form* w, const QWidget* view) {
        const QWidget* outer = w->subWindow() ? static_cast<const QWidget*>(w->subWindow()) : w;
        return QRect(outer->mapTo(view, QPoint(0, 0)), outer->size());
    }
    // A caption whole in its own font, in its control's caption room.
    static void expectWhole(const QWidget* c, const QString& caption) {
        const QRect room = ui::captionRect(c);
        const QFontMetrics fm(c->font());
        EXPECT_LE(fm.horizontalAdvance(caption), room.width()) << caption.toStdString();
        EXPECT_LE(fm.height(), room.height()) << caption.toStdString();
    }
    // The main window at this screen's size, no window open in it.
    void onScreen(const QSize& screen) {
        ui::forms().unloadAll();
        frame->resize(screen);
        keys::settle();
    }
    // The invoice list opened and laid out.
    FATURALIST* openList() {
        FATURALIST* w = ui::forms().show<FATURALIST>();
        keys::settle();
        return w;
    }
    static const QList<QSize>& screens() {
        static const QList<QSize> s{QSize(1366, 768), QSize(1600, 1000)};
        return s;
    }
};

}  // namespace

TEST_F(InvoicingFit, TheInvoiceListOpensInsideTheAreaWithEveryHeadingWhole) {
    for (const QSize& screen : screens()) {
        SCOPED_TRACE(screen.width());
        onScreen(screen);
        FATURALIST* w = openList();
        ASSERT_NE(w, nullptr);
        QWidget* view = frame->mdiArea()->viewport();
        const QRect shown = frameIn(w, view);
        EXPECT_TRUE(view->rect().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                                  << shown.height() << " in " << view->width() << "x"
                                                  << view->height();
        EXPECT_EQ(ui::layoutFaults(w), QStringList{});
        for (int c = 0; c < w->GRID1->Cols(); ++c) {
            if (w->GRID1->ColWidth(c) <= 0) continue;
            const QString heading = w->GRID1->TextMatrix(0, c);
            EXPECT_LE(ui::headerWidth(w->GRID1, heading), w->GRID1->horizontalHeader()->sectionSize(c))
                << heading.toStdString();
        }
    }
}

// At 1366 x 768 the invoice list opens at the top left, wide enough to show its
// last column whole; at 1600 x 1000 likewise.
TEST_F(InvoicingFit, TheInvoiceListOpensAtTheTopLeftWithItsLastColumnWhole) {
    for (const QSize& screen : screens()) {
        SCOPED_TRACE(screen.width());
        onScreen(screen);
        FATURALIST* w = openList();
        ASSERT_NE(w, nullptr);
        QWidget* view = frame->mdiArea()->viewport();
        const QRect shown = frameIn(w, view);
        EXPECT_LE(shown.x(), 10);
        EXPECT_LE(shown.y(), 10);
        EXPECT_TRUE(view->rect().contains(shown));
        int last = w->GRID1->Cols() - 1;
        while (last > 0 && w->GRID1->ColWidth(last) <= 0) --last;
        QHeaderView* h = w->GRID1->horizontalHeader();
        EXPECT_LE(h->sectionViewportPosition(last) + h->sectionSize(last), w->GRID1->viewport()->width())
            << "the last column is cut";
    }
}

TEST_F(InvoicingFit, TheInvoicingWindowShowsItsButtonsAndTheTickWhole) {
    for (const QSize& screen : screens()) {
        SCOPED_TRACE(screen.width());
        onScreen(screen);
        CARI* w = open();
        ASSERT_NE(w, nullptr);
        QWidget* view = frame->mdiArea()->viewport();
        for (QWidget* c : std::initializer_list<QWidget*>{w->BtnKyt, w->Command3, w->Command6, w->StyleButon1, w->Fltr,
                                                          w->Command2, w->CIK, w->Chkİsr}) {
            const QString caption = c->property("text").toString();
            SCOPED_TRACE(caption.toStdString());
            expectWhole(c, caption);
            const QRect at(c->mapTo(view, QPoint(0, 0)), c->size());
            EXPECT_TRUE(view->rect().contains(at)) << at.x() << "," << at.y() << " in " << view->width() << "x"
                                                   << view->height();
        }
        EXPECT_EQ(ui::layoutFaults(w), QStringList{});
    }
}

// At 1366 x 768 the listed lines show their dates whole in the grid's font,
// whatever the month is called ("14.Aralık.2…" was cut beside empty space),
// and their carnet numbers and plates as long as they are stored; the window
// grows into the area's room until the grid shows every column, the totals
// still ending with it.
TEST_F(InvoicingFit, TheListedLinesShowTheirDatesWholeInEveryMonth) {
    namespace col = billing::invoicing::store::col;
    for (int month = 1; month <= 12; ++month) {
        auto l = line("0001", QDate(2027, month, month == 2 ? 28 : 30), 100);
        l.irs_No = QStringLiteral("XT45123456");
        store(l);
    }
    for (const QSize& screen : screens()) {
        SCOPED_TRACE(screen.width());
        onScreen(screen);
        CARI* w = open();
        ASSERT_NE(w, nullptr);
        setRange(w, QDate(2027, 1, 1), QDate(2027, 12, 31));
        chooseAccount(w, QStringLiteral("ABC LTD"));
        keys::settle();
        const ui::FlexGrid* g = w->GRID1;
        ASSERT_EQ(g->Rows(), 13);
        QStringList cut;
        for (int c : {int(col::Tarih), int(col::KarneNo), int(col::Plaka)})
            for (int r = 1; r < g->Rows(); ++r)
                if (ui::figureWidth(g, g->TextMatrix(r, c)) > g->columnWidth(c))
                    cut << QStringLiteral("%1 (%2 in %3)")
                               .arg(g->TextMatrix(r, c))
                               .arg(ui::figureWidth(g, g->TextMatrix(r, c)))
                               .arg(g->columnWidth(c));
        EXPECT_EQ(cut, QStringList());
        EXPECT_EQ(g->TextMatrix(12, col::Tarih), "30.Aralık.2027");
        // The columns keep their order and captions.
        EXPECT_EQ(g->TextMatrix(0, col::Tarih), "Tarih");
        EXPECT_EQ(g->TextMatrix(0, col::Tarih + 1), "Karne No.");
        EXPECT_EQ(g->TextMatrix(0, col::Mark), "");
        // Every column in view, the window inside the area, the totals ending with the grid.
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
        QWidget* view = frame->mdiArea()->viewport();
        const QRect shown = frameIn(w, view);
        EXPECT_TRUE(view->rect().contains(shown)) << shown.x() << "+" << shown.width() << " in " << view->width();
        EXPECT_EQ(ui::layoutFaults(w), QStringList{});
        EXPECT_EQ(w->TxtgTplmEuro->geometry().right(), g->geometry().right());
        EXPECT_EQ(w->Chkİsr->geometry().right(), g->geometry().right());
    }
}

// At 1366 x 768 every listed cell shows whole: the places ("TÜRKİYE
// İSTANBUL") were cut beside empty grid width; the cut columns take that width
// and what others have beyond their caption and cells, the window inside the
// area, no caption cut.
TEST_F(InvoicingFit, EveryListedCellShowsWholeWhereTheAreaHasRoom) {
    for (int i = 0; i < 3; ++i) store(line("0001", kDay.addDays(i), 1000 + i));
    for (const QSize& screen : screens()) {
        SCOPED_TRACE(screen.width());
        onScreen(screen);
        CARI* w = open();
        ASSERT_NE(w, nullptr);
        setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
        chooseAccount(w, QStringLiteral("ABC LTD"));
        keys::settle();
        const ui::FlexGrid* g = w->GRID1;
        ASSERT_EQ(g->Rows(), 4);
        EXPECT_EQ(testgrids::cutCells(g), QStringList());
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
        for (int c = 0; c < g->Cols(); ++c)
            if (g->ColWidth(c) > 0) {
                EXPECT_LE(ui::headerWidth(g, g->TextMatrix(0, c)), g->horizontalHeader()->sectionSize(c))
                    << g->TextMatrix(0, c).toStdString();
            }
        QWidget* view = frame->mdiArea()->viewport();
        EXPECT_TRUE(view->rect().contains(frameIn(w, view)));
        EXPECT_EQ(ui::layoutFaults(w), QStringList{});
        EXPECT_EQ(w->TxtgTplmEuro->geometry().right(), g->geometry().right());
    }
}

// Names longer than the area has room for ("Müller Logistik G…", "ALMANY…")
// were left cut with no width left: the columns still cut take their widest
// cell and the grid scrolls sideways.
TEST_F(InvoicingFit, ACellStillCutWithNoRoomLeftIsShownWholeAndTheGridScrolls) {
    db().execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'TEKSTİL VE KONFEKSİYON ÜRÜNLERİ, HAZIR "
                                "GİYİM VE EV TEKSTİLİ PARÇA YÜK' WHERE Mal_Kodu = '20001'"));
    db().execute(QStringLiteral("UPDATE Plk_Kod SET il = 'ALMANYA HAMBURG FREIHAFEN GÜMRÜK ANTREPOSU' "
                                "WHERE Plaka_Kod = '49'"));
    for (int i = 0; i < 3; ++i) store(line("0001", kDay.addDays(i), 1000 + i));
    onScreen(QSize(1366, 768));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    keys::settle();
    const ui::FlexGrid* g = w->GRID1;
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(testgrids::cutCells(g), QStringList());
    EXPECT_GT(g->horizontalHeader()->length(), g->viewport()->width());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// An activation lays out the lines the grid shows. The widths of a list's
// cells are kept from its read, so that an activation over 20,000 lines reads
// no row again; an invoice opened over the list shows other lines, and its
// short goods name takes no width from the long one listed before.
TEST_F(InvoicingFit, AnActivationLaysOutTheLinesShownNotTheListReadBefore) {
    namespace col = billing::invoicing::store::col;
    db().execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = 'MAKİNE, YEDEK PARÇA VE AKSAMI İLE "
                                "TAKIM TEZGAHLARI' WHERE Mal_Kodu = '20002'"));
    store(line("0001", kDay, 1000));
    auto longName = line("0001", kDay, 2000);
    longName.Mal_Kodu = QStringLiteral("20002");
    store(longName);
    onScreen(QSize(1366, 768));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    ui::FlexGrid* g = w->GRID1;
    ASSERT_EQ(g->Rows(), 3);
    ASSERT_EQ(g->TextMatrix(1, col::Mal), "TEKSTİL");

    // The short line invoiced; the list read again holds the long one.
    g->scrollTo(g->model()->index(0, col::Mark));
    keys::clickCell(g, 0, col::Mark);
    keys::settle();
    w->TxtFtr->setText(QStringLiteral("245"));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    chooseAccount(w, QStringLiteral("ABC LTD"));
    ASSERT_EQ(g->Rows(), 2);
    ASSERT_NE(g->TextMatrix(1, col::Mal), "TEKSTİL");

    w->FTRAC(QStringLiteral("245"));
    keys::settle();
    ASSERT_EQ(g->Rows(), 2);
    ASSERT_EQ(g->TextMatrix(1, col::Mal), "TEKSTİL");
    openList();
    w->bringToFront();
    keys::settle();
    QList<int> activated;
    for (int c = 0; c < g->Cols(); ++c) activated << g->ColWidth(c);

    w->GRD1DZYN(ui::widestCells(g));
    keys::settle();
    QList<int> measured;
    for (int c = 0; c < g->Cols(); ++c) measured << g->ColWidth(c);
    EXPECT_EQ(activated, measured);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
