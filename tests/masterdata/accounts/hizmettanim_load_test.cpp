// The item card's load by code (Enter in "Hizmet Kodu") over fixture items and
// opening-stock postings, "Yeni", and the failures that leave the card as a new
// item; the item store's read on its own.
#include <QDir>
#include <QImage>

#include "itemwindows.h"
#include "masterdata/accounts/itemstore.h"

namespace {

class ItemLoad : public ItemWindows {
protected:
    // What the card shows, every box that the load or the clearing touches.
    static QStringList shown(HIZMETTANIM* w) {
        QStringList out;
        const auto add = [&](const QWidget* box, const QString& text) { out << box->objectName() + "=" + text; };
        for (ui::TextBox* b : std::initializer_list<ui::TextBox*>{
                 w->KYT, w->SIDTEXT, w->STOKKODTEXT, w->STOKADTEXT, w->TxtMin, w->TxtMax, w->FYT1TEXT, w->FYT2TEXT,
                 w->FYT3TEXT, w->CARPAN, w->BARKODTEXT, w->STOKKOD2TEXT, w->ENTEXT, w->BOYTEXT, w->YUKSEKLIKTEXT,
                 w->BAKIYETEXT, w->TxtLotNo, w->IMAGE_PATH, w->TxtAlisFyt})
            add(b, b->text());
        for (ui::ComboBox* b : std::initializer_list<ui::ComboBox*>{w->PARABIRIM1, w->PARABIRIM2, w->PARABIRIM3,
                                                                    w->KDVCOMBO, w->BIRIM1COMBO, w->BIRIM2COMBO,
                                                                    w->DEPOCOMBO, w->GRUPCOMBO})
            add(b, b->text());
        add(w->ChHzmt, QString::number(w->ChHzmt->value()));
        return out;
    }
    // The boxes that differ from those of a cleared card, with their texts.
    static QStringList filled(HIZMETTANIM* w) {
        static const QStringList cleared{
            "KYT=", "SIDTEXT=", "STOKKODTEXT=", "STOKADTEXT=", "TxtMin=", "TxtMax=", "FYT1TEXT=", "FYT2TEXT=",
            "FYT3TEXT=", "CARPAN=", "BARKODTEXT=", "STOKKOD2TEXT=", "ENTEXT=", "BOYTEXT=", "YUKSEKLIKTEXT=",
            "BAKIYETEXT=", "TxtLotNo=0", "IMAGE_PATH=", "TxtAlisFyt=", "PARABIRIM1=YTL", "PARABIRIM2=YTL",
            "PARABIRIM3=YTL", "KDVCOMBO=", "BIRIM1COMBO=", "BIRIM2COMBO=", "DEPOCOMBO=", "GRUPCOMBO=", "ChHzmt=1"};
        QStringList out;
        for (const QString& s : shown(w))
            if (!cleared.contains(s)) out << s;
        return out;
    }
};

// One row per case: the items and postings are made first, then each code is
// loaded into the card in turn, each after a stock item with every box filled,
// so that nothing of the item before shows through.
TEST_F(ItemLoad, TheLoadFillsTheCardAsTheItemHasIt) {
    setAmountDecimals(2, 3, 0);
    // The item loaded before each case: a stock item with all its boxes filled.
    addItem("ONCEKI", {{"Fiyat1", 5}, {"Fiyat2", 6}, {"Fiyat3", 7}, {"Birim2", "KOLİ"}, {"Birim_Carpan", 12},
                       {"Barkod", "869"}, {"Stok_Kodu2", "B2"}, {"En", 1}, {"Boy", 2}, {"Yukseklik", 3},
                       {"Min_St", 4}, {"Max_St", 40}, {"KDV", 8}});
    addOpening(sidOf("ONCEKI"), 3, 9, 30);

    addItem("HZM", {{"A_Hs", 0}, {"Depo_Kodu", ""}, {"Stok_Grubu", "31"}, {"KDV", 18}});
    addItem("STK", {{"Stok_Adi", "ÇAY"}, {"Birim1", "KG"}, {"Fiyat1", 1234.5}, {"Min_St", 2.5}, {"Max_St", 1500}});
    addOpening(sidOf("STK"), 10, 4, 250);
    addItem("S150", {{"A_Hs", 150}});
    addOpening(sidOf("S150"), 10, 4, 250, 150, "30");   // debits class 150: its value all the same
    addItem("SIFIR");
    addOpening(sidOf("SIFIR"), 0, 2, 250);               // no quantity: no purchase price, no failure
    addItem("NULLS", {{"Fiyat1", db::Null()}, {"Min_St", db::Null()}, {"Max_St", db::Null()}, {"KDV", db::Null()},
                      {"Fiyat2", ""}, {"A_Hs", db::Null()}});
    addItem("DOVIZ", {{"Fiyat1", 1234.5}, {"Fyt1_Birim", "USD"}, {"Fiyat2", 99.5}, {"Fyt2_Birim", "EURO"},
                      {"Fiyat3", 7.25}, {"Fyt3_Birim", "YTL"}});
    c().execute("INSERT INTO Gruplar (Ana_Hs, Grup, Grupadi) VALUES (150, '01', 'STOK GENEL')");
    addItem("ORTAK", {{"Stok_Grubu", "01"}});           // the cards' group code: the first row's name shows
    addItem("DEPOSUZ", {{"Depo_Kodu", "09"}});          // a warehouse that is not listed
    addItem("O'NEIL");
    addItem("SILINMIS", {{"Sil", 1}});
    addOpening(sidOf("SILINMIS"), 10, 4, 250, 153, "30", 1, 1);   // retired with it
    addItem("IPTAL");
    addOpening(sidOf("IPTAL"), 10, 4, 250, 153, "30", 1, 1);   // a cancelled opening posting
    addItem("DEVIRSIZ");
    addOpening(sidOf("DEVIRSIZ"), 10, 4, 250, 153, "30", 2);   // a purchase, not an opening

    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    const QString sid = "SIDTEXT=";
    const auto kyt = [&](const QString& code) {
        return "KYT=" + c().scalar("SELECT MAX(Kayit_No) FROM Stok_H WHERE Stok_Kodu = ?", {sidOf(code)}).toString();
    };
    const QStringList stock{"ChHzmt=0", "DEPOCOMBO=01 - MERKEZ DEPO", "GRUPCOMBO=30 - TİCARİ MALLAR"};
    const QStringList zeros{"TxtMin=0", "TxtMax=0", "FYT1TEXT=0,00", "FYT2TEXT=0,00", "FYT3TEXT=0,00", "CARPAN=1",
                            "ENTEXT=0", "BOYTEXT=0", "YUKSEKLIKTEXT=0", "KDVCOMBO=18", "BIRIM1COMBO=ADET"};
    // A stock item without an opening line: no quantity, no lot.
    const QStringList noOpening{"BAKIYETEXT=0", "TxtLotNo="};
    // What a clearing leaves of the item before: its group and stock limits.
    const QStringList leftOver{"TxtMin=4", "TxtMax=40", "GRUPCOMBO=30 - TİCARİ MALLAR"};
    struct Case {
        const char* what;
        QString typed;
        QStringList filled;   // sorted as shown() lists them
    };
    const auto item = [&](const QString& code, const QString& name, QStringList more) {
        QStringList out{sid + sidOf(code), "STOKKODTEXT=" + code, "STOKADTEXT=" + name};
        return out + more;
    };
    for (const Case& k : {
             Case{"an unknown code", "YOK", leftOver},
             Case{"an empty code", "", leftOver},
             Case{"a deleted item", "SILINMIS", leftOver},
             Case{"a service without opening stock", "HZM",
                  item("HZM", "HZM ADI", zeros + QStringList{"BAKIYETEXT=0", "GRUPCOMBO=31 - HİZMETLER"})},
             Case{"a stock item with its opening line", "STK",
                  item("STK", "ÇAY", QStringList{kyt("STK"), "TxtMin=2,5", "TxtMax=1500", "FYT1TEXT=1.234,50",
                                                 "FYT2TEXT=0,00", "FYT3TEXT=0,00", "CARPAN=1", "ENTEXT=0", "BOYTEXT=0",
                                                 "YUKSEKLIKTEXT=0", "KDVCOMBO=18", "BIRIM1COMBO=KG", "BAKIYETEXT=10",
                                                 "TxtLotNo=4", "TxtAlisFyt=25,00"} + stock)},
             Case{"a code typed with blanks around it", "  STK ",
                  item("STK", "ÇAY", QStringList{kyt("STK"), "TxtMin=2,5", "TxtMax=1500", "FYT1TEXT=1.234,50",
                                                 "FYT2TEXT=0,00", "FYT3TEXT=0,00", "CARPAN=1", "ENTEXT=0", "BOYTEXT=0",
                                                 "YUKSEKLIKTEXT=0", "KDVCOMBO=18", "BIRIM1COMBO=KG", "BAKIYETEXT=10",
                                                 "TxtLotNo=4", "TxtAlisFyt=25,00"} + stock)},
             Case{"an opening posting of another class", "s150",
                  item("S150", "S150 ADI", QStringList{kyt("S150")} + zeros +
                       QStringList{"BAKIYETEXT=10", "TxtLotNo=4", "TxtAlisFyt=25,00"} + stock)},
             Case{"an opening quantity of 0", "SIFIR",
                  item("SIFIR", "SIFIR ADI", QStringList{kyt("SIFIR")} + zeros + QStringList{"BAKIYETEXT=0",
                       "TxtLotNo=2"} + stock)},
             Case{"Null prices, stocks and VAT", "NULLS",
                  item("NULLS", "NULLS ADI", QStringList{"TxtMin=0", "TxtMax=0", "FYT1TEXT=0", "FYT2TEXT=0",
                                                         "FYT3TEXT=0,00", "CARPAN=1", "ENTEXT=0", "BOYTEXT=0",
                                                         "YUKSEKLIKTEXT=0", "BIRIM1COMBO=ADET"} + noOpening + stock)},
             Case{"prices in three currencies", "DOVIZ",
                  item("DOVIZ", "DOVIZ ADI", QStringList{"PARABIRIM1=USD", "PARABIRIM2=EURO", "TxtMin=0", "TxtMax=0",
                                                         "FYT1TEXT=1.234,500", "FYT2TEXT=100", "FYT3TEXT=7,25",
                                                         "CARPAN=1", "ENTEXT=0", "BOYTEXT=0", "YUKSEKLIKTEXT=0",
                                                         "KDVCOMBO=18", "BIRIM1COMBO=ADET"} + noOpening + stock)},
             Case{"a group code of several classes", "ORTAK",
                  item("ORTAK", "ORTAK ADI", zeros + noOpening + QStringList{"ChHzmt=0",
                       "DEPOCOMBO=01 - MERKEZ DEPO", "GRUPCOMBO=01 - Genel"})},
             Case{"a warehouse not listed", "DEPOSUZ",
                  item("DEPOSUZ", "DEPOSUZ ADI", zeros + noOpening + QStringList{"ChHzmt=0",
                       "GRUPCOMBO=30 - TİCARİ MALLAR"})},
             Case{"an apostrophe", "O'NEIL", item("O'NEIL", "O'NEIL ADI", zeros + noOpening + stock)},
             Case{"a cancelled opening posting", "IPTAL",
                  item("IPTAL", "IPTAL ADI", zeros + noOpening + stock)},
             Case{"a goods line of another transaction type", "DEVIRSIZ",
                  item("DEVIRSIZ", "DEVIRSIZ ADI", zeros + noOpening + stock)},
         }) {
        SCOPED_TRACE(k.what);
        load(w, "ONCEKI");
        ASSERT_EQ(w->SIDTEXT->text(), sidOf("ONCEKI"));
        load(w, k.typed);
        QStringList expected = k.filled;
        QStringList got = filled(w);
        // The code box keeps what was typed; the rest compared as sets.
        got.removeIf([](const QString& s) { return s.startsWith("STOKKODTEXT="); });
        expected.removeIf([](const QString& s) { return s.startsWith("STOKKODTEXT="); });
        // No item: the card is a new one under the code typed.
        EXPECT_EQ(w->STOKKODTEXT->text(), k.typed);
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A loaded VAT rate that begins another rate of the list is shown as stored:
// text the program writes is never completed.
TEST_F(ItemLoad, AStoredRateOfOneStaysOneBesideEighteen) {
    c().execute("DELETE FROM KDVTANIM");
    c().execute("INSERT INTO KDVTANIM (ORAN) VALUES (18), (8), (1)");
    addItem("K1", {{"KDV", 1}, {"Birim1", "K"}});
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "K1");
    EXPECT_EQ(w->KDVCOMBO->text(), "1");
    EXPECT_EQ(w->BIRIM1COMBO->text(), "K") << "nor a unit";
}

// "Yeni" after a stock item: keys, code, name, prices, units, VAT, sizes,
// quantity, lot and purchase price are emptied and the currencies show "YTL";
// the card is a service again without the item's picture, warehouse or lot;
// group and minimum and maximum stock stay.
TEST_F(ItemLoad, YeniAfterALoadedItemLeavesANewService) {
    QDir(folder.path()).mkpath("images");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder.path() + "/images/STK.JPG", "JPG"));
    addItem("STK", {{"Fiyat1", 10}, {"Fyt1_Birim", "USD"}, {"Min_St", 2}, {"Max_St", 9},
                    {"IMAGE_PATH", folder.path() + "/images/STK.JPG"}});
    addOpening(sidOf("STK"), 10, 4, 250);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "STK");
    ASSERT_EQ(w->ChHzmt->value(), 0);
    ASSERT_FALSE(w->STOKIMAGE->picture().isNull());
    EXPECT_EQ(w->RESIMAC.FileName, folder.path() + "/images/STK.JPG");
    keys::click(w->YENI);
    EXPECT_EQ(filled(w), QStringList({"TxtMin=2", "TxtMax=9", "GRUPCOMBO=30 - TİCARİ MALLAR"}));
    EXPECT_FALSE(w->DEPOCOMBO->isEnabled());
    EXPECT_FALSE(w->TxtLotNo->isEnabled());
    EXPECT_TRUE(w->STOKIMAGE->picture().isNull());
    EXPECT_EQ(w->RESIMAC.FileName, "");
    // The lists stay.
    EXPECT_EQ(items(w->BIRIM1COMBO).size(), 6);
    EXPECT_EQ(items(w->PARABIRIM1), QStringList({"YTL", "USD", "EURO"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// The stored picture is found in the program's images folder whatever the
// letter case of its name on disk; one that cannot be read leaves the picture
// empty and the load goes on.
TEST_F(ItemLoad, TheStoredPictureIsFoundWhateverItsLetterCase) {
    QDir(folder.path()).mkpath("images");
    QImage picture(24, 12, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(folder.path() + "/images/stk.jpg", "JPG"));
    QFile broken(folder.path() + "/images/BOZUK.JPG");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    addItem("STK", {{"IMAGE_PATH", folder.path() + "/images/STK.JPG"}});
    // Written by an older workstation: another folder, backslashes.
    addItem("ESKI", {{"IMAGE_PATH", "C:\\Program\\images\\STK.JPG"}});
    addItem("BOZUK", {{"IMAGE_PATH", folder.path() + "/images/BOZUK.JPG"}, {"Stok_Adi", "KIRIK"}});
    addItem("KAYIP", {{"IMAGE_PATH", folder.path() + "/images/YOK.JPG"}});
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (const char* code : {"STK", "ESKI"}) {
        SCOPED_TRACE(code);
        load(w, code);
        EXPECT_EQ(w->STOKIMAGE->picture().size(), QSize(24, 12));
        EXPECT_EQ(w->RESIMAC.FileName, w->IMAGE_PATH->text());
    }
    for (const char* code : {"BOZUK", "KAYIP"}) {
        SCOPED_TRACE(code);
        load(w, "STK");
        load(w, code);
        EXPECT_TRUE(w->STOKIMAGE->picture().isNull());
        // The stored path stays the card's, so a save keeps it; the rest is loaded.
        EXPECT_EQ(w->IMAGE_PATH->text(), c().scalar("SELECT IMAGE_PATH FROM Stok_Tanim WHERE Stok_Kodu = ?",
                                                     {QString(code)}).toString());
        EXPECT_EQ(w->RESIMAC.FileName, w->IMAGE_PATH->text());
        EXPECT_EQ(w->SIDTEXT->text(), sidOf(code));
        EXPECT_EQ(w->GRUPCOMBO->text(), "30 - TİCARİ MALLAR");
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A load that fails is reported and leaves a new item: both keys empty, never
// the keys of one item beside the values of the one before.
TEST_F(ItemLoad, AFailedLoadLeavesTheCardClearedAsANewItem) {
    addItem("IYI", {{"Fiyat1", 5}});
    addOpening(sidOf("IYI"), 10, 4, 250);
    addItem("ADSIZ", {{"Stok_Adi", db::Null()}});
    addItem("GRUPSUZ", {{"Stok_Grubu", "99"}});
    addItem("BIRIMSIZ", {{"Birim1", db::Null()}});
    addItem("DEPOADSIZ", {{"Depo_Kodu", "07"}});
    addWarehouse("07", db::Null());
    addItem("DEVIRSIZ");
    addOpening(sidOf("DEVIRSIZ"), db::Null(), 4, 250);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* code;
        int number;
    };
    for (const Case& k : {Case{"ADSIZ", err::InvalidUseOfNull}, Case{"GRUPSUZ", err::NoCurrentRecord},
                          Case{"BIRIMSIZ", err::InvalidUseOfNull}, Case{"DEPOADSIZ", err::InvalidUseOfNull},
                          Case{"DEVIRSIZ", err::InvalidUseOfNull}}) {
        SCOPED_TRACE(k.code);
        errors.clear();
        load(w, "IYI");
        ASSERT_FALSE(w->KYT->text().isEmpty());
        load(w, k.code);
        EXPECT_EQ(reportedNumbers(), QList<int>{k.number});
        EXPECT_EQ(filled(w), QStringList({"TxtMin=0", "TxtMax=0", "GRUPCOMBO=30 - TİCARİ MALLAR"}))
            << "only the group and the stock limits stay, as after Yeni";
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The store's read needs no window: one record with its opening line, the
// code compared trimmed and bound, the first of several opening lines.
TEST_F(ItemLoad, TheStoreReadsOneItemByItsTrimmedCode) {
    addItem("A B", {{"Stok_Adi", "İKİ PARÇA"}, {"Min_St", 3}});
    const qint64 first = addOpening(sidOf("A B"), 5, 1, 50);
    addOpening(sidOf("A B"), 6, 2, 60);
    addItem("TEK");
    const auto read = [&](const QString& code) { return accounts::store::itemCardByCode(c(), code); };
    const auto item = read(" a b ");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->Stok_Adi, "İKİ PARÇA");
    EXPECT_EQ(item->Min_St, 3);
    EXPECT_EQ(item->openingEntry, first);
    EXPECT_EQ(item->openingQuantity, 5);
    EXPECT_EQ(item->openingLot, 1);
    EXPECT_EQ(item->openingValue, 50);
    ASSERT_TRUE(item->warehouse.has_value());
    EXPECT_EQ(item->warehouse->Depo_Adi, "MERKEZ DEPO");
    EXPECT_EQ(item->group.Grupadi, "TİCARİ MALLAR");
    const auto alone = read(" tek");   // the second half compares the trimmed code too
    ASSERT_TRUE(alone.has_value());
    EXPECT_FALSE(alone->openingEntry.has_value());
    EXPECT_FALSE(alone->openingValue.has_value());
    for (const QString& none : {QString(), QString("' OR '1'='1"), QString("A%")})
        EXPECT_FALSE(read(none).has_value()) << none.toStdString();
}

// Postings name an item by its SID2: a second row with the same id is refused,
// while a code may repeat (a deleted item keeps its code).
TEST_F(ItemLoad, TheItemsIdInPostingsIsUnique) {
    addItem("A");
    addItem("A", {{"Sil", 1}});
    try {
        addItem("B", {{"SID2", sidOf("A")}});
        FAIL() << "a second item with the same SID2 was stored";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::DuplicateKey);
    }
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Stok_Tanim WHERE Stok_Kodu = 'a' AND Sil = 0"), 1);
}

}  // namespace
