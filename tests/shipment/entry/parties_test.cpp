// The vehicle, driver and party fields of the shipment entry window: their
// lists, the checks when they are left, and the hand-off of what is not on file
// to the vehicle card, the driver card, the account picker and the account card,
// driven end to end with the answers those windows write back.
#include <QApplication>

#include "headerfields.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "masterdata/fleet/SOFORTANIM.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace {

const QString kFuelRefusal = QStringLiteral("Seçilen Araç işlenmiş yakıt İşlemleri için uygun değil.\n"
                                            "Lütfen Farklı araç seçin veya yakıt işlemlerini iptal edin.");

// The fuel options as the plate check leaves them.
struct FuelOptions {
    bool depot, firm, company, hired, companyEnabled, hiredEnabled, accountEnabled;
    bool operator==(const FuelOptions&) const = default;
};
FuelOptions fuelOptionsOf(const SEFERTANIM* w) {
    return {w->Option2->value(),    w->Option3->value(),    w->Option1->value(),  w->Option4->value(),
            w->Option1->isEnabled(), w->Option4->isEnabled(), w->CmbPetCr->isEnabled()};
}
const FuelOptions kCompanyVehicle{true, false, true, false, true, false, false};
const FuelOptions kHiredVehicle{false, true, false, true, false, true, true};

void insertVehicles(db::Connection& c, int n) {
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO Arac_Tanim_Yd (Plaka, Sirket_Araci, Dorse, Sil) "
                             "SELECT printf('34 P %04d', i), 1, 0, 0 FROM n"),
              {n});
}

}  // namespace

// At most 1000 live vehicles are listed, at the first focus, sorted; above that
// both lists stay empty and each focus counts again.
TEST_F(HeaderFields, ThePlateListsHoldUpToAThousandLiveVehicles) {
    insertVehicles(c(), 1001);
    addVehicle("34 A 0000", 0, 1, 1);   // deleted: never listed
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Head.PlateListTooLong.has_value());
    for (ui::ComboBox* field : {w->CmbPlk, w->CmbPlk2}) {
        keys::focus(field);
        keys::focus(w->TxtKnt);
        EXPECT_EQ(field->listCount(), 0);
        EXPECT_EQ(w->Head.PlateListTooLong, 1);
    }
    c().execute("UPDATE Arac_Tanim_Yd SET Sil = 1 WHERE Plaka = '34 P 0500'");
    for (ui::ComboBox* field : {w->CmbPlk, w->CmbPlk2}) {
        keys::focus(field);
        keys::focus(w->TxtKnt);
        EXPECT_EQ(field->listCount(), 1000);
        EXPECT_EQ(w->Head.PlateListTooLong, 0);
        EXPECT_EQ(field->list(0), "34 P 0001");
        EXPECT_EQ(field->list(999), "34 P 1001");
        EXPECT_FALSE(items(field).contains("34 P 0500"));
    }
    // Filled once: a vehicle added meanwhile is not offered while the window stays open.
    addVehicle("34 P 2000", 0, 1);
    keys::focus(w->CmbPlk);
    EXPECT_EQ(w->CmbPlk->listCount(), 1000);
    EXPECT_TRUE(errors.isEmpty());
}

