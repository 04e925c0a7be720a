// The shipment window typed at a person's pace: each key sent when the one
// before it has been handled, messages shown as real boxes that the next keys
// meet (support/platform/typist.h).
#include <QDate>
#include <QLabel>

#include "masterdata/fleet/SOFORTANIM.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/shipmentdata.h"
#include "support/windows/shipments.h"
#include "shipment/columns.h"
#include "support/windows/windowtest.h"
#include "support/queryrows.h"

namespace shipmenttyping {

class HumanTyping : public WindowTest {
protected:
    HumanTyping() { logIn(); }
    ~HumanTyping() override {
        messages.showBoxes(false).agreeToAll();
        if (auto* w = ui::forms().find<SEFERTANIM>()) w->UnsavedChanges = 0;
    }
    db::Connection& db() { return company(QStringLiteral("TEST")); }
    // The header and a load line's other boxes as the clerk fills them before
    // the boxes a test types (the company prepared with shipmentdata's rows).
    // With vehicle false the plate and driver stay as the test typed them,
    // with goods false the goods and quantity.
    static void fillHeaderAndLine(SEFERTANIM* w, bool vehicle = true, bool goods = true) {
        w->CmbTasTur->setText(shipmentdata::kType);
        if (vehicle) {
            w->CmbPlk->setText(shipmentdata::kPlate);
            w->CmbSfr->setText(shipmentdata::kDriver);
        }
        w->CmbGon->setText(QStringLiteral("GÖNDEREN A.Ş."));
        w->CmbAl->setText(QStringLiteral("ALICI GMBH"));
        w->CmbYuk->setText(QStringLiteral("TÜRKİYE"));
        w->CmbYukIlce->setText(QStringLiteral("İSTANBUL"));
        w->CmbBos->setText(QStringLiteral("ALMANYA"));
        w->CmbBosIlce->setText(QStringLiteral("KÖLN"));
        w->TxtMsf->setText(QStringLiteral("2500"));
        if (goods) {
            w->CmbMl->setText(QStringLiteral("20001   TEKSTİL"));
            w->TxtMktr->setText(QStringLiteral("50"));
        }
        w->CmbBrm->setText(QStringLiteral("KG"));
        w->TxtMktrKg->setText(QStringLiteral("1000"));
        // The price, unless the test typed its own.
        if (w->TxtBrmFyt->text().isEmpty()) {
            w->TxtBrmFyt->setText(QStringLiteral("2,5"));
            w->TxtTutar->setText(QStringLiteral("125,00"));
            w->CmbPr->setText(QStringLiteral("YTL"));
        }
        w->OpGon->setChecked(true);
    }
    // "Ekle" and "Kaydet" as the clerk clicks them; true when the shipment got its number.
    bool addAndSave(SEFERTANIM* w) {
        messages.showBoxes(false);
        w->TabKontrol1->setTab(0);   // the load lines' page, where "Ekle" stands
        keys::settle();
        keys::Typist save;
        save.focus(w->TxtIrs).click(w->BtnEkle).click(w->BtnKyt).run();
        return !w->TxtSfrNo->text().isEmpty();
    }
    QStringList rowsOf(const QString& sql, const QVariantList& params = {}) { return queryRows(db(), sql, params); }
};

// Opened from the dashboard, the window is on the carnet box, where "Yeni"
// leaves the clerk, so the first keys typed are not lost on "Kaydet": they are
// the carnet the saved shipment carries.
TEST_F(HumanTyping, TheShipmentWindowOpensOnItsFirstField) {
    shipmentdata::prepareCompany(db());
    SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type(shipmentdata::kCarnet).run();
    EXPECT_EQ(t.into(), "TxtIrs=" + shipmentdata::kCarnet);
    EXPECT_EQ(w->TxtIrs->text(), shipmentdata::kCarnet);
    // The shipment saved, its line carries the carnet typed first.
    fillHeaderAndLine(w);
    ASSERT_TRUE(addAndSave(w)) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT irs_No FROM Sefer_H_Yd")), QStringList{shipmentdata::kCarnet});
}

// Enter from the unit price goes to the price's currency, then to the amount.
// The line added and the shipment saved, the line is stored with the price,
// currency and amount typed.
TEST_F(HumanTyping, TheLoadLinesEnterGoesFromThePriceThroughItsCurrencyToTheAmount) {
    shipmentdata::prepareCompany(db());
    SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
    ASSERT_NE(w, nullptr);
    fillHeaderAndLine(w);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->TxtBrmFyt).type("10").press(Qt::Key_Return).type("USD").press(Qt::Key_Return).type("500").run();
    EXPECT_EQ(t.into(), "TxtBrmFyt=[focus TxtBrmFyt]10[Enter]|CmbPr=USD[Enter]|TxtTutar=500");
    EXPECT_EQ(w->CmbPr->text(), "USD");
    EXPECT_EQ(w->TxtTutar->text(), "500");
    EXPECT_EQ(messages.count(), 0);

