// A child window the user may not move: a drag on its title bar leaves it in
// place and its system menu offers no "Move"; the program still places it.
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include "formsfixture.h"

namespace {

template <int N>
class PlacedWindow : public ui::Form {
public:
    PlacedWindow() : Form(QStringLiteral("PLACED%1").arg(N)) {
        setCaption(QStringLiteral("Yerleşik %1").arg(N));
        setFormSize(5000, 3000);
        if (N == 1) setMovable(false);
    }
    void onLoad() override { setFormPosition(30, 30); }
};

using Fixed = PlacedWindow<1>;
using Free = PlacedWindow<2>;

// As a person: comes over the middle of the title bar, presses there, drags by the given
// distance in steps and lets go.
void dragTitleBar(QMdiSubWindow* sub, QPoint by) {
    const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QPoint start(sub->width() / 2, titleHeight / 2);
    // The mouse's screen positions are fixed by where the window was at the press.
    const QPoint origin = sub->mapToGlobal(QPoint());
    auto send = [sub, origin](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPoint local = sub->mapFromGlobal(origin + at);
        QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(origin + at), button, held, Qt::NoModifier);
        QApplication::sendEvent(sub, &e);
    };
    send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, start + by * step / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
    keys::settle();
}

bool menuOffersMove(QMdiSubWindow* sub) {
    for (QAction* a : sub->systemMenu()->actions())
        if (a->text() == QMdiSubWindow::tr("&Move")) return true;
    return false;
}

}  // namespace

using NotMovableTest = FormsTest;

TEST_F(NotMovableTest, ADragMovesOnlyTheMovableWindow) {
    Fixed* fixed = ui::forms().show<Fixed>();
    Free* free = ui::forms().show<Free>();
    ASSERT_TRUE(fixed && free);
    keys::settle();
    EXPECT_FALSE(fixed->movable());
    EXPECT_TRUE(free->movable());

    const QPoint place = fixed->subWindow()->pos();
    const QSize size = fixed->subWindow()->size();
    fixed->bringToFront();
    dragTitleBar(fixed->subWindow(), QPoint(120, 80));
    EXPECT_EQ(fixed->subWindow()->pos(), place);
    EXPECT_EQ(fixed->formLeftTwips(), 30);
    EXPECT_EQ(fixed->formTopTwips(), 30);
    EXPECT_EQ(fixed->subWindow()->size(), size);   // nor is it resized by the drag

    // The same drag moves an ordinary window, so the drag itself is a real one.
    free->bringToFront();
    const QPoint freePlace = free->subWindow()->pos();
    dragTitleBar(free->subWindow(), QPoint(120, 80));
    EXPECT_EQ(free->subWindow()->pos(), freePlace + QPoint(120, 80));

    // The program still places the fixed one.
    fixed->setFormPosition(600, 450);
    EXPECT_EQ(fixed->subWindow()->pos(), QPoint(40, 30));
    EXPECT_TRUE(reports.empty());
}

TEST_F(NotMovableTest, TheSystemMenuOffersNoMoveUntilMovableAgain) {
    Fixed* fixed = ui::forms().show<Fixed>();
    Free* free = ui::forms().show<Free>();
    ASSERT_TRUE(fixed && free);
    EXPECT_FALSE(menuOffersMove(fixed->subWindow()));
    EXPECT_TRUE(menuOffersMove(free->subWindow()));
    const QList<QAction*> freeMenu = free->subWindow()->systemMenu()->actions();

    // Switched after framing, either way; the menu comes back in its order.
    free->setMovable(false);
    EXPECT_FALSE(menuOffersMove(free->subWindow()));
    free->setMovable(true);
    EXPECT_EQ(free->subWindow()->systemMenu()->actions(), freeMenu);
    const QPoint place = free->subWindow()->pos();
    dragTitleBar(free->subWindow(), QPoint(60, 45));
    EXPECT_EQ(free->subWindow()->pos(), place + QPoint(60, 45));

    fixed->setMovable(true);
    EXPECT_TRUE(menuOffersMove(fixed->subWindow()));
}