// A plate not on file, typed with blanks around it: the vehicle card opens with
// the trimmed plate and "SfrArc"; a card that showed another vehicle is first
// made a new one, so its save adds the vehicle and leaves the other unchanged.
// The save hands the plate back into the tractor field and both lists.
TEST_F(HeaderFields, AnUnknownPlateGoesToTheVehicleCardWhoseSaveAddsIt) {
    const qint64 veli = addDriver("Veli Kaya");
    const qint64 shown = addVehicle("34 ESKİ 1", veli, 1);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // The vehicle card stands open on that vehicle, as its list leaves it.
    ARACTANIM* card = ui::forms().show<ARACTANIM>();
    ASSERT_NE(card, nullptr);
    card->KytNo->setText(QString::number(shown));
    card->TxtPlaka->setText("34 ESKİ 1");
    card->TxtMrk->setText("MAN");
    card->TxtSfrNo->setText(QString::number(veli));
    w->CmbSfr->setText("ÖNCEKİ ŞOFÖR");

    typeAndLeave(w->CmbPlk, "  34 YENİ 9 ", w->TxtKnt);
    EXPECT_EQ(ui::forms().find<ARACTANIM>(), card);
    EXPECT_EQ(card->TxtPlaka->text(), "34 YENİ 9");
    EXPECT_EQ(card->TxtFrm->text(), "SfrArc");
    EXPECT_EQ(card->KytNo->text(), "");
    EXPECT_EQ(card->TxtMrk->text(), "");
    EXPECT_EQ(w->CmbPlk->text(), "34 YENİ 9");
    EXPECT_EQ(w->CmbSfr->text(), "ÖNCEKİ ŞOFÖR");

    keys::focus(card->CmbSfr);
    card->CmbSfr->setText("Veli Kaya");
    keys::press(Qt::Key_Return);
    keys::settle();
    keys::click(card->BtnKyt);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());
    EXPECT_EQ(w->CmbPlk->text(), "34 YENİ 9");
    EXPECT_TRUE(items(w->CmbPlk).contains("34 YENİ 9"));
    EXPECT_TRUE(items(w->CmbPlk2).contains("34 YENİ 9"));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = '34 YENİ 9' AND Sofor_No = ?", {veli}), 1);
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE ID = ? AND Plaka = '34 ESKİ 1' AND Marka = 'MAN'",
                    {shown}),
              1);
    // The answer runs no check: the driver stays as it was.
    EXPECT_EQ(w->CmbSfr->text(), "ÖNCEKİ ŞOFÖR");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A known plate fills the driver from the vehicle and switches the fuel options
// by its kind; a deleted vehicle's plate typed by hand counts as known.
TEST_F(HeaderFields, AKnownPlateFillsTheDriverAndSwitchesTheFuelOptions) {
    const qint64 ali = addDriver("Ali Veli"), ayse = addDriver("Ayşe Kara");
    addVehicle("06 FRM 1", ali, 1);
    addVehicle("06 KRL 2", ayse, 0);
    addVehicle("06 BOŞ 3", 0, 1);
    addVehicle("06 SİL 4", ali, 0, 1);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* plate;
        QString driver;
        bool company;
    } cases[] = {
        {"06 KRL 2", "Ayşe Kara", false},
        {"06 FRM 1", "Ali Veli", true},
        {"06 SİL 4", "Ali Veli", false},
        {"06 BOŞ 3", "", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.plate);
        w->CmbSfr->setText("ÖNCEKİ");
        w->CmbPetCr->setText("HESAP");
        typeAndLeave(w->CmbPlk, k.plate, w->TxtKnt);
        EXPECT_EQ(w->CmbPlk->text(), k.plate);
        EXPECT_EQ(w->CmbSfr->text(), k.driver);
        EXPECT_EQ(w->CompanyVehicle, k.company);
        EXPECT_EQ(fuelOptionsOf(w), k.company ? kCompanyVehicle : kHiredVehicle);
        EXPECT_EQ(w->CmbPetCr->text(), k.company ? "" : "HESAP");
        EXPECT_EQ(w->CmbPet->isEnabled(), !k.company);
        EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());
    }
    // Blanks only: nothing is looked up and nothing changes.
    w->CmbSfr->setText("ÖNCEKİ");
    typeAndLeave(w->CmbPlk, "   ", w->TxtKnt);
    EXPECT_EQ(w->CmbSfr->text(), "ÖNCEKİ");
    EXPECT_EQ(fuelOptionsOf(w), kCompanyVehicle);
    // Clearing the window keeps the vehicle kind.
    w->temizle();
    EXPECT_TRUE(w->CompanyVehicle);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// With a posted fuel line, a vehicle of the other kind is refused: the plate it
