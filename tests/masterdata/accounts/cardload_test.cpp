// The account card's load by code and delete, driven as a person on small
// fixtures of cards, postings and load lines: what the load shows and which
// opening postings it keys, the new-card state of an unknown code, the
// retail-sales account, the picker's pick, and the delete with its shipment
// and posting tests, checked with plain SQL.
#include "accountwindows.h"
#include "masterdata/accounts/store.h"
#include "support/windows/shipments.h"

namespace {

const QString kRetail = QStringLiteral("Perakende Satışlar Hesabı Düzenlenemez");
const QString kAsk = QStringLiteral("Seçilen Hesap ve ilgili tüm cari kayıtlar silinecektir. Devam Edilsin mi?");
const QString kDeleted = QStringLiteral("Silme İşlemi Tamamlandı.");
const QString kInShipments = QStringLiteral("Müşteri Hesabına Sevkiyat verisi işlenmiş.Silinemez.");
const QString kInPostings = QStringLiteral("Bu Hesap üzerinde Cari Kayıtlar Bulunmakta silme İşlemi yapılamaz");
const QString kNotFound = QStringLiteral("Kayıt Bulunamadı.");

class CardLoad : public AccountWindows {
protected:
    CardLoad() {
        addCountry("49", "ALMANYA");
        addCity("49", "BERLİN", "D02");
        addCity("0052", "ADANA", "01");
        addGroup(120, "05", "İHRACAT");
        addGroup(320, "05", "İTHALAT");
        setAmountDecimals(2, 2, 2);
    }
    // A posting as the ledger holds it: sides "class-group-id", the amount in
    // the currency's column. Returns its Kayit_No.
    qint64 post(const QString& debit, const QString& credit, const QString& currency, double amount, int islem = 1,
                int evrak = 0, int deleted = 0) {
        const qint64 n = c().scalar("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit").toLongLong();
        const QStringList b = debit.split('-'), a = credit.split('-');
        c().execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
                    "islem_Kod, Sil) VALUES (?, '2009-01-01', ?, ?, ?, ?, ?, ?, ?, '', ?, ?)",
                    {n, b[0].toInt(), b[1], b[2], a[0].toInt(), a[1], a[2], evrak, islem, deleted});
        c().execute("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (?, ?, ?, ?, ?)",
                    {n, currency, currency == "YTL" ? amount : 0.0, currency == "USD" ? amount : 0.0,
                     currency == "EURO" ? amount : 0.0});
        return n;
    }
    // A card with every column, class 120 group 05 unless told.
    void addFullCard(const QString& mid1, const QString& mid2, int cls = 120, const QString& group = "05") {
        c().execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, TAMUNVAN, YETKILI, Ulke, Adres, Sehir, Ilce, Tel1, "
                    "Tel2, Fax, Gsm, email, Ana_Hs, Vergi_D, Vergi_No, \"Not\", KDV, isk1, isk2, isk3, Grupkod, "
                    "Para_Birim, Sil, Web) VALUES (?, ?, ?, 'KISA', 'TAM ÜNVAN', 'Ayşe', '49', 'Adres 1', 'D02', 'Mitte', "
                    "'t1', 't2', 'f', 'g', 'e@x', ?, 'VD', 'VN', 'not', 1, 5, 0, 2.5, ?, 'USD', 0, 'w')",
                    {mid1.toInt(), mid1, mid2, cls, group});
    }
    // Code typed into "Cari Kodu" and Enter.
    static void load(CARIKART* w, const QString& code) {
        keys::retype(w->MID2TEXT, code);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static QStringList balanceTexts(CARIKART* w) {
        return {w->YTLBORC->text(), w->YTLALACAK->text(), w->DVZ1BORC->text(),
                w->DVZ1ALACAK->text(), w->DVZ2BORC->text(), w->DVZ2ALACAK->text()};
    }
    static QStringList keysOf(CARIKART* w) { return {w->CKD1->text(), w->CKD2->text(), w->CKD3->text()}; }
    int live(const char* table) { return count(c(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sil = 0").arg(table)); }
};

// Every column into its box, unformatted; class and group shown with their
// names, the group list that of the class; country and city by their codes;
// the balances by the side that holds the card, in the currency's format, with
// the posting's number as key.
TEST_F(CardLoad, ACardIsShownWithItsFieldsAndOpeningBalances) {
    addFullCard("0001", "ANK");
    post("500-01-001", "120-05-0001", "YTL", 1234.5);         // 1: credited
    post("120-05-0001", "500-01-001", "USD", 10);             // 2: debited
    post("120-05-0001", "500-01-001", "EURO", 7, 1, 0, 1);    // 3: deleted
    post("600-05-0001", "500-01-001", "EURO", 8);             // 4: another account with the same id
    post("120-01-0001", "500-01-001", "EURO", 9);             // 5: the same card in a group it left
    post("120-05-0001", "100-01-001", "EURO", 11, 19, 9);     // 6: a collection, not an opening balance
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "ank");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(w->DUZENLE->text(), "0001");
    EXPECT_EQ(w->MID2TEXT->text(), "ANK");
    EXPECT_EQ(QStringList({w->UNVANTEXT->text(), w->TAMUNVANTEXT->text(), w->YETKILITEXT->text(), w->ADRTEXT->text(),
                           w->ILCETEXT->text(), w->TEL1TEXT->text(), w->TEL2TEXT->text(), w->FAXTEXT->text(),
                           w->GSMTEXT->text(), w->EMAILTEXT->text(), w->WEBTEXT->text(), w->VDTEXT->text(),
                           w->VNTEXT->text(), w->NOTLARTEXT->text(), w->ISKTEXT1->text(), w->ISKTEXT2->text(),
                           w->ISKTEXT3->text(), w->PARACOMBO->text(), w->TxtUlke->text(), w->TxtIl->text()}),
              QStringList({"KISA", "TAM ÜNVAN", "Ayşe", "Adres 1", "Mitte", "t1", "t2", "f", "g", "e@x", "w", "VD", "VN",
                           "not", "5", "0", "2,5", "USD", "49", "D02"}));
    EXPECT_EQ(w->KDV->value(), 1);
    EXPECT_EQ(w->CARITURCOMBO->text(), "120   ALICILAR");
    EXPECT_EQ(w->GRUPCOMBO->text(), "05   İHRACAT");
    EXPECT_EQ(items(w->GRUPCOMBO), QStringList({"01   Genel", "05   İHRACAT"}));
    EXPECT_EQ(w->CmbUlke->text(), "ALMANYA");
    EXPECT_EQ(w->ILCOMBO->text(), "BERLİN");
    // An id names one card: an opening posted while the card stood in another
    // group of its class is its opening still.
    EXPECT_EQ(balanceTexts(w), QStringList({"0", "1.234,50", "10,00", "0", "9,00", "0"}));
    EXPECT_EQ(keysOf(w), QStringList({"1", "2", "5"}));

    // Leaving the class unchanged keeps the group.
    keys::focus(w->CARITURCOMBO);
    leaveTo(w->UNVANTEXT);
    EXPECT_EQ(w->GRUPCOMBO->text(), "05   İHRACAT");
}

// The code as typed: trimmed and with apostrophes blanked it finds the card;
// an unknown or deleted code makes a new card carrying the code (the card's
// boxes emptied, class, group, currency, places and discounts kept); "000" is
// refused and the card on screen stays.
TEST_F(CardLoad, TheCodeFindsALiveCardOrStartsANewOne) {
    addFullCard("0001", "ANK");
    addFullCard("0002", "O NEIL");
    addFullCard("0003", "ESKİ");
    c().execute("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0003'");
    post("500-01-001", "120-05-0001", "YTL", 5);
    struct Case {
        const char* name;
        QString typed;
        QString duzenle, code, title;
        QStringList messages;
    };
    for (const Case& k : {
             Case{"blanks around", "  ANK ", "0001", "ANK", "TAM ÜNVAN", {}},
             Case{"an apostrophe for the stored blank", "O'NEIL", "0002", "O NEIL", "TAM ÜNVAN", {}},
             Case{"unknown", "YOK", "", "YOK", "", {}},
             Case{"deleted", "ESKİ", "", "ESKİ", "", {}},
             Case{"retail sales after a card", "000", "0001", "000", "TAM ÜNVAN", {kRetail}},
         }) {
        SCOPED_TRACE(k.name);
        messages.clear();
        CARIKART* w = openCard();
        ASSERT_NE(w, nullptr);
        load(w, "ANK");
        ASSERT_EQ(w->CKD1->text(), "1");
        load(w, k.typed);
        EXPECT_EQ(messages.texts(), k.messages);
        EXPECT_EQ(w->DUZENLE->text(), k.duzenle);
        EXPECT_EQ(w->MID2TEXT->text(), k.code);
        EXPECT_EQ(w->TAMUNVANTEXT->text(), k.title);
        if (k.duzenle.isEmpty()) {
            // A new card: its own boxes empty, the rest kept from the card before.
            EXPECT_EQ(keysOf(w), QStringList({"", "", ""}));
            EXPECT_EQ(balanceTexts(w), QStringList({"", "", "", "", "", ""}));
            EXPECT_EQ(w->UNVANTEXT->text(), "");
            EXPECT_EQ(w->CARITURCOMBO->text(), "120   ALICILAR");
            EXPECT_EQ(w->GRUPCOMBO->text(), "05   İHRACAT");
            EXPECT_EQ(w->PARACOMBO->text(), "USD");
            EXPECT_EQ(w->TxtIl->text(), "D02");
            EXPECT_EQ(w->ISKTEXT3->text(), "2,5");
        } else {
            EXPECT_EQ(w->CKD1->text(), k.duzenle == "0001" ? "1" : "");   // card 0002 has no posting
        }
        w->unload();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A card of a class other than 120 and 320 finds its opening balance too, so a
// second save rewrites it rather than adding another.
TEST_F(CardLoad, ACardOfAnotherClassFindsItsBalanceAndASaveRewritesIt) {
    addClass(159, "VERİLEN SİPARİŞ AVANSLARI", 1);
    addGroup(159, "01", "Genel");
    addFullCard("0001", "AVANS", 159, "01");
    post("500-01-001", "159-01-0001", "EURO", 40);
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    load(w, "AVANS");
    EXPECT_EQ(w->CARITURCOMBO->text(), "159   VERİLEN SİPARİŞ AVANSLARI");
    EXPECT_EQ(balanceTexts(w), QStringList({"0", "0", "0", "0", "0", "40,00"}));
    EXPECT_EQ(keysOf(w), QStringList({"", "", "1"}));
    w->DVZ2ALACAK->setText("45");
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Kayit"), 1);
    EXPECT_EQ(c().scalar("SELECT Tutar_Dvz2 FROM Cari_H WHERE Kayit_No = 1").toDouble(), 45);
    EXPECT_EQ(c().scalar("SELECT A_Hs || '-' || A_Gr || '-' || A_MID FROM Kayit").toString(), "159-01-0001");
}

// A class or group without its row stops the load with an error report and
// leaves a clean card: nothing of the card before stays on screen, so "Kaydet"
// cannot rewrite the new key with another card's class, group and balance.
TEST_F(CardLoad, AClassWithoutItsRowStopsTheLoad) {
    addFullCard("0001", "ANK");
    addFullCard("0002", "YETİM", 150, "01");
    addFullCard("0003", "GRUPSUZ", 120, "77");
    post("500-01-001", "120-05-0001", "YTL", 5);
    for (const char* code : {"YETİM", "GRUPSUZ"}) {
        SCOPED_TRACE(code);
        errors.clear();
        CARIKART* w = openCard();
        ASSERT_NE(w, nullptr);
        load(w, "ANK");
        load(w, code);
        EXPECT_EQ(reportedNumbers(), QList<int>{err::NoCurrentRecord});
        EXPECT_EQ(w->DUZENLE->text(), "");
        EXPECT_EQ(w->UNVANTEXT->text(), "");
        EXPECT_EQ(w->CARITURCOMBO->text(), "");
        EXPECT_EQ(w->GRUPCOMBO->text(), "");
        EXPECT_EQ(keysOf(w), QStringList({"", "", ""}));
        EXPECT_EQ(balanceTexts(w), QStringList({"", "", "", "", "", ""}));
        // "Kaydet" now asks for a card; no posting reaches the broken card.
        const int postings = count(c(), "SELECT COUNT(*) FROM Kayit");
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Kayit"), postings);
        w->unload();
    }
}

// A card saved with its balances, then "Yeni", then its code: the same
// balances and their postings' numbers come back.
TEST_F(CardLoad, ASavedCardLoadsBack) {
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TAMUNVANTEXT, "GERİ GELEN");
    keys::retype(w->CARITURCOMBO, "320   SATICILAR");
    leaveTo(w->UNVANTEXT);
    w->YTLALACAK->setText("250");
    w->DVZ2BORC->setText("1,5");
    keys::click(w->KAYDET);
    keys::settle();
    keys::click(w->YENI);
    keys::settle();
    EXPECT_EQ(w->DUZENLE->text(), "");
    load(w, "0001");
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "GERİ GELEN");
    EXPECT_EQ(w->GRUPCOMBO->text(), "01   Genel");
    EXPECT_EQ(balanceTexts(w), QStringList({"0", "250,00", "0", "0", "1,50", "0"}));
    EXPECT_EQ(keysOf(w), QStringList({"1", "", "2"}));
    EXPECT_TRUE(errors.isEmpty());
}

// The picker's pick puts the code into the card, and the card loads.
TEST_F(CardLoad, APickFromThePickerLoadsTheCard) {
    addFullCard("0001", "ANK");
    addFullCard("0002", "İST");
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon1);
    keys::settle();
    CKARTLIST* p = ui::forms().find<CKARTLIST>();
    ASSERT_NE(p, nullptr);
    pickByClick(p, "İST");
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    EXPECT_EQ(w->DUZENLE->text(), "0002");
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "TAM ÜNVAN");
    EXPECT_EQ(w->CARITURCOMBO->text(), "120   ALICILAR");
    EXPECT_TRUE(messages.texts().isEmpty());
}

