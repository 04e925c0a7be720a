// The account and item cards typed at a person's pace: each key sent when the
// one before it has been handled, messages shown as real boxes that the next
// keys meet (support/platform/typist.h).
#include "itemwindows.h"
#include "masterdata/accounts/cardquestion.h"
#include "shell/MDIForm1.h"
#include <QImage>
#include <QPixmap>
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

// Enter on a stored code loads the item and goes on to its name; saved, the
// stored item takes the name typed.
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
    // Enter walks the rest to "Kaydet", which Enter presses: the stored item
    // takes the name typed, and no other item is made.
    const QString stored = item("MOT");
    keys::Typist save;
    save.press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return);
    save.press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_TRUE(save.into().endsWith("KAYDET=[Enter]|message box=[Enter]")) << save.into().toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(item("MOT"), QString(stored).replace("MOTORİN", "MOTORİN 10PPM"));
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Stok_Tanim WHERE Sil = 0").toInt(), 1);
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

// A title typed first, then a code no card has and Enter: the title stays, the
// code is kept for the new card and Enter goes on past the title, so the full
// title lands in its box. A stored card's code loads the card over the typing.
TEST_F(HumanTyping, ANewCodeKeepsTheTitleTypedBeforeIt) {
    addAccount("0007", "S7", "SAKLI YEDİ LTD.", "SAKLI");
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type("ANKARA NAK").focus(w->MID2TEXT).type("A01").press(Qt::Key_Return).type("ANKARA NAKLİYAT A.Ş.").run();
    EXPECT_EQ(t.into(), "UNVANTEXT=ANKARA NAK|MID2TEXT=[focus MID2TEXT]A01[Enter]|TAMUNVANTEXT=ANKARA NAKLİYAT A.Ş.");
    EXPECT_EQ(w->MID2TEXT->text(), "A01");
    EXPECT_EQ(w->UNVANTEXT->text(), "ANKARA NAK");
    EXPECT_TRUE(w->DUZENLE->text().isEmpty());
    EXPECT_TRUE(w->hasUnsavedEdits());
    EXPECT_TRUE(messages.texts().isEmpty());

    // Another code no card has: still the same new card, nothing wiped.
    keys::Typist other;
    other.focus(w->MID2TEXT).press(Qt::Key_End).type("2").press(Qt::Key_Return).run();
    EXPECT_EQ(w->MID2TEXT->text(), "A012");
    EXPECT_EQ(w->UNVANTEXT->text(), "ANKARA NAK");
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "ANKARA NAKLİYAT A.Ş.");

    // A stored card's code asks before the stored card takes the typing's
    // place; "Evet", chosen (the default is "Hayır"), shows it. A new code
    // after it empties the card.
    keys::Typist stored;
    stored.focus(w->MID2TEXT).press(Qt::Key_Home).press(Qt::Key_End, Qt::ShiftModifier).type("S7");
    stored.press(Qt::Key_Return).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{accounts::OtherCardQuestion}) << stored.into().toStdString();
    EXPECT_EQ(w->UNVANTEXT->text(), "SAKLI");
    EXPECT_EQ(w->DUZENLE->text(), "0007");
    keys::Typist fresh;
    fresh.focus(w->MID2TEXT).press(Qt::Key_Home).press(Qt::Key_End, Qt::ShiftModifier).type("B01");
    fresh.press(Qt::Key_Return).type("BURSA").run();
    EXPECT_EQ(w->DUZENLE->text(), "");
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "");
    EXPECT_EQ(w->UNVANTEXT->text(), "BURSA");
}

// "Hayır" to the question of "Yeni" pressed again from the menu: the clerk types
// on in the box and at the place they were, nothing selected or replaced.
TEST_F(HumanTyping, NoToTheNewCardQuestionKeepsTheFocusWhereItWas) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type("ANKARA").focus(w->TAMUNVANTEXT).type("ANKARA NAK");
    t.then([this] { frame->MUSTERI->trigger(); }).press(Qt::Key_Escape);
    t.type("LİYAT").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->UNVANTEXT->text(), "ANKARA");
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "ANKARA NAKLİYAT");

    // "Yeni" clicked: the same, in the box the clerk had left for the button.
    messages.clear();
    keys::Typist click;
    click.focus(w->VDTEXT).type("ULU").click(w->YENI).press(Qt::Key_Escape).type("S").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->VDTEXT->text(), "ULUS");
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "ANKARA NAKLİYAT");
}