// had when it got the focus comes back, the focus stays, the options stay; the
// refused vehicle's driver shows until the field is left again. The same kind passes.
TEST_F(HeaderFields, APostedFuelLineRefusesAVehicleOfTheOtherKind) {
    const qint64 ali = addDriver("Ali Veli"), ayse = addDriver("Ayşe Kara");
    addVehicle("06 FRM 1", ali, 1);
    addVehicle("06 KRL 2", ayse, 0);
    addVehicle("06 KRL 3", ali, 0);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    typeAndLeave(w->CmbPlk, "06 KRL 2", w->TxtKnt);
    ASSERT_FALSE(w->CompanyVehicle);
    w->GRID4->setTextMatrix(1, grid4::Issue, "77");

    typeAndLeave(w->CmbPlk, "06 FRM 1", w->TxtKnt);
    EXPECT_EQ(messages.texts(), QStringList{kFuelRefusal});
    EXPECT_EQ(w->CmbPlk->text(), "06 KRL 2");
    EXPECT_EQ(keys::focusedName(), "CmbPlk");
    EXPECT_FALSE(w->CompanyVehicle);
    EXPECT_EQ(fuelOptionsOf(w), kHiredVehicle);
    EXPECT_EQ(w->CmbSfr->text(), "Ali Veli");

    messages.clear();
    typeAndLeave(w->CmbPlk, "06 KRL 3", w->TxtKnt);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w->CmbPlk->text(), "06 KRL 3");
    EXPECT_EQ(fuelOptionsOf(w), kHiredVehicle);
    EXPECT_TRUE(errors.isEmpty());
}

// Enter: tractor, driver, position number; the trailer field keeps the focus. The
// trailer accepts any known plate without touching driver or options, and hands
// an unknown one to the vehicle card with "SfrArc2".
TEST_F(HeaderFields, TheTrailerFieldAndTheEnterChainOfTheVehicleFields) {
    const qint64 ali = addDriver("Ali Veli");
    addVehicle("06 FRM 1", ali, 1);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbPlk);
    QStringList path{keys::focusedName()};
    for (int i = 0; i < 2; ++i) {
        keys::press(Qt::Key_Return);
        keys::settle();
        path << keys::focusedName();
    }
    EXPECT_EQ(path, QStringList({"CmbPlk", "CmbSfr", "TxtPozNo"}));
    keys::focus(w->CmbPlk2);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "CmbPlk2");

    const FuelOptions before = fuelOptionsOf(w);
    w->CmbSfr->setText("BAŞKA");
    typeAndLeave(w->CmbPlk2, "06 FRM 1", w->TxtKnt);
    EXPECT_EQ(w->CmbSfr->text(), "BAŞKA");
    EXPECT_EQ(fuelOptionsOf(w), before);
    EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());

    typeAndLeave(w->CmbPlk2, " 34 DRS 5  ", w->TxtKnt);
    ARACTANIM* card = ui::forms().find<ARACTANIM>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->TxtPlaka->text(), "34 DRS 5");
    EXPECT_EQ(card->TxtFrm->text(), "SfrArc2");
    EXPECT_EQ(w->CmbPlk2->text(), "34 DRS 5");
    EXPECT_TRUE(errors.isEmpty());
}

// The driver list: live drivers in the order read. A name not on file opens the
// driver card with the trimmed name and "SfrSfr", the field keeping what was
// typed; a deleted driver's name counts as known.
TEST_F(HeaderFields, TheDriverFieldListsLiveDriversAndHandsAnUnknownNameToTheDriverCard) {
    addDriver("Zeki Son");
    addDriver("Eski Şoför", 1);
    addDriver("Ali Veli");
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbSfr);
    EXPECT_EQ(items(w->CmbSfr), QStringList({"Zeki Son", "Ali Veli"}));

    typeAndLeave(w->CmbSfr, "Eski Şoför", w->TxtKnt);
    EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());

    typeAndLeave(w->CmbSfr, " Yeni Şoför ", w->TxtKnt);
    SOFORTANIM* card = ui::forms().find<SOFORTANIM>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->TxtAdSyd->text(), "Yeni Şoför");
    EXPECT_EQ(card->TxtFrm->text(), "SfrSfr");
    EXPECT_EQ(w->CmbSfr->text(), " Yeni Şoför ");
    EXPECT_TRUE(errors.isEmpty());
}

