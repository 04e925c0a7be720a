// "Şoför" of the shipment window typed at a person's pace: a text that names
// no driver on file makes no driver and personnel account behind the clerk's
// back, whatever the Enters that follow.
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

// A name no driver has asks first, saying what the card's save makes: Escape
// ("İptal") keeps the plate's driver and opens nothing; Enter ("Tamam") opens
// the driver card with the name, which is saved only there.
TEST_F(HumanTypingDriver, ANameNoDriverHasIsAskedBeforeTheDriverCardOpens) {
    const QString name = QStringLiteral("ALİ VELİ");
    const QString question = shipment::entry::HeadFields::NewDriverQuestion.arg(name);
    const struct {
        Qt::Key answer;
        bool cardOpen;
        const char* driver;
    } cases[] = {
        {Qt::Key_Escape, false, "MEHMET ÇELİK"},
        {Qt::Key_Return, true, "ALİ VELİ"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cardOpen);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        typeDriver(t, w, name, 0).press(k.answer).run();
        EXPECT_EQ(messages.texts(), QStringList{question});
        EXPECT_EQ(w->CmbSfr->text().trimmed(), QString::fromUtf8(k.driver));
        SOFORTANIM* card = ui::forms().find<SOFORTANIM>();
        EXPECT_EQ(card != nullptr, k.cardOpen);
        if (card) {
            EXPECT_EQ(card->TxtAdSyd->text(), name);
        }
        EXPECT_EQ(drivers(name), 0);
        EXPECT_EQ(personnelAccounts(name), 0);
        messages.showBoxes(false).agreeToAll();
        if (card) {
            card->setUnsavedEdits(false);
            ui::forms().unload<SOFORTANIM>();
        }
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

}  // namespace drivertyping
