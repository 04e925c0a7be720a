// The carnet register and the AVIS notice typed at a person's pace: each key
// sent when the one before it has been handled (support/platform/typist.h).
#include "documents/carnets/AVIS.h"
#include "documents/carnets/KARNETANIM.h"
#include "documentwindows.h"
#include "support/platform/typist.h"

namespace {

class HumanTyping : public DocumentWindows {
protected:
    ~HumanTyping() override { messages.showBoxes(false).agreeToAll(); }
    void addVehicle(const QString& plate) {
        c().execute("INSERT INTO Arac_Tanim (Plaka, Dorse, Sil) VALUES (?, 0, 0)", {plate});
    }
};

// Opened from the dashboard, the register takes the first keys into "Karne
// No."; Enter goes on to the plate, so the plate never joins the number.
// After "Kaydet" and its message the caret waits in the number again: the
// next number typed is the next carnet, added beside the one saved.
TEST_F(HumanTyping, TheCarnetRegisterOpensOnTheNumberAndEnterGoesOnToThePlate) {
    logInWith(QStringLiteral("KARNETANIM"), 1, 1);
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { pressOnDashboard(&MAIN::StyleButon8); }).type("XT45123456").press(Qt::Key_Return);
    t.type("41 ABC 123").press(Qt::Key_Return).type("41 DR 12").run();
    EXPECT_EQ(t.into(), "TxtKrn=XT45123456[Enter]|CmbPlk=41 ABC 123[Enter]|CmbDrs=41 DR 12");
    auto* w = ui::forms().find<KARNETANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtKrn->text(), "XT45123456");
    EXPECT_EQ(w->CmbPlk->text(), "41 ABC 123");
    EXPECT_EQ(w->CmbDrs->text(), "41 DR 12");

    keys::Typist next;
    next.click(w->BtnKyt).press(Qt::Key_Return).type("TIR-4456").press(Qt::Key_Return).type("41 XY 9");
    next.click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(next.into(), "BtnKyt=[click BtnKyt]|message box=[Enter]|TxtKrn=TIR-4456[Enter]|CmbPlk=41 XY 9|"
                           "BtnKyt=[click BtnKyt]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı.", "Kayıt İşlemi Tamamlandı."}));
    EXPECT_EQ(rowsOf("SELECT Karne_No, Plaka, Dorse_Plaka FROM Karne_Tanim ORDER BY ID"),
              QStringList({"XT45123456|41 ABC 123|41 DR 12", "TIR-4456|41 XY 9|41 DR 12"}));
}

// "Anadolu" Enter in "GÖNDEREN": the listed title it begins is taken and the
// receiver typed next goes into "ALICI". Saved, the notice is stored as typed,
// and the next one typed after "Yeni" is added beside it.
TEST_F(HumanTyping, TheAvisSenderCompletesOnEnterAndMovesOnToTheReceiver) {
    c().execute("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                "('0001', 'Anadolu Lojistik', 'ANADOLU LOJİSTİK A.Ş.', 120, '01', 0)");
    logInWith(QStringLiteral("AVIS"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon7);
    auto* w = ui::forms().find<AVIS>();
    ASSERT_NE(w, nullptr);
    // The dashboard's Enter on opening left the clerk in the empty sender.
    EXPECT_EQ(keys::focused(), w->CmbFrm);
    messages.showBoxes();
    keys::Typist t;
    t.type("Anadolu").press(Qt::Key_Return).type("Müller GmbH").press(Qt::Key_Return).type("Teslim").run();
    EXPECT_EQ(t.into(), "CmbFrm=Anadolu[Enter]|CmbTo=Müller GmbH[Enter]|TxtInf=Teslim");
    EXPECT_EQ(w->CmbFrm->text(), "Anadolu Lojistik");
    EXPECT_EQ(w->CmbTo->text(), "Müller GmbH");
    EXPECT_TRUE(messages.texts().isEmpty());

    // "Kayıt" stores the notice as typed; "Yeni" leaves the clerk in the
    // sender of the next one, which is stored beside it.
    keys::Typist next;
    next.click(w->BtnKyt).press(Qt::Key_Return);
    next.click(w->BtnYeni).type("Müller GmbH").press(Qt::Key_Return).type("Anadolu Lojistik").press(Qt::Key_Return);
    next.type("İade").click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(next.into(), "BtnKyt=[click BtnKyt]|message box=[Enter]|BtnYeni=[click BtnYeni]|"
                           "CmbFrm=Müller GmbH[Enter]|CmbTo=Anadolu Lojistik[Enter]|TxtInf=İade|"
                           "BtnKyt=[click BtnKyt]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı.", "Kayıt İşlemi Tamamlandı."}));
    EXPECT_EQ(rowsOf("SELECT absender, emppfanger, infarmation FROM Avis ORDER BY ID"),
              QStringList({"Anadolu Lojistik|Müller GmbH|Teslim", "Müller GmbH|Anadolu Lojistik|İade"}));
}

// A carnet may leave its dates out: a date typed by mistake is typed away
// (Backspace to nothing, Tab on), said nowhere, and saved as none.
TEST_F(HumanTyping, ACarnetDateTypedAwayIsSavedAsNone) {
    logInWith(QStringLiteral("KARNETANIM"), 1, 1);
    messages.showBoxes();
    KARNETANIM* w = nullptr;
    keys::Typist t;
    t.then([&] {
        pressOnDashboard(&MAIN::StyleButon8);
        w = ui::forms().find<KARNETANIM>();
    });
    t.type("XT1").press(Qt::Key_Return).type("41 ABC 123").run();
    ASSERT_NE(w, nullptr);
    keys::Typist away;
    away.focus(w->DtBit);
    for (int i = 0; i < 10; ++i) away.press(Qt::Key_Backspace);
    away.press(Qt::Key_Tab).click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."}) << away.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT Karne_No, Bit_Trh IS NULL, Bas_Trh IS NULL FROM Karne_Tanim"), QStringList{"XT1|1|0"});
}

}  // namespace
