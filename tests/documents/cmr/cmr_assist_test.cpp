// The CMR window's help with the parties: completion of the name boxes, their
// own keys, the account lookup on leaving them, the country and terms lists;
// and the dashboard's opener under the four rights answers.
#include "cmrtest.h"
#include "platform/forms/controls.h"
#include "session/ADMINONAYI.h"
#include "shell/MAIN.h"

namespace {

QStringList itemsOf(ui::ComboBox* b) {
    QStringList l;
    for (int i = 0; i < b->listCount(); ++i) l << b->list(i);
    return l;
}

class CmrAssist : public CmrTest {
protected:
    CmrAssist() {
        addCountry("0049", "ALMANYA");
        addCountry("0043", "AVUSTURYA");
        addCountry("9001", "KAPIKULE GÜMRÜĞÜ", 1);
        addCity("0049", "M1", "MÜNİH");
    }
};

TEST_F(CmrAssist, NameBoxesCompleteAndBackspacePauses) {
    addAccount("1001", "XYZ", "", "", "");
    addAccount("1002", "ABC LTD", "", "", "");
    addAccount("1003", "ABC", "", "", "");
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbGndAd);
    keys::type("a");
    EXPECT_EQ(w->CmbGndAd->text(), "ABC LTD");
    EXPECT_EQ(w->CmbGndAd->selText(), "BC LTD");
    keys::type("b");
    EXPECT_EQ(w->CmbGndAd->selText(), "C LTD");
    w->TxtGndAdr->setText("Adres");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->CmbGndAd->text(), "ABC LT");
    EXPECT_EQ(w->TxtGndAdr->text(), "") << "Backspace empties the sender's address";
    keys::type("x");
    EXPECT_EQ(w->CmbGndAd->text(), "ABC LTx");

    // The receiver's address goes with a Backspace too.
    w->TxtAlcAdr->setText("Adres 2");
    keys::focus(w->CmbAlcAd);
    keys::type("x");
    EXPECT_EQ(w->CmbAlcAd->text(), "XYZ");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->TxtAlcAdr->text(), "");
    // A sender of blanks has no address at once.
    w->TxtGndAdr->setText("Adres 3");
    keys::retype(w->CmbGndAd, "  ");
    EXPECT_EQ(w->TxtGndAdr->text(), "");
}

