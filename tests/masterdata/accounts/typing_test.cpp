// The account and item cards typed at a person's pace: each key sent when the
// one before it has been handled, messages shown as real boxes that the next
// keys meet (support/platform/typist.h).
#include "itemwindows.h"
#include "shell/MDIForm1.h"
#include "support/platform/typist.h"

namespace {

class HumanTyping : public ItemWindows {
protected:
    // The session ends as the person ends it: a card left half typed asks, "Evet".
    ~HumanTyping() override { messages.showBoxes(false).agreeToAll(); }
    QString item(const QString& code) {
        return c().scalar("SELECT Stok_Kodu || '|' || Stok_Adi || '|' || Stok_Grubu || '|' || Birim1 || '|' || KDV "
                          "FROM Stok_Tanim WHERE Stok_Kodu = ? AND Sil = 0",
                          {code})
            .toString();
    }
};

// A new code, Enter, the name, Enter: the code stays, the name goes into "Hizmet
// Adı", and Enter walks the card on to "Kaydet", which Enter presses.
TEST_F(HumanTyping, TheItemCardKeepsANewCodeAndEnterWalksItToKaydet) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->STOKKODTEXT).type("H01").press(Qt::Key_Return).type("NAKLİYE").press(Qt::Key_Return);
    t.type("31").press(Qt::Key_Return).type("ADET").press(Qt::Key_Return).type("18").press(Qt::Key_Return);
    t.press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(t.into(), "STOKKODTEXT=[focus STOKKODTEXT]H01[Enter]|STOKADTEXT=NAKLİYE[Enter]|GRUPCOMBO=31[Enter]|"
                        "BIRIM1COMBO=ADET[Enter]|KDVCOMBO=18[Enter]|KAYDET=[Enter]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(item("H01"), "H01|NAKLİYE|31|ADET|18.0");
}

// Enter on a stored code loads the item and goes on to its name.
TEST_F(HumanTyping, TheItemCardLoadsAStoredCodeAndGoesOnToItsName) {
    addItem("MOT", {{"Stok_Adi", "MOTORİN"}});
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->STOKKODTEXT).type("MOT").press(Qt::Key_Return).press(Qt::Key_End).type(" 10PPM").run();
    EXPECT_EQ(t.into(), "STOKKODTEXT=[focus STOKKODTEXT]MOT[Enter]|STOKADTEXT=[End] 10PPM");
    EXPECT_EQ(w->STOKADTEXT->text(), "MOTORİN 10PPM");
    EXPECT_EQ(w->SIDTEXT->text(), sidOf("MOT"));
}

// "0007" Enter "ADI": the code stays the code and the title goes into "Ünvan".
TEST_F(HumanTyping, TheAccountCardsCodeEnterGoesOnToTheTitle) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->MID2TEXT).type("0007").press(Qt::Key_Return).type("ADI").run();
    EXPECT_EQ(t.into(), "MID2TEXT=[focus MID2TEXT]0007[Enter]|UNVANTEXT=ADI");
    EXPECT_EQ(w->MID2TEXT->text(), "0007");
    EXPECT_EQ(w->UNVANTEXT->text(), "ADI");
}

// A city its country lacks: its message meets the first "Kaydet" click, and
// a second "Kaydet" is refused naming the city, so nothing is said saved while
// "İl" shows a city the card would not keep. Added in "Şehirler", it is kept.
TEST_F(HumanTyping, AnAccountCardIsNeverSavedWithoutTheCityItShows) {
    addCountry("49", "ALMANYA");
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TAMUNVANTEXT, "BERLIN SPEDITION GMBH");
    keys::retype(w->CARITURCOMBO, "120   ALICILAR");
    leaveTo(w->UNVANTEXT);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbUlke).type("ALMANYA").focus(w->ILCOMBO).type("BERLİN");
    t.click(w->KAYDET).press(Qt::Key_Return).click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen Şehir Tanımı Bulunamadı.", "Seçilen Şehir Tanımı Bulunamadı."}));
    EXPECT_EQ(w->ILCOMBO->text(), "BERLİN");
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Hesaplar WHERE TAMUNVAN = 'BERLIN SPEDITION GMBH'").toInt(), 0);

    addCity("49", "BERLİN", "D02");
    messages.clear();
    keys::Typist again;
    again.focus(w->CmbUlke).focus(w->ILCOMBO).type("BERLİN").click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(c().scalar("SELECT Ulke || '|' || Sehir FROM Hesaplar WHERE TAMUNVAN = 'BERLIN SPEDITION GMBH'").toString(),
              "49|D02");
}

// "Müşteri Tanımları" pressed again on a half-typed card asks before "Yeni"
// empties it; "Hayır" keeps the card and the clerk types on in it.
TEST_F(HumanTyping, TheAccountCardOpenedAgainAsksBeforeEmptyingAHalfTypedCard) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type("ANKARA").then([this] { frame->MUSTERI->trigger(); }).press(Qt::Key_Escape).press(Qt::Key_End);
    t.type(" NAKLİYAT").run();
    EXPECT_EQ(t.into(), "UNVANTEXT=ANKARA|message box=[Esc]|UNVANTEXT=[End] NAKLİYAT");
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->UNVANTEXT->text(), "ANKARA NAKLİYAT");
}

}  // namespace
