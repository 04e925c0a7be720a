// The CMR window's fields from the keyboard: the Enter sequence (where Enter
// leads and whether the key goes on to the box), the boxes without a step,
// select-all on focus, the tab order, and the weight and volume checks.
#include <QComboBox>
#include <QSignalSpy>

#include "cmrtest.h"
#include "support/platform/typist.h"
#include "platform/forms/basics.h"
#include "platform/forms/controls.h"

namespace {

class CmrFields : public CmrTest {
protected:
    // The focused control's name: a combo's edit field counts as its combo.
    static QString focusedBox() {
        QWidget* f = keys::focused();
        if (!f) return {};
        if (auto* combo = qobject_cast<QComboBox*>(f->parentWidget())) return combo->objectName();
        if (f->objectName().isEmpty() && f->parentWidget()) return f->parentWidget()->objectName();
        return f->objectName();
    }
};

TEST_F(CmrFields, EnterFollowsTheSequenceConsumingOrPassingTheKey) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtAgr->setText("1");
    struct Step {
        QWidget* box;
        QWidget* next;
        bool passed;
    };
    const QList<Step> steps = {
        {w->TxtCmrNo, w->CmbGndAd, false},   {w->CmbGndAd, w->TxtGndAdr, true},    {w->TxtGndAdr, w->TxtGndUlke, false},
        {w->TxtGndUlke, w->CmbAlcAd, false}, {w->CmbAlcAd, w->TxtAlcAdr, true},    {w->TxtAlcAdr, w->TxtAlcUlke, true},
        {w->TxtAlcUlke, w->TxtYukYeri, true}, {w->TxtYukYeri, w->TxtBosYeri, false}, {w->TxtBosYeri, w->TxtEk1, true},
        {w->TxtEk1, w->TxtEk2, false},       {w->TxtEk2, w->TxtEk3, false},        {w->TxtEk3, w->CmbPlk, false},
        {w->CmbPlk, w->TxtAgr, true},        {w->TxtAgr, w->TxtYuk1, true},        {w->TxtYuk1, w->TxtIst1, false},
        {w->TxtIst1, w->TxtBrt1, false},     {w->TxtBrt1, w->TxtHcm1, true},       {w->TxtHcm1, w->TxtYuk2, false},
        {w->TxtYuk2, w->TxtIst2, false},     {w->TxtIst2, w->TxtBrt2, false},      {w->TxtBrt2, w->TxtHcm2, true},
        {w->TxtHcm2, w->TxtYuk3, false},     {w->TxtYuk3, w->TxtIst3, false},      {w->TxtIst3, w->TxtBrt3, false},
        {w->TxtBrt3, w->TxtHcm3, true},      {w->TxtHcm3, w->TxtGndTal1, false},   {w->TxtGndTal1, w->TxtGndTal2, false},
        {w->TxtGndTal2, w->TxtGndTal3, false}, {w->TxtGndTal3, w->TxtDYeri, false}, {w->TxtDYeri, w->DtDTrh, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.box->objectName().toStdString());
        keys::focus(s.box);
        // A passed key reaches the box's own handling, which tells of it.
        QSignalSpy reached(editOf(s.box), &QLineEdit::returnPressed);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(focusedBox(), s.next->objectName());
        EXPECT_EQ(reached.count(), s.passed ? 1 : 0);
    }

