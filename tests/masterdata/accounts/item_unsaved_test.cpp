// The item card typed at a person's pace: "Yeni", "Çıkış" and the title bar's
// close never drop what the clerk typed on the card without asking; "Hayır" keeps
// the card as typed.
#include "itemwindows.h"
#include "support/platform/typist.h"

namespace {

class HumanTypingItemCard : public ItemWindows {
protected:
    ~HumanTypingItemCard() override { messages.agreeToAll(); }
};

// A stored item loaded and its name changed, or a new item's code and name
// typed: "Çıkış" and the title bar's close ask the close question. "Hayır"
// keeps every key typed; "Evet" closes the card, nothing saved.
TEST_F(HumanTypingItemCard, ÇıkışAsksBeforeDroppingWhatWasTyped) {
    addItem("I1", {{"Stok_Adi", "BİRİNCİ MAL"}});
    enum class Start { Loaded, New };
    enum class Leave { Cikis, TitleBar };
    const struct {
        const char* name;
        Start start;
        Leave leave;
        ui::Answer answer;
    } cases[] = {
        {"loaded, Çıkış, Hayır", Start::Loaded, Leave::Cikis, ui::Answer::No},
        {"new, Çıkış, Hayır", Start::New, Leave::Cikis, ui::Answer::No},
        {"new, Çıkış, Evet", Start::New, Leave::Cikis, ui::Answer::Yes},
        {"loaded, title bar, Hayır", Start::Loaded, Leave::TitleBar, ui::Answer::No},
        {"loaded, title bar, Evet", Start::Loaded, Leave::TitleBar, ui::Answer::Yes},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        HIZMETTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.answer(k.answer);
        keys::Typist t;
        QString code, name;
        if (k.start == Start::Loaded) {
            t.focus(w->STOKKODTEXT).type("I1").press(Qt::Key_Return).press(Qt::Key_End).type(" EK");
            code = "I1";
            name = "BİRİNCİ MAL EK";
        } else {
            t.focus(w->STOKKODTEXT).type("H09").press(Qt::Key_Return).type("NAKLİYE");
            code = "H09";
            name = "NAKLİYE";
        }
        if (k.leave == Leave::Cikis) t.click(w->CIK);
        if (k.leave == Leave::TitleBar) t.then([w] { w->subWindow()->close(); });
        t.run();
        EXPECT_EQ(messages.texts(), QStringList{ui::Form::DefaultCloseQuestion}) << t.into().toStdString();
        if (k.answer == ui::Answer::No) {
            ASSERT_TRUE(ui::forms().isLoaded<HIZMETTANIM>());
            EXPECT_EQ(w->STOKKODTEXT->text(), code);
            EXPECT_EQ(w->STOKADTEXT->text(), name);
        } else {
            EXPECT_FALSE(ui::forms().isLoaded<HIZMETTANIM>());
        }
        // Nothing was saved either way.
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Stok_Tanim").toInt(), 1);
        messages.agreeToAll();
        ui::forms().unload<HIZMETTANIM>();
        keys::settle();
    }
}

// "Yeni" over a changed card asks the new-record question: "Hayır" keeps
// every key typed, "Evet" empties the card for the next item; a card only
// loaded empties unasked.
TEST_F(HumanTypingItemCard, YeniAsksBeforeEmptyingWhatWasTyped) {
    addItem("I1", {{"Stok_Adi", "BİRİNCİ MAL"}});
    const struct {
        const char* name;
        bool typed;
        ui::Answer answer;
    } cases[] = {
        {"typed, Hayır", true, ui::Answer::No},
        {"typed, Evet", true, ui::Answer::Yes},
        {"only loaded", false, ui::Answer::Yes},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        HIZMETTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        if (k.typed) messages.answer(k.answer);
        keys::Typist t;
        t.focus(w->STOKKODTEXT).type("I1").press(Qt::Key_Return);
        if (k.typed) t.press(Qt::Key_End).type(" EK");
        t.click(w->YENI).run();
        EXPECT_EQ(messages.texts(), k.typed ? QStringList{ui::Form::NewRecordQuestion} : QStringList{})
            << t.into().toStdString();
        const bool kept = k.typed && k.answer == ui::Answer::No;
        EXPECT_EQ(w->STOKKODTEXT->text(), kept ? "I1" : "");
        EXPECT_EQ(w->STOKADTEXT->text(), kept ? "BİRİNCİ MAL EK" : "");
        EXPECT_EQ(c().scalar("SELECT Stok_Adi FROM Stok_Tanim").toString(), "BİRİNCİ MAL");
        messages.agreeToAll();
        ui::forms().unload<HIZMETTANIM>();
        keys::settle();
    }
}

// What the program put on the card is no typing: a stored item loaded by its
// code's Enter, and a new item's code taken by Enter with nothing typed after
// it, close unasked.
TEST_F(HumanTypingItemCard, ALoadedCardOrANewCodeClosesUnasked) {
    addItem("I1", {{"Stok_Adi", "BİRİNCİ MAL"}});
    for (const char* code : {"I1", "H09"}) {
        SCOPED_TRACE(code);
        HIZMETTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        // No answer queued: a question would fail the test.
        keys::Typist t;
        t.focus(w->STOKKODTEXT).type(code).press(Qt::Key_Return).click(w->CIK).run();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_FALSE(ui::forms().isLoaded<HIZMETTANIM>());
    }
}

}  // namespace