// A city added in "Şehir Bilgileri" after the card refused it: the card takes it
// without the country chosen again, by "Kaydet" alone or from the city list.
TEST_F(HumanTyping, ACityAddedMeanwhileIsTakenWithoutChoosingTheCountryAgain) {
    addCountry("49", "ALMANYA");
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TAMUNVANTEXT, "MÜNCHEN SPEDITION GMBH");
    keys::retype(w->CARITURCOMBO, "120   ALICILAR");
    leaveTo(w->UNVANTEXT);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbUlke).type("ALMANYA").focus(w->ILCOMBO).type("MÜNİH");
    t.click(w->KAYDET).press(Qt::Key_Return).click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen Şehir Tanımı Bulunamadı.", "Seçilen Şehir Tanımı Bulunamadı."}));

    addCity("49", "MÜNİH", "D09");
    messages.clear();
    keys::Typist again;
    again.click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(c().scalar("SELECT Ulke || '|' || Sehir FROM Hesaplar WHERE TAMUNVAN = 'MÜNCHEN SPEDITION GMBH'").toString(),
              "49|D09");
    // Its list offers it at the next visit, the text in the box kept.
    leaveTo(w->ILCOMBO);
    EXPECT_TRUE(items(w->ILCOMBO).contains("MÜNİH"));
    EXPECT_EQ(w->ILCOMBO->text(), "MÜNİH");
}

// The card typed top to bottom with Enter after each field: "Yetkili Adı"
// Enter goes on to "Adres" over the VAT tick box (a space of the address
// toggled the tick, the address lost), and Enter walks the page on to
// "Kaydet", which Enter presses. The card is stored as typed, VAT unticked.
TEST_F(HumanTyping, EnterWalksTheAccountCardFromTheContactOverTheTickBoxToKaydet) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->MID2TEXT).type("C01").press(Qt::Key_Return).type("ANKARA NAK").press(Qt::Key_Return);
    t.type("ANKARA NAKLİYAT A.Ş.").press(Qt::Key_Return).type("ULUS").press(Qt::Key_Return);
    t.type("1234567890").press(Qt::Key_Return).type("120").press(Qt::Key_Return).press(Qt::Key_Return);
    t.press(Qt::Key_Return).type("AHMET YILMAZ").press(Qt::Key_Return).type("Mecidiyeköy Yolu No 5");
    t.press(Qt::Key_Return).press(Qt::Key_Return).type("İSTANBUL").press(Qt::Key_Return).type("Şişli");
    for (int field = 0; field < 7; ++field) t.press(Qt::Key_Return);
    t.press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(t.into(), "MID2TEXT=[focus MID2TEXT]C01[Enter]|UNVANTEXT=ANKARA NAK[Enter]|"
                        "TAMUNVANTEXT=ANKARA NAKLİYAT A.Ş.[Enter]|VDTEXT=ULUS[Enter]|VNTEXT=1234567890[Enter]|"
                        "CARITURCOMBO=120[Enter]|GRUPCOMBO=[Enter]|PARACOMBO=[Enter]|YETKILITEXT=AHMET YILMAZ[Enter]|"
                        "ADRTEXT=Mecidiyeköy Yolu No 5[Enter]|CmbUlke=[Enter]|ILCOMBO=İSTANBUL[Enter]|"
                        "ILCETEXT=Şişli[Enter]|EMAILTEXT=[Enter]|WEBTEXT=[Enter]|TEL1TEXT=[Enter]|TEL2TEXT=[Enter]|"
                        "FAXTEXT=[Enter]|GSMTEXT=[Enter]|KAYDET=[Enter]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(c().scalar("SELECT MID2 || '|' || UNVAN || '|' || YETKILI || '|' || Adres || '|' || Sehir || '|' || KDV "
                         "FROM Hesaplar WHERE MID2 = 'C01' AND Sil = 0")
                  .toString(),
              "C01|ANKARA NAK|AHMET YILMAZ|Mecidiyeköy Yolu No 5|34|0");
}

