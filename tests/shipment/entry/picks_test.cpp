// What the master-data pickers and cards hand back to the shipment window,
// through the registry of pick targets as they deliver it: every tag the
// shipment registers reaches its field with the values, an unknown tag (the
// masterdata's own ones included) reaches nothing, and with the window closed
// a known tag goes nowhere.
#include <QApplication>

#include "headerfields.h"
#include "platform/forms/picktargets.h"

namespace {

struct Delivered {
    const char* source;
    const char* tag;
    QStringList values;
    bool click;
};

}  // namespace

class ShipmentPicks : public HeaderFields {};

// Every account tag of the account list writes the short title (the third cell)
// into its field; the account card's save adds the title to the sender's or the
// receiver's list and shows it.
TEST_F(ShipmentPicks, AnAccountPickGoesIntoTheSenderAndEveryAccountField) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const QStringList row{"0001", "ANKARA NAKLİYAT A.Ş.", "ANKARA NAK"};
    struct Case {
        const char* tag;
        ui::ComboBox* field;
    } cases[] = {{"SfrGnd", w->CmbGon}, {"SfrAlc", w->CmbAl},   {"SfrAraci", w->CmbAraci},
                 {"SfrAVCr", w->CmbAvCr}, {"SfrPet", w->CmbPet}, {"SfrPetCr", w->CmbPetCr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tag);
        for (const Case& other : cases) other.field->setText(QString());
        EXPECT_EQ(ui::deliverPick("CKARTLIST", k.tag, row), ui::Delivery::Delivered);
        for (const Case& other : cases) EXPECT_EQ(other.field->text(), &other == &k ? "ANKARA NAK" : "");
    }

    for (const Case& k : {cases[0], cases[1]}) {
        SCOPED_TRACE(k.tag);
        k.field->setText(QString());
        EXPECT_EQ(ui::deliverPick("CARIKART", k.tag, {"0009", "YENİ FİRMA"}), ui::Delivery::Delivered);
        EXPECT_EQ(k.field->text(), "YENİ FİRMA");
        EXPECT_TRUE(items(k.field).contains("YENİ FİRMA"));
    }
    // The card hands back only the sender and the receiver.
    EXPECT_EQ(ui::deliverPick("CARIKART", "SfrAraci", {"0009", "YENİ FİRMA"}), ui::Delivery::UnknownTag);
    EXPECT_TRUE(errors.isEmpty());
}

// The goods list's pick: the code padded to seven and the description into the
// goods field, which takes the focus.
TEST_F(ShipmentPicks, AGoodsPickWritesThePaddedTextIntoTheGoodsField) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->TxtKnt);
    EXPECT_EQ(ui::deliverPick("MALLIST", "SFT", {" ELMA1 ", "Elma ", "KG", "MEYVE"}, true), ui::Delivery::Delivered);
    EXPECT_EQ(w->CmbMl->text(), "ELMA1  Elma");
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->CmbMl);
    EXPECT_TRUE(errors.isEmpty());
}

// The address list's pick into the loading and the unloading side: number,
// code with the address as tool tip, country and city.
TEST_F(ShipmentPicks, AnAddressPickFillsItsSide) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const QStringList row{"5", "ADRES-1", "Hauptstr. 1", "KÖLN", "ALMANYA"};
    EXPECT_EQ(ui::deliverPick("ADRESLIST", "SFTYUK", row), ui::Delivery::Delivered);
    EXPECT_EQ((QStringList{w->TxtAdr1->text(), w->TxtYukAdr->text(), w->TxtYukAdr->toolTip(), w->CmbYuk->text(),
                           w->CmbYukIlce->text()}),
              (QStringList{"5", "ADRES-1", "Hauptstr. 1", "ALMANYA", "KÖLN"}));
    EXPECT_EQ(w->TxtAdr2->text(), "");
    EXPECT_EQ(w->TxtBosAdr->text(), "");

    const QStringList other{"6", "ADRES-2", "Rue 2", "PARİS", "FRANSA"};
    EXPECT_EQ(ui::deliverPick("ADRESLIST", "SFTBOS", other), ui::Delivery::Delivered);
    EXPECT_EQ((QStringList{w->TxtAdr2->text(), w->TxtBosAdr->text(), w->TxtBosAdr->toolTip(), w->CmbBos->text(),
                           w->CmbBosIlce->text()}),
              (QStringList{"6", "ADRES-2", "Rue 2", "FRANSA", "PARİS"}));
    EXPECT_EQ(w->TxtAdr1->text(), "5");
    keys::settle();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtBosAdr);
    EXPECT_TRUE(errors.isEmpty());
}

