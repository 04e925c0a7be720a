// The goods and unit windows typed at a person's pace: each key sent when the
// one before it has been handled, messages shown as real boxes that the next
// keys meet (support/platform/typist.h).
#include "goodswindows.h"
#include "masterdata/codes/BRMTANIM.h"
#include "masterdata/codes/MASRAFTANIM.h"
#include "masterdata/codes/SEHIRLER.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "support/platform/typist.h"

namespace {

class HumanTyping : public GoodsWindows {
protected:
    // The session ends as the person ends it: a window left half typed asks, "Evet".
    ~HumanTyping() override { messages.showBoxes(false).agreeToAll(); }
    QStringList rowsOf(const QString& sql) {
        QStringList out;
        c().each(sql, {}, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
            out << cells.join(u'|');
        });
        return out;
    }
};

// The goods window opens on its code; opened again half typed it asks before
// "Yeni" empties it ("Hayır" keeps it, the clerk types on).
TEST_F(HumanTyping, TheGoodsWindowOpensOnItsCodeAndAsksBeforeEmptyingAHalfTypedOne) {
    logIn();
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->MAL->trigger(); }).type("TKS01").press(Qt::Key_Return).type("Tekstil");
    t.then([this] { frame->MAL->trigger(); }).press(Qt::Key_Escape).type(" ürünleri").run();
    EXPECT_EQ(t.into(), "TxtMalKod=TKS01[Enter]|TxtMalBilg=Tekstil|message box=[Esc]|TxtMalKod= ürünleri");
    auto* w = ui::forms().find<MALTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->TxtMalBilg->toPlainText(), "Tekstil");
}

// Enter goes from the unit's name to its factor and on to "Kaydet"; a factor
// left empty is refused naming its box, and the keys typed on land there.
TEST_F(HumanTyping, TheUnitWindowWalksByEnterAndRefusesAnEmptyFactorInItsBox) {
    logIn();
    messages.showBoxes();
    frame->BrmTnm->trigger();
    keys::settle();
    auto* w = ui::forms().find<BRMTANIM>();
    ASSERT_NE(w, nullptr);
    keys::Typist u;
    u.focus(w->TxtBrm).type("KASA").press(Qt::Key_Return).press(Qt::Key_Return);
    // Leaving the empty factor says so and keeps the box: Enter closes the message.
    u.press(Qt::Key_Return).type("12,5").press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(u.into(), "TxtBrm=[focus TxtBrm]KASA[Enter]|TxtKg=[Enter]|message box=[Enter]|TxtKg=12,5[Enter]|"
                        "BtnKyt=[Enter]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Geçerli Değer Giriniz.", "Kayıt Tamamlandı."}));
    EXPECT_EQ(rowsOf("SELECT Birim, CARPAN FROM BRM WHERE Birim = 'KASA'"), QStringList{"KASA|12.5"});
}

// The unit window opened from the menu: the clerk's first keys go into the name.
TEST_F(HumanTyping, TheUnitWindowOpensWithTheCursorInTheName) {
    logIn();
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->BrmTnm->trigger(); }).type("KOLİ").press(Qt::Key_Return).type("3").run();
    EXPECT_EQ(t.into(), "TxtBrm=KOLİ[Enter]|TxtKg=3");
    auto* w = ui::forms().find<BRMTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtBrm->text(), "KOLİ");
    EXPECT_EQ(w->TxtKg->text(), "3");
}

// The city window: "Yeni", then code, name and country each ended by Enter, as
// the screen stands, and Enter on "Kaydet": the city is stored under the typed
// code, and the clerk starts the next city in "Kod".
TEST_F(HumanTyping, TheCityWindowTakesATypedCodeAndWalksByEnter) {
    logIn();
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    keys::click(dashboard->Command13);
    keys::settle();
    auto* w = ui::forms().find<SEHIRLER>();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.click(w->BtnDzn).type("M-80").press(Qt::Key_Return).type("MÜNİH").press(Qt::Key_Return).type("TÜRKİYE");
    t.press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).type("D-34").run();
    EXPECT_EQ(t.into(), "BtnDzn=[click BtnDzn]|TxtKd=M-80[Enter]|TxtShr=MÜNİH[Enter]|CmbUlke=TÜRKİYE[Enter]|"
                        "BtnKyt=[Enter]|message box=[Enter]|TxtKd=D-34");
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(rowsOf("SELECT Ulke_Kod, il, Plaka_Kod FROM Plk_Kod_Yi WHERE il = 'MÜNİH'"),
              QStringList{"0052|MÜNİH|M-80"});
    EXPECT_EQ(w->TxtKd->text(), "D-34");
}

}  // namespace

// The expense types: "Yeni" proposes the next code in its locked box and
// leaves the clerk in the name, where the keys typed at once land.
TEST_F(HumanTyping, AfterYeniTheExpenseTypesNameIsTypedAtOnce) {
    logIn();
    messages.showBoxes();
    frame->MASRAF->trigger();
    keys::settle();
    auto* w = ui::forms().find<MASRAFTANIM>();
    ASSERT_NE(w, nullptr);
    keys::Typist t;
    t.then([&] { keys::click(w->BtnYeni); }).type("LASTİK").run();
    EXPECT_EQ(t.into(), "TxtMsrfBilg=LASTİK");
    EXPECT_EQ(w->TxtMsrfKod->text(), "9");
    EXPECT_EQ(w->TxtMsrfBilg->text(), "LASTİK");
}
