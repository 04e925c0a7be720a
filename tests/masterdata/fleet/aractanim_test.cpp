// The vehicle card as a person uses it: opening, typing a vehicle through the
// Enter chain, the save and its refusals, the hand-back of a plate to the
// shipment entry window, the delete and its in-use test, "Yeni", the driver
// combo with its round trip through the driver card, completion, the document
// pickers and the tonnage. Rows are checked in SQL.
#include <gtest/gtest.h>

#include "masterdata/fleet/SOFORTANIM.h"
#include "masterdata/fleet/store.h"
#include "shell/MAIN.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/typist.h"
#include "vehiclecard.h"

namespace {

using Answer = ui::Answer;

class VehicleCard : public VehicleTest {
protected:
    VehicleCard() {
        ahmet = addDriver({{"Ad_Soyad", "Ahmet Yılmaz"}});
        addDriver({{"Ad_Soyad", "Silinmiş Şoför"}, {"Sil", 1}});
        veli = addDriver({{"Ad_Soyad", "Veli Kaya"}});
    }
    // The driver chosen as a person does: typed into the combo, which is then left.
    static void chooseDriver(ARACTANIM* w, const QString& name) {
        keys::focus(w->CmbSfr);
        w->CmbSfr->setText(name);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    qint64 ahmet = 0, veli = 0;
};

TEST_F(VehicleCard, OpensFromTheMenuAndTheDashboardClearedWithItsListsAndDates) {
    addVehicle(QStringLiteral("A"), {{"Sahibi", "Kaya Nakliyat"}});
    addVehicle(QStringLiteral("B"), {{"Sahibi", "Kaya Nakliyat"}});
    addVehicle(QStringLiteral("C"), {{"Sahibi", "Eski Sahip"}, {"Sil", 1}});
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Araç Tanımları");
    EXPECT_EQ(w->formLeftTwips(), 0);
    EXPECT_EQ(w->formTopTwips(), 0);
    EXPECT_EQ(w->formWidthTwips(), 11160);
    // 4875 in the table, grown to hold the bottom row with the fit's margin.
    EXPECT_EQ(w->formHeightTwips(), 4890);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtPlaka);   // the opener pressed "Yeni", which leaves it in the plate
    EXPECT_EQ(listOf(w->CmbSfr), (QStringList{"Ahmet Yılmaz", "Veli Kaya"}));
    EXPECT_EQ(listOf(w->CmbShb), QStringList{"Kaya Nakliyat"});
    EXPECT_TRUE(shownPickers(w).isEmpty());
    for (ui::DatePicker* p : w->documentPickers()) EXPECT_EQ(p->value(), workDate()) << p->objectName().toStdString();
    EXPECT_EQ(w->DtTes->value(), workDate());
    EXPECT_FALSE(w->DtTes->isHidden());
    for (ui::TextBox* t : {w->Text2, w->Label30, w->Label31, w->Label32, w->Label33, w->Label34, w->Label35}) {
        EXPECT_EQ(t->text(), "TANIMSIZ");
        EXPECT_TRUE(t->locked());
        EXPECT_FALSE(t->isHidden());
    }
    EXPECT_TRUE(w->Label36->isHidden());   // the tachograph row shows an empty cell
    EXPECT_TRUE(w->OpCek->value());
    EXPECT_EQ(w->ChkSrktArc->value(), 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->KytNo, w->TxtSfrNo, w->TxtFrm, w->TxtTon, w->TxtKrn,
                                                            w->TxtKrnDon, w->DtKrn, w->DtKrnDon, w->Label15})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // "Liste" opens the vehicle list.
    keys::click(w->Command4);
    EXPECT_TRUE(ui::forms().isLoaded<ARACLIST>());
    // "Çıkış" closes the card; the dashboard's button opens it again.
    keys::click(w->Command3);
    EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());
    keys::click(ui::forms().get<MAIN>()->Command9);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<ARACTANIM>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(VehicleCard, WithoutAnOpenCompanyItClosesAtOnceWithoutAMessage) {
    logIn({.company = QString()});
    EXPECT_EQ(ui::forms().show<ARACTANIM>(), nullptr);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(VehicleCard, ReadOnlyTheButtonsAreOffAndEnterInTheLastDocumentKeepsTheFocus) {
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("ARACTANIM"), 1, 0}}});
    frame->ARAC->trigger();
    keys::settle();
    auto* w = ui::forms().find<ARACTANIM>();
    ASSERT_NE(w, nullptr);
    for (ui::Button* b : {w->BtnKyt, w->BtnSil, w->BtnYeni}) EXPECT_FALSE(b->isEnabled()) << b->name().toStdString();
    EXPECT_TRUE(w->Command4->isEnabled());
    keys::focus(w->TxtTk);
    keys::type(QStringLiteral("TK-1"));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focusedName(), "TxtTk");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd"), 0);
}