    EXPECT_TRUE(addAndSave(w)) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The unit price is kept in YTL: 10 USD at 1,5.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT Mal_Kodu, Miktar, B_Fiyat, islem_Dvz, Tutar_Usd, Tutar_Ytl FROM Sefer_H_Yd")),
              QStringList{"20001|50|15|USD|500|750"}) << messages.texts().join('\n').toStdString();
}

// A name typed in "Masraf Cinsi" is completed to its item (code, blanks, name)
// by Enter, and the quantity typed next lands in "Miktar", not lost to 0; the
// shipment saved, the expense is stored so.
TEST_F(HumanTyping, TheExpenseTypeCompletesATypedNameAndTheQuantityIsKept) {
    shipmentdata::prepareCompany(db());
    db().execute(QStringLiteral("DELETE FROM Masraf_Tanim_Yd"));
    db().execute(QStringLiteral("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES "
                                "(1, 'MAZOT', 'Yakıt Gideri'), (3, 'OTOYOL VE KÖPRÜ', 'Araç Gideri'), "
                                "(4, 'OTOPARK', 'Araç Gideri')"));
    SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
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

    // Typed again as at first and added, the shipment saved: the expense is
    // stored under the item completed, with the quantity and amount typed.
    keys::Typist again;
    again.focus(w->CmbMasraf).press(Qt::Key_A, Qt::ControlModifier).type("OTOYOL").press(Qt::Key_Return);
    again.focus(w->TxtEvrNo).type("F-7").click(w->BtnEkleMsrf).run();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    fillHeaderAndLine(w);
    EXPECT_TRUE(addAndSave(w)) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT m.Masraf_Kod, m.Miktar, m.Evrak_No, ch.Tutar_Ytl FROM Masraf_H_Yd m "
                                    "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No")),
              QStringList{"3|2|F-7|150"});
}

// Enter from "Plaka" reaches "Şoför" with the plate's driver filled in and
// selected: a name typed replaces it (no joined text, no driver card for it),
// and Enter alone keeps it and goes on to the position number. The shipment
// saved, its line carries the driver the box shows.
TEST_F(HumanTyping, TheDriverThePlateFilledIsReplacedByWhatIsTyped) {
    struct Case {
        const char* typedInDriver;
        const char* driver;
    } const cases[] = {
        {"AYŞE KARA", "AYŞE KARA"},
        {"", "MEHMET ÇELİK"},
    };
    shipmentdata::prepareCompany(db());
    db().execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (31, 'MEHMET ÇELİK', 0), "
                                "(32, 'AYŞE KARA', 0)"));
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sofor_No, Sirket_Araci, Sil) "
                                "VALUES (41, '06 FRM 1', 31, 1, 0)"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typedInDriver);
        SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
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
        // Saved, the shipment's line carries the vehicle and the driver the box shows.
        fillHeaderAndLine(w, false);
        ASSERT_TRUE(addAndSave(w)) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT h.Arac_No, s.Ad_Soyad, h.Poz_No FROM Sefer_H_Yd h "
                                        "JOIN Sofor_Yd s ON s.ID = h.Sofor_Kod WHERE h.Sefer_No = ?"),
                         {w->TxtSfrNo->text()}),
                  QStringList{QStringLiteral("41|%1|P1").arg(QString::fromUtf8(k.driver))});
        messages.clear();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Typed in the order of the screen, the trailer's plate lands in "Şoför"
