// The toolkit's geometry rules on one window: a table that places a control
// below the outer size gets a client area that holds it, captions too long for
// their control at the window's font are drawn smaller just as far as needed,
// and a plain Qt button, which the toolkit does not draw, is reported cut.
#include <QPushButton>

#include "formsfixture.h"

namespace {

class Crowded : public ui::Form {
public:
    ui::Button *Command1, *Command2;
    ui::Label* Label1;
    ui::CheckBox* Check1;
    ui::TextBox* Text1;
    Crowded() : Form("CROWDED") {
        setCaption("Kalabalık");
        setFormSize(3000, 2000);
        ui::place(this, {
            {Command1, "Command1", "Kurları Yenile", 120, 120, 1200, 375},
            {Command2, "Command2", "Kaydet", 1440, 120, 1200, 375},
            {Label1, "Label1", "Fatura Şablon Dosyası", 120, 600, 1600, 255},
            {Check1, "Check1", "Aktiflik Durumu", 120, 960, 1500, 255},
            {Text1, "Text1", "", 120, 1800, 2000, 315},   // below what the original's frame leaves
        });
    }
};

}  // namespace

using FitTest = FormsTest;

TEST_F(FitTest, TheClientAreaHoldsTheTableAndCaptionsShowWhole) {
    Crowded* w = ui::forms().show<Crowded>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    EXPECT_GE(w->height(), w->Text1->geometry().bottom() + 1 + ui::kClientMarginPixels);
    EXPECT_EQ(w->width(), ui::tw(3000) - 2 * ui::kOriginalBorderPixels) << "wide enough already: not grown";
    EXPECT_EQ(ui::layoutFaults(w), QStringList{});

    // Each caption fits at the font it is drawn in, no smaller than needed.
    for (QWidget* c : std::initializer_list<QWidget*>{w->Command1, w->Command2, w->Label1, w->Check1}) {
        const QFont f = ui::captionFont(c);
        EXPECT_TRUE(ui::captionFits(c, f)) << c->objectName().toStdString();
        if (f.pointSizeF() < c->font().pointSizeF()) {
            QFont larger = f;
            larger.setPointSizeF(f.pointSizeF() + 0.25);
            EXPECT_FALSE(ui::captionFits(c, larger)) << c->objectName().toStdString();
        }
    }
    EXPECT_EQ(ui::captionFont(w->Command2), w->Command2->font()) << "a caption that fits keeps its font";

    // The same caption on a plain Qt button of the same size is cut, and said so.
    auto* plain = new QPushButton(QStringLiteral("Kurları Yenile Kurları"), w);
    plain->setObjectName(QStringLiteral("Plain"));
    plain->setGeometry(w->Command1->geometry().translated(0, ui::tw(1200)));
    plain->show();
    const QStringList faults = ui::layoutFaults(w);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("Plain \"Kurları Yenile Kurları\" is cut"))) << faults[0].toStdString();
}