// Enter moves through the fields in the card's order and ends on "Kaydet",
// which Enter then presses. An empty tonnage is stored as 0 and shown as "0",
// blank documents have no date, and the card keeps the stored vehicle's key,
// so a second "Kaydet" changes it instead of adding a twin.
TEST_F(VehicleCard, AVehicleTypedThroughTheEnterChainIsStoredOnceAndKeptOnTheCard) {
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::focus(w->TxtPlaka);
    QStringList path;
    const QStringList typed{" 34 ab 123 ", "MERCEDES", "ACTROS", "Kaya Nakliyat", "ahm", "UY-1", "", "TR-9", "",
                            "", "", "", ""};
    for (const QString& t : typed) {
        path << keys::focusedName();
        if (!t.isEmpty()) keys::type(t);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    EXPECT_EQ(path, (QStringList{"TxtPlaka", "TxtMrk", "TxtMdl", "CmbShb", "CmbSfr", "TxtUyg", "TxtVz", "TxtTrf",
                                 "TxtKsk", "TxtYkart", "TxtRdr", "Txte3", "TxtTk"}));
    EXPECT_EQ(w->CmbSfr->text(), "Ahmet Yılmaz");   // completed from the list
    EXPECT_EQ(w->TxtSfrNo->text(), QString::number(ahmet));
    EXPECT_EQ(shownPickers(w), (QStringList{"DtUyg", "DtTrf"}));
    EXPECT_EQ(keys::focusedName(), "BtnKyt");
    keys::press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(w->TxtTon->text(), "0");
    const qint64 id = value("SELECT MAX(ID) FROM Arac_Tanim_Yd").toLongLong();
    EXPECT_EQ(w->KytNo->text(), QString::number(id));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = '34 ab 123' AND Marka = 'MERCEDES' AND "
                   "Model = 'ACTROS' AND Tonaj = 0 AND Sahibi = 'Kaya Nakliyat' AND Sofor_No = ? AND "
                   "Sirket_Araci = 1 AND Uyg_No = 'UY-1' AND Uyg_Tarihi = ? AND Vize = '' AND Vize_Tarihi IS NULL "
                   "AND Trf_Sigorta = 'TR-9' AND Trf_Tarihi = ? AND Kasko_Tarihi IS NULL AND Ykart_Tarihi IS NULL "
                   "AND Roder_Tarihi IS NULL AND LMotor_Tarihi IS NULL AND Tako_Tarihi IS NULL AND "
                   "Tescil_Tarihi = ? AND Dorse = 0 AND Sil = 0 AND Karne_No IS NULL",
                   {ahmet, workDate(), workDate(), workDate()}),
              1);
    // The values stay on the card; a second save rewrites the same row.
    EXPECT_EQ(w->TxtPlaka->text(), " 34 ab 123 ");
    keys::focus(w->TxtMrk);
    keys::type(QStringLiteral("VOLVO"));
    keys::click(w->BtnKyt);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd"), 1);
    EXPECT_EQ(value("SELECT Marka FROM Arac_Tanim_Yd WHERE ID = ?", {id}).toString(), "VOLVO");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(VehicleCard, TheSaveRefusesAMissingPlateOrDriverAndStoresNothing) {
    struct Case {
        const char* name;
        QString plate;
        QString driverId;
        QString message;
    } cases[] = {
        {"no plate", "   ", "1", "Lütfen Plaka No. bilgisini giriniz"},
        {"no driver", "34 X 1", " ", "Lütfen Şoför bilgisini giriniz"},
        {"neither", "", "", "Lütfen Plaka No. bilgisini giriniz"},
    };
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        w->TxtPlaka->setText(k.plate);
        w->TxtSfrNo->setText(k.driverId);
        w->OpDors->setValue(true);   // a trailer needs its driver too
        keys::click(w->BtnKyt);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd"), 0);
}