// Enter on the tick box itself (reached by Tab) goes on to the shown page's
// first field; from a page's last field it goes to "Kaydet".
TEST_F(HumanTyping, EnterOnTheTickBoxAndOnEachPagesLastFieldGoesOn) {
    struct Case {
        int page;
        const char* first;
        const char* last;
    } const cases[] = {{0, "ADRTEXT", "GSMTEXT"}, {1, "YTLBORC", "DVZ2ALACAK"}, {3, "ISKTEXT1", "ISKTEXT3"}};
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.page);
        w->TabKontrol1->setTab(k.page);
        w->KDV->setValue(0);
        keys::settle();
        auto* last = w->findChild<QWidget*>(QLatin1String(k.last));
        ASSERT_NE(last, nullptr);
        keys::Typist t;
        t.focus(w->YETKILITEXT).press(Qt::Key_Tab).press(Qt::Key_Space).press(Qt::Key_Return).focus(last);
        t.press(Qt::Key_Return).run();
        EXPECT_EQ(t.into(), QStringLiteral("YETKILITEXT=[focus YETKILITEXT][Tab]|KDV= [Enter]|%1=[focus %1][Enter]")
                                .arg(QLatin1String(k.last)));
        EXPECT_EQ(keys::focusedName(), "KAYDET");
        EXPECT_EQ(w->KDV->value(), 1);
        keys::Typist back;
        back.focus(w->KDV).press(Qt::Key_Return).run();
        EXPECT_EQ(keys::focusedName(), QLatin1String(k.first));
    }
}

// "Hayır" to the "Yeni" question from the class or group combo: the focus
// goes back into that combo, the caret where it was, and the clerk types on
// there (it went to the last text box typed in). The same for the "Yeni"
// button clicked and for the menu item pressed again.
TEST_F(HumanTyping, NoToTheNewCardQuestionKeepsTheFocusInACombo) {
    addClass(320, "SATICILAR", 1);
    struct Case {
        const char* combo;
        bool byMenu;
    } const cases[] = {{"CARITURCOMBO", true}, {"GRUPCOMBO", true}, {"CARITURCOMBO", false}, {"GRUPCOMBO", false}};
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.combo) + (k.byMenu ? " menu" : " button"));
        auto* combo = w->findChild<ui::ComboBox*>(QLatin1String(k.combo));
        ASSERT_NE(combo, nullptr);
        messages.clear();
        // The previous case's text names no class or group: emptied, so that
        // leaving its box says nothing here.
        for (ui::ComboBox* b : {w->CARITURCOMBO, w->GRUPCOMBO}) b->setText(QString());
        keys::Typist t;
        t.focus(w->UNVANTEXT).press(Qt::Key_End).type("X").focus(combo).press(Qt::Key_A, Qt::ControlModifier);
        t.press(Qt::Key_Delete).type("ÖZEL");
        if (k.byMenu) t.then([this] { frame->MUSTERI->trigger(); });
        else t.click(w->YENI);
        t.press(Qt::Key_Escape).type(" 2").run();
        EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
        EXPECT_EQ(combo->text(), "ÖZEL 2");
        EXPECT_EQ(keys::focusedName(), QLatin1String(k.combo));
    }
}

}  // namespace

namespace {

// "Yeni" after a stored item: the new code typed at once lands in "Hizmet
// Kodu" and its Enter goes on to the name; nothing presses "Yeni" again.
// Saved, it is a new item beside the one shown before.
TEST_F(HumanTyping, TheItemCardsYeniLeavesTheClerkInTheCode) {
    addItem("MOT", {{"Stok_Adi", "MOTORİN"}});
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "MOT");
    messages.showBoxes();
    keys::Typist t;
    t.click(w->YENI).type("H02").press(Qt::Key_Return).type("NAKLİYE").run();
    EXPECT_EQ(t.into(), "YENI=[click YENI]|STOKKODTEXT=H02[Enter]|STOKADTEXT=NAKLİYE");
    EXPECT_EQ(w->STOKKODTEXT->text(), "H02");
    EXPECT_EQ(w->STOKADTEXT->text(), "NAKLİYE");
    EXPECT_TRUE(messages.texts().isEmpty());
    // Walked on to "Kaydet" and saved, the new item stands beside the one shown before.
    const QString before = item("MOT");
    keys::Typist save;
    save.press(Qt::Key_Return).type("31").press(Qt::Key_Return).type("ADET").press(Qt::Key_Return);
    save.type("18").press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << save.into().toStdString();
    EXPECT_EQ(item("H02"), "H02|NAKLİYE|31|ADET|18.0");
    EXPECT_EQ(item("MOT"), before);
}

}  // namespace

