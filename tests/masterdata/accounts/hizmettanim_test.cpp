// The item card driven as a person: what its load lists, the completion of its
// lists, the field rules of the number boxes, the currencies, the service flag,
// the picture, "Bul" and F10, and opening from the dashboard.
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "itemwindows.h"
#include "shell/MAIN.h"

namespace {

const QString kItemNotANumber = QStringLiteral("Lütfen Sayısal Değer Giriniz.");
const QString kItemNotAValue = QStringLiteral("Lütfen Geçerli Değer Giriniz.");

class ItemCard : public ItemWindows {};

TEST_F(ItemCard, TheLoadListsUnitsRatesItemGroupsAndListedLiveWarehouses) {
    addGroup(150, "15", "HAMMADDE");
    addGroup(157, "57", "DİĞER");
    addGroup(120, "12", "ALICI GRUBU");     // a card class: not an item group
    addGroup(600, "60", "SATIŞ");
    addWarehouse("02", "YEDEK DEPO");
    addWarehouse("03", "KONSİNYE", 1);      // another kind
    addWarehouse("04", "ESKİ DEPO", 0, 1);  // deleted
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Stok Karları");
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_EQ(w->formTopTwips(), 30);
    EXPECT_EQ(items(w->BIRIM1COMBO), QStringList({"KG", "TON", "ADET", "PALET", "KOLİ", "M3"}));
    EXPECT_EQ(items(w->BIRIM2COMBO), items(w->BIRIM1COMBO));
    EXPECT_EQ(items(w->KDVCOMBO), QStringList({"0", "1", "8", "18"}));
    // The table's order, not sorted.
    EXPECT_EQ(items(w->GRUPCOMBO), QStringList({"20 - MAMULLER", "30 - TİCARİ MALLAR", "31 - HİZMETLER",
                                                "40 - DİĞER STOKLAR", "15 - HAMMADDE", "57 - DİĞER"}));
    EXPECT_EQ(items(w->DEPOCOMBO), QStringList({"01 - MERKEZ DEPO", "02 - YEDEK DEPO"}));
    for (ui::ComboBox* currency : {w->PARABIRIM1, w->PARABIRIM2, w->PARABIRIM3}) {
        EXPECT_EQ(currency->text(), "YTL");
        EXPECT_EQ(items(currency), QStringList({"YTL", "USD", "EURO"}));
    }
    // The service part shows with the service box and the warehouse; a new card is a service.
    for (QWidget* shown : std::initializer_list<QWidget*>{w->STOKKODTEXT, w->STOKADTEXT, w->GRUPCOMBO, w->BIRIM1COMBO,
                                                          w->KDVCOMBO, w->ChHzmt, w->DEPOCOMBO, w->YENI,
                                                          w->StyleButon1, w->KAYDET, w->SIL, w->CIK, w->StyleButon2})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             w->SIDTEXT, w->STOKIMAGE, w->IMAGE_PATH, w->STOKKOD2TEXT, w->ENTEXT, w->BOYTEXT, w->YUKSEKLIKTEXT,
             w->BARKODTEXT, w->TxtAlisFyt, w->FYT1TEXT, w->PARABIRIM1, w->FYT2TEXT,
             w->PARABIRIM2, w->FYT3TEXT, w->PARABIRIM3, w->BAKIYETEXT, w->KYT, w->TxtLotNo, w->TxtMin, w->TxtMax,
             w->BIRIM2COMBO, w->CARPAN})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(w->ChHzmt->value(), 1);
    EXPECT_FALSE(w->DEPOCOMBO->isEnabled());
    EXPECT_EQ(w->TxtLotNo->text(), "0");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A unit saved while the card is open joins both unit lists when the card is
// active again; what is typed in them stays.
TEST_F(ItemCard, UnitsSavedMeanwhileJoinTheListsAtTheNextActivation) {
    MAIN* m = ui::forms().show<MAIN>();
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(m, nullptr);
    w->BIRIM1COMBO->setText(QStringLiteral("KOL"));
    QMdiArea* area = w->subWindow()->mdiArea();
    area->setActiveSubWindow(m->subWindow());
    keys::settle();
    c().execute(QStringLiteral("INSERT INTO BRM (Birim, CARPAN) VALUES ('SANDIK', 40)"));
    area->setActiveSubWindow(w->subWindow());
    keys::settle();
    EXPECT_EQ(items(w->BIRIM1COMBO), QStringList({"KG", "TON", "ADET", "PALET", "KOLİ", "M3", "SANDIK"}));
    EXPECT_EQ(items(w->BIRIM2COMBO), items(w->BIRIM1COMBO));
    EXPECT_EQ(w->BIRIM1COMBO->text(), "KOL");
}