// (Enter goes from "Plaka" to "Şoför"). A plate on file is no driver: it goes
// to an empty "Plaka 2", or is named when that box holds a plate already; the
// plate's driver stays, no driver card opens, and the Enters that follow make
// no driver or personnel account of that plate. Saved, the line carries the
// plate's driver and the trailer the box shows.
TEST_F(HumanTyping, APlateTypedIntoTheDriverIsNoDriver) {
    db().execute(QStringLiteral("INSERT INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (31, 'MEHMET ÇELİK', 0)"));
    db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sofor_No, Sirket_Araci, Sil) "
                                "VALUES (41, '06 FRM 1', 31, 1, 0), (42, '41 DRS 456', NULL, 1, 0), "
                                "(43, '34 TRL 9', NULL, 1, 0)"));
    const struct {
        const char* typed;   // into "Şoför"
        const char* trailerBefore;
        const char* trailerAfter;
        QStringList said;
        int trailerId;       // the saved line's trailer
    } cases[] = {
        {"41 DRS 456", "", "41 DRS 456", {}, 42},
        {"41 DRS 456", "34 TRL 9", "34 TRL 9",
         {QStringLiteral("41 DRS 456 bir araç plakasıdır, şoför olarak alınmadı. Şoför: MEHMET ÇELİK")}, 43},
        // A trailer not on file: no new driver of it without the clerk's word.
        {"41 DRS 457", "", "",
         {QStringLiteral("41 DRS 457 bir araç plakasına benziyor, şoför olarak alınmadı. Şoför: MEHMET ÇELİK")}, 0},
    };
    shipmentdata::prepareCompany(db());
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.typed) + " / " + k.trailerBefore);
        const QString typed = QString::fromUtf8(k.typed);
        SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
        ASSERT_NE(w, nullptr);
        w->CmbPlk2->setText(QString::fromUtf8(k.trailerBefore));
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        t.focus(w->CmbPlk).type("06 FRM 1").press(Qt::Key_Return).type(typed).press(Qt::Key_Return);
        for (int i = 0; i < 3; ++i) t.press(Qt::Key_Return);
        t.run();
        EXPECT_TRUE(t.into().startsWith(QStringLiteral("CmbPlk=[focus CmbPlk]06 FRM 1[Enter]|CmbSfr=") + typed +
                                        QStringLiteral("[Enter]|")))
            << t.into().toStdString();
        EXPECT_EQ(w->CmbPlk->text(), "06 FRM 1");
        EXPECT_EQ(w->CmbSfr->text(), "MEHMET ÇELİK");
        EXPECT_EQ(w->CmbPlk2->text(), QString::fromUtf8(k.trailerAfter));
        EXPECT_EQ(messages.texts(), k.said);
        EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = ?"), {typed}).toInt(), 0);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Diger_Hs WHERE Hesap_Adi = ?"), {typed}).toInt(), 0);
        // Saved, the line carries the plate's driver and the trailer shown.
        fillHeaderAndLine(w, false);
        ASSERT_TRUE(addAndSave(w)) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT h.Arac_No, h.Arac_No2, s.Ad_Soyad FROM Sefer_H_Yd h "
                                        "JOIN Sofor_Yd s ON s.ID = h.Sofor_Kod WHERE h.Sefer_No = ?"),
                         {w->TxtSfrNo->text()}),
                  QStringList{QStringLiteral("41|%1|MEHMET ÇELİK").arg(k.trailerId)});
        messages.showBoxes(false).agreeToAll();
        if (auto* card = ui::forms().find<SOFORTANIM>()) {
            card->setUnsavedEdits(false);
            ui::forms().unload<SOFORTANIM>();
        }
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// "Yakıt Takibi", "Depodan": the depot typed and Enter keep the depot as
// completed and go on to the fuel, the next box on screen, so what is typed
// next does not join the depot.
TEST_F(HumanTyping, TheDepotsEnterKeepsTheDepotAndGoesOnToTheFuel) {
    db().execute(QStringLiteral("DELETE FROM Depo"));
    db().execute(QStringLiteral("INSERT INTO Depo (ID, Depo_Kodu, Depo_Adi) VALUES (1, '01', 'MERKEZ DEPO'), "
                                "(2, '02', 'ŞUBE DEPO')"));
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    w->TabKontrol1->setTab(3);
    keys::settle();
    keys::click(w->Option2);
    keys::settle();
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbDp).type("01").press(Qt::Key_Return).type("MOT").run();
    EXPECT_EQ(w->CmbDp->text(), "01    MERKEZ DEPO");
    EXPECT_TRUE(t.into().startsWith(QStringLiteral("CmbDp=[focus CmbDp]01[Enter]|CmbStk=MOT"))) << t.into().toStdString();
    EXPECT_EQ(messages.count(), 0);
}

