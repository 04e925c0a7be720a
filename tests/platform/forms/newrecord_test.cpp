// A card's "Yeni" leaves the clerk in the card's first field: the code typed
// at once lands there and its Enter moves on, instead of being lost on the
// button and pressing "Yeni" again.
#include "../../support/platform/typist.h"
#include "formsfixture.h"
#include "platform/forms/msgbox.h"

namespace {

// A card as the windows build them: the buttons first in tab order, a locked
// number and a grid before the first box typed into.
class Card : public ui::Form {
public:
    ui::Button *YENI, *KAYDET;
    ui::FlexGrid* GRID1;
    ui::TextBox *TxtNo, *TxtKod, *TxtAd;
    ui::CheckBox* ChkAktif;
    int news = 0, saves = 0;
    bool ask = false;
    Card() : Form(QStringLiteral("CARD")) {
        setCaption(QStringLiteral("Kart"));
        setFormSize(7000, 4000);
        ui::place(this, {
            {YENI, "YENI", "Yeni", 120, 120, 1200, 375},
            {KAYDET, "KAYDET", "Kaydet", 1440, 120, 1200, 375},
            {GRID1, "GRID1", "", 120, 600, 2000, 2000},
            {TxtNo, "TxtNo", "", 2400, 600, 1500, 315},
            {TxtKod, "TxtKod", "", 2400, 1000, 1500, 315},
            {TxtAd, "TxtAd", "", 2400, 1400, 3000, 315},
            {ChkAktif, "ChkAktif", "Aktif", 2400, 1800, 1500, 255},
        });
        TxtNo->setLocked(true);
        declare({.edits = {TxtKod, TxtAd, ChkAktif}});
        YENI->onClick = [this] {
            if (ask && !mayDropUnsavedEdits(NewRecordQuestion)) return;
            ++news;
            for (ui::TextBox* b : {TxtKod, TxtAd}) b->setText(QString());
            setUnsavedEdits(false);
        };
        KAYDET->onClick = [this] {
            ++saves;
            setUnsavedEdits(false);
        };
    }
};

// Two "Yeni" buttons (a document's and its lines'): neither is the window's
// new record unless the window says which.
class Document : public ui::Form {
public:
    ui::Button *BtnYeni, *BtnSatirYeni;
    ui::TextBox *TxtNo, *TxtSatir;
    Document() : Form(QStringLiteral("DOCUMENT")) {
        setCaption(QStringLiteral("Belge"));
        setFormSize(7000, 3000);
        ui::place(this, {
            {BtnYeni, "BtnYeni", "Yeni", 120, 120, 1200, 375},
            {BtnSatirYeni, "BtnSatirYeni", "Yeni", 1440, 120, 1200, 375},
            {TxtNo, "TxtNo", "", 120, 600, 1500, 315},
            {TxtSatir, "TxtSatir", "", 120, 1000, 1500, 315},
        });
        BtnYeni->onClick = [] {};
        BtnSatirYeni->onClick = [] {};
    }
};

class HumanTypingAfterYeni : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        messages.showBoxes();
    }
    void TearDown() override {
        messages.showBoxes(false);
        FormsTest::TearDown();
    }
    ui::MessageScript messages;
};

// Clicked or pressed by Enter, "Yeni" hands the focus to the first box that
// takes typing (past the grid and the locked number); the code and name
// typed on at once land in their boxes and nothing presses "Yeni" again.
TEST_F(HumanTypingAfterYeni, TheCodeTypedAtOnceLandsInTheFirstField) {
    auto* w = ui::forms().show<Card>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    keys::Typist t;
    t.click(w->YENI).type("K100").press(Qt::Key_Return).type("Ada Nakliyat");
    t.focus(w->YENI).press(Qt::Key_Return).type("K200").run();
    EXPECT_EQ(w->news, 2) << t.into().toStdString();
    EXPECT_EQ(w->TxtKod->text(), "K200") << t.into().toStdString();
    EXPECT_EQ(w->TxtAd->text(), "");
    EXPECT_TRUE(t.into().contains("TxtKod=K100[Enter]|TxtAd=Ada Nakliyat")) << t.into().toStdString();
    EXPECT_EQ(w->saves, 0);
    w->setUnsavedEdits(false);
}

// "Hayır" to the question keeps what was typed: the focus stays where the
// click left it. A window that puts the focus somewhere itself keeps that.
TEST_F(HumanTypingAfterYeni, NoToTheQuestionOrTheWindowsOwnFocusIsKept) {
    auto* w = ui::forms().show<Card>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    w->ask = true;
    keys::Typist t;
    // The space typed on meets the question: its default, "Hayır".
    t.focus(w->TxtAd).type("Bora").focus(w->YENI).press(Qt::Key_Return).press(Qt::Key_Space);
    t.run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->TxtAd->text(), "Bora");
    EXPECT_EQ(w->news, 0);
    EXPECT_EQ(QApplication::focusWidget(), w->YENI) << t.into().toStdString();
    w->setUnsavedEdits(false);

    w->YENI->onClick = [w] { w->TxtAd->setFocus(); };
    keys::Typist u;
    u.focus(w->YENI).press(Qt::Key_Return).type("Ceren").run();
    EXPECT_TRUE(w->TxtAd->text().endsWith("Ceren")) << w->TxtAd->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAd);
    w->setUnsavedEdits(false);
}

TEST_F(HumanTypingAfterYeni, OfSeveralYeniButtonsOnlyTheDeclaredOneMovesOn) {
    auto* w = ui::forms().show<Document>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    EXPECT_EQ(w->newRecordButton(), nullptr);
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->BtnYeni);
    w->declare({.newRecord = w->BtnYeni, .newRecordField = w->TxtNo});
    keys::click(w->BtnSatirYeni);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->BtnSatirYeni);
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtNo);
}

}  // namespace