TEST_F(ItemCard, EmptyTablesGiveEmptyListsWithoutAMessage) {
    for (const char* table : {"BRM", "KDVTANIM", "Gruplar", "Depo"}) c().execute(QString("DELETE FROM ") + table);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (ui::ComboBox* list : {static_cast<ui::ComboBox*>(w->BIRIM1COMBO), static_cast<ui::ComboBox*>(w->BIRIM2COMBO),
                               w->KDVCOMBO, w->GRUPCOMBO, w->DEPOCOMBO})
        EXPECT_EQ(items(list), QStringList()) << list->objectName().toStdString();
    EXPECT_EQ(w->PARABIRIM1->text(), "YTL");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A group without a name stops the load there: the lists before it stand, the
// warehouses are not read, the window stays open, and the currencies show "YTL"
// all the same (a save would otherwise store the design text as a currency).
TEST_F(ItemCard, AGroupWithoutANameStopsTheLoadButTheCurrenciesShowYTL) {
    c().execute("INSERT INTO Gruplar (Ana_Hs, Grup, Grupadi) VALUES (153, '39', NULL), (153, '38', 'SONRA')");
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(reportedNumbers(), QList<int>{err::InvalidUseOfNull});
    EXPECT_EQ(items(w->BIRIM1COMBO).size(), 6);
    EXPECT_EQ(items(w->KDVCOMBO).size(), 4);
    EXPECT_EQ(items(w->GRUPCOMBO), QStringList({"20 - MAMULLER", "30 - TİCARİ MALLAR", "31 - HİZMETLER",
                                                "40 - DİĞER STOKLAR"}));
    EXPECT_EQ(items(w->DEPOCOMBO), QStringList());
    for (ui::ComboBox* currency : {w->PARABIRIM1, w->PARABIRIM2, w->PARABIRIM3}) EXPECT_EQ(currency->text(), "YTL");
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(ItemCard, WithoutAnOpenCompanyTheCardDoesNotOpen) {
    logIn({.company = QString()});
    EXPECT_EQ(ui::forms().show<HIZMETTANIM>(), nullptr);
    EXPECT_FALSE(ui::forms().isLoaded<HIZMETTANIM>());
    EXPECT_TRUE(errors.isEmpty());
}

// Completion: a typed prefix proposes the first line that begins with it (case
// ignored by Turkish rules) with the rest selected; Backspace in the group list
// pauses the group, unit and VAT lists until another key there; the warehouse
// list completes after Backspace too.
TEST_F(ItemCard, TheListsCompleteAsTheirRulesSay) {
    c().execute("DELETE FROM Gruplar WHERE Ana_Hs <> 120 AND Ana_Hs <> 320");
    addGroup(153, "ÇA", "ÇAY");
    addGroup(153, "IS", "ISITICILAR");
    addGroup(153, "İŞ", "İŞ MAKİNELERİ");
    c().execute("DELETE FROM KDVTANIM");
    c().execute("INSERT INTO KDVTANIM (ORAN) VALUES (18), (8), (1)");
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    struct Typed {
        const char* what;
        QString typed, shown, selected;
    };
    for (const Typed& t : {Typed{"small i is the dotted İ", "i", "İŞ - İŞ MAKİNELERİ", "Ş - İŞ MAKİNELERİ"},
                           Typed{"dotless ı is I", "ı", "IS - ISITICILAR", "S - ISITICILAR"},
                           Typed{"capitals", "ÇA", "ÇA - ÇAY", " - ÇAY"},
                           Typed{"small letters", "ça - ç", "ÇA - ÇAY", "AY"},
                           Typed{"no line begins so", "X", "X", ""}}) {
        SCOPED_TRACE(t.what);
        keys::retype(w->GRUPCOMBO, t.typed);
        EXPECT_EQ(w->GRUPCOMBO->text(), t.shown);
        EXPECT_EQ(w->GRUPCOMBO->selText(), t.selected);
    }

    keys::retype(w->GRUPCOMBO, "i");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->GRUPCOMBO->text(), "İŞ - İŞ MAKİNELER");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->GRUPCOMBO->text(), "İŞ - İŞ MAKİNELE");
    // The unit and VAT lists wait for another key in a list that sets the flag.
    keys::retype(w->BIRIM1COMBO, "ko");
    EXPECT_EQ(w->BIRIM1COMBO->text(), "ko");
    keys::retype(w->KDVCOMBO, "1");
    EXPECT_EQ(w->KDVCOMBO->text(), "1");
    // The warehouse list completes whatever the flag says: Backspace takes the
    // proposed tail away and the same line is proposed again.
    w->ChHzmt->setValue(0);
    reveal(w->DEPOCOMBO);
    keys::retype(w->DEPOCOMBO, "01 - M");
    EXPECT_EQ(w->DEPOCOMBO->text(), "01 - MERKEZ DEPO");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->DEPOCOMBO->text(), "01 - MERKEZ DEPO");
    EXPECT_EQ(w->DEPOCOMBO->selText(), "ERKEZ DEPO");
    keys::retype(w->BIRIM1COMBO, "ko");
    EXPECT_EQ(w->BIRIM1COMBO->text(), "ko");

    // Another key in the group list, and the lists complete again.
    keys::retype(w->GRUPCOMBO, "ı");
    EXPECT_EQ(w->GRUPCOMBO->text(), "IS - ISITICILAR");
    keys::retype(w->BIRIM1COMBO, "ko");
    EXPECT_EQ(w->BIRIM1COMBO->text(), "KOLİ");
    EXPECT_EQ(w->BIRIM1COMBO->selText(), "Lİ");
    keys::retype(w->KDVCOMBO, "1");
    EXPECT_EQ(w->KDVCOMBO->text(), "18");
    EXPECT_EQ(w->KDVCOMBO->selText(), "8");
    // The second unit never completes.
    reveal(w->BIRIM2COMBO);
    keys::retype(w->BIRIM2COMBO, "ko");
    EXPECT_EQ(w->BIRIM2COMBO->text(), "ko");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ItemCard, TheFiveFieldsSelectTheirTextOnFocusTheOthersDoNot) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    w->STOKKODTEXT->setText("K1");
    w->STOKADTEXT->setText("ÇAY");
    w->GRUPCOMBO->setText("30 - TİCARİ MALLAR");
    w->BIRIM1COMBO->setText("KG");
    w->KDVCOMBO->setText("18");
    keys::focus(w->STOKADTEXT);
    EXPECT_EQ(w->STOKADTEXT->selText(), "ÇAY");
    keys::focus(w->STOKKODTEXT);
    EXPECT_EQ(w->STOKKODTEXT->selText(), "K1");
    for (ui::ComboBox* box : {w->GRUPCOMBO, w->BIRIM1COMBO, w->KDVCOMBO}) {
        keys::focus(box);
        EXPECT_EQ(box->selText(), box->text()) << box->objectName().toStdString();
    }
    reveal(w->ENTEXT);
    w->ENTEXT->setText("12");
    keys::focus(w->ENTEXT);
    EXPECT_EQ(w->ENTEXT->selText(), "");
}

