// "Şoför" of the shipment window typed at a person's pace: a text that names
// no driver on file makes no driver and personnel account behind the clerk's
// back, whatever the Enters that follow.
#include <utility>
#include <vector>

#include "masterdata/fleet/SOFORTANIM.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace drivertyping {

class HumanTypingDriver : public WindowTest {
protected:
    HumanTypingDriver() {
        logIn();
        db().execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (31, 'MEHMET ÇELİK', 0)"));
        db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sofor_No, Sirket_Araci, Sil) "
                                    "VALUES (41, '06 FRM 1', 31, 1, 0)"));
    }
    ~HumanTypingDriver() override {
        messages.showBoxes(false).agreeToAll();
        if (auto* card = ui::forms().find<SOFORTANIM>()) {
            card->setUnsavedEdits(false);
            ui::forms().unload<SOFORTANIM>();
        }
        if (auto* w = ui::forms().find<SEFERTANIM>()) w->UnsavedChanges = 0;
    }
    db::Connection& db() { return company(QStringLiteral("TEST")); }
    int drivers(const QString& name) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = ?"), {name}).toInt();
    }
    int personnelAccounts(const QString& name) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Diger_Hs WHERE Hesap_Adi = ?"), {name}).toInt();
    }
    // "Plaka" typed and Enter (its driver filled in), then `driver` and Enter
    // into "Şoför", then `enters` more Enters as a fast clerk gives them.
    keys::Typist& typeDriver(keys::Typist& t, SEFERTANIM* w, const QString& driver, int enters) {
        t.focus(w->CmbPlk).type("06 FRM 1").press(Qt::Key_Return).type(driver).press(Qt::Key_Return);
        for (int i = 0; i < enters; ++i) t.press(Qt::Key_Return);
        return t;
    }
};

