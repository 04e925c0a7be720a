// "Özet İcmal" opened from the summary table on a common screen: it takes the
// room of the program's window as the summary table does, so nothing of the
// table it stands over (its grid, its own "Çıkış") shows beside it, and its
// grid and totals take the room it has.
#include <QScrollBar>

#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "summaries/ICMAL.h"
#include "summaries/KAPAKICMAL.h"
#include "summarydata.h"

namespace {

class CoverSummaryFit : public SummaryData {};

// The window as the main window's work area holds it: its frame when it has one.
QRect outerOf(const ui::Form* w) {
    const QWidget* outer = w->subWindow() ? static_cast<const QWidget*>(w->subWindow()) : w;
    return QRect(outer->mapToGlobal(QPoint(0, 0)), outer->size());
}

TEST_F(CoverSummaryFit, OpenedOverTheSummaryTableItCoversIt) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        ui::forms().unloadAll();
        keys::settle();
        frame->resize(screen);
        keys::settle();
        ICMAL* table = ui::forms().show<ICMAL>();
        keys::settle();
        ASSERT_NE(table, nullptr);
        keys::click(table->StyleButon14);
        keys::settle();
        auto* w = ui::forms().find<KAPAKICMAL>();
        ASSERT_NE(w, nullptr);
        const QRect cover = outerOf(w);
        EXPECT_TRUE(cover.contains(outerOf(table))) << "the summary table shows beside the window";
        const QRect exitOfTable(table->Command3->mapToGlobal(QPoint(0, 0)), table->Command3->size());
        EXPECT_TRUE(cover.contains(exitOfTable)) << "two Çıkış on screen";
        // The window stays inside the program's window, its controls inside it.
        const QWidget* outer = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w;
        EXPECT_LE(outer->geometry().right(), outer->parentWidget()->width());
        EXPECT_LE(outer->geometry().bottom(), outer->parentWidget()->height());
        EXPECT_EQ(ui::layoutFaults(w), QStringList());
        // The grid and the totals under its right end take the room.
        EXPECT_GE(w->GRID1->geometry().right() + ui::tw(240) + 8, w->width()) << "the grid leaves the window's width empty";
        EXPECT_GT(w->TxtUsd->geometry().top(), w->GRID1->geometry().bottom());
        EXPECT_LE(w->TxtUsd->geometry().right(), w->GRID1->geometry().right());
        EXPECT_GE(w->TxtUsd->geometry().right() + ui::tw(600), w->GRID1->geometry().right());
    }
}

}  // namespace