// Leaving a name box fills an untouched party from its account, never with an
// empty value; the deleted accounts count, the titles go to SQL bound.
TEST_F(CmrAssist, LeavingANameBoxFillsTheUntouchedPartyFromItsAccount) {
    addAccount("1001", "ACME", "Acme Cad. 5", "0049", "M1");
    addAccount("1002", "ESKİ FİRMA", "Eski Sok. 1", "0043", "", 1);
    addAccount("1003", "ADRESSİZ", "", "0049", "M1");
    addAccount("1004", "O'NEIL & SONS", "Quay 3", "0043", "YOK");
    struct Case {
        const char* name;
        bool sender;
        QString title, address, city, place;    // typed before leaving
        QString wantAddress, wantCountry, wantCity, wantPlace;
    };
    const QList<Case> cases = {
        {"sender filled, loading address replaced", true, "ACME", "", "", "eski", "Acme Cad. 5", "ALMANYA", "MÜNİH",
         "Acme Cad. 5"},
        {"receiver filled into the unloading address", false, "ACME", "", "", "eski", "Acme Cad. 5", "ALMANYA",
         "MÜNİH", "Acme Cad. 5"},
        {"a city typed: nothing", true, "ACME", "", "KÖLN", "eski", "", "", "KÖLN", "eski"},
        {"an address typed: nothing", false, "ACME", "elle", "", "eski", "elle", "", "", "eski"},
        {"a deleted account is found", true, "ESKİ FİRMA", "", "", "", "Eski Sok. 1", "AVUSTURYA", "", "Eski Sok. 1"},
        {"an account without an address keeps the place", true, "ADRESSİZ", "", "", "eski", "", "ALMANYA", "MÜNİH",
         "eski"},
        {"an apostrophe in the title", false, "O'NEIL & SONS", "", "", "", "Quay 3", "AVUSTURYA", "", "Quay 3"},
        {"an unknown title", true, "KİMSE", "", "", "eski", "", "", "", "eski"},
    };
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.name != cases.first().name) messages.answer(ui::Answer::Yes);   // the last case's note is dropped
        keys::click(w->BtnYeni);
        // Something typed, so that the note is unsaved when the next case asks for a new one.
        keys::retype(w->TxtEk1, QStringLiteral("EK"));
        ui::ComboBox* name = k.sender ? w->CmbGndAd : w->CmbAlcAd;
        ui::TextBox* address = k.sender ? w->TxtGndAdr : w->TxtAlcAdr;
        ui::ComboBox* country = k.sender ? static_cast<ui::ComboBox*>(w->TxtGndUlke) : w->TxtAlcUlke;
        ui::ComboBox* city = k.sender ? static_cast<ui::ComboBox*>(w->TxtGndIl) : w->TxtAlcIl;
        ui::TextBox* place = k.sender ? w->TxtYukYeri : w->TxtBosYeri;
        address->setText(k.address);
        city->setText(k.city);
        place->setText(k.place);
        // Typed with completion paused, so the title stays as typed.
        keys::focus(name);
        ui::AutoCompleteSkip = 1;
        name->setText(k.title);
        keys::press(Qt::Key_Tab);
        keys::settle();
        EXPECT_EQ(address->text(), k.wantAddress);
        EXPECT_EQ(country->text(), k.wantCountry);
        EXPECT_EQ(city->text(), k.wantCity);
        EXPECT_EQ(place->text(), k.wantPlace);
    }
    ui::AutoCompleteSkip = 0;
    // Only "Yeni" asked, before each case but the first, since the last case's note was not saved.
    EXPECT_EQ(messages.texts(), QStringList(cases.size() - 1, QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt "
                                                                            "İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi "
                                                                            "Yapılsın mı?")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(CmrAssist, EnterAndRightArrowMoveToTheAddressThroughTheLookup) {
    addAccount("1001", "ACME", "Acme Cad. 5", "0049", "M1");
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbAlcAd);
    keys::type("ACME");
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->TxtAlcAdr);
    EXPECT_EQ(w->TxtAlcAdr->text(), "Acme Cad. 5");

    keys::focus(w->CmbGndAd);
    keys::type("ACME");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->TxtGndAdr);
    EXPECT_EQ(w->TxtGndUlke->text(), "ALMANYA");
    EXPECT_EQ(w->TxtBosYeri->text(), "Acme Cad. 5");
}

// Emptying the receiver empties its address; the sender's address stays.
TEST_F(CmrAssist, AnEmptiedReceiverLosesItsAddress) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    for (bool sender : {true, false}) {
        ui::ComboBox* name = sender ? w->CmbGndAd : w->CmbAlcAd;
        ui::TextBox* address = sender ? w->TxtGndAdr : w->TxtAlcAdr;
        name->setText("BİR FİRMA");
        address->setText("Adres");
        keys::focus(name);
        keys::press(Qt::Key_A, Qt::ControlModifier);
        keys::press(Qt::Key_Delete);
        keys::focus(w->TxtEk1);
        EXPECT_EQ(address->text(), sender ? "Adres" : "") << (sender ? "sender" : "receiver");
    }
}

TEST_F(CmrAssist, CountryListsLeaveOutCustomsAreasAndKeepTheTypedText) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    for (ui::ComboBox* box : {static_cast<ui::ComboBox*>(w->TxtGndUlke), static_cast<ui::ComboBox*>(w->TxtAlcUlke),
                              static_cast<ui::ComboBox*>(w->TxtFrm2Ulke)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        keys::focus(box);
        const QStringList items = itemsOf(box);
        EXPECT_EQ(items.mid(0, 3), (QStringList{"TÜRKİYE", "ALMANYA", "AVUSTURYA"}));
        EXPECT_FALSE(items.contains("KAPIKULE GÜMRÜĞÜ"));
        keys::type("Alm");
        EXPECT_EQ(box->text(), "Alm") << "no completion in a country box";
        keys::focus(w->TxtEk1);
        addCountry("Y-" + box->objectName(), "YENİ " + box->objectName());
        keys::focus(box);
        EXPECT_TRUE(itemsOf(box).contains("YENİ " + box->objectName())) << "read again at every focus";
        EXPECT_EQ(box->text(), "Alm");
        EXPECT_EQ(box->selText(), "Alm");
    }
    // The cities offer no list.
    EXPECT_EQ(w->TxtGndIl->listCount(), 0);
}