// A foreign plate not on file is named as a plate as the Turkish one is: the
// plate's driver stays, no card opens, nothing is made.
TEST_F(HumanTypingDriver, AForeignPlateTypedIntoTheDriverMakesNoDriver) {
    for (const char* plate : {"B AB 1234", "WX 12345", "1-ABC-123"}) {
        SCOPED_TRACE(plate);
        const QString typed = QString::fromUtf8(plate);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        typeDriver(t, w, typed, 6).run();
        EXPECT_EQ(messages.texts(),
                  QStringList{typed + QStringLiteral(" bir araç plakasına benziyor, şoför olarak alınmadı. "
                                                     "Şoför: MEHMET ÇELİK")});
        EXPECT_EQ(w->CmbSfr->text(), "MEHMET ÇELİK");
        EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
        EXPECT_EQ(drivers(typed), 0);
        EXPECT_EQ(personnelAccounts(typed), 0);
        messages.showBoxes(false);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// A name no driver has asks first, saying what the card's save makes. The
// question is answered by a choice: Escape, and the Enter the clerk types on
// for the next box ("Hayır", the default), keep the plate's driver and open
// nothing; only "Evet", moved to, opens the driver card with the name, which is
// saved only there: its "Kaydet" stores the driver, once.
TEST_F(HumanTypingDriver, ANameNoDriverHasIsAskedBeforeTheDriverCardOpens) {
    const QString name = QStringLiteral("ALİ VELİ");
    const QString question = shipment::entry::HeadFields::NewDriverQuestion.arg(name);
    const struct {
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> answer;
        bool cardOpen;
        const char* driver;
    } cases[] = {
        {{{Qt::Key_Escape, Qt::NoModifier}}, false, "MEHMET ÇELİK"},
        {{{Qt::Key_Return, Qt::NoModifier}}, false, "MEHMET ÇELİK"},
        {{{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return, Qt::NoModifier}}, true, "ALİ VELİ"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.answer.size() * 10 + k.answer[0].first);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        typeDriver(t, w, name, 0);
        for (const auto& [key, mods] : k.answer) t.press(key, mods);
        t.run();
        EXPECT_EQ(messages.texts(), QStringList{question});
        EXPECT_EQ(w->CmbSfr->text().trimmed(), QString::fromUtf8(k.driver));
        SOFORTANIM* card = ui::forms().find<SOFORTANIM>();
        EXPECT_EQ(card != nullptr, k.cardOpen);
        if (card) {
            EXPECT_EQ(card->TxtAdSyd->text(), name);
        }
        EXPECT_EQ(drivers(name), 0);
        EXPECT_EQ(personnelAccounts(name), 0);
        if (card) {
            // Saved on the card (no personnel account), the driver is stored
            // once and handed back to the shipment, the card gone.
            messages.clear();
            keys::Typist save;
            save.click(card->BtnKyt).press(Qt::Key_Escape).run();
            EXPECT_EQ(messages.texts(), QStringList{"Personel Kaydı Yapılsın mı?"}) << save.into().toStdString();
            EXPECT_EQ(drivers(name), 1);
            EXPECT_EQ(personnelAccounts(name), 0);
            EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
            EXPECT_EQ(w->CmbSfr->text().trimmed(), name);
            card = nullptr;
        }
        messages.showBoxes(false).agreeToAll();
        if (card) {
            card->setUnsavedEdits(false);
            ui::forms().unload<SOFORTANIM>();
        }
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// A clerk typing the header on at speed: a name no driver has, then the
// Enters meant for the next boxes. The first meets the question and answers
// it "Hayır"; the ones after it go on through the header. No driver card, no
// driver and no personnel account made by keys meant for the header.
TEST_F(HumanTypingDriver, TheEntersTypedOnAfterANewNameMakeNoDriverAndNoPersonnelAccount) {
    const QString name = QStringLiteral("ALİ VELİ");
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    messages.clear();
    messages.showBoxes();
    keys::Typist t;
    typeDriver(t, w, name, 6).run();
    ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(messages.messages()[0].text, shipment::entry::HeadFields::NewDriverQuestion.arg(name));
    EXPECT_EQ(messages.messages()[0].answer, ui::Answer::No);
    EXPECT_EQ(w->CmbSfr->text().trimmed(), "MEHMET ÇELİK");
    EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
    EXPECT_EQ(drivers(name), 0);
    EXPECT_EQ(personnelAccounts(name), 0);
}

// A driver's name with a number ("ALİ 2", "HASAN KAYA 2") has a foreign
// plate's form, but the plate rule is not sure of it: it is asked as a new
// name, never refused as a plate. "Evet" opens the card with the name, whose
// save stores the driver so.
TEST_F(HumanTypingDriver, ANameWithANumberIsAskedNotRefusedAsAPlate) {
    for (const char* typedName : {"ALİ 2", "HASAN KAYA 2"}) {
        SCOPED_TRACE(typedName);
        const QString name = QString::fromUtf8(typedName);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        typeDriver(t, w, name, 0).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{shipment::entry::HeadFields::NewDriverQuestion.arg(name)});
        SOFORTANIM* card = ui::forms().find<SOFORTANIM>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->TxtAdSyd->text(), name);
        EXPECT_EQ(drivers(name), 0);
        // Saved there (no personnel account), the driver is stored under the
        // name with its number and handed back to the shipment.
        messages.clear();
        keys::Typist save;
        save.click(card->BtnKyt).press(Qt::Key_Escape).run();
        EXPECT_EQ(messages.texts(), QStringList{"Personel Kaydı Yapılsın mı?"}) << save.into().toStdString();
        EXPECT_EQ(drivers(name), 1);
        EXPECT_EQ(w->CmbSfr->text().trimmed(), name);
        EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
        messages.showBoxes(false).agreeToAll();
        if (SOFORTANIM* left = ui::forms().find<SOFORTANIM>()) {
            left->setUnsavedEdits(false);
            ui::forms().unload<SOFORTANIM>();
        }
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

}  // namespace drivertyping