// What the card shows is what is stored: a trailer, not a company vehicle, a
// long owner cut, a document emptied after its date was set stored without
// one, a tonnage written by another window, and a plate stored before (live or
// deleted) stored again as a further vehicle.
TEST_F(VehicleCard, TheSaveStoresATrailerWithItsCutOwnerAndEmptiedDocuments) {
    addVehicle(QStringLiteral("06 DR 1"));
    addVehicle(QStringLiteral("06 DR 1"), {{"Sil", 1}});
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::focus(w->TxtPlaka);
    keys::type(QStringLiteral("06 DR 1"));
    chooseDriver(w, QStringLiteral("Veli Kaya"));
    w->CmbShb->setText(QString(60, u'Ö'));
    keys::click(w->OpDors);
    keys::click(w->ChkSrktArc);
    keys::focus(w->TxtTrf);
    keys::type(QStringLiteral("TR-1"));
    w->DtTrf->setValue(QDate(2011, 2, 3));
    keys::focus(w->TxtKsk);
    keys::type(QStringLiteral("KS-1"));
    w->DtKsk->setValue(QDate(2010, 4, 5));
    keys::focus(w->TxtTrf);
    keys::press(Qt::Key_Backspace);   // the whole text was selected
    EXPECT_TRUE(w->DtTrf->isHidden());
    w->DtTes->setValue(QDate(2001, 1, 1));
    w->TxtTon->setText(QStringLiteral("12,5"));
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = '06 DR 1'"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE ID = ? AND Dorse = 1 AND Sirket_Araci = 0 AND "
                   "Sahibi = ? AND Sofor_No = ? AND Trf_Sigorta = '' AND Trf_Tarihi IS NULL AND Kasko = 'KS-1' AND "
                   "Kasko_Tarihi = '2010-04-05' AND Tescil_Tarihi = '2001-01-01' AND Tonaj = 12.5",
                   {w->KytNo->text().toLongLong(), QString(50, u'Ö'), veli}),
              1);
}

TEST_F(VehicleCard, ATonnageThatIsNoNumberStoresNothingAndTheTonnageRuleMendsIt) {
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    w->TxtPlaka->setText(QStringLiteral("34 T 1"));
    chooseDriver(w, QStringLiteral("Ahmet Yılmaz"));
    w->TxtTon->setText(QStringLiteral("on ton"));
    keys::click(w->BtnKyt);
    EXPECT_EQ(reportedNumbers(), QList<int>{err::TypeMismatch});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd"), 0);
    // Leaving the box: a number is written back, anything else is refused and becomes "0".
    struct Case {
        QString typed, shown;
        bool message;
    } cases[] = {{"12,50", "12,5", false}, {"1.250", "1250", false}, {"on ton", "0", true}, {"", "0", true}};
    for (const Case& k : cases) {
        messages.clear();
        w->TxtTon->setText(k.typed);
        w->TxtTon_LostFocus();
        EXPECT_EQ(w->TxtTon->text(), k.shown) << k.typed.toStdString();
        EXPECT_EQ(messages.texts(), k.message ? QStringList{"Lütfen Geçerli Kayıt Giriniz"} : QStringList{});
    }
}

// A plate typed into the shipment entry window comes with its tag; the card is
// reset first, so a vehicle loaded before is not rewritten; the save hands the
// plate to the tagged plate combo, adds it to both lists and closes the card.
TEST_F(VehicleCard, APlateHandedOverByTheShipmentWindowIsHandedBackByItsTag) {
    SEFERTANIM* shipment = testshipments::openFromDashboard();
    ASSERT_NE(shipment, nullptr);
    const qint64 loaded = addVehicle(QStringLiteral("34 YÜK 1"), {{"Marka", "MAN"}, {"Sofor_No", ahmet}});
    struct Case {
        QString tag, plate;
        ui::ComboBox* target;
        ui::ComboBox* other;
    } cases[] = {
        {"SfrArc", "34 ÇEK 1", shipment->CmbPlk, shipment->CmbPlk2},
        {"SfrArc2", "34 DRS 2", shipment->CmbPlk2, shipment->CmbPlk},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tag.toStdString());
        const QString otherText = k.other->text();
        ARACTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        load(w, loaded);
        EXPECT_EQ(w->TxtSfrNo->text(), QString::number(ahmet));
        w->takeHandOver(QStringLiteral("  ") + k.plate + QStringLiteral(" "), k.tag);
        EXPECT_EQ(w->KytNo->text(), "");
        EXPECT_EQ(w->TxtSfrNo->text(), "");
        EXPECT_EQ(w->TxtMrk->text(), "");
        EXPECT_EQ(w->TxtPlaka->text(), k.plate);
        chooseDriver(w, QStringLiteral("Veli Kaya"));
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_TRUE(messages.messages().isEmpty());
        EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());
        EXPECT_EQ(k.target->text(), k.plate);
        EXPECT_EQ(k.other->text(), otherText);
        EXPECT_TRUE(listOf(shipment->CmbPlk).contains(k.plate));
        EXPECT_TRUE(listOf(shipment->CmbPlk2).contains(k.plate));
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = ? AND Sofor_No = ?", {k.plate, veli}), 1);
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE ID = ? AND Plaka = '34 YÜK 1' AND Marka = 'MAN'",
                   {loaded}),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd"), 3);
}