TEST_F(CmrAssist, TheTermsListHoldsEachLiveTermOnce) {
    addNote({{"Sts", "FOB"}});
    addNote({{"Sts", "CIF"}});
    addNote({{"Sts", "FOB"}});
    addNote({});
    addNote({{"Sts", "DAP"}, {"Sil", 1}});
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->TxtSts);
    QStringList terms = itemsOf(w->TxtSts);
    terms.sort();
    EXPECT_EQ(terms, (QStringList{"CIF", "FOB"}));
    keys::type("c");
    EXPECT_EQ(w->TxtSts->text(), "CIF") << "the terms complete";

    // A note saved meanwhile is offered at the next focus.
    keys::focus(w->TxtEk1);
    addNote({{"Sts", "EXW"}});
    keys::focus(w->TxtSts);
    EXPECT_TRUE(itemsOf(w->TxtSts).contains("EXW"));
}

// A loaded note shows as stored: no lookup fills its empty party fields.
TEST_F(CmrAssist, ALoadedNoteIsNotFilledFromTheAccounts) {
    addAccount("1001", "ACME", "Acme Cad. 5", "0049", "M1");
    const qint64 id = addNote({{"Gond_Ad", "ACME"}, {"Alc_Ad", "ACME"}, {"Bos_Yeri", "Depo"}});
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbGndAd);   // the focus in a name box when the key arrives
    enterKey(w, QString::number(id));
    EXPECT_EQ(w->CmbGndAd->text(), "ACME");
    for (QWidget* b : {static_cast<QWidget*>(w->TxtGndAdr), static_cast<QWidget*>(w->TxtGndUlke),
                       static_cast<QWidget*>(w->TxtAlcAdr), static_cast<QWidget*>(w->TxtYukYeri)})
        EXPECT_EQ(textOf(b), "") << b->objectName().toStdString();
    EXPECT_EQ(w->TxtBosYeri->text(), "Depo");
    EXPECT_EQ(keys::focused(), w->TxtCmrNo);
}

// The dashboard's button under the four answers of the rights check.
TEST_F(CmrAssist, TheDashboardOpensTheWindowByTheUsersRights) {
    logIn({.user = QStringLiteral("002"), .rights = {{"CMR", 0, 0}}});
    MAIN* m = ui::forms().show<MAIN>();
    ASSERT_NE(m, nullptr);
    keys::click(m->StyleButon3);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Bu modüle Giriş Yetkiniz Yoktur."});
    EXPECT_EQ(ui::forms().find<CMR>(), nullptr);

    // Full rights: shown, both writing buttons on, one Enter moves on from the number.
    messages.clear();
    setRight("CMR", 1, 1);
    keys::click(m->StyleButon3);
    keys::settle();
    CMR* w = ui::forms().find<CMR>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->BtnKyt->isEnabled() && w->BtnSil->isEnabled());
    EXPECT_EQ(keys::focusedName(), "CmbGndAd");
    EXPECT_TRUE(messages.texts().isEmpty());
    w->unload();

    // Read-only: saving and deleting are off and write nothing.
    const qint64 id = addNote({{"Gond_Ad", "KALSIN"}});
    setRight("CMR", 1, 0);
    keys::click(m->StyleButon3);
    keys::settle();
    w = ui::forms().find<CMR>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->readOnly());
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->BtnSil->isEnabled());
    enterKey(w, QString::number(id));
    EXPECT_EQ(w->CmbGndAd->text(), "KALSIN") << "reading still works";
    keys::retype(w->CmbGndAd, "DEĞİŞTİ");
    w->BtnKyt->press();
    w->BtnSil->press();
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT Gond_Ad FROM CMR"), QStringList{"KALSIN"});
    EXPECT_TRUE(messages.texts().isEmpty());
    w->unload();

    // No row: the administrator's approval is asked for, the window stays closed.
    config().execute("DELETE FROM SECRET WHERE FORMADI = 'CMR'");
    messages.answer(ui::Answer::Yes);
    keys::click(m->StyleButon3);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"});
    EXPECT_EQ(ui::forms().find<CMR>(), nullptr);
    ui::Form* approval = ui::forms().findLoaded("ADMINONAYI");
    ASSERT_NE(approval, nullptr);
    EXPECT_EQ(approval->findChild<ui::TextBox*>("TxtFrm")->text(), "CMR");
}

}  // namespace
