// A button the keyboard reached shows the focus mark, however Enter got there:
// the window's Enter walk in tab order, a successor, or a window's own Enter
// step; the next Enter presses it. A click that gives a box the focus marks
// nothing: the mark follows the keyboard.
#include "../../support/platform/typist.h"
#include "formsfixture.h"
#include "platform/forms/basics.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"

#include <QStyle>
#include <QStyleOptionButton>

namespace {

class MarkEntry : public ui::Form {
public:
    ui::TextBox *TxtAd, *TxtKod, *TxtNot;
    ui::Button *BtnKyt, *BtnYeni;
    int saves = 0;
    MarkEntry() : Form(QStringLiteral("MARKENTRY")) {
        setCaption(QStringLiteral("Kart"));
        setFormSize(6000, 3000);
        ui::place(this, {
            {TxtAd, "TxtAd", "", 120, 120, 3000, 315},
            {BtnKyt, "BtnKyt", "Kaydet", 120, 520, 1200, 375},
            {TxtKod, "TxtKod", "", 120, 1000, 3000, 315},
            {TxtNot, "TxtNot", "", 120, 1400, 3000, 315},
            {BtnYeni, "BtnYeni", "Yeni", 120, 1800, 1200, 375},
        });
        BtnKyt->onClick = [this] { ++saves; };
        // A successor that is a button; a window's own Enter step as the cards have.
        TxtNot->setSuccessor(BtnKyt, ui::EnterKey::Swallow);
        TxtKod->onKeyPress = [this](int& ascii) {
            if (ascii != ui::key::Return) return;
            ascii = 0;
            BtnYeni->setFocus(Qt::TabFocusReason);
        };
    }
};

class HumanTypingFocusMark : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        w = ui::forms().show<MarkEntry>();
        ASSERT_NE(w, nullptr);
        keys::settle();
    }
    // What the style reads when it paints the button: focused, and in a window
    // moved by the keyboard (without which it draws no focus frame).
    static bool showsFocusMark(QWidget* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    }
    // No earlier Tab of this process marks the window already.
    void unmark() { w->window()->setAttribute(Qt::WA_KeyboardFocusChange, false); }
    MarkEntry* w = nullptr;
};

}  // namespace

TEST_F(HumanTypingFocusMark, AButtonReachedByEnterShowsTheFocusMark) {
    const struct {
        const char* name;
        ui::TextBox* MarkEntry::*from;
        ui::Button* MarkEntry::*reached;
    } cases[] = {
        {"the walk in tab order", &MarkEntry::TxtAd, &MarkEntry::BtnKyt},
        {"a successor", &MarkEntry::TxtNot, &MarkEntry::BtnKyt},
        {"the window's own Enter step", &MarkEntry::TxtKod, &MarkEntry::BtnYeni},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::TextBox* from = w->*k.from;
        ui::Button* reached = w->*k.reached;
        keys::Typist click;
        click.click(from).run();
        unmark();
        keys::Typist t;
        t.type("a").press(Qt::Key_Return).run();
        ASSERT_EQ(keys::focusedName(), reached->objectName());
        EXPECT_TRUE(showsFocusMark(reached));
    }
    // The mark stands where the focus is: the next Enter presses "Kaydet".
    keys::Typist save;
    save.click(w->TxtAd).press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(w->saves, 1);
}

TEST_F(HumanTypingFocusMark, AClickMarksNothing) {
    unmark();
    keys::Typist t;
    t.click(w->TxtAd).type("a").click(w->BtnKyt).run();
    EXPECT_EQ(keys::focusedName(), "BtnKyt");
    EXPECT_FALSE(showsFocusMark(w->BtnKyt));
}