TEST_F(VehicleCard, WithTheShipmentWindowClosedTheSaveEndsAsWithoutATag) {
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    w->takeHandOver(QStringLiteral("34 YALNIZ 1"), QStringLiteral("SfrArc"));
    chooseDriver(w, QStringLiteral("Veli Kaya"));
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_TRUE(ui::forms().isLoaded<ARACTANIM>());
    EXPECT_EQ(w->TxtFrm->text(), "SfrArc");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = '34 YALNIZ 1'"), 1);
}

// The delete asks first; a vehicle a live shipment line carries as tractor or
// trailer, or a live expense row carries, stays; lines under deleted headers
// do not count; a vehicle deleted meanwhile is not found.
TEST_F(VehicleCard, TheDeleteAsksRefusesAVehicleInUseAndMarksAnyOther) {
    struct Case {
        const char* name;
        std::function<void(qint64 id, qint64 other)> before;
        Answer answer;
        QStringList said;
        int sil;
    } cases[] = {
        {"answered No", [](qint64, qint64) {}, Answer::No, {}, 0},
        {"tractor of a live line", [this](qint64 id, qint64 o) { addLoadLine(id, o, true); },
         Answer::Yes, {"Araç Hesabına Sevkiyat verisi işlenmiş.Silinemez."}, 0},
        {"trailer of a live line", [this](qint64 id, qint64 o) { addLoadLine(o, id, true); },
         Answer::Yes, {"Araç Hesabına Sevkiyat verisi işlenmiş.Silinemez."}, 0},
        {"vehicle of a live expense", [this](qint64 id, qint64) { addExpense(id, true); },
         Answer::Yes, {"Araç Hesabına Sevkiyat verisi işlenmiş.Silinemez."}, 0},
        {"only under deleted headers",
         [this](qint64 id, qint64 o) {
             addLoadLine(id, o, false);
             addLoadLine(o, id, false);
             addExpense(id, false);
         },
         Answer::Yes, {"Silme İşlemi Tamamlandı."}, 1},
        {"deleted meanwhile",
         [this](qint64 id, qint64) {
             db().execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Sil = 1 WHERE ID = ?"), {id});
         },
         Answer::Yes, {"Kayıt Bulunamadı."}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 id = addVehicle(QStringLiteral("34 SİL 1"), {{"Marka", "DAF"}, {"Sofor_No", ahmet},
                                                                  {"Uyg_No", "UY-5"}, {"Uyg_Tarihi", "2010-10-10"}});
        const qint64 other = addVehicle(QStringLiteral("34 BAŞKA 1"));
        ARACTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        load(w, id);
        k.before(id, other);
        messages.clear();
        messages.answer(k.answer);
        keys::click(w->BtnSil);
        EXPECT_EQ(messages.texts(), QStringList{"Belirtilen Kayıt Silinecek. Devam Edilsin mi?"} + k.said);
        EXPECT_EQ(value("SELECT Sil FROM Arac_Tanim_Yd WHERE ID = ?", {id}).toInt(), k.sil);
        EXPECT_EQ(value("SELECT Sil FROM Arac_Tanim_Yd WHERE ID = ?", {other}).toInt(), 0);
        const bool deleted = k.said == QStringList{"Silme İşlemi Tamamlandı."};
        // A delete empties the vehicle's key, plate, make, model, tonnage,
        // owner and driver (the driver's ID too); the documents stay.
        EXPECT_EQ(w->KytNo->text(), deleted ? QString() : QString::number(id));
        EXPECT_EQ(w->TxtPlaka->text(), deleted ? QString() : QStringLiteral("34 SİL 1"));
        EXPECT_EQ(w->CmbSfr->text(), deleted ? QString() : QStringLiteral("Ahmet Yılmaz"));
        EXPECT_EQ(w->TxtSfrNo->text(), deleted ? QString() : QString::number(ahmet));
        EXPECT_EQ(w->TxtUyg->text(), "UY-5");
        EXPECT_EQ(w->DtUyg->value(), QDate(2010, 10, 10));
        w->unload();
    }
    // Nothing loaded: the question, then nothing found.
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    messages.clear();
    messages.answer(Answer::Yes);
    keys::click(w->BtnSil);
    EXPECT_EQ(messages.texts(), (QStringList{"Belirtilen Kayıt Silinecek. Devam Edilsin mi?", "Kayıt Bulunamadı."}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Lines under a deleted header stand for what an earlier build left; the
    // program removes a deleted shipment's lines, and the ledger check at the
    // end holds it to that.
    db().execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Kayit_No NOT IN (SELECT Kayit_No FROM Kayit WHERE Sil = 0)"));
}

// "Yeni" empties the vehicle with its driver, hides the pickers and puts the
// working date everywhere; the tag, the options and the check box stay.
TEST_F(VehicleCard, YeniStartsANewVehicleWithoutThePreviousDriver) {
    const qint64 id = addVehicle(QStringLiteral("34 ESKİ 1"),
                                 {{"Marka", "DAF"}, {"Model", "XF"}, {"Sahibi", "Kaya"}, {"Sofor_No", ahmet},
                                  {"Tonaj", 20}, {"Karne_No", "KR-1"}, {"Don_Karne_No", "KD-1"}, {"Kasko", "K-1"},
                                  {"Kasko_Tarihi", "2010-01-01"}, {"Tescil_Tarihi", "2000-01-01"}, {"Dorse", 1},
                                  {"Sirket_Araci", 0}});
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    w->TxtFrm->setText(QStringLiteral("SfrArc"));
    load(w, id);
    keys::click(w->BtnYeni);
    for (ui::TextBox* b : {static_cast<ui::TextBox*>(w->KytNo), w->TxtPlaka, w->TxtMrk, w->TxtMdl,
                           static_cast<ui::TextBox*>(w->TxtTon), static_cast<ui::TextBox*>(w->TxtKrn),
                           static_cast<ui::TextBox*>(w->TxtSfrNo)})
        EXPECT_EQ(b->text(), "") << b->objectName().toStdString();
    for (ui::TextBox* b : w->documentNumbers()) EXPECT_EQ(b->text(), "");
    EXPECT_EQ(w->CmbShb->text(), "");
    EXPECT_EQ(w->CmbSfr->text(), "");
    EXPECT_TRUE(shownPickers(w).isEmpty());
    for (ui::DatePicker* p : w->documentPickers()) EXPECT_EQ(p->value(), workDate());
    for (ui::DatePicker* p : {w->DtTes, w->DtKrn, w->DtKrnDon}) EXPECT_EQ(p->value(), workDate());
    EXPECT_EQ(w->TxtKrnDon->text(), "KD-1");
    EXPECT_EQ(w->TxtFrm->text(), "SfrArc");
    EXPECT_TRUE(w->OpDors->value());
    EXPECT_EQ(w->ChkSrktArc->value(), 0);
    // A new vehicle saved without touching the driver combo has no driver.
    w->TxtPlaka->setText(QStringLiteral("34 YENİ 1"));
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Şoför bilgisini giriniz"});
}

// An unknown name opens the driver card with the name as typed and the tag;
// its save hands the name back into the combo and its list, the focus there,
// and closes without a message; leaving the combo then finds the new driver.
TEST_F(VehicleCard, ADriverNotFoundIsMadeOnTheDriverCardAndComesBack) {
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, addVehicle(QStringLiteral("34 S 1"), {{"Sofor_No", ahmet}}));
    keys::focus(w->CmbSfr);
    w->CmbSfr->setText(QStringLiteral(" Yeni Sürücü "));
    keys::press(Qt::Key_Return);
    keys::settle();
    auto* driverCard = ui::forms().find<SOFORTANIM>();
    ASSERT_NE(driverCard, nullptr);
    EXPECT_TRUE(driverCard->isVisible());
    EXPECT_EQ(driverCard->TxtAdSyd->text(), "Yeni Sürücü");
    EXPECT_EQ(driverCard->TxtFrm->text(), "ArcTnm");
    EXPECT_EQ(w->TxtSfrNo->text(), "");
    messages.answer(Answer::No);   // no personnel account
    keys::click(driverCard->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Personel Kaydı Yapılsın mı?"});
    EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
    EXPECT_EQ(w->CmbSfr->text(), "Yeni Sürücü");
    EXPECT_TRUE(listOf(w->CmbSfr).contains("Yeni Sürücü"));
    EXPECT_EQ(keys::focusedName(), "CmbSfr");
    EXPECT_EQ(w->TxtSfrNo->text(), "");
    keys::press(Qt::Key_Return);
    keys::settle();
    const qint64 made = value("SELECT ID FROM Sofor_Yd WHERE Ad_Soyad = 'Yeni Sürücü'").toLongLong();
    EXPECT_GT(made, 0);
    EXPECT_EQ(w->TxtSfrNo->text(), QString::number(made));
    EXPECT_EQ(keys::focusedName(), "TxtUyg");
    keys::click(w->BtnKyt);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = '34 S 1' AND Sofor_No = ?", {made}), 1);
}

// The driver card opened from the vehicle card takes its own rights: read-only
// rights on drivers open it read-only (nothing can be saved), no rights open
// nothing, whatever the rights on vehicles.
TEST_F(VehicleCard, TheDriverCardOpenedFromTheVehicleCardTakesItsOwnRights) {
    struct Case {
        const char* name;
        QList<Right> rights;
        bool opens, canSave;
    };
    const QList<Case> cases = {
        {"vehicles read-only, no driver rights", {{"ARACTANIM", 1, 0}, {"SOFORTANIM", 0, 0}}, false, false},
        {"vehicles read-only, drivers read-only", {{"ARACTANIM", 1, 0}, {"SOFORTANIM", 1, 0}}, true, false},
        {"vehicles full, drivers read-only", {{"ARACTANIM", 1, 1}, {"SOFORTANIM", 1, 0}}, true, false},
        {"vehicles read-only, drivers full", {{"ARACTANIM", 1, 0}, {"SOFORTANIM", 1, 1}}, true, true},
    };
    int user = 10;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        logIn({.user = QStringLiteral("0%1").arg(++user), .rights = k.rights});
        messages.clear();
        ARACTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        chooseDriver(w, QStringLiteral("Yetkisiz Sürücü"));
        auto* driverCard = ui::forms().find<SOFORTANIM>();
        EXPECT_EQ(driverCard != nullptr, k.opens);
        if (!k.opens) { EXPECT_EQ(messages.texts(), QStringList{"Bu modüle Giriş Yetkiniz Yoktur."}); }
        if (driverCard) {
            EXPECT_EQ(driverCard->TxtAdSyd->text(), "Yetkisiz Sürücü");
            EXPECT_EQ(driverCard->BtnKyt->isEnabled(), k.canSave);
            if (k.canSave) messages.answer(Answer::No);   // no personnel account
            keys::click(driverCard->BtnKyt);
            keys::settle();
            EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'Yetkisiz Sürücü'"), k.canSave ? 1 : 0);
            db().execute("DELETE FROM Sofor_Yd WHERE Ad_Soyad = 'Yetkisiz Sürücü'");
            if (ui::forms().isLoaded<SOFORTANIM>()) driverCard->unload();
            keys::settle();
        }
        w->unload();
        keys::settle();
    }
}

// Leaving the combo: a live driver's name gives his ID; the driver held stays
// while the text still names him (names are not unique); a deleted driver's
// name, an empty text or an unknown name open the driver card and leave the
// card without a driver, so the save refuses.
TEST_F(VehicleCard, LeavingTheDriverComboFindsTheDriverOrOpensTheDriverCard) {
    const qint64 twin = addDriver({{"Ad_Soyad", "Ahmet Yılmaz"}});
    const qint64 quoted = addDriver({{"Ad_Soyad", "Şükrü O'Brien"}});
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        QString held, typed, kept;
        bool driverCard;
    } cases[] = {
        {"a live driver", "", "veli kaya", QString::number(veli), false},
        {"the first of two of that name", "", "Ahmet Yılmaz", QString::number(ahmet), false},
        {"the held one of two of that name", QString::number(twin), "Ahmet Yılmaz ", QString::number(twin), false},
        {"another name than the held one", QString::number(twin), "Veli Kaya", QString::number(veli), false},
        {"an apostrophe", "", "Şükrü O'Brien", QString::number(quoted), false},
        {"a deleted driver", QString::number(veli), "Silinmiş Şoför", "", true},
        {"an empty text", QString::number(veli), "  ", "", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w->TxtSfrNo->setText(k.held);
        chooseDriver(w, k.typed);
        EXPECT_EQ(w->TxtSfrNo->text(), k.kept);
        auto* driverCard = ui::forms().find<SOFORTANIM>();
        EXPECT_EQ(driverCard != nullptr, k.driverCard);
        if (driverCard) {
            EXPECT_EQ(driverCard->TxtAdSyd->text(), k.typed.trimmed());
            driverCard->unload();   // closed without a save
            keys::settle();
        }
    }
    w->TxtPlaka->setText(QStringLiteral("34 Z 1"));
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Şoför bilgisini giriniz"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(VehicleCard, TheCombosCompleteAsTheirKeyRulesSay) {
    addVehicle(QStringLiteral("A"), {{"Sahibi", "Abc"}});
    addVehicle(QStringLiteral("B"), {{"Sahibi", "abd"}});
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(listOf(w->CmbShb), (QStringList{"Abc", "abd"}));
    // The first item that begins with the text, letter case ignored; the tail selected.
    keys::focus(w->CmbShb);
    keys::type(QStringLiteral("ab"));
    EXPECT_EQ(w->CmbShb->text(), "Abc");
    EXPECT_EQ(w->CmbShb->selText(), "c");
    // Backspace in the owner combo pauses completion in every combo, the driver
    // combo included, until another key in a combo with the key rule.
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->CmbShb->text(), "Ab");
    EXPECT_EQ(ui::AutoCompleteSkip, 1);
    keys::focus(w->CmbSfr);
    keys::type(QStringLiteral("Ve"));
    EXPECT_EQ(w->CmbSfr->text(), "Ve");
    // A name on file, so leaving opens no driver card (which would take the focus).
    w->CmbSfr->setText(QStringLiteral("Veli Kaya"));
    keys::focus(w->CmbShb);
    keys::press(Qt::Key_End);
    EXPECT_EQ(ui::AutoCompleteSkip, 0);
    // Right arrow in the owner combo moves on like Enter.
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "CmbSfr");
    // With the flag at 0 the driver combo completes, and Backspace over the
    // completed tail takes it away only for the completion to put it back.
    w->CmbSfr->setText(QString());
    keys::type(QStringLiteral("ve"));
    EXPECT_EQ(w->CmbSfr->text(), "Veli Kaya");
    EXPECT_EQ(w->CmbSfr->selText(), "li Kaya");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->CmbSfr->text(), "Veli Kaya");
    EXPECT_EQ(ui::AutoCompleteSkip, 0);
}