    // Outside the sequence Enter leaves the focus where it is.
    const QList<QWidget*> without = {w->TxtYuk4, w->TxtYuk5, w->TxtIst4, w->TxtIst5, w->TxtBrt4, w->TxtBrt5,
                                     w->TxtHcm4, w->TxtHcm5, w->TxtGndTal4, w->TxtGndTal5, w->TxtGndIl, w->TxtAlcIl,
                                     w->CmbFrm2, w->TxtFrm2, w->TxtFrm2Ulke, w->TxtFrm2Il, w->TxtKrn, w->TxtSts,
                                     w->DtDTrh};
    for (QWidget* b : without) {
        keys::focus(b);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(focusedBox(), b->objectName()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
}

TEST_F(CmrFields, BoxesSelectTheirTextOnFocusWhereTheyShould) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    const QList<QWidget*> selecting = {
        w->TxtCmrNo, w->CmbGndAd, w->TxtGndAdr, w->TxtGndUlke, w->TxtGndIl, w->CmbAlcAd, w->TxtAlcAdr, w->TxtAlcUlke,
        w->TxtAlcIl, w->TxtYukYeri, w->TxtBosYeri, w->TxtEk1, w->CmbPlk, w->TxtAgr, w->TxtYuk4, w->TxtHcm5,
        w->TxtGndTal5, w->TxtFrm2Ulke, w->TxtSts, w->TxtDYeri};
    const QList<QWidget*> keeping = {w->CmbFrm2, w->TxtFrm2, w->TxtFrm2Il, w->TxtKrn, w->TxtNo};
    const auto check = [&](QWidget* b, bool selects) {
        SCOPED_TRACE(b->objectName().toStdString());
        QLineEdit* e = editOf(b);
        ASSERT_NE(e, nullptr);
        e->setText("12");
        e->deselect();
        keys::focus(w->TxtEk2, Qt::OtherFocusReason);
        keys::focus(b, Qt::OtherFocusReason);
        EXPECT_EQ(e->selectedText(), selects ? "12" : "");
    };
    for (QWidget* b : selecting) check(b, true);
    for (QWidget* b : keeping) check(b, false);
}

TEST_F(CmrFields, TabRunsInTheWindowsOrder) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtAgr->setText("1");
    const QStringList expected = {
        "TxtCmrNo", "CmbGndAd", "TxtGndAdr", "CmbAlcAd", "TxtAlcAdr", "TxtYukYeri", "TxtBosYeri", "TxtEk1", "TxtEk2",
        "TxtEk3", "CmbPlk", "TxtAgr", "TxtYuk1", "TxtIst1", "TxtBrt1", "TxtHcm1", "TxtYuk2", "TxtIst2", "TxtBrt2",
        "TxtHcm2", "TxtYuk3", "TxtIst3", "TxtBrt3", "TxtHcm3", "TxtGndTal1", "TxtGndTal2", "TxtGndTal3", "TxtDYeri",
        "DtDTrh", "BtnKyt", "StyleButon2", "BtnYeni", "StyleButon1", "BtnSil", "Command3", "TxtNo", "TxtGndTal4",
        "TxtGndTal5", "TxtHcm5", "TxtBrt5", "TxtIst5", "TxtYuk5", "TxtHcm4", "TxtBrt4", "TxtIst4", "TxtYuk4", "TxtKrn",
        "TxtSts", "TxtFrm2", "CmbFrm2", "TxtGndIl", "TxtGndUlke", "TxtAlcIl", "TxtAlcUlke", "TxtFrm2Il", "TxtFrm2Ulke"};
    keys::focus(w->TxtCmrNo);
    QStringList seen{focusedBox()};
    for (int i = 1; i < expected.size(); ++i) {
        keys::press(Qt::Key_Tab);
        keys::settle();
        seen << focusedBox();
    }
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
}

// The number boxes take the keys of a number only: what a letter would have
// spoiled is refused as it is typed (a letter ends the number, blanks are
// ignored), so leaving them raises no message that would take the keys typed
// on; a box left empty reads 0, and typed text that is still no number stays
// as typed, for the save to refuse.
TEST_F(CmrFields, TheWeightTakesOnlyANumberAndIsCheckedOnLeaving) {
    struct Case {
        QString typed, shown;
    };
    // Letters typed over the selection are refused: the text stays as it was ("abc" after "").
    const QList<Case> cases = {
        {"", "0"},          {"abc", "0"},          {"12 kg", "12"},  {"12,50", "12,5"}, {"007", "7"},
        {"-3", "-3"},       {"1.234,5", "1234,5"}, {" 8 ", "8"},  {"1 500", "1500"}, {"-", "-"},
        {"80m3", "80"},     {"1,2,5", "1,2,5"},
    };
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        messages.clear();
        keys::retype(w->TxtAgr, k.typed);
        keys::press(Qt::Key_Tab);
        keys::settle();
        EXPECT_EQ(w->TxtAgr->text(), k.shown);
        EXPECT_EQ(messages.texts(), QStringList{});
        EXPECT_EQ(focusedBox(), "TxtYuk1") << "the focus goes on where it was going";
    }
    // Text that did not come from the keys (a paste) stays too, and the save refuses it.
    messages.clear();
    keys::retype(w->TxtAgr, "");
    w->TxtAgr->insert("12 kg");
    keys::press(Qt::Key_Tab);
    keys::settle();
    EXPECT_EQ(w->TxtAgr->text(), "12 kg");
    EXPECT_EQ(messages.texts(), QStringList{});
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Değer Giriniz."});
    EXPECT_EQ(focusedBox(), "TxtAgr");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM CMR"), QStringList{"0"});
}

// Each volume box takes a number only and reformats it on leaving; an empty one stays empty.
TEST_F(CmrFields, EachVolumeTakesOnlyANumber) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    for (ui::TextBox* b : {w->TxtHcm1, w->TxtHcm2, w->TxtHcm3, w->TxtHcm4, w->TxtHcm5}) {
        SCOPED_TRACE(b->objectName().toStdString());
        keys::retype(b, "2,50");
        keys::focus(w->TxtEk1);
        EXPECT_EQ(b->text(), "2,5");
        keys::retype(b, "");
        keys::type("iki");
        EXPECT_EQ(b->text(), "");
        keys::focus(w->TxtEk1);
        EXPECT_EQ(b->text(), "");
        keys::retype(b, "3 m3");
        keys::press(Qt::Key_Backspace);
        keys::type("4");
        EXPECT_EQ(b->text(), "4") << "after Backspace the box takes digits again";
        keys::focus(w->TxtEk1);
        keys::focus(b, Qt::MouseFocusReason);
        keys::press(Qt::Key_End);
        keys::type("5");
        EXPECT_EQ(b->text(), "45") << "coming back, the box takes digits again";
        keys::focus(w->TxtEk1);
        b->setText("");
    }
    EXPECT_EQ(messages.texts(), QStringList{});
}