namespace {

// "Cari Türü" and "Grup" left with a text that names nothing say so at once,
// in their own box, as the voucher windows' list boxes do; a text that begins
// an item is completed to it. "Kaydet" is no longer the first to tell.
TEST_F(HumanTyping, TheClassAndGroupBoxesRefuseATextThatNamesNothingWhenLeft) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CARITURCOMBO).press(Qt::Key_A, Qt::ControlModifier).type("999").press(Qt::Key_Return);
    t.press(Qt::Key_Return);   // the message's OK
    t.press(Qt::Key_A, Qt::ControlModifier).type("120").press(Qt::Key_Return);
    t.press(Qt::Key_A, Qt::ControlModifier).type("77").press(Qt::Key_Return);
    t.press(Qt::Key_Return);   // the message's OK
    t.run();
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Cari Türünü Seçiniz", "Lütfen Cari Grubunu Seçiniz"}))
        << t.into().toStdString();
    EXPECT_TRUE(w->CARITURCOMBO->text().startsWith("120   ")) << w->CARITURCOMBO->text().toStdString();
    EXPECT_EQ(w->GRUPCOMBO->text(), "77");
    EXPECT_EQ(keys::focusedName(), "GRUPCOMBO") << t.into().toStdString();
}

}  // namespace

namespace {

// The text the refusal names stands selected in its box, so the correction
// typed at once takes its place ("120" after "999", "01" after "77"), as a
// person types it without Ctrl+A.
TEST_F(HumanTyping, ACorrectionTypedAtOnceReplacesTheTextTheClassOrGroupBoxRefused) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CARITURCOMBO).press(Qt::Key_A, Qt::ControlModifier).type("999").press(Qt::Key_Return);
    t.press(Qt::Key_Return);   // the message's OK
    t.type("120").press(Qt::Key_Return);
    t.press(Qt::Key_A, Qt::ControlModifier).type("77").press(Qt::Key_Return);
    t.press(Qt::Key_Return);   // the message's OK
    t.type("01").press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Cari Türünü Seçiniz", "Lütfen Cari Grubunu Seçiniz"}))
        << t.into().toStdString();
    EXPECT_TRUE(w->CARITURCOMBO->text().startsWith("120   ")) << w->CARITURCOMBO->text().toStdString();
    EXPECT_TRUE(w->GRUPCOMBO->text().startsWith("01")) << w->GRUPCOMBO->text().toStdString();
}

}  // namespace

namespace {

// A change typed on a loaded account card ("Fax No."), then another code typed
// into "Cari Kodu" with Enter: the card asks before that code's card takes its
// place. "Hayır" keeps the card with the change and its own code; "Evet" shows
// the other card.
TEST_F(HumanTyping, AChangeTypedOnAnAccountCardAsksBeforeAnotherCodeTakesItsPlace) {
    addAccount("0001", "A1", "BİRİNCİ LTD.", "BİRİNCİ");
    addAccount("0002", "A2", "İKİNCİ LTD.", "İKİNCİ");
    const struct {
        ui::Answer answer;
        const char* shown;   // the card shown afterwards, "0001" or "0002"
        const char* fax;     // its "Fax No."
    } cases[] = {
        {ui::Answer::No, "0001", "0212 555"},
        {ui::Answer::Yes, "0002", ""},
    };
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shown);
        keys::Typist load;
        load.focus(w->MID2TEXT).press(Qt::Key_A, Qt::ControlModifier).type("A1").press(Qt::Key_Return).run();
        ASSERT_EQ(w->DUZENLE->text(), "0001");
        messages.clear();
        messages.answer(k.answer);
        keys::Typist t;
        t.focus(w->FAXTEXT).type("0212 555");
        t.focus(w->MID2TEXT).press(Qt::Key_A, Qt::ControlModifier).type("A2").press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{accounts::OtherCardQuestion}) << t.into().toStdString();
        EXPECT_EQ(w->DUZENLE->text(), QString::fromUtf8(k.shown));
        EXPECT_EQ(w->MID2TEXT->text(), k.answer == ui::Answer::No ? "A1" : "A2");
        EXPECT_EQ(w->FAXTEXT->text(), QString::fromUtf8(k.fax));
        // Back to the card as stored, so that the next load asks nothing.
        w->FAXTEXT->setText(QString());
        keys::settle();
    }
}