// A document's picker shows exactly while its number is not blank, and every
// change of the number starts its date at the working date; the tachograph row
// shows an empty cell while it has no number.
TEST_F(VehicleCard, TheDocumentPickersFollowTheirNumbers) {
    const qint64 id = addVehicle(QStringLiteral("34 D 1"),
                                 {{"Sofor_No", ahmet}, {"Kasko", "K-1"}, {"Kasko_Tarihi", "2010-05-05"},
                                  {"Trf_Sigorta", "T-1"}, {"Trf_Tarihi", "2011-06-06"}});
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, id);
    EXPECT_EQ(shownPickers(w), (QStringList{"DtTrf", "DtKsk"}));
    EXPECT_EQ(w->DtKsk->value(), QDate(2010, 5, 5));
    keys::focus(w->TxtKsk);
    keys::press(Qt::Key_End);
    keys::type(QStringLiteral("2"));
    EXPECT_FALSE(w->DtKsk->isHidden());
    EXPECT_EQ(w->DtKsk->value(), workDate());
    keys::focus(w->TxtTrf);
    keys::press(Qt::Key_Delete);
    EXPECT_TRUE(w->DtTrf->isHidden());
    EXPECT_FALSE(w->Label31->isHidden());   // "TANIMSIZ" shows in its place
    keys::focus(w->TxtTk);
    keys::type(QStringLiteral("   "));
    EXPECT_TRUE(w->DtTk->isHidden());
    EXPECT_TRUE(w->Label36->isHidden());
    keys::type(QStringLiteral("TK"));
    EXPECT_FALSE(w->DtTk->isHidden());
    keys::click(w->BtnKyt);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE ID = ? AND Kasko = 'K-12' AND Kasko_Tarihi = ? AND "
                   "Trf_Sigorta = '' AND Trf_Tarihi IS NULL AND Tako_Tuv = 'TK' AND Tako_Tarihi = ?",
                   {id, workDate(), workDate()}),
              1);
}