class HumanTyping : public CmrFields {
protected:
    ~HumanTyping() override { messages.showBoxes(false); }
};

// A person types a volume with its unit, Enter, and types on into the next
// goods line at once: every key after the number lands in the next line, and
// nothing meets a message.
TEST_F(HumanTyping, CmrNumberBoxesLoseNoKeyTypedOn) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    struct Case {
        ui::TextBox *box, *next;
    };
    const QList<Case> cases = {
        {w->TxtHcm1, w->TxtYuk2},
        {w->TxtHcm2, w->TxtYuk3},
        {w->TxtHcm3, w->TxtGndTal1},
        {w->TxtAgr, w->TxtYuk1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box->objectName().toStdString());
        keys::Typist t;
        t.focus(k.box).type("80 m3").press(Qt::Key_Return).type("Kapıkule gümrüğünden çıkış").run();
        EXPECT_EQ(t.into(), QStringLiteral("%1=[focus %1]80 m3[Enter]|%2=Kapıkule gümrüğünden çıkış")
                                .arg(k.box->objectName(), k.next->objectName()));
        EXPECT_EQ(k.box->text(), "80");
        EXPECT_EQ(k.next->text(), "Kapıkule gümrüğünden çıkış");
    }
    // Passing an empty weight by Enter and typing on loses nothing either.
    w->TxtAgr->setText("");
    keys::Typist t;
    t.focus(w->TxtAgr).press(Qt::Key_Return).press(Qt::Key_End).type(" ek").run();
    EXPECT_EQ(w->TxtAgr->text(), "0");
    EXPECT_EQ(w->TxtYuk1->text(), "Kapıkule gümrüğünden çıkış ek");
    EXPECT_EQ(messages.texts(), QStringList{});
    messages.showBoxes(false).agreeToAll();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT Yuklu_Agr, Yuk_Hcm1, Yuk_Hcm2, Yuk_Hcm3, Yuk1, Yuk2, Gon_Talimat1 FROM CMR"),
              QStringList{"0|80|80|80|Kapıkule gümrüğünden çıkış ek|Kapıkule gümrüğünden çıkış|"
                          "Kapıkule gümrüğünden çıkış"});
}

// Typed texts that are still no number ("12.500.5", "80-", "1,2,5"), Enter, and
// the next goods line typed at once: every key lands where it was typed, the
// box keeps its text, and "Kayıt" refuses it in its box with its message; put
// right, the note is stored with the number.
TEST_F(HumanTyping, CmrNumberBoxesKeepTextThatIsNoNumberAndTheSaveRefusesIt) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    struct Case {
        ui::TextBox *box, *next;
        const char *typed, *message, *fixed, *stored;
    };
    const QList<Case> cases = {
        {w->TxtAgr, w->TxtYuk1, "12.500.5", "Lütfen Geçerli Değer Giriniz.", "12.500,5", "12500,5"},
        {w->TxtHcm1, w->TxtYuk2, "80-", "Lütfen Sayısal Değer Giriniz.", "80", "80"},
        {w->TxtHcm2, w->TxtYuk3, "1,2,5", "Lütfen Sayısal Değer Giriniz.", "1,25", "1,25"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        messages.clear();
        keys::Typist t;
        t.focus(k.box).type(k.typed).press(Qt::Key_Return).type("Tekstil").run();
        EXPECT_EQ(t.into(), QStringLiteral("%1=[focus %1]%2[Enter]|%3=Tekstil")
                                .arg(k.box->objectName(), QString(k.typed), k.next->objectName()));
        EXPECT_EQ(k.box->text(), k.typed);
        EXPECT_EQ(k.next->text(), "Tekstil");
        EXPECT_EQ(messages.texts(), QStringList{});

        keys::Typist save;
        save.click(w->BtnKyt).press(Qt::Key_Return).press(Qt::Key_End).type("0").run();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(k.box->text(), QString(k.typed) + "0") << "the box has the focus back, the key typed on is in it";
        EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM CMR"), QStringList{"0"});
        keys::retype(k.box, k.fixed);
        k.next->setText(QString());
    }
    messages.clear();
    keys::Typist save;
    save.click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(rowsOf("SELECT Yuklu_Agr, Yuk_Hcm1, Yuk_Hcm2 FROM CMR"), QStringList{"12500,5|80|1,25"});
}

}  // namespace