// The same on the item card: its name changed, another code with Enter.
TEST_F(HumanTyping, AChangeTypedOnAnItemCardAsksBeforeAnotherCodeTakesItsPlace) {
    addItem("I1", {{"Stok_Adi", "BİRİNCİ MAL"}});
    addItem("I2", {{"Stok_Adi", "İKİNCİ MAL"}});
    const struct {
        ui::Answer answer;
        const char* shown;   // the code of the item shown afterwards
        const char* name;    // its name
    } cases[] = {
        {ui::Answer::No, "I1", "BİRİNCİ MAL EK"},
        {ui::Answer::Yes, "I2", "İKİNCİ MAL"},
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shown);
        keys::Typist load;
        load.focus(w->STOKKODTEXT).press(Qt::Key_A, Qt::ControlModifier).type("I1").press(Qt::Key_Return).run();
        ASSERT_EQ(w->SIDTEXT->text(), sidOf("I1"));
        messages.clear();
        messages.answer(k.answer);
        keys::Typist t;
        t.focus(w->STOKADTEXT).press(Qt::Key_End).type(" EK");
        t.focus(w->STOKKODTEXT).press(Qt::Key_A, Qt::ControlModifier).type("I2").press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{accounts::OtherCardQuestion}) << t.into().toStdString();
        EXPECT_EQ(w->SIDTEXT->text(), sidOf(QString::fromUtf8(k.shown)));
        EXPECT_EQ(w->STOKKODTEXT->text(), QString::fromUtf8(k.shown));
        EXPECT_EQ(w->STOKADTEXT->text(), QString::fromUtf8(k.name));
        // Back to the item as stored, so that the next load asks nothing.
        w->STOKADTEXT->setText(QStringLiteral("BİRİNCİ MAL"));
        keys::settle();
    }
}

// Nothing typed on the card shown: another code's Enter asks nothing.
TEST_F(HumanTyping, AnotherCodeOverAnUnchangedCardAsksNothing) {
    addAccount("0001", "A1", "BİRİNCİ LTD.", "BİRİNCİ");
    addAccount("0002", "A2", "İKİNCİ LTD.", "İKİNCİ");
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->MID2TEXT).type("A1").press(Qt::Key_Return).focus(w->YTLBORC).focus(w->ISKTEXT1);
    t.focus(w->MID2TEXT).press(Qt::Key_A, Qt::ControlModifier).type("A2").press(Qt::Key_Return).run();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(w->DUZENLE->text(), "0002");
}

// After "Kaydet" and the message's "Tamam" the caret waits where the window
// opens: the item card's code, whose Enter starts the next record, and nothing
// reaches "Kaydet" (whose Enter would save the emptied item card: "Lütfen
// Birim Seçiniz.", the name landing in "Birim"); the account card's title,
// where a title typed over the saved one begins the next card.
TEST_F(HumanTyping, AfterASaveTheNextRecordIsTypedWhereTheCardOpens) {
    addAccount("0002", "A2", "İKİNCİ LTD.", "İKİNCİ");
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->STOKKODTEXT).type("H01").press(Qt::Key_Return).type("NAKLİYE").press(Qt::Key_Return);
    t.type("31").press(Qt::Key_Return).type("ADET").press(Qt::Key_Return).type("18").press(Qt::Key_Return);
    t.press(Qt::Key_Return).press(Qt::Key_Return);   // "Kaydet", then the message's "Tamam"
    t.type("H02").press(Qt::Key_Return).type("DEPOLAMA").run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << t.into().toStdString();
    EXPECT_EQ(w->STOKKODTEXT->text(), "H02");
    EXPECT_EQ(w->STOKADTEXT->text(), "DEPOLAMA");
    EXPECT_EQ(w->BIRIM1COMBO->text(), "");
    w->unload();
    keys::settle();

    CARIKART* card = AccountWindows::openCard();
    ASSERT_NE(card, nullptr);
    messages.clear();
    keys::Typist a;
    a.focus(card->MID2TEXT).type("A2").press(Qt::Key_Return).focus(card->GSMTEXT).type("0532");
    a.press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return);   // to "Kaydet", it, "Tamam"
    a.type("MARMARA TAŞ").press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."}) << a.into().toStdString();
    EXPECT_TRUE(a.into().endsWith("message box=[Enter]|UNVANTEXT=MARMARA TAŞ[Enter]")) << a.into().toStdString();
    EXPECT_EQ(c().scalar("SELECT Gsm FROM Hesaplar WHERE MID1 = '0002'").toString(), "0532");
    EXPECT_EQ(c().scalar("SELECT UNVAN FROM Hesaplar WHERE MID1 = '0002'").toString(), "İKİNCİ");
    EXPECT_EQ(card->UNVANTEXT->text(), "MARMARA TAŞ");
    EXPECT_EQ(card->MID2TEXT->text(), "");
    EXPECT_EQ(card->DUZENLE->text(), "");   // a new card, the saved one left as saved
    EXPECT_EQ(card->GSMTEXT->text(), "");
}

