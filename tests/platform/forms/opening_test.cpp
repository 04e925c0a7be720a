// A window that a handler opens comes to the front with the focus, the key that
// opened it goes no further, and its close hands the focus back to the box the
// user came from.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "formsfixture.h"

namespace {

// An account card as the entry windows open it for a name they do not know.
class OpenedCard : public ui::Form {
public:
    ui::TextBox* TxtUnvan;
    ui::TextBox* TxtAdres;
    ui::Button* BtnKaydet;
    int saves = 0;
    OpenedCard() : Form(QStringLiteral("OPENEDCARD")) {
        setCaption(QStringLiteral("Cari Kart"));
        setFormSize(6000, 3000);
        ui::place(this, {
            {TxtUnvan, "TxtUnvan", "", 120, 120, 3000, 315},
            {TxtAdres, "TxtAdres", "", 120, 520, 3000, 315},
            {BtnKaydet, "BtnKaydet", "Kaydet", 120, 1000, 1200, 375},
        });
        BtnKaydet->onClick = [this] { ++saves; };
    }
};

// An entry window: the account box checks its name when it is left (Enter moves
// on to "Ekle" first) and opens the card for an unknown one; the code box opens
// the card from its Enter itself.
class EntryWindow : public ui::Form {
public:
    ui::ComboBox* CmbCari;
    ui::TextBox* TxtKod;
    ui::Button* BtnEkle;
    int adds = 0;
    EntryWindow() : Form(QStringLiteral("ENTRYWINDOW")) {
        setCaption(QStringLiteral("Avans"));
        setFormSize(6000, 3000);
        ui::place(this, {
            {CmbCari, "CmbCari", "", 120, 120, 3000, 315},
            {TxtKod, "TxtKod", "", 120, 520, 3000, 315},
            {BtnEkle, "BtnEkle", "Ekle", 120, 1000, 1200, 375},
        });
        CmbCari->addItems({QStringLiteral("ANKARA NAKLİYAT")});
        CmbCari->setSuccessor(BtnEkle);
        CmbCari->onLostFocus = [this] {
            const QString typed = CmbCari->text();
            if (typed.isEmpty() || CmbCari->findText(typed) >= 0) return;
            if (auto* card = ui::forms().show<OpenedCard>()) card->TxtUnvan->setText(typed);
            CmbCari->setText(QString());
        };
        TxtKod->onKeyPress = [](int& key) {
            if (key == 13) ui::forms().show<OpenedCard>();
        };
        BtnEkle->onClick = [this] { ++adds; };
    }
};

class OpeningTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        entry = ui::forms().show<EntryWindow>();
        ASSERT_NE(entry, nullptr);
        keys::settle();
    }
    QMdiSubWindow* front() const {
        const auto stack = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return stack.isEmpty() ? nullptr : stack.last();
    }
    // The card in front, active and holding the focus in its first box.
    void expectCardInFront(OpenedCard* card) {
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(front(), card->subWindow());
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), card->subWindow());
        EXPECT_EQ(keys::focused(), card->TxtUnvan) << keys::focusedName().toStdString();
    }
    EntryWindow* entry = nullptr;
};

}  // namespace

TEST_F(OpeningTest, ACardOpenedWhileEnterMovesOnComesToTheFrontAndTheNextEnterIsItsOwn) {
    keys::focus(entry->CmbCari);
    keys::type("YENİ FİRMA");
    keys::press(Qt::Key_Return);
    keys::settle();

    auto* card = ui::forms().find<OpenedCard>();
    expectCardInFront(card);
    EXPECT_EQ(card->TxtUnvan->text(), "YENİ FİRMA");
    EXPECT_EQ(entry->CmbCari->text(), "");

    // The next Enter is the card's: it moves on there and presses nothing behind it.
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(entry->adds, 0);
    EXPECT_EQ(keys::focused(), card->TxtAdres);

    // Closed by its title bar, the card hands the focus back to the box it came from.
    card->subWindow()->close();
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<OpenedCard>());
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), entry->subWindow());
    EXPECT_EQ(keys::focused(), entry->CmbCari) << keys::focusedName().toStdString();
    EXPECT_EQ(entry->adds, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(OpeningTest, TheKeyThatOpensAWindowGoesNoFurther) {
    keys::focus(entry->TxtKod);
    keys::type("K1");
    keys::press(Qt::Key_Return);
    keys::settle();

    auto* card = ui::forms().find<OpenedCard>();
    expectCardInFront(card);
    EXPECT_EQ(entry->TxtKod->text(), "K1");
    // Enter did not move on in the window behind: its focus is still the code box.
    EXPECT_EQ(entry->activeControl(), entry->TxtKod);

    keys::press(Qt::Key_Return);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(card->saves, 0);
    EXPECT_EQ(keys::focused(), card->BtnKaydet);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(card->saves, 1);
    EXPECT_EQ(entry->adds, 0);

    EXPECT_TRUE(card->unload());
    keys::settle();
    EXPECT_EQ(keys::focused(), entry->TxtKod) << keys::focusedName().toStdString();
}

TEST_F(OpeningTest, AFocusTheClosingStepsChoseStays) {
    keys::focus(entry->TxtKod);
    keys::press(Qt::Key_Return);
    keys::settle();
    auto* card = ui::forms().find<OpenedCard>();
    ASSERT_NE(card, nullptr);
    // A card that hands its value over puts the focus where the value went, then closes.
    card->BtnKaydet->onClick = [card, this] {
        entry->BtnEkle->setFocus(Qt::OtherFocusReason);
        card->unload();
    };
    keys::focus(card->BtnKaydet);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<OpenedCard>());
    EXPECT_EQ(keys::focused(), entry->BtnEkle) << keys::focusedName().toStdString();
    EXPECT_EQ(entry->adds, 0);
}