// The field rules when a field is left, for every field with a rule: empty
// text, letters, grouping points, decimals; prices in their currency's
// pattern (two decimals for YTL, three for USD, none for EURO).
TEST_F(ItemCard, EachNumberFieldKeepsItsRuleWhenLeft) {
    setAmountDecimals(2, 3, 0);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    w->PARABIRIM2->setText("USD");
    w->PARABIRIM3->setText("EURO");
    struct Case {
        accounts::ItemNumberField* field;
        QString typed, shown;
        QStringList said;
    };
    QList<Case> cases;
    for (accounts::ItemNumberField* plain : {w->ENTEXT, w->BOYTEXT, w->YUKSEKLIKTEXT, w->BAKIYETEXT, w->TxtLotNo})
        cases << Case{plain, "", "0", {}} << Case{plain, "abc", "0", {}} << Case{plain, "1.500", "1500", {}}
              << Case{plain, "2,50", "2,5", {}} << Case{plain, "1.234,500", "1234,5", {}};
    cases << Case{w->CARPAN, "", "1", {kItemNotANumber}} << Case{w->CARPAN, "abc", "1", {kItemNotANumber}}
          << Case{w->CARPAN, "2,50", "2,5", {}} << Case{w->CARPAN, "1.500", "1500", {}}
          << Case{w->TxtAlisFyt, "", "0", {}} << Case{w->TxtAlisFyt, "abc", "0", {}}
          << Case{w->TxtAlisFyt, "1234,5", "1.234,50", {}} << Case{w->TxtAlisFyt, "1.500", "1.500,00", {}}
          << Case{w->FYT1TEXT, "", "0", {}} << Case{w->FYT1TEXT, "abc", "0", {kItemNotAValue}}
          << Case{w->FYT1TEXT, "1234,5", "1.234,50", {}} << Case{w->FYT1TEXT, "1.500", "1.500,00", {}}
          << Case{w->FYT2TEXT, "", "0", {}} << Case{w->FYT2TEXT, "abc", "abc", {}}
          << Case{w->FYT2TEXT, "1234,5", "1.234,500", {}} << Case{w->FYT2TEXT, "1.500", "1.500,000", {}}
          << Case{w->FYT3TEXT, "", "0", {}} << Case{w->FYT3TEXT, "abc", "abc", {}}
          << Case{w->FYT3TEXT, "1234,5", "1.235", {}} << Case{w->FYT3TEXT, "1.500", "1.500", {}};
    for (const Case& k : cases) {
        SCOPED_TRACE((k.field->objectName() + " '" + k.typed + "'").toStdString());
        reveal(k.field);
        messages.clear();
        keys::retype(k.field, k.typed);
        leaveTo(w->STOKADTEXT);
        EXPECT_EQ(k.field->text(), k.shown);
        EXPECT_EQ(messages.texts(), k.said);
        k.field->hide();
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ItemCard, WithoutDecimalsAmountsAndLocalPricesAreWholeNumbers) {
    setAmountDecimals(0, 2, 2);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (accounts::ItemNumberField* f : {w->TxtAlisFyt, w->FYT1TEXT}) {
        SCOPED_TRACE(f->objectName().toStdString());
        reveal(f);
        keys::retype(f, "1234,5");
        leaveTo(w->STOKADTEXT);
        EXPECT_EQ(f->text(), "1.235");
    }
}

// Choosing a currency formats its price as it stands in the new pattern; text
// that is no number stays, for price 1 as well, and nothing is said.
TEST_F(ItemCard, ChoosingACurrencyReformatsItsPrice) {
    setAmountDecimals(2, 3, 0);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    struct Case {
        ui::PlainCombo* currency;
        accounts::ItemNumberField* price;
        QString before;
        int chosen;
        QString after;
    };
    for (const Case& k : {Case{w->PARABIRIM2, w->FYT2TEXT, "1.234,5", 1, "1.234,500"},
                          Case{w->PARABIRIM3, w->FYT3TEXT, "1234,5", 2, "1.235"},
                          Case{w->PARABIRIM1, w->FYT1TEXT, "abc", 1, "abc"},
                          Case{w->PARABIRIM1, w->FYT1TEXT, "", 0, "0"}}) {
        SCOPED_TRACE(k.price->objectName().toStdString() + " " + k.before.toStdString());
        k.price->setText(k.before);
        k.currency->setListIndex(k.chosen);   // as a choice from the list
        EXPECT_EQ(k.currency->text(), items(k.currency)[k.chosen]);
        EXPECT_EQ(k.price->text(), k.after);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ItemCard, TheServiceFlagSwitchesWarehouseAndLot) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    reveal(w->ChHzmt);
    keys::click(w->ChHzmt);
    EXPECT_EQ(w->ChHzmt->value(), 0);
    EXPECT_TRUE(w->DEPOCOMBO->isEnabled());
    EXPECT_TRUE(w->TxtLotNo->isEnabled());
    // A stock item's warehouse and lot stay as they are until it becomes a service.
    w->DEPOCOMBO->setText("01 - MERKEZ DEPO");
    w->TxtLotNo->setText("7");
    keys::click(w->ChHzmt);
    EXPECT_EQ(w->ChHzmt->value(), 1);
    EXPECT_EQ(w->DEPOCOMBO->text(), "");
    EXPECT_FALSE(w->DEPOCOMBO->isEnabled());
    EXPECT_EQ(w->TxtLotNo->text(), "0");
    EXPECT_FALSE(w->TxtLotNo->isEnabled());
    keys::click(w->ChHzmt);
    EXPECT_EQ(w->DEPOCOMBO->text(), "");
    EXPECT_EQ(w->TxtLotNo->text(), "0");
    EXPECT_TRUE(w->TxtLotNo->isEnabled());
}

// The picture: chosen through the file dialog, read by its content whatever
// its name says, shown at once; a cancelled dialog and a file that is no
// picture leave the picture (and the chosen name) as they were.
TEST_F(ItemCard, APictureIsChosenThroughTheDialogAndReadByItsContent) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString jpeg = scratch.filePath("kirmizi.JPG");
    const QString pngNamedJpg = scratch.filePath("mavi.jpg");
    const QString notAPicture = scratch.filePath("metin.jpg");
    ASSERT_TRUE(red.save(jpeg, "JPG"));
    QImage blue(10, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(pngNamedJpg, "PNG"));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("resim degil");
    text.close();

    reveal(w->STOKIMAGE);
    ui::FileDialogScript dialogs;
    dialogs.choose(jpeg).choose(pngNamedJpg).choose(QString()).choose(notAPicture);
    keys::doubleClick(w->STOKIMAGE);
    EXPECT_EQ(w->STOKIMAGE->picture().size(), QSize(40, 20));
    EXPECT_EQ(w->RESIMAC.FileName, jpeg);
    keys::doubleClick(w->STOKIMAGE);
    EXPECT_EQ(w->STOKIMAGE->picture().size(), QSize(10, 30));
    EXPECT_EQ(w->RESIMAC.FileName, pngNamedJpg);
    keys::doubleClick(w->STOKIMAGE);   // cancelled
    EXPECT_EQ(w->STOKIMAGE->picture().size(), QSize(10, 30));
    EXPECT_TRUE(errors.isEmpty());
    keys::doubleClick(w->STOKIMAGE);   // no picture
    EXPECT_EQ(reportedNumbers(), QList<int>{err::FileNotFound});
    EXPECT_EQ(w->STOKIMAGE->picture().size(), QSize(10, 30));
    EXPECT_EQ(w->RESIMAC.FileName, pngNamedJpg);
    ASSERT_EQ(dialogs.requests().size(), 4);
    EXPECT_EQ(dialogs.requests()[0].title, "Lütfen Stok Resmini seçiniz");
    EXPECT_EQ(dialogs.requests()[0].filter, "Jpeg Resim Dosyaları|*.jpg;*.JPG");
    // Stretched over the box; nothing is copied before a save.
    EXPECT_TRUE(w->STOKIMAGE->hasScaledContents());
    EXPECT_TRUE(QDir(folder.path() + "/images").entryList(QDir::Files).isEmpty());
}