// Enter from a page's last field puts the focus on the account card's "Kaydet"
// as Tab does, and the button shows it: it is drawn otherwise than unfocused
// (the next Enter saves).
TEST_F(HumanTyping, KaydetShowsTheFocusMarkWhenEnterPutTheFocusThere) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    const QImage unfocused = w->KAYDET->grab().toImage();
    QImage focused;
    keys::Typist t;
    t.focus(w->GSMTEXT).press(Qt::Key_Return).then([&] { focused = w->KAYDET->grab().toImage(); }).run();
    ASSERT_EQ(keys::focusedName(), "KAYDET");
    EXPECT_NE(focused, unfocused);
}

}  // namespace

namespace {

// "Cari Türü" typed and left by Enter puts its default group into "Grup"
// selected: a group code typed at once takes its place, and the card is
// saved under that group. Untouched, the default stays; a code typed after
// the default (a click put the caret there) wins over it too.
TEST_F(HumanTyping, AGroupCodeTypedOverTheFilledDefaultGroupIsTheCardsGroup) {
    addGroup(120, "02", "YURTİÇİ");
    const struct {
        const char* name;
        const char* code;
        bool clickToEnd;   // the caret put after the default by a click and End
        const char* group;
    } cases[] = {
        {"a code typed at once", "G1", false, "02"},
        {"Enter over the default", "G2", false, "01"},
        {"a code typed after the default", "G3", true, "02"},
    };
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        keys::Typist t;
        t.focus(w->MID2TEXT).type(k.code).press(Qt::Key_Return).press(Qt::Key_Return);
        t.type(QStringLiteral("GRUPLU CARİ %1").arg(k.code)).focus(w->CARITURCOMBO).type("120").press(Qt::Key_Return);
        if (k.clickToEnd) t.focus(w->GRUPCOMBO).press(Qt::Key_End);
        if (QLatin1String(k.group) != QLatin1String("01")) t.type(k.group);
        t.press(Qt::Key_Return).run();
        EXPECT_TRUE(w->GRUPCOMBO->text().startsWith(QLatin1String(k.group))) << w->GRUPCOMBO->text().toStdString();
        EXPECT_EQ(keys::focusedName(), "PARACOMBO") << t.into().toStdString();
        keys::Typist save;
        save.click(w->KAYDET).press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."}) << save.into().toStdString();
        EXPECT_EQ(c().scalar("SELECT Grupkod FROM Hesaplar WHERE MID2 = ? AND Sil = 0", {k.code}).toString(),
                  QLatin1String(k.group));
        keys::Typist fresh;
        fresh.click(w->YENI).run();
    }
}

// A new card's "Para Birimi" shows "YTL", put there by the program: a currency
// typed at once as the caret enters the box takes its place, and one typed
// after it (a click put the caret there) wins over it too.
TEST_F(HumanTyping, ACurrencyTypedOverTheFilledYTLIsTheCardsCurrency) {
    const struct {
        const char* name;
        const char* code;
        bool clickToEnd;
        const char* currency;
    } cases[] = {
        {"typed at once", "P1", false, "USD"},
        {"typed after the filled text", "P2", true, "EURO"},
        {"Enter over it", "P3", false, "YTL"},
    };
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        keys::Typist t;
        t.focus(w->MID2TEXT).type(k.code).press(Qt::Key_Return).press(Qt::Key_Return);
        t.type(QStringLiteral("DÖVİZLİ CARİ %1").arg(k.code)).focus(w->CARITURCOMBO).type("120").press(Qt::Key_Return);
        t.press(Qt::Key_Return);
        if (k.clickToEnd) t.focus(w->PARACOMBO).press(Qt::Key_End);
        if (QLatin1String(k.currency) != QLatin1String("YTL")) t.type(k.currency);
        t.press(Qt::Key_Return).run();
        EXPECT_EQ(w->PARACOMBO->text(), QLatin1String(k.currency)) << t.into().toStdString();
        keys::Typist save;
        save.click(w->KAYDET).press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."}) << save.into().toStdString();
        EXPECT_EQ(c().scalar("SELECT Para_Birim FROM Hesaplar WHERE MID2 = ? AND Sil = 0", {k.code}).toString(),
                  QLatin1String(k.currency));
        keys::Typist fresh;
        fresh.click(w->YENI).run();
    }
}

