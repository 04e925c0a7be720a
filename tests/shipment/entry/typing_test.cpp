// The shipment window typed at a person's pace: each key sent when the one
// before it has been handled, messages shown as real boxes that the next keys
// meet (support/platform/typist.h).
#include "masterdata/fleet/SOFORTANIM.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace shipmenttyping {

class HumanTyping : public WindowTest {
protected:
    HumanTyping() { logIn(); }
    ~HumanTyping() override {
        messages.showBoxes(false).agreeToAll();
        if (auto* w = ui::forms().find<SEFERTANIM>()) w->UnsavedChanges = 0;
    }
    db::Connection& db() { return company(QStringLiteral("TEST")); }
};

// Opened from the dashboard, the window is on the carnet box, where "Yeni"
// leaves the clerk, so the first keys typed are not lost on "Kaydet".
TEST_F(HumanTyping, TheShipmentWindowOpensOnItsFirstField) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type("K123").run();
    EXPECT_EQ(t.into(), "TxtIrs=K123");
    EXPECT_EQ(w->TxtIrs->text(), "K123");
}

// Enter from the unit price goes to the price's currency, then to the amount.
TEST_F(HumanTyping, TheLoadLinesEnterGoesFromThePriceThroughItsCurrencyToTheAmount) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->TxtBrmFyt).type("10").press(Qt::Key_Return).type("USD").press(Qt::Key_Return).type("500").run();
    EXPECT_EQ(t.into(), "TxtBrmFyt=[focus TxtBrmFyt]10[Enter]|CmbPr=USD[Enter]|TxtTutar=500");
    EXPECT_EQ(w->CmbPr->text(), "USD");
    EXPECT_EQ(w->TxtTutar->text(), "500");
    EXPECT_EQ(messages.count(), 0);
}

// A name typed in "Masraf Cinsi" is completed to its item (code, blanks, name)
// by Enter, and the quantity typed next lands in "Miktar", not lost to 0.
TEST_F(HumanTyping, TheExpenseTypeCompletesATypedNameAndTheQuantityIsKept) {
    db().execute(QStringLiteral("DELETE FROM Masraf_Tanim_Yd"));
    db().execute(QStringLiteral("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES "
                                "(1, 'MAZOT', 'Yakıt Gideri'), (3, 'OTOYOL VE KÖPRÜ', 'Araç Gideri'), "
                                "(4, 'OTOPARK', 'Araç Gideri')"));
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    w->TabKontrol1->setTab(1);
    keys::settle();
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbMasraf).type("OTOYOL").press(Qt::Key_Return).type("2").press(Qt::Key_Return).type("150").run();
    EXPECT_EQ(w->CmbMasraf->text(), "3    -   OTOYOL VE KÖPRÜ");
    EXPECT_EQ(w->TxtLt->text(), "2");
    EXPECT_EQ(w->TxtMsrfTtr->text(), "150");
    EXPECT_EQ(t.into(), "CmbMasraf=[focus CmbMasraf]OTOYOL[Enter]|TxtLt=2[Enter]|TxtMsrfTtr=150");
    EXPECT_EQ(messages.count(), 0);

    // Left by a click elsewhere, the same; a name no item has stays as typed.
    keys::Typist clicked;
    clicked.focus(w->CmbMasraf).press(Qt::Key_A, Qt::ControlModifier).type("otopark").focus(w->TxtEvrNo).run();
    EXPECT_EQ(w->CmbMasraf->text(), "4    -   OTOPARK");
    keys::Typist unknown;
    unknown.focus(w->CmbMasraf).press(Qt::Key_A, Qt::ControlModifier).type("YEMEK").press(Qt::Key_Return).run();
    EXPECT_EQ(w->CmbMasraf->text(), "YEMEK");
}