TEST_F(ItemCard, BulAndF10InTheCodeBoxOpenTheStockPicker) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    // The program's own picker.
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_NE(ui::forms().findLoaded("STOKLISTKISA"), nullptr);
    ui::forms().unload("STOKLISTKISA");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());

    registerStandIn<1>("STOKLISTKISA");
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(standInLoads("STOKLISTKISA"), 1);
    ui::forms().unload("STOKLISTKISA");
    keys::focus(w->STOKADTEXT);
    keys::press(Qt::Key_F10);   // only in the code box
    keys::settle();
    EXPECT_EQ(standInLoads("STOKLISTKISA"), 1);
    w->showWindow();
    keys::focus(w->STOKKODTEXT);
    keys::press(Qt::Key_F10);
    keys::settle();
    EXPECT_EQ(standInLoads("STOKLISTKISA"), 2);
}

TEST_F(ItemCard, ItOpensFromTheDashboardUnderItsRights) {
    for (const auto& [write, enabled] : {std::pair{1, true}, std::pair{0, false}}) {
        SCOPED_TRACE(write);
        ui::forms().unload<HIZMETTANIM>();
        logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("HIZMETTANIM"), 1, write}}});
        MAIN* m = ui::forms().get<MAIN>();
        ASSERT_NE(m, nullptr);
        m->TxtDvz1Kur->setText("38,5000");
        m->TxtDvz2Kur->setText("41,2000");
        m->StyleButon10->press();
        keys::settle();
        HIZMETTANIM* w = ui::forms().find<HIZMETTANIM>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        for (ui::Button* b : {w->KAYDET, w->SIL, w->YENI}) EXPECT_EQ(b->isEnabled(), enabled);
        EXPECT_TRUE(w->StyleButon1->isEnabled());
        keys::click(w->CIK);
        EXPECT_FALSE(ui::forms().isLoaded<HIZMETTANIM>());
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ItemCard, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    frame->showMaximized();
    keys::settle();
    addItem("NAVLUN", {{"Stok_Adi", "ULUSLARARASI NAVLUN HİZMETİ"}, {"A_Hs", 0}, {"Depo_Kodu", ""},
                       {"Stok_Grubu", "31"}, {"Birim1", "ADET"}, {"KDV", 18}});
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "NAVLUN");
    w->STOKKODTEXT->setText("NAVLUN");
    keys::settle();
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/item-card.png"));
}

}  // namespace
