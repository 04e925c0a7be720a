// The driver and vehicle cards typed at a person's pace: each key sent when
// the one before it has been handled, messages shown as real boxes that the
// next keys meet (support/platform/typist.h).
#include "drivercard.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "shell/MDIForm1.h"
#include "support/platform/typist.h"
#include "support/queryrows.h"

namespace {

class HumanTyping : public FleetTest {
protected:
    // The session ends as the person ends it: a card left half typed asks, "Evet".
    ~HumanTyping() override { messages.showBoxes(false).agreeToAll(); }
    QStringList rowsOf(const QString& sql) { return queryRows(db(), sql); }
};

// The card opens (menu, full rights: "Yeni" pressed for the clerk) on its
// first field, so the first keys typed are the driver's name.
TEST_F(HumanTyping, TheDriverAndVehicleCardsOpenOnTheirFirstField) {
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->SOFOR->trigger(); }).type("AHMET YILMAZ").press(Qt::Key_Return).type("Cadde 1");
    t.then([this] { frame->ARAC->trigger(); }).type("34 AB 123").run();
    EXPECT_EQ(t.into(), "TxtAdSyd=AHMET YILMAZ[Enter]|TxtAdr=Cadde 1|TxtPlaka=34 AB 123");
    EXPECT_EQ(ui::forms().find<SOFORTANIM>()->TxtAdSyd->text(), "AHMET YILMAZ");
    EXPECT_EQ(ui::forms().find<ARACTANIM>()->TxtPlaka->text(), "34 AB 123");
    EXPECT_EQ(messages.count(), 0);
    // The driver saved (no personnel account asked for) is stored as typed.
    SOFORTANIM* driver = ui::forms().find<SOFORTANIM>();
    keys::Typist save;
    save.then([&] { driver->showWindow(); }).click(driver->BtnKyt).press(Qt::Key_Escape).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rowsOf("SELECT Ad_Soyad, Adres FROM Sofor_Yd WHERE Ad_Soyad = 'AHMET YILMAZ'"),
              QStringList{"AHMET YILMAZ|Cadde 1"});
}

// Opened again on a half-typed card, the driver card asks before "Yeni"
// empties it: "Hayır" (Escape) keeps what is typed and the clerk types on;
// once the card is saved, opening it again asks nothing.
TEST_F(HumanTyping, TheDriverCardOpenedAgainAsksBeforeEmptyingAHalfTypedCard) {
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->SOFOR->trigger(); }).type("AHMET");
    t.then([this] { frame->SOFOR->trigger(); }).press(Qt::Key_Escape).press(Qt::Key_End).type(" YILMAZ").run();
    EXPECT_EQ(t.into(), "TxtAdSyd=AHMET|message box=[Esc]|TxtAdSyd=[End] YILMAZ");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.messages()[0].text, ui::Form::NewRecordQuestion);
    EXPECT_EQ(messages.messages()[0].answer, ui::Answer::No);
    SOFORTANIM* w = ui::forms().find<SOFORTANIM>();
    EXPECT_EQ(w->TxtAdSyd->text(), "AHMET YILMAZ");

    // "Evet", chosen (the question's default is "Hayır"), empties it.
    messages.clear();
    keys::Typist again;
    again.then([this] { frame->SOFOR->trigger(); }).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return);
    again.then([&] { EXPECT_EQ(w->TxtAdSyd->text(), ""); }).type("MEHMET").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(messages.messages()[0].answer, ui::Answer::Yes);
    EXPECT_EQ(w->TxtAdSyd->text(), "MEHMET");

    // Saved, it asks nothing: the save's own questions answered by Enter and Escape.
    messages.clear();
    keys::Typist save;
    save.click(w->BtnKyt).press(Qt::Key_Escape).press(Qt::Key_Return);
    save.then([this] { frame->SOFOR->trigger(); }).type("ALİ").run();
    EXPECT_EQ(messages.texts(), QStringList({"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'MEHMET'"), 1);
    EXPECT_EQ(w->TxtAdSyd->text(), "ALİ");
}