// Leaving the sender or the receiver field: the title looked up as typed, the
// country and city of its card filled in that party's frame.
TEST_F(HeaderFields, APartyOnFileFillsItsCountryAndCity) {
    addAccount("0001", "KAYA NAKLİYAT", "KAYA NAKLİYAT LTD.", "49", "4901");
    addAccount("0002", "ANKARA'DAN LOJİSTİK", "ANKARA'DAN LOJİSTİK A.Ş.", "33", "3301");
    addAccount("0003", "ŞEHİRSİZ", "ŞEHİRSİZ A.Ş.", "49", "9999");
    c().execute("UPDATE Hesaplar SET Ulke = '33', Sehir = '3301' WHERE MID1 = '000'");
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        QString typed, address, country, city;
    } cases[] = {
        {"blanks only", "   ", "0", "ÖNCE", "ÖNCE İL"},
        {"an address chosen", "YOK BÖYLE", "7", "ÖNCE", "ÖNCE İL"},
        {"country and city", "KAYA NAKLİYAT", "0", "ALMANYA", "KÖLN"},
        {"an apostrophe in the title", "ANKARA'DAN LOJİSTİK", "", "FRANSA", "PARİS"},
        {"no city row", "ŞEHİRSİZ", "0", "ÖNCE", "ÖNCE İL"},
        {"the retail account typed by hand", "PERAKENDE SATIŞLAR", "0", "FRANSA", "PARİS"},
    };
    struct Side {
        ui::ComboBox* field;
        ui::HiddenBox* address;
        ui::ComboBox *country, *city;
    };
    for (const Side& s : {Side{w->CmbGon, w->TxtAdr1, w->CmbYuk, w->CmbYukIlce},
                          Side{w->CmbAl, w->TxtAdr2, w->CmbBos, w->CmbBosIlce}}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(s.field->name().toStdString() + ": " + k.name);
            s.address->setText(k.address);
            s.country->setText("ÖNCE");
            s.city->setText("ÖNCE İL");
            typeAndLeave(s.field, k.typed, w->TxtKnt);
            EXPECT_EQ(s.field->text(), k.typed);
            EXPECT_EQ(s.country->text(), k.country);
            EXPECT_EQ(s.city->text(), k.city);
            EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
            EXPECT_FALSE(ui::forms().isLoaded<CARIKART>());
        }
        // The list: live titles but the retail account's, sorted.
        EXPECT_EQ(items(s.field), QStringList({"ANKARA'DAN LOJİSTİK", "KAYA NAKLİYAT", "ŞEHİRSİZ"}));
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A title not on file: the picker lists the cards whose full title holds it and
// the field is emptied; a pick writes the short title back. With no candidate
// the account card takes the title; its save writes it into the field and its list.
// The intermediary firm is answered by the picker only.
TEST_F(HeaderFields, ATitleNotOnFileGoesToThePickerOrTheAccountCard) {
    addAccount("0006", "DENİZ TAŞ", "DENİZ TAŞIMACILIK A.Ş.", "49", "4901");
    addAccount("0007", "KARA", "KARA YOLLARI LTD.", "33", "3301");
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);

    // Candidates: the picker, filtered by the typed title.
    typeAndLeave(w->CmbGon, "TAŞIMACILIK", w->TxtKnt);
    CKARTLIST* picker = ui::forms().find<CKARTLIST>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Knm->text(), "SfrGnd");
    EXPECT_EQ(picker->ARATEXT->text(), "TAŞIMACILIK");
    ASSERT_EQ(picker->GRID1->Rows(), 2);
    EXPECT_EQ(picker->GRID1->TextMatrix(1, grid1::Sender), "0006");
    EXPECT_EQ(w->CmbGon->text(), "");
    EXPECT_FALSE(ui::forms().isLoaded<CARIKART>());
    keys::clickCell(picker->GRID1, 0, 1);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    EXPECT_EQ(w->CmbGon->text(), "DENİZ TAŞ");
    // Left again, the title now on file fills the country and city.
    keys::focus(w->CmbGon);
    keys::focus(w->TxtKnt);
    EXPECT_EQ(w->CmbYuk->text(), "ALMANYA");
    EXPECT_EQ(w->CmbYukIlce->text(), "KÖLN");

    // No candidate: the account card with the typed title, then its save.
    typeAndLeave(w->CmbAl, "HİÇ OLMAYAN", w->TxtKnt);
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    CARIKART* card = ui::forms().find<CARIKART>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Knm->text(), "SfrAlc");
    EXPECT_EQ(card->UNVANTEXT->text(), "HİÇ OLMAYAN");
    EXPECT_EQ(w->CmbAl->text(), "");
    card->TAMUNVANTEXT->setText("HİÇ OLMAYAN TİCARET");
    keys::focus(card->CARITURCOMBO);
    keys::type("120   ALICILAR");
    keys::focus(card->UNVANTEXT);
    keys::settle();
    keys::click(card->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(w->CmbAl->text(), "HİÇ OLMAYAN");
    EXPECT_TRUE(items(w->CmbAl).contains("HİÇ OLMAYAN"));
    EXPECT_TRUE(card->isVisible());
    card->unload();

    // The intermediary firm: a known title passes, an unknown one goes to the picker.
    keys::click(w->OpAr);
    typeAndLeave(w->CmbAraci, "KARA", w->TxtKnt);
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    typeAndLeave(w->CmbAraci, "YOLLARI", w->TxtKnt);
    picker = ui::forms().find<CKARTLIST>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Knm->text(), "SfrAraci");
    EXPECT_EQ(w->CmbAraci->text(), "");
    keys::clickCell(picker->GRID1, 0, 1);
    keys::settle();
    EXPECT_EQ(w->CmbAraci->text(), "KARA");

    // No candidate for the intermediary: the card takes the title, but its save answers nothing.
    typeAndLeave(w->CmbAraci, "BAMBAŞKA", w->TxtKnt);
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    card = ui::forms().find<CARIKART>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Knm->text(), "SfrAraci");
    EXPECT_EQ(card->UNVANTEXT->text(), "BAMBAŞKA");
    EXPECT_EQ(w->CmbAraci->text(), "");
    card->TAMUNVANTEXT->setText("BAMBAŞKA LTD.");
    keys::focus(card->CARITURCOMBO);
    keys::type("120   ALICILAR");
    keys::focus(card->UNVANTEXT);
    keys::settle();
    messages.clear();
    keys::click(card->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Hesaplar WHERE UNVAN = 'BAMBAŞKA' AND Sil = 0"), 1);
    EXPECT_EQ(w->CmbAraci->text(), "");
    EXPECT_FALSE(items(w->CmbAraci).contains("BAMBAŞKA"));
    EXPECT_TRUE(errors.isEmpty());
}