// Enter from "Plaka" reaches "Şoför" with the plate's driver filled in and
// selected: a name typed replaces it (no joined text, no driver card for it),
// and Enter alone keeps it and goes on to the position number.
TEST_F(HumanTyping, TheDriverThePlateFilledIsReplacedByWhatIsTyped) {
    struct Case {
        const char* typedInDriver;
        const char* driver;
    } const cases[] = {
        {"AYŞE KARA", "AYŞE KARA"},
        {"", "MEHMET ÇELİK"},
    };
    db().execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (31, 'MEHMET ÇELİK', 0), "
                                "(32, 'AYŞE KARA', 0)"));
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sofor_No, Sirket_Araci, Sil) "
                                "VALUES (41, '06 FRM 1', 31, 1, 0)"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typedInDriver);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        messages.showBoxes();
        QString selected;
        keys::Typist t;
        t.focus(w->CmbPlk)
            .type("06 FRM 1")
            .press(Qt::Key_Return)
            .then([&] { selected = w->CmbSfr->selText(); })
            .type(QString::fromUtf8(k.typedInDriver))
            .press(Qt::Key_Return)
            .type("P1")
            .run();
        EXPECT_EQ(selected, "MEHMET ÇELİK");
        EXPECT_EQ(w->CmbPlk->text(), "06 FRM 1");
        EXPECT_EQ(w->CmbSfr->text(), QString::fromUtf8(k.driver));
        EXPECT_EQ(w->TxtPozNo->text(), "P1");
        EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
        EXPECT_EQ(messages.count(), 0);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Typed in the order of the screen, the trailer's plate lands in "Şoför"
// (Enter goes from "Plaka" to "Şoför"). A plate on file is no driver: it goes
// to an empty "Plaka 2", or is named when that box holds a plate already; the
// plate's driver stays, no driver card opens, and the Enters that follow make
// no driver or personnel account of that plate.
TEST_F(HumanTyping, APlateTypedIntoTheDriverIsNoDriver) {
    db().execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (31, 'MEHMET ÇELİK', 0)"));
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sofor_No, Sirket_Araci, Sil) "
                                "VALUES (41, '06 FRM 1', 31, 1, 0), (42, '41 DRS 456', NULL, 1, 0), "
                                "(43, '34 TRL 9', NULL, 1, 0)"));
    const struct {
        const char* trailerBefore;
        const char* trailerAfter;
        QStringList said;
    } cases[] = {
        {"", "41 DRS 456", {}},
        {"34 TRL 9", "34 TRL 9",
         {QStringLiteral("41 DRS 456 bir araç plakasıdır, şoför olarak alınmadı. Şoför: MEHMET ÇELİK")}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.trailerBefore);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        w->CmbPlk2->setText(QString::fromUtf8(k.trailerBefore));
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        t.focus(w->CmbPlk).type("06 FRM 1").press(Qt::Key_Return).type("41 DRS 456").press(Qt::Key_Return);
        for (int i = 0; i < 3; ++i) t.press(Qt::Key_Return);
        t.run();
        EXPECT_TRUE(t.into().startsWith(QStringLiteral("CmbPlk=[focus CmbPlk]06 FRM 1[Enter]|CmbSfr=41 DRS 456[Enter]|")))
            << t.into().toStdString();
        EXPECT_EQ(w->CmbPlk->text(), "06 FRM 1");
        EXPECT_EQ(w->CmbSfr->text(), "MEHMET ÇELİK");
        EXPECT_EQ(w->CmbPlk2->text(), QString::fromUtf8(k.trailerAfter));
        EXPECT_EQ(messages.texts(), k.said);
        EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = '41 DRS 456'")).toInt(), 0);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Diger_Hs WHERE Hesap_Adi = '41 DRS 456'")).toInt(), 0);
        messages.showBoxes(false).agreeToAll();
        if (auto* card = ui::forms().find<SOFORTANIM>()) {
            card->setUnsavedEdits(false);
            ui::forms().unload<SOFORTANIM>();
        }
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

}  // namespace shipmenttyping