// After "Yeni" and its question the caret waits where the clerk types next:
// "Hayır" (the default) puts it back in the box typed in, where it was; "Evet" in the
// emptied code. A space typed at once never presses "Yeni" again.
TEST_F(HumanTyping, TheItemCardsYeniQuestionLeavesTheCaretWhereTheClerkTypesNext) {
    addItem("MOT", {{"Stok_Adi", "MOTORİN"}});
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "MOT");
    messages.showBoxes();
    keys::Typist no;
    no.focus(w->STOKADTEXT).press(Qt::Key_End).type(" X").click(w->YENI).press(Qt::Key_Escape).type(" 2").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->STOKADTEXT->text(), "MOTORİN X 2") << no.into().toStdString();
    EXPECT_EQ(keys::focusedName(), "STOKADTEXT");

    messages.clear();
    keys::Typist yes;
    yes.click(w->YENI).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).type("H 02").press(Qt::Key_Return).type("NAKLİYE").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion}) << yes.into().toStdString();
    EXPECT_EQ(w->STOKKODTEXT->text(), "H 02") << yes.into().toStdString();
    EXPECT_EQ(w->STOKADTEXT->text(), "NAKLİYE");
    EXPECT_TRUE(w->SIDTEXT->text().isEmpty());

    // After "Kaydet" the next item's code typed at once is that code.
    messages.clear();
    keys::Typist save;
    save.press(Qt::Key_Return).type("31").press(Qt::Key_Return).type("ADET").press(Qt::Key_Return);
    save.type("18").press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return);
    save.type("H 03").press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << save.into().toStdString();
    EXPECT_EQ(item("H 02"), "H 02|NAKLİYE|31|ADET|18.0");
    EXPECT_EQ(w->STOKKODTEXT->text(), "H 03") << save.into().toStdString();
    EXPECT_EQ(keys::focusedName(), "STOKADTEXT");
}

// The account card likewise, after "Yeni" answered either way and after "Kaydet".
TEST_F(HumanTyping, TheAccountCardsYeniAndKaydetLeaveTheCaretWhereTheClerkTypesNext) {
    CARIKART* w = AccountWindows::openCard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist no;
    no.focus(w->TAMUNVANTEXT).type("ANKARA NAKLİYAT").click(w->YENI).press(Qt::Key_Escape).type(" A.Ş.").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "ANKARA NAKLİYAT A.Ş.") << no.into().toStdString();

    messages.clear();
    keys::Typist save;
    save.focus(w->CARITURCOMBO).type("120").press(Qt::Key_Return).click(w->KAYDET).press(Qt::Key_Return);
    save.type("MARMARA").focus(w->TAMUNVANTEXT).type("MARMARA TAŞIMACILIK").focus(w->CARITURCOMBO).type("120");
    save.press(Qt::Key_Return).click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı.", "Kayıt İşlemi Tamamlandı."}))
        << save.into().toStdString();
    EXPECT_TRUE(save.into().contains("message box=[Enter]|UNVANTEXT=MARMARA|")) << save.into().toStdString();
    // The next title typed after the save is the next card, added beside the saved one.
    QStringList cards;
    c().each("SELECT UNVAN, TAMUNVAN FROM Hesaplar WHERE TAMUNVAN IN ('ANKARA NAKLİYAT A.Ş.', 'MARMARA TAŞIMACILIK') "
             "ORDER BY MID1",
             {}, [&](const db::Row& r) { cards << r.text(0) + '|' + r.text(1); });
    EXPECT_EQ(cards, QStringList({"|ANKARA NAKLİYAT A.Ş.", "MARMARA|MARMARA TAŞIMACILIK"}));

    messages.clear();
    keys::Typist yes;
    yes.focus(w->UNVANTEXT).type("KISA").click(w->YENI).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).type("İZMİR LOJ").run();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion}) << yes.into().toStdString();
    EXPECT_EQ(w->UNVANTEXT->text(), "İZMİR LOJ") << yes.into().toStdString();
    EXPECT_TRUE(w->DUZENLE->text().isEmpty());
}

}  // namespace
