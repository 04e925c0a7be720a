// The vehicle and driver cards typed at a person's pace: "Yeni", "Çıkış" and
// another record picked from the list never drop what the clerk typed on the
// card without asking; "Hayır" keeps the card as typed.
#include "masterdata/accounts/cardquestion.h"
#include "masterdata/fleet/SOFORLIST.h"
#include "support/platform/typist.h"
#include "vehiclecard.h"
#include "support/queryrows.h"

namespace {

class HumanTypingFleetCards : public VehicleTest {
protected:
    HumanTypingFleetCards() {
        ahmet = addDriver({{"Ad_Soyad", "AHMET YILMAZ"}});
        veli = addDriver({{"Ad_Soyad", "VELİ AK"}});
        first = addVehicle(QStringLiteral("34 BİR 1"), {{"Marka", "MAN"}, {"Sofor_No", ahmet}});
        second = addVehicle(QStringLiteral("34 İKİ 2"), {{"Marka", "DAF"}, {"Sofor_No", ahmet}});
    }
    // Picks the vehicle of that id in the list the card's "Liste" opens, by Enter.
    void pickFromList(ARACTANIM* card, qint64 id) {
        ARACLIST* list = openList(card);
        ASSERT_NE(list, nullptr);
        for (int r = 1; r < list->GRID1->Rows(); ++r)
            if (list->GRID1->TextMatrix(r, 0) == QString::number(id)) list->GRID1->setRow(r);
        keys::Typist t;
        t.press(Qt::Key_Return).run();
    }
    QStringList rowsOf(const QString& sql) { return queryRows(db(), sql); }
    qint64 ahmet = 0, veli = 0, first = 0, second = 0;
};

// A stored vehicle loaded and its brand changed by typing: "Yeni" asks the
// new-record question, "Çıkış" the close question, another vehicle picked
// from the list the other-card question. "Hayır" keeps every key typed, and
// "Kaydet" then stores it on the vehicle shown.
TEST_F(HumanTypingFleetCards, TheVehicleCardAsksBeforeDroppingWhatWasTyped) {
    enum class Leave { Yeni, Cikis, Pick };
    const struct {
        const char* name;
        Leave leave;
        QString question;
    } cases[] = {
        {"Yeni", Leave::Yeni, ui::Form::NewRecordQuestion},
        {"Çıkış", Leave::Cikis, ui::Form::DefaultCloseQuestion},
        {"another vehicle from the list", Leave::Pick, accounts::OtherCardQuestion},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ARACTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        load(w, first);
        messages.clear();
        messages.answer(ui::Answer::No);
        keys::Typist t;
        t.focus(w->TxtMrk).press(Qt::Key_End).type(" TGX");
        if (k.leave == Leave::Yeni) t.click(w->BtnYeni);
        if (k.leave == Leave::Cikis) t.click(w->Command3);
        t.run();
        if (k.leave == Leave::Pick) pickFromList(w, second);
        EXPECT_EQ(messages.texts(), QStringList{k.question});
        ASSERT_TRUE(ui::forms().isLoaded<ARACTANIM>());
        EXPECT_EQ(w->KytNo->text(), QString::number(first));
        EXPECT_EQ(w->TxtMrk->text(), "MAN TGX");
        // The card kept as typed, saved: the vehicle it shows takes the brand
        // typed, the other keeps its own.
        messages.clear();
        keys::Typist save;
        save.then([&] { w->showWindow(); }).click(w->BtnKyt).run();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(rowsOf("SELECT Plaka, Marka FROM Arac_Tanim_Yd WHERE Sil = 0 ORDER BY ID"),
                  QStringList({"34 BİR 1|MAN TGX", "34 İKİ 2|DAF"}));
        db().execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Marka = 'MAN' WHERE ID = ?"), {first});
        messages.agreeToAll();
        ui::forms().unload<ARACLIST>();
        ui::forms().unload<ARACTANIM>();
        keys::settle();
        messages.clear();
    }
}

// "Evet" to the list's question loads the vehicle picked; a vehicle loaded
// and left untouched gives way to another, to "Yeni" and to "Çıkış" unasked.
TEST_F(HumanTypingFleetCards, TheVehicleCardGivesWayWhenAgreedOrUntouched) {
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, first);
    messages.answer(ui::Answer::Yes);
    keys::Typist t;
    t.focus(w->TxtMrk).press(Qt::Key_End).type(" TGX").run();
    pickFromList(w, second);
    EXPECT_EQ(messages.texts(), QStringList{accounts::OtherCardQuestion});
    EXPECT_EQ(w->KytNo->text(), QString::number(second));
    EXPECT_EQ(w->TxtMrk->text(), "DAF");