class CardDelete : public CardLoad {
protected:
    CardDelete() { messages.agreeToAll(); }
    // Card 0001 "ANK" (120-05) with two opening balances (postings 1 and 2).
    void addCardWithOpenings() {
        addFullCard("0001", "ANK");
        post("500-01-001", "120-05-0001", "YTL", 5);
        post("120-05-0001", "500-01-001", "USD", 6);
    }
    // That card loaded on the card window.
    CARIKART* loaded(bool add = true) {
        if (add) addCardWithOpenings();
        CARIKART* w = openCard();
        if (w) load(w, "ANK");
        return w;
    }
    shipment::store::LoadLine lineNaming(const QString& gond, const QString& alici, const QString& borclu) {
        shipment::store::LoadLine l;
        l.Sefer_No = 1;
        l.Gond = gond;
        l.Alici = alici;
        l.Ftr_MID1 = borclu;
        return l;
    }
};

// Shipments are tested first, then postings other than the card's opening
// balances; a refusal changes nothing, a delete retires the card and only its
// opening postings and starts a new card.
TEST_F(CardDelete, ACardIsRetiredWithItsOpeningBalancesUnlessSomethingUsesIt) {
    struct Case {
        const char* name;
        std::function<void()> fixture;
        QString refusal;   // empty: deleted
    };
    const QList<Case> cases = {
        {"only opening balances", [] {}, {}},
        {"sender of a live shipment",
         [this] { testshipments::writeLoadLine(c(), lineNaming("0001", "0009", "0009")); }, kInShipments},
        {"receiver", [this] { testshipments::writeLoadLine(c(), lineNaming("0009", "0001", "0009")); },
         kInShipments},
        {"debtor only", [this] { testshipments::writeLoadLine(c(), lineNaming("0009", "0009", "0001")); },
         kInShipments},
        {"shipment under a deleted header",
         [this] { testshipments::writeLoadLine(c(), lineNaming("0001", "0001", "0001"), false); }, {}},
        {"an invoice", [this] { post("120-05-0001", "600-01-001", "YTL", 100, 0, 1); }, kInPostings},
        {"shipment revenue carrying the card", [this] { post("120-05-0001", "600-01-001", "YTL", 100, 0, 0); },
         kInPostings},
        {"a deleted invoice", [this] { post("120-05-0001", "600-01-001", "YTL", 100, 0, 1, 1); }, {}},
        {"the id under another class", [this] { post("320-05-0001", "600-01-001", "YTL", 100, 0, 1); }, {}},
        {"the id under another group", [this] { post("120-01-0001", "600-01-001", "YTL", 100, 0, 1); }, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute("DELETE FROM Hesaplar WHERE MID1 <> '000'");
        c().execute("DELETE FROM Kayit");
        c().execute("DELETE FROM Cari_H");
        c().execute("DELETE FROM Sefer_H_Yd");
        messages.clear();
        addCardWithOpenings();
        k.fixture();
        const int liveBefore = live("Kayit");
        CARIKART* w = loaded(false);
        ASSERT_NE(w, nullptr);
        // The group box changed by hand: the stored group counts.
        w->GRUPCOMBO->setText("01  Genel");
        keys::click(w->SIL);
        keys::settle();
        keys::settle();   // the Enter the delete sends to "Yeni", and its end
        if (k.refusal.isEmpty()) {
            EXPECT_EQ(messages.texts(), QStringList({kAsk, kDeleted}));
            EXPECT_EQ(c().scalar("SELECT Sil FROM Hesaplar WHERE MID1 = '0001'").toInt(), 1);
            EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Kayit WHERE Kayit_No IN (1, 2) AND Sil = 1"), 2);
            EXPECT_EQ(live("Kayit"), liveBefore - 2);
            EXPECT_EQ(w->DUZENLE->text(), "");
            EXPECT_EQ(w->MID2TEXT->text(), "");
            EXPECT_EQ(keysOf(w), QStringList({"", "", ""}));
            EXPECT_EQ(keys::focused(), w->UNVANTEXT);
        } else {
            EXPECT_EQ(messages.texts(), QStringList({kAsk, k.refusal}));
            EXPECT_EQ(c().scalar("SELECT Sil FROM Hesaplar WHERE MID1 = '0001'").toInt(), 0);
            EXPECT_EQ(live("Kayit"), liveBefore);
            EXPECT_EQ(w->DUZENLE->text(), "0001");
        }
        w->unload();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// No: nothing changes. No card on screen, or a card another workstation
// deleted meanwhile: "Kayıt Bulunamadı." and nothing changes.
TEST_F(CardDelete, NothingIsDeletedWithoutACardOrAYes) {
    CARIKART* w = loaded();
    ASSERT_NE(w, nullptr);
    messages.answer(ui::Answer::No);
    keys::click(w->SIL);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kAsk});
    EXPECT_EQ(live("Hesaplar"), 2);
    EXPECT_EQ(live("Kayit"), 2);

    // Another workstation deletes it meanwhile, its opening with it.
    EXPECT_TRUE(accounts::store::deleteCard(c(), "0001"));
    const int kept = live("Kayit");
    messages.clear();
    keys::click(w->SIL);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({kAsk, kNotFound}));
    EXPECT_EQ(live("Kayit"), kept);
    EXPECT_EQ(w->DUZENLE->text(), "0001");

    keys::click(w->YENI);
    keys::settle();
    messages.clear();
    keys::click(w->SIL);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kNotFound});
    EXPECT_EQ(live("Kayit"), kept);
    EXPECT_TRUE(errors.isEmpty());
}

// The store's delete without a window.
TEST_F(CardDelete, TheStoreDeletesWithoutAWindow) {
    logIn();
    addFullCard("0001", "ANK");
    addFullCard("0002", "IST");
    post("500-01-001", "120-05-0001", "YTL", 5);
    post("120-05-0002", "600-01-001", "YTL", 5, 0, 1);
    EXPECT_FALSE(accounts::store::deleteCard(c(), "0009"));
    try {
        accounts::store::deleteCard(c(), "0002");
        FAIL() << "a card with an invoice was deleted";
    } catch (const accounts::store::CardInUse& e) {
        EXPECT_EQ(e.text, kInPostings);
    }
    EXPECT_TRUE(accounts::store::deleteCard(c(), "0001"));
    EXPECT_FALSE(accounts::store::deleteCard(c(), "0001"));
    EXPECT_EQ(live("Hesaplar"), 2);   // 000 and 0002
    EXPECT_EQ(live("Kayit"), 1);
}

}  // namespace