// A driver saved and acknowledged, the card emptied for the next one: the
// next name typed lands in "Ad Soyad", never on "Kaydet" of an empty card.
TEST_F(HumanTyping, AfterASaveTheNextDriverIsTypedWhereHeBegins) {
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->SOFOR->trigger(); }).type("AHMET YILMAZ").run();
    SOFORTANIM* w = ui::forms().find<SOFORTANIM>();
    ASSERT_NE(w, nullptr);
    keys::Typist next;
    next.click(w->BtnKyt).press(Qt::Key_Escape).press(Qt::Key_Return);
    next.type("MEHMET ÖZ").press(Qt::Key_Return).type("Cadde 2").run();
    EXPECT_EQ(messages.texts(), QStringList({"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(w->TxtAdSyd->text(), "MEHMET ÖZ");
    EXPECT_EQ(w->TxtAdr->text(), "Cadde 2");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'AHMET YILMAZ'"), 1);
}

// "Yeni" clicked while the clerk types the address: "Hayır" puts the caret
// back in the address where it was, and what is typed next goes on there,
// not into the name, and is what the save stores.
TEST_F(HumanTyping, NoToTheDriverCardsNewQuestionKeepsTheCaretWhereTheClerkTyped) {
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->SOFOR->trigger(); }).type("AHMET YILMAZ").press(Qt::Key_Return).type("Cadde 1");
    t.run();
    SOFORTANIM* w = ui::forms().find<SOFORTANIM>();
    ASSERT_NE(w, nullptr);
    keys::Typist no;
    no.press(Qt::Key_Home).click(w->BtnYeni).press(Qt::Key_Escape).type("Ana ").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->TxtAdr->text(), "Ana Cadde 1") << no.into().toStdString();
    EXPECT_EQ(w->TxtAdSyd->text(), "AHMET YILMAZ");
    // Saved (no personnel account), the driver is stored with the address as typed on.
    messages.clear();
    keys::Typist save;
    save.click(w->BtnKyt).press(Qt::Key_Escape).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rowsOf("SELECT Ad_Soyad, Adres FROM Sofor_Yd"), QStringList{"AHMET YILMAZ|Ana Cadde 1"});
}

// The vehicle card: an Enter in the untouched "Tescil Tarihi" is no typing,
// so "Çıkış" closes unasked. After "Kaydet" and its message the caret waits in
// the plate (its text selected), where the next plate typed lands: its space
// never presses "Kaydet" again. "Hayır" to "Yeni" leaves the clerk typing on
// in the box they were in.
TEST_F(HumanTyping, TheVehicleCardLeavesTheCaretWhereTheClerkTypesNext) {
    addDriver({{"Ad_Soyad", QStringLiteral("MEHMET ÇELİK")}, {"Sil", 0}});
    messages.showBoxes();
    keys::Typist untouched;
    untouched.then([this] { frame->ARAC->trigger(); });
    untouched.then([] { keys::focus(ui::forms().find<ARACTANIM>()->DtTes); }).press(Qt::Key_Return).press(Qt::Key_Return);
    untouched.then([] { keys::click(ui::forms().find<ARACTANIM>()->Command3); }).run();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());

    keys::Typist t;
    t.then([this] { frame->ARAC->trigger(); }).type("34 AB 12").press(Qt::Key_Return).type("MAN");
    t.then([] { keys::focus(ui::forms().find<ARACTANIM>()->CmbSfr); }).type("MEHMET ÇELİK");
    t.then([] { keys::click(ui::forms().find<ARACTANIM>()->BtnKyt); }).press(Qt::Key_Return).type("34 XY 99");
    t.press(Qt::Key_Return).type("DAF").then([] { keys::click(ui::forms().find<ARACTANIM>()->BtnKyt); });
    t.press(Qt::Key_Return).run();
    EXPECT_TRUE(t.into().endsWith("message box=[Enter]|TxtPlaka=34 XY 99[Enter]|TxtMrk=DAF|message box=[Enter]"))
        << t.into().toStdString();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı", "Kayıt İşlemi Tamamlandı"}));
    auto* w = ui::forms().find<ARACTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtPlaka->text(), "34 XY 99");
    // The next plate typed after the save is the next vehicle, added beside the saved one.
    EXPECT_EQ(rowsOf("SELECT Plaka, Marka FROM Arac_Tanim_Yd WHERE Sil = 0 ORDER BY ID"),
              QStringList({"34 AB 12|MAN", "34 XY 99|DAF"}));

    messages.clear();
    keys::Typist no;
    no.focus(w->TxtMrk).press(Qt::Key_End).type(" XF").click(w->BtnYeni).press(Qt::Key_Escape).type(" 480").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->TxtMrk->text(), "DAF XF 480");
    EXPECT_EQ(w->TxtPlaka->text(), "34 XY 99");
    // Saved under the same plate, it corrects the vehicle just saved.
    keys::Typist same;
    same.click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(rowsOf("SELECT Plaka, Marka FROM Arac_Tanim_Yd WHERE Sil = 0 ORDER BY ID"),
              QStringList({"34 AB 12|MAN", "34 XY 99|DAF XF 480"}));
}

}  // namespace