    // No answer queued from here: a question would fail the test.
    messages.clear();
    load(w, first);
    keys::Typist leave;
    leave.click(w->BtnYeni).click(w->Command3).run();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());
    // Nothing typed was saved on the way.
    EXPECT_EQ(value(QStringLiteral("SELECT Marka FROM Arac_Tanim_Yd WHERE ID = ?"), {first}).toString(), "MAN");
}

// The driver card: another driver picked from its list over a changed
// address asks; "Hayır" keeps the card as typed, "Evet" loads the driver.
// Either way "Kaydet" then stores the address on the driver shown, only there.
TEST_F(HumanTypingFleetCards, TheDriverListAsksBeforeAnotherDriverReplacesWhatWasTyped) {
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::No ? "Hayır" : "Evet");
        SOFORTANIM* card = open();
        ASSERT_NE(card, nullptr);
        FleetTest::load(card, ahmet);
        messages.clear();
        messages.answer(answer);
        keys::Typist t;
        t.focus(card->TxtAdr).type("Cadde 1").click(card->Command4).run();
        auto* list = ui::forms().find<SOFORLIST>();
        ASSERT_NE(list, nullptr);
        keys::focus(list->GRID1);
        for (int r = 1; r < list->GRID1->Rows(); ++r)
            if (list->GRID1->TextMatrix(r, 0) == QString::number(veli)) list->GRID1->setRow(r);
        keys::Typist pick;
        pick.press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{accounts::OtherCardQuestion});
        if (answer == ui::Answer::No) {
            EXPECT_EQ(card->KytNo->text(), QString::number(ahmet));
            EXPECT_EQ(card->TxtAdSyd->text(), "AHMET YILMAZ");
            EXPECT_EQ(card->TxtAdr->text(), "Cadde 1");
        } else {
            EXPECT_EQ(card->KytNo->text(), QString::number(veli));
            EXPECT_EQ(card->TxtAdSyd->text(), "VELİ AK");
            EXPECT_EQ(card->TxtAdr->text(), "");
        }
        // Saved (an address typed on the driver loaded), the driver the card
        // shows takes the address; the other is stored as before.
        messages.clear();
        messages.answer(ui::Answer::No);   // no personnel account asked for
        keys::Typist save;
        if (answer == ui::Answer::Yes) save.focus(card->TxtAdr).type("Sokak 2");
        save.then([&] { card->showWindow(); }).click(card->BtnKyt).run();
        EXPECT_EQ(messages.texts().last(), "Kayıt İşlemi Tamamlandı") << messages.texts().join('\n').toStdString();
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT Ad_Soyad, COALESCE(Adres, '') FROM Sofor_Yd ORDER BY ID")),
                  answer == ui::Answer::No ? QStringList({"AHMET YILMAZ|Cadde 1", "VELİ AK|"})
                                           : QStringList({"AHMET YILMAZ|", "VELİ AK|Sokak 2"}));
        db().execute(QStringLiteral("UPDATE Sofor_Yd SET Adres = NULL"));
        messages.agreeToAll();
        ui::forms().unload<SOFORLIST>();
        ui::forms().unload<SOFORTANIM>();
        keys::settle();
        messages.clear();
    }
}

}  // namespace