// "Depodan": the depot typed before the fuel stays when the fuel's own depot
// is another, and the fuel is issued from the depot typed.
TEST_F(HumanTyping, TheDepotTypedBeforeTheFuelIsTheOneIssuedFrom) {
    shipmentdata::prepareCompany(db());
    db().execute(QStringLiteral("INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs, Tur, Sil) VALUES "
                                "('02', 'ŞUBE DEPO', 153, 0, 0)"));
    db().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, Birim1, Birim2, "
                                "Birim_Carpan, KDV, A_Hs, Sil, Depo_Kodu) VALUES "
                                "('Y4', 'Y4', 'BENZİN', '01', 'LT', '', 1, 18, 153, 0, '01')"));
    SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
    ASSERT_NE(w, nullptr);
    w->CmbTasTur->setText(shipmentdata::kType);
    w->CmbPlk->setText(shipmentdata::kPlate);
    w->CmbSfr->setText(shipmentdata::kDriver);
    w->CmbGon->setText(QStringLiteral("GÖNDEREN A.Ş."));
    w->CmbAl->setText(QStringLiteral("ALICI GMBH"));
    w->CmbYuk->setText(QStringLiteral("TÜRKİYE"));
    w->CmbYukIlce->setText(QStringLiteral("İSTANBUL"));
    w->CmbBos->setText(QStringLiteral("ALMANYA"));
    w->CmbBosIlce->setText(QStringLiteral("KÖLN"));
    w->TxtMsf->setText(QStringLiteral("2500"));
    w->CmbMl->setText(QStringLiteral("20001   TEKSTİL"));
    w->TxtMktr->setText(QStringLiteral("10"));
    w->CmbBrm->setText(QStringLiteral("KG"));
    w->TxtMktrKg->setText(QStringLiteral("1000"));
    w->TxtBrmFyt->setText(QStringLiteral("2,5"));
    w->TxtTutar->setText(QStringLiteral("25,00"));
    w->CmbPr->setText(QStringLiteral("YTL"));
    w->OpGon->setChecked(true);
    keys::focus(w->TxtIrs);
    keys::click(w->BtnEkle);
    keys::settle();
    ASSERT_EQ(w->GRID1->TextMatrix(1, 0), "GÖNDEREN A.Ş.") << messages.texts().join('\n').toStdString();

    w->TabKontrol1->setTab(3);
    keys::settle();
    keys::click(w->Option2);   // "Depodan"
    keys::click(w->Option1);   // "Firma Aracı"
    keys::settle();
    messages.clear();
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbDp).type("02").press(Qt::Key_Return).type("BENZİN").press(Qt::Key_Return);
    t.focus(w->TxtMktr1).press(Qt::Key_A, Qt::ControlModifier).type("100").press(Qt::Key_Return);
    t.press(Qt::Key_Return).press(Qt::Key_A, Qt::ControlModifier).type("3").press(Qt::Key_Return);
    t.click(w->StyleButon9).run();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(w->GRID4->TextMatrix(1, shipment::columns::grid4::Item), "BENZİN");
    EXPECT_EQ(w->GRID4->TextMatrix(1, shipment::columns::grid4::Warehouse), "02    ŞUBE DEPO") << t.into().toStdString();

    messages.showBoxes(false);
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(errors, QStringList());
    const QString issue = w->GRID4->TextMatrix(1, shipment::columns::grid4::Issue);
    ASSERT_FALSE(issue.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Depo_Kodu FROM Stok_H WHERE Kayit_No = ?"), {issue}).toString(), "02");
}

// Load line "Yük Cinsi": the items begin with their codes; a goods name begun
// and Enter is completed to its item, and the quantity typed next lands in
// "Miktar". A code typed completes as before; a name no goods has stays as
// typed. Saved, the line is stored under the goods completed.
TEST_F(HumanTyping, TheGoodsNameBegunIsCompletedByEnter) {
    shipmentdata::prepareCompany(db());
    db().execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd"));
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Birim) VALUES "
                                "('GDA01', 'GIDA', 'KG'), ('TKS01', 'TEKSTİL', 'KG'), ('TKS02', 'TEKSTİL MAKİNESİ', 'AD')"));
    const struct {
        const char* typed;
        const char* goods;
    } cases[] = {
        {"TEKS", "TKS01   TEKSTİL"},
        {"tekstil m", "TKS02   TEKSTİL MAKİNESİ"},
        {"GDA0", "GDA01   GIDA"},
        {"MOBİLYA", "MOBİLYA"},
    };
    SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        keys::Typist t;
        t.focus(w->CmbMl).press(Qt::Key_A, Qt::ControlModifier).type(QString::fromUtf8(k.typed)).press(Qt::Key_Return)
            .type("100").run();
        EXPECT_EQ(w->CmbMl->text(), QString::fromUtf8(k.goods));
        EXPECT_EQ(w->TxtMktr->text(), "100");
        EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        w->TxtMktr->setText(QString());
    }
    // A name begun and completed, then added and saved: the line is stored
    // under the goods completed, with the quantity typed after it.
    keys::Typist line;
    line.focus(w->CmbMl).press(Qt::Key_A, Qt::ControlModifier).type("tekstil m").press(Qt::Key_Return).type("40").run();
    fillHeaderAndLine(w, true, false);
    ASSERT_TRUE(addAndSave(w)) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT Mal_Kodu, Miktar FROM Sefer_H_Yd")), QStringList{"TKS02|40"});
}