// A window opened read-only opens no card: an unknown plate or driver stays as
// typed (the plate trimmed), and a title without candidates closes the picker
// and keeps what was typed. The picker, which writes nothing, still offers candidates.
TEST_F(HeaderFields, AReadOnlyWindowOpensNoCard) {
    addAccount("0006", "DENİZ TAŞ", "DENİZ TAŞIMACILIK A.Ş.", "49", "4901");
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("SEFERTANIM"), 1, 0}}});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->fullRights());
    typeAndLeave(w->CmbPlk, " 34 YOK 1 ", w->TxtKnt);
    EXPECT_EQ(w->CmbPlk->text(), "34 YOK 1");
    typeAndLeave(w->CmbSfr, "Yok Şoför", w->TxtKnt);
    EXPECT_EQ(w->CmbSfr->text(), "Yok Şoför");
    typeAndLeave(w->CmbGon, "HİÇ OLMAYAN", w->TxtKnt);
    EXPECT_EQ(w->CmbGon->text(), "HİÇ OLMAYAN");
    EXPECT_FALSE(ui::forms().isLoaded<ARACTANIM>());
    EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
    EXPECT_FALSE(ui::forms().isLoaded<CARIKART>());
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    typeAndLeave(w->CmbAl, "TAŞIMACILIK", w->TxtKnt);
    EXPECT_TRUE(ui::forms().isLoaded<CKARTLIST>());
    EXPECT_EQ(w->CmbAl->text(), "");
    EXPECT_TRUE(errors.isEmpty());
}

// A vehicle whose kind is Null ends the plate check through the error reporter
// after the driver was filled; the kind and the options stay, and the busy
// pointer is gone again, as after every list fill and check.
TEST_F(HeaderFields, AVehicleWithoutAKindEndsThePlateCheckAndTheBusyPointerGoes) {
    const qint64 ali = addDriver("Ali Veli");
    c().execute("INSERT INTO Arac_Tanim_Yd (Plaka, Sofor_No, Sirket_Araci, Sil) VALUES ('06 NUL 1', ?, NULL, 0)", {ali});
    addVehicle("06 FRM 1", 0, 1);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    typeAndLeave(w->CmbPlk, "06 FRM 1", w->TxtKnt);
    ASSERT_TRUE(w->CompanyVehicle);
    typeAndLeave(w->CmbPlk, "06 NUL 1", w->TxtKnt);
    EXPECT_EQ(reportedNumbers(), QList<int>{94});
    EXPECT_EQ(w->CmbSfr->text(), "Ali Veli");
    EXPECT_TRUE(w->CompanyVehicle);
    EXPECT_EQ(fuelOptionsOf(w), kCompanyVehicle);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
