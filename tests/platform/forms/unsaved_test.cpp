// A window that declares the controls of its record asks before a close drops
// what the user typed or chose there and has not saved.
#include "formsfixture.h"
#include "platform/forms/msgbox.h"

namespace {

class Voucher : public ui::Form {
public:
    ui::TextBox* TxtAck;
    ui::ComboBox* CmbTur;
    ui::CheckBox* ChkOdendi;
    ui::Button* BtnKyt;
    Voucher() : Form(QStringLiteral("VOUCHER")) {
        setCaption(QStringLiteral("Gider Fişi"));
        setFormSize(6000, 3000);
        ui::place(this, {
            {TxtAck, "TxtAck", "", 120, 120, 3000, 315},
            {CmbTur, "CmbTur", "", 120, 520, 3000, 315},
            {ChkOdendi, "ChkOdendi", "Ödendi", 120, 920, 2000, 255},
            {BtnKyt, "BtnKyt", "Kaydet", 120, 1400, 1200, 375},
        });
        CmbTur->addItems({QStringLiteral("YAKIT"), QStringLiteral("YOL")});
        // place() fills the three pointers, so they can be listed only after it.
        declare({.edits = {TxtAck, CmbTur, ChkOdendi}});
        // Stores nothing: it only clears the mark that makes a close ask.
        BtnKyt->onClick = [this] { setUnsavedEdits(false); };
    }
    // A program write during the load, which must not count as an edit of the user.
    void onLoad() override { TxtAck->setText(QStringLiteral("yüklenen")); }
};

class UnsavedTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        w = ui::forms().show<Voucher>();
        ASSERT_NE(w, nullptr);
        keys::settle();
    }
    // Closes by the title bar as the user does; true when the window went.
    bool closeByTitleBar() {
        w->subWindow()->close();
        keys::settle();
        // Asks the registry and not w, which may dangle once the close has gone through.
        return !ui::forms().isLoaded<Voucher>();
    }
    ui::MessageScript messages;
    Voucher* w = nullptr;
};

}  // namespace

TEST_F(UnsavedTest, TheProgramsOwnWritingsAndASaveLeaveNothingToAsk) {
    w->TxtAck->setText(QStringLiteral("program"));
    w->CmbTur->setText(QStringLiteral("YOL"));
    w->ChkOdendi->setValue(1);
    // Covers the text written by onLoad and the three setter calls above, one for each declared
    // control.
    EXPECT_FALSE(w->hasUnsavedEdits());
    keys::focus(w->TxtAck);
    keys::type("x");
    EXPECT_TRUE(w->hasUnsavedEdits());
    keys::click(w->BtnKyt);
    EXPECT_FALSE(w->hasUnsavedEdits());
    EXPECT_TRUE(closeByTitleBar());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(UnsavedTest, EveryKindOfEditAsksBeforeTheCloseAndNoKeepsTheWindow) {
    const struct {
        const char* what;
        std::function<void(Voucher*)> edit;
    } cases[] = {
        {"typed text", [](Voucher* v) { keys::focus(v->TxtAck); keys::type("Otoyol"); }},
        {"typed into the list", [](Voucher* v) { keys::focus(v->CmbTur); keys::type("Y"); }},
        {"chosen by arrow", [](Voucher* v) { keys::focus(v->CmbTur); keys::press(Qt::Key_Down); }},
        {"ticked", [](Voucher* v) { keys::click(v->ChkOdendi, QPoint(6, v->ChkOdendi->height() / 2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The Yes that ends a case closes the window, so each later case shows a new one and
        // renews w; the first uses the one from SetUp.
        if (!ui::forms().isLoaded<Voucher>()) w = ui::forms().show<Voucher>();
        ASSERT_NE(w, nullptr);
        keys::settle();
        c.edit(w);
        keys::settle();
        ASSERT_TRUE(w->hasUnsavedEdits());
        // The answer is set before the close because the question comes up during it. No keeps the
        // window and its edit, so the second close asks again.
        messages.answer(ui::Answer::No);
        EXPECT_FALSE(closeByTitleBar());
        messages.answer(ui::Answer::Yes);
        EXPECT_TRUE(closeByTitleBar());
        // One question for the refused close and one for the accepted close make two equal texts.
        EXPECT_EQ(messages.texts(), QStringList(2, ui::Form::DefaultCloseQuestion));
        // Without this the second case would find four texts instead of two.
        messages.clear();
    }
}

TEST_F(UnsavedTest, AReadOnlyWindowClosesWithoutAsking) {
    keys::focus(w->TxtAck);
    keys::type("x");
    // Set after the typing, so the close is tried with an edit already made.
    w->setReadOnly(true);
    EXPECT_TRUE(closeByTitleBar());
    EXPECT_TRUE(messages.texts().isEmpty());
}