// The card keeps the layout rules; with DRAVONIK_SCREENSHOT_DIR set (under a
// virtual display, QT_QPA_PLATFORM=xcb) a loaded vehicle is saved there as
// vehicle-card.png.
TEST_F(VehicleCard, TheWindowsKeepTheLayoutRulesAndTheCardCanBePictured) {
    const qint64 id = addVehicle(QStringLiteral("34 ABC 789"),
                                 {{"Marka", "MERCEDES"}, {"Model", "ACTROS"}, {"Sahibi", "Kaya Nakliyat"},
                                  {"Sofor_No", ahmet}, {"Sirket_Araci", 1}, {"Dorse", 0},
                                  {"Tescil_Tarihi", "2005-03-14"}, {"Uyg_No", "UY-2211"},
                                  {"Uyg_Tarihi", "2010-03-31"}, {"Trf_Sigorta", "TRF-88"},
                                  {"Trf_Tarihi", "2009-11-30"}, {"Kasko", "KSK-4"}, {"Kasko_Tarihi", "2009-12-31"},
                                  {"Yesil_Kart", "YK-77"}, {"Ykart_Tarihi", "2010-01-15"}});
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, id);
    EXPECT_EQ(ui::layoutFaults(w), QStringList{});
    keys::click(w->Command4);
    auto* list = ui::forms().find<ARACLIST>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ui::layoutFaults(list), QStringList{});
    list->unload();
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    frame->showMaximized();
    w->bringToFront();
    keys::settle();
    EXPECT_TRUE(w->subWindow()->grab().save(dir + QStringLiteral("/vehicle-card.png")));
}

