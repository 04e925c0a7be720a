// A window shown while another is maximised is maximised too, as the main
// window's area does it: one of fixed size fills the area as well (its
// controls where they stand, its background around them), so no window
// behind it shows beside it; restored, it takes its own size back.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "formsfixture.h"

namespace {

class SizableWindow : public ui::Form {
public:
    SizableWindow() : Form(QStringLiteral("SIZABLEWINDOW")) {
        setFormSizeResizable(6000, 5000);
        setMinMaxButtons(true, true);
        declare({});
    }
};
class FixedWindow : public ui::Form {
public:
    ui::Button* Close;
    FixedWindow() : Form(QStringLiteral("FIXEDWINDOW")) {
        setFormSize(4000, 3000);
        ui::place(this, {{Close, "Close", "Çıkış", 120, 120, 1095, 375}});
        declare({});
    }
};

class MaximisedWindows : public FormsTest {};

}  // namespace

TEST_F(MaximisedWindows, AFixedWindowShownOverAMaximisedOneFillsTheAreaAndTakesItsSizeBack) {
    SizableWindow* big = ui::forms().show<SizableWindow>();
    ASSERT_NE(big, nullptr);
    keys::settle();
    big->subWindow()->showMaximized();
    keys::settle();
    FixedWindow* fixed = ui::forms().show<FixedWindow>();
    ASSERT_NE(fixed, nullptr);
    keys::settle();
    const QRect area = frame->mdiArea()->viewport()->rect();
    QMdiSubWindow* sub = fixed->subWindow();
    ASSERT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), area) << "the window behind shows beside it";
    EXPECT_EQ(fixed->Close->geometry().topLeft(), QPoint(ui::tw(120), ui::tw(120)));

    sub->showNormal();
    keys::settle();
    const QSize own = fixed->size();
    EXPECT_LT(sub->width(), area.width());
    EXPECT_EQ(own, fixed->minimumSize()) << "restored, the window is of fixed size again";
    EXPECT_EQ(own, fixed->maximumSize());
}
