// The summary table on a 1366x768 screen: the window takes the width the
// program's window gives it, so every column of its grid, the last
// ("Ücret (USD)") included, is in view without a scroll bar; and its transport
// type box shows the longest type whole.
#include <QFontMetrics>
#include <QScrollBar>

#include "core/transport.h"
#include "summaries/ICMAL.h"
#include "summarydata.h"

namespace {

class SummaryFit : public SummaryData {};

TEST_F(SummaryFit, EveryColumnIsInViewOnACommonScreen) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        ui::forms().unloadAll();
        keys::settle();
        frame->resize(screen);
        keys::settle();
        ICMAL* w = ui::forms().show<ICMAL>();
        keys::settle();
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(screen.width());
        ui::FlexGrid* g = w->GRID1;
        const int last = g->Cols() - 1;
        ASSERT_EQ(g->TextMatrix(0, last), QStringLiteral("Ücret (USD)"));
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        EXPECT_LE(g->columnViewportPosition(last) + g->columnWidth(last), g->viewport()->width());
        // The window stays inside the program's window.
        const QWidget* outer = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w;
        EXPECT_LE(outer->geometry().right(), outer->parentWidget()->width());
        EXPECT_GE(outer->geometry().top(), 0);
    }
}

TEST_F(SummaryFit, TheLongestTransportTypeFitsItsBox) {
    frame->resize(1366, 768);
    keys::settle();
    ICMAL* w = ui::forms().show<ICMAL>();
    keys::settle();
    ASSERT_NE(w, nullptr);
    int widest = 0;
    for (const QString& type : core::transportTypes())
        widest = std::max(widest, QFontMetrics(w->CmbTasTur->font()).horizontalAdvance(type));
    // The text's room: the box less its frame and its arrow.
    EXPECT_LE(widest, w->CmbTasTur->width() - 30);
}

}  // namespace