// A vehicle on a live shipment, opened from the list and corrected, then the
// next plate typed over it and saved: the shipment keeps its tractor, the
// next plate is a vehicle of its own. Opened from the list and its plate
// changed, the vehicle is renamed: the shipments name it by its number, so
// its loads now show the new plate.
TEST_F(VehicleCard, TheNextPlateAfterASaveIsANewVehicleAndOnlyAnOpenedOneIsRenamed) {
    const qint64 truck = addVehicle("41 ABC 123", {{"Marka", "MAN"}, {"Sofor_No", ahmet}, {"Sil", 0}});
    addLoadLine(truck, 0, true);
    const auto plates = [this] {
        QStringList out;
        db().each(QStringLiteral("SELECT A.Plaka, COALESCE(A.Marka, '') FROM Arac_Tanim_Yd A WHERE A.Sil = 0 ORDER BY A.ID"),
                  {}, [&](const db::Row& r) { out << r.text(0) + '|' + r.text(1); });
        return out;
    };
    const auto tractorOfTheLoad = [this] {
        return value("SELECT A.Plaka FROM Sefer_H_Yd H JOIN Arac_Tanim_Yd A ON A.ID = H.Arac_No").toString();
    };
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, truck);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->TxtMrk).press(Qt::Key_End).type(" TGX").click(w->BtnKyt).press(Qt::Key_Return);
    t.type("41 DRS 456").press(Qt::Key_Return).type("DAF").click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı", "Kayıt İşlemi Tamamlandı"}))
        << t.into().toStdString();
    EXPECT_EQ(plates(), QStringList({"41 ABC 123|MAN TGX", "41 DRS 456|DAF"}));
    EXPECT_EQ(tractorOfTheLoad(), "41 ABC 123");

    messages.clear();
    load(w, truck);
    keys::Typist rename;
    rename.focus(w->TxtPlaka).press(Qt::Key_A, Qt::ControlModifier).type("41 ABC 124");
    rename.click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(plates(), QStringList({"41 ABC 124|MAN TGX", "41 DRS 456|DAF"}));
    EXPECT_EQ(tractorOfTheLoad(), "41 ABC 124");
}

}  // namespace