// Tags nobody registered, the master data's own tags among them, write nothing;
// a registered tag with the shipment window closed goes nowhere.
TEST_F(ShipmentPicks, AnUnknownTagReachesNothing) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const Delivered unknown[] = {
        {"CKARTLIST", "SfrXyz", {"0001", "A", "B"}, false},
        {"CKARTLIST", "", {"0001", "A", "B"}, false},
        {"MALLIST", "MLT", {"ELMA1", "Elma", "KG", "MEYVE"}, true},
        {"ADRESLIST", "SFTyuk", {"5", "ADRES-1", "x", "KÖLN", "ALMANYA"}, false},
        {"SOFORTANIM", "ArcTnm", {"ALİ"}, false},
        {"ARACTANIM", "SfrArc3", {"34 AB 1"}, false},
    };
    const auto fields = [w] {
        return QStringList{w->CmbGon->text(), w->CmbMl->text(),  w->CmbYuk->text(),  w->CmbYukIlce->text(),
                           w->CmbSfr->text(), w->CmbPlk->text(), w->CmbPlk2->text(), w->TxtAdr1->text()};
    };
    const QStringList before = fields();
    for (const Delivered& d : unknown) {
        SCOPED_TRACE(std::string(d.source) + "/" + d.tag);
        EXPECT_EQ(ui::deliverPick(d.source, d.tag, d.values, d.click), ui::Delivery::UnknownTag);
    }
    EXPECT_EQ(fields(), before);

    w->unload();
    ASSERT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_EQ(ui::deliverPick("CKARTLIST", "SfrGnd", {"0001", "A", "B"}), ui::Delivery::NoWindow);
    EXPECT_EQ(ui::deliverPick("GUZERGAHLIST", "", {"1", "1", "ALMANYA", "KÖLN", "FRANSA", "PARİS", "500"}),
              ui::Delivery::NoWindow);
}

// The vehicle, driver and route hand-backs: plates into their field and both
// lists, the driver's name into the driver field, a route into the places.
TEST_F(ShipmentPicks, TheVehicleDriverAndRouteHandBacks) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ui::deliverPick("ARACTANIM", "SfrArc", {"34 AB 1"}), ui::Delivery::Delivered);
    EXPECT_EQ(ui::deliverPick("ARACTANIM", "SfrArc2", {"34 DR 2"}), ui::Delivery::Delivered);
    EXPECT_EQ(w->CmbPlk->text(), "34 AB 1");
    EXPECT_EQ(w->CmbPlk2->text(), "34 DR 2");
    for (ui::ComboBox* box : {w->CmbPlk, w->CmbPlk2}) {
        EXPECT_TRUE(items(box).contains("34 AB 1"));
        EXPECT_TRUE(items(box).contains("34 DR 2"));
    }
    EXPECT_EQ(ui::deliverPick("SOFORTANIM", "SfrSfr", {"ALİ VELİ"}), ui::Delivery::Delivered);
    EXPECT_EQ(w->CmbSfr->text(), "ALİ VELİ");
    EXPECT_TRUE(items(w->CmbSfr).contains("ALİ VELİ"));
    EXPECT_EQ(ui::deliverPick("GUZERGAHLIST", "", {"1", "", "ALMANYA", "KÖLN", "FRANSA", "PARİS", "500"}),
              ui::Delivery::Delivered);
    EXPECT_EQ((QStringList{w->CmbYuk->text(), w->CmbYukIlce->text(), w->CmbBos->text(), w->CmbBosIlce->text(),
                           w->TxtMsf->text()}),
              (QStringList{"ALMANYA", "KÖLN", "FRANSA", "PARİS", "500"}));
}