// "Sevkiyat Girişi": a header box typed (the container number) and then a
// shipment's number with Enter in "Sevk.No.": the window asks before it drops
// the change; "Hayır" keeps it and the number shown; "Evet" loads.
TEST_F(HumanTyping, AHeaderChangeAsksBeforeANumberTypedLoadsAnother) {
    shipmentdata::prepareCompany(db());
    // A stored shipment 7: its line's vehicle, goods and driver on file.
    db().execute(QStringLiteral("INSERT OR IGNORE INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (31, 'MEHMET ÇELİK', 0)"));
    db().execute(QStringLiteral("INSERT OR IGNORE INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) "
                                "VALUES (11, '06 FRM 1', 1, 0)"));
    db().execute(QStringLiteral("INSERT OR IGNORE INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Birim) "
                                "VALUES ('20001', 'TEKSTİL', 'KG')"));
    shipment::store::LoadLine line = testshipments::billedLine(QStringLiteral("0001"), QDate(2009, 3, 2), 100);
    line.Sefer_No = 7;
    line.Sofor_Kod = 31;
    line.irs_Tarih = QDate(2009, 3, 2);
    testshipments::writeLoadLine(db(), line);
    const struct {
        ui::Answer answer;
        const char* container;   // "Konteyner No." afterwards
        const char* loaded;      // SfrNo afterwards
    } cases[] = {
        {ui::Answer::No, "KNT-9", ""},
        {ui::Answer::Yes, "", "7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.loaded);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.answer(k.answer);
        keys::Typist t;
        t.focus(w->TxtKnt).type("KNT-9").focus(w->TxtSfrNo).type("7").press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LoadQuestion});
        EXPECT_EQ(w->TxtKnt->text(), QString::fromUtf8(k.container));
        EXPECT_EQ(w->SfrNo->text(), QString::fromUtf8(k.loaded));
        if (k.answer == ui::Answer::No) {
            // Kept, the new shipment goes on to its save with the container
            // typed; shipment 7 stays as it was.
            const QStringList seven = rowsOf(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Sefer_No = 7"));
            EXPECT_EQ(w->TxtSfrNo->text(), "") << "Hayır puts back the number the window shows";
            fillHeaderAndLine(w);
            ASSERT_TRUE(addAndSave(w)) << messages.texts().join('\n').toStdString();
            EXPECT_NE(w->TxtSfrNo->text(), "7");
            EXPECT_EQ(rowsOf(QStringLiteral("SELECT K_No FROM Sefer_H_Yd WHERE Sefer_No = ?"), {w->TxtSfrNo->text()}),
                      QStringList{"KNT-9"});
            EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Sefer_No = 7")), seven);
            messages.clear();
        }
        // Back to what the window shows as stored, so that closing it asks nothing.
        w->TxtKnt->setText(QString());
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// The trip-expense editor at 1366x768: every caption shows whole, "KDV
// Tutarı" beside the greyed amount of an unticked "KDV" too, with the room
// beside it taken rather than the text cut.
TEST_F(HumanTyping, EveryCaptionOfTheExpenseEditorShowsWhole) {
    frame->resize(1366, 768);
    keys::settle();
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    w->TabKontrol1->setTab(1);
    keys::settle();
    ASSERT_FALSE(w->TxtKdvTtr->isEnabled() && w->Check2->value() != 1);
    const QList<QLabel*> labels = w->Frame2->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    // Whole with a few pixels to spare: the display's own font may be a little wider.
    constexpr int spare = 3;
    for (const QLabel* label : labels)
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()) + spare, label->contentsRect().width())
            << label->objectName().toStdString() << " " << label->text().toStdString();

}

}  // namespace shipmenttyping
