// The account card's save driven as a person: the required fields in their
// order, the default and typed codes, duplicates, the opening balances posted
// per currency with their sides, a second save rewriting what the first one
// stored, the posting record's left-overs kept out, a failure half-way leaving
// nothing behind, and the short title handed to the shipment window. The rows
// are checked with plain SQL.
#include "core/elsewhere.h"
#include <optional>

#include "accountwindows.h"
#include "core/posting.h"
#include "masterdata/accounts/store.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/failureinjection.h"
#include "support/windows/shipments.h"
#include "statementtexts.h"

namespace {

const QString kSaved = QStringLiteral("Kayıt İşlemi Tamamlandı.");
const QString kTaken = QStringLiteral("Bu Koda Ait Zaten bir Kayıt Bulunmakta");

class CardSave : public AccountWindows {
protected:
    CardSave() { addGroup(320, "02", "YURTDIŞI"); }

    // The card as the menu opens it with full rights ("Yeni" pressed), the
    // required fields filled by typing: a customer of group 01.
    CARIKART* newCard(const QString& fullTitle = QStringLiteral("ANKARA NAKLİYAT A.Ş.")) {
        CARIKART* w = openCard();
        if (!w) return nullptr;
        keys::retype(w->TAMUNVANTEXT, fullTitle);
        chooseClass(w, "120   ALICILAR");
        return w;
    }
    // The class typed and left: the group list follows and shows "01  Genel".
    static void chooseClass(CARIKART* w, const QString& cls) {
        keys::retype(w->CARITURCOMBO, cls);
        leaveTo(w->UNVANTEXT);
    }
    void save(CARIKART* w) {
        keys::click(w->KAYDET);
        keys::settle();
    }
    // The six balance boxes, debit then credit of YTL, USD and EURO.
    static void balances(CARIKART* w, const QStringList& six) {
        ui::TextBox* boxes[] = {w->YTLBORC, w->YTLALACAK, w->DVZ1BORC, w->DVZ1ALACAK, w->DVZ2BORC, w->DVZ2ALACAK};
        for (int i = 0; i < 6; ++i) boxes[i]->setText(six.value(i));
    }
    static QStringList balanceTexts(CARIKART* w) {
        return {w->YTLBORC->text(), w->YTLALACAK->text(), w->DVZ1BORC->text(),
                w->DVZ1ALACAK->text(), w->DVZ2BORC->text(), w->DVZ2ALACAK->text()};
    }
    // Every card but the retail-sales account: "Sira_No MID1 MID2 Sil".
    QStringList cards() {
        QStringList out;
        c().each("SELECT Sira_No, MID1, MID2, Sil FROM Hesaplar WHERE MID1 <> '000' ORDER BY Sira_No", {},
                 [&](const db::Row& r) { out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3)}.join(' '); });
        return out;
    }
    // Every posting: header and money line on one line.
    QStringList postings() {
        QStringList out;
        c().each("SELECT K.Kayit_No, K.Tarih, K.B_Hs, K.B_Gr, K.B_MID, K.A_Hs, K.A_Gr, K.A_MID, K.Evrak_Kodu, "
                 "K.Evrak_No, K.islem_Kod, K.User_Code, K.Sil, C.islem_Dvz, C.Tutar_Ytl, C.Tutar_Dvz1, C.Tutar_Dvz2 "
                 "FROM Kayit K LEFT JOIN Cari_H C ON C.Kayit_No = K.Kayit_No ORDER BY K.Kayit_No",
                 {}, [&](const db::Row& r) {
                     out << QStringLiteral("%1 %2 B=%3-%4-%5 A=%6-%7-%8 evr=%9 no='%10' isl=%11 u=%12 sil=%13 %14 %15/%16/%17")
                                .arg(r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6),
                                     r.text(7), r.text(8))
                                .arg(r.text(9), r.text(10), r.text(11), r.text(12), r.text(13), r.text(14), r.text(15),
                                     r.text(16));
                 });
        return out;
    }
    int rows(const char* table) { return count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }
};

// The first required field left empty is named and focused; nothing is stored.
TEST_F(CardSave, RequiredFieldsAreAskedForInTheirOrder) {
    struct Case {
        const char* name;
        QString fullTitle, cls, group, currency;
        QString message;
        QWidget* (*focus)(CARIKART*);
    };
    for (const Case& k : {
             Case{"no full title, nothing else either", "", "", "", "", "Lütfen Tam Cari Ünvanını Giriniz",
                  [](CARIKART* w) -> QWidget* { return w->TAMUNVANTEXT; }},
             Case{"blanks only as full title", "   ", "120   ALICILAR", "01  Genel", "YTL",
                  "Lütfen Tam Cari Ünvanını Giriniz", [](CARIKART* w) -> QWidget* { return w->TAMUNVANTEXT; }},
             Case{"no class", "FİRMA", "", "01  Genel", "YTL", "Lütfen Cari Türünü Seçiniz",
                  [](CARIKART* w) -> QWidget* { return w->CARITURCOMBO; }},
             Case{"no group", "FİRMA", "120   ALICILAR", "", "YTL", "Lütfen Cari Grubunu Seçiniz",
                  [](CARIKART* w) -> QWidget* { return w->GRUPCOMBO; }},
             Case{"no currency", "FİRMA", "120   ALICILAR", "01  Genel", " ", "Lütfen Kullanılacak Para Birimini Seçiniz",
                  [](CARIKART* w) -> QWidget* { return w->PARACOMBO; }},
             // Texts the lists do not offer: a card saved with them could never be loaded again.
             Case{"a class typed that the list does not offer", "FİRMA", "150", "01  Genel", "YTL",
                  "Lütfen Cari Türünü Seçiniz", [](CARIKART* w) -> QWidget* { return w->CARITURCOMBO; }},
             Case{"a class that is no number", "FİRMA", "ABC", "01  Genel", "YTL", "Lütfen Cari Türünü Seçiniz",
                  [](CARIKART* w) -> QWidget* { return w->CARITURCOMBO; }},
             Case{"a group the class has not", "FİRMA", "120   ALICILAR", "77  Yok", "YTL",
                  "Lütfen Cari Grubunu Seçiniz", [](CARIKART* w) -> QWidget* { return w->GRUPCOMBO; }},
             Case{"a group of another class", "FİRMA", "120   ALICILAR", "02  YURTDIŞI", "YTL",
                  "Lütfen Cari Grubunu Seçiniz", [](CARIKART* w) -> QWidget* { return w->GRUPCOMBO; }},
             Case{"a currency typed", "FİRMA", "120   ALICILAR", "01  Genel", "DOLAR",
                  "Lütfen Kullanılacak Para Birimini Seçiniz", [](CARIKART* w) -> QWidget* { return w->PARACOMBO; }},
         }) {
        SCOPED_TRACE(k.name);
        messages.clear();
        CARIKART* w = openCard();
        ASSERT_NE(w, nullptr);
        w->TAMUNVANTEXT->setText(k.fullTitle);
        w->CARITURCOMBO->setText(k.cls);
        w->GRUPCOMBO->setText(k.group);
        w->PARACOMBO->setText(k.currency);
        balances(w, {"100"});
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        QWidget* focus = keys::focused();
        EXPECT_TRUE(focus && (focus == k.focus(w) || k.focus(w)->isAncestorOf(focus))) << keys::focusedName().toStdString();
        EXPECT_EQ(cards(), QStringList());
        EXPECT_EQ(rows("Kayit"), 0);
        w->unload();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A discount is a rate from 0 to 100: anything else is named with the focus
// on its box (its page shown), and nothing is stored.
TEST_F(CardSave, DiscountsAreRatesFromZeroToAHundred) {
    CARIKART* w = newCard();
    ASSERT_NE(w, nullptr);
    for (ui::TextBox* box : {w->ISKTEXT1, w->ISKTEXT2, w->ISKTEXT3})
        for (const char* bad : {"1e23", "-5", "100,5"}) {   // text is the field's own rule
            SCOPED_TRACE(box->objectName().toStdString() + " " + bad);
            messages.clear();
            for (ui::TextBox* other : {w->ISKTEXT1, w->ISKTEXT2, w->ISKTEXT3}) other->setText("10");
            box->setText(QString::fromUtf8(bad));
            save(w);
            EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Bir İskonto Oranı Giriniz (0 - 100)"});
            QWidget* focus = keys::focused();
            EXPECT_TRUE(focus && (focus == box || box->isAncestorOf(focus))) << keys::focusedName().toStdString();
            EXPECT_EQ(cards(), QStringList());
        }
    messages.clear();
    for (ui::TextBox* box : {w->ISKTEXT1, w->ISKTEXT2, w->ISKTEXT3}) box->setText("2,5");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{kSaved});
    EXPECT_EQ(c().scalar("SELECT isk1 + isk2 + isk3 FROM Hesaplar WHERE MID1 <> '000'").toDouble(), 7.5);
    EXPECT_TRUE(errors.isEmpty());
}

// Codes: the default is the next number padded (deleted cards counted), a
// typed code is stored trimmed with apostrophes blanked, a live card's code is
// refused whatever its letter case or blanks, a deleted card's is free.
TEST_F(CardSave, NewCardsAreNumberedAndTheirCodesChecked) {
    struct Case {
        const char* name;
        QString typed;
        QStringList before;   // "MID1|MID2|Sil" rows, Sira_No from MID1
        QString message;
        QString box;          // the code box afterwards
        QString stored;       // "Sira_No MID1 MID2 Sil" of the new card, empty when refused
    };
    for (const Case& k : {
             Case{"empty table, empty code", "", {}, kSaved, "0001", "1 0001 0001 0"},
             Case{"after 41, deleted counted", "", {"0040|0040|0", "0041|A1|1"}, kSaved, "0042", "42 0042 0042 0"},
             Case{"letters typed", "ANK", {"0007|0007|0"}, kSaved, "ANK", "8 0008 ANK 0"},
             Case{"blanks and an apostrophe", "  O'NEIL ", {}, kSaved, "O NEIL", "1 0001 O NEIL 0"},
             Case{"the default taken by a typed code", "", {"0041|0042|0"}, kTaken, "0042", ""},
             Case{"a live card's code", "ank", {"0003|ANK|0"}, kTaken, "ank", ""},
             Case{"a live card's code with blanks around", " ANK  ", {"0003|ANK|0"}, kTaken, "ANK", ""},
             Case{"a stored code with a blank typed with an apostrophe", "O'NEIL", {"0003|O NEIL|0"}, kTaken,
                  "O NEIL", ""},
             Case{"a deleted card's code", "ANK", {"0003|ANK|1"}, kSaved, "ANK", "4 0004 ANK 0"},
             Case{"from 10000 on the number's own digits", "", {"9999|9999|0"}, kSaved, "10000", "10000 10000 10000 0"},
         }) {
        SCOPED_TRACE(k.name);
        c().execute("DELETE FROM Hesaplar WHERE MID1 <> '000'");
        for (const QString& row : k.before) {
            const QStringList f = row.split('|');
            addAccount(f[0], f[1], "ESKİ " + f[1], "ESKİ", f[2].toInt());
        }
        const QStringList before = cards();
        messages.clear();
        CARIKART* w = newCard();
        ASSERT_NE(w, nullptr);
        keys::retype(w->MID2TEXT, k.typed);
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(w->MID2TEXT->text(), k.box);
        QStringList expected = before;
        if (!k.stored.isEmpty()) expected << k.stored;
        EXPECT_EQ(cards(), expected);
        EXPECT_EQ(w->DUZENLE->text(), k.stored.isEmpty() ? QString() : k.stored.split(' ')[1]);
        // A refused card keeps what was typed: closing it asks, "Evet".
        if (w->hasUnsavedEdits()) messages.answer(ui::Answer::Yes);
        w->unload();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Every column from its box: trimmed, apostrophes blanked, class and group from
// the first characters of their texts, the discounts as numbers.
TEST_F(CardSave, TheRowTakesEveryBox) {
    addCountry("49", "ALMANYA");
    addCity("49", "BERLİN", "D02");
    CARIKART* w = newCard("  D'ORO TAŞIMACILIK  ");
    ASSERT_NE(w, nullptr);
    chooseClass(w, "320   SATICILAR");
    w->GRUPCOMBO->setText("02   YURTDIŞI");
    w->PARACOMBO->setText("EURO");
    keys::retype(w->UNVANTEXT, "D'ORO");
    w->VDTEXT->setText("KORDON");
    w->VNTEXT->setText("123");
    w->YETKILITEXT->setText(" Ayşe ");
    w->KDV->setValue(1);
    w->ADRTEXT->setText("Hafenstraße 1");
    keys::retype(w->CmbUlke, "ALMANYA");
    leaveTo(w->ILCOMBO);
    keys::type("BERLİN");
    leaveTo(w->ILCETEXT);
    w->ILCETEXT->setText("Mitte");
    w->EMAILTEXT->setText("a@b.de");
    w->WEBTEXT->setText("b.de");
    w->TEL1TEXT->setText("1");
    w->TEL2TEXT->setText("2");
    w->FAXTEXT->setText("3");
    w->GSMTEXT->setText("4");
    w->NOTLARTEXT->setText("not'u");
    w->ISKTEXT1->setText("5,00");
    w->ISKTEXT2->setText("");
    w->ISKTEXT3->setText("12,5");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{kSaved});
    QStringList row;
    c().each("SELECT Sira_No, MID1, MID2, UNVAN, TAMUNVAN, YETKILI, Ulke, Adres, Sehir, Ilce, Tel1, Tel2, Fax, Gsm, "
             "email, Ana_Hs, Vergi_D, Vergi_No, \"Not\", KDV, isk1, isk2, isk3, Grupkod, Para_Birim, Sil, Web "
             "FROM Hesaplar WHERE MID1 = '0001'",
             {}, [&](const db::Row& r) {
                 for (int i = 0; i < r.fieldCount(); ++i) row << r.text(i);
             });
    EXPECT_EQ(row, QStringList({"1", "0001", "0001", "D ORO", "D ORO TAŞIMACILIK", "Ayşe", "49", "Hafenstraße 1", "D02",
                                "Mitte", "1", "2", "3", "4", "a@b.de", "320", "KORDON", "123", "not u", "1", "5", "0",
                                "12.5", "02", "EURO", "0", "b.de"}));
    EXPECT_TRUE(errors.isEmpty());
}

// The opening balances: one posting per currency whose net (debit minus
// credit, rounded to the currency's decimals) is not zero, the card on the
// debit side for a positive net, on the credit side for a negative one,
// against 500-01-001, dated 1 January of the working year.
TEST_F(CardSave, OpeningBalancesArePostedPerCurrencyWithTheSidesByTheSign) {
    setAmountDecimals(2, 2, 3);
    struct Case {
        const char* name;
        QStringList boxes;
        QStringList postings;
    };
    const QString card = "120-01-0001", counter = "500-01-001";
    const auto line = [](int n, const QString& debit, const QString& credit, const QString& cur, const QString& amounts) {
        return QStringLiteral("%1 2009-01-01 B=%2 A=%3 evr=0 no='' isl=1 u=002 sil=0 %4 %5")
            .arg(QString::number(n), debit, credit, cur, amounts);
    };
    for (const Case& k : {
             Case{"all empty", {}, {}},
             Case{"YTL 100 debit, 30 credit", {"100", "30"}, {line(1, card, counter, "YTL", "70/0/0")}},
             Case{"USD 0 debit, 50 credit", {"", "", "0", "50"}, {line(1, counter, card, "USD", "0/50/0")}},
             Case{"USD up, EURO down",
                  {"0", "0", "10,5", "", "1,2344", "3"},
                  {line(1, card, counter, "USD", "0/10.5/0"), line(2, counter, card, "EURO", "0/0/1.766")}},
             Case{"a net that rounds to zero", {"0,004", "0"}, {}},
             Case{"all three, amounts rounded", {"1.234,567", "", "", "0,005", "2", "1"},
                  {line(1, card, counter, "YTL", "1234.57/0/0"), line(2, counter, card, "USD", "0/0.01/0"),
                   line(3, card, counter, "EURO", "0/0/1")}},
         }) {
        SCOPED_TRACE(k.name);
        c().execute("DELETE FROM Hesaplar WHERE MID1 <> '000'");
        c().execute("DELETE FROM Kayit");
        c().execute("DELETE FROM Cari_H");
        messages.clear();
        CARIKART* w = newCard();
        ASSERT_NE(w, nullptr);
        balances(w, k.boxes);
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{kSaved});
        EXPECT_EQ(postings(), k.postings);
        // Empty boxes show 0 afterwards; typed ones stay as they were.
        QStringList shown;
        for (int i = 0; i < 6; ++i) shown << (k.boxes.value(i).isEmpty() ? "0" : k.boxes.value(i));
        EXPECT_EQ(balanceTexts(w), shown);
        w->unload();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A save leaves the card's id and its postings' numbers on the card, so a second
// save rewrites the row and the postings instead of adding them again; a net
// that became zero rewrites its posting with 0 and keeps it; a currency without
// a posting and a zero net gets none.
TEST_F(CardSave, SavingAgainRewritesWhatTheFirstSaveStored) {
    CARIKART* w = newCard();
    ASSERT_NE(w, nullptr);
    balances(w, {"100", "", "", "20"});
    save(w);
    EXPECT_EQ(w->DUZENLE->text(), "0001");
    EXPECT_EQ(w->CKD1->text(), "1");
    EXPECT_EQ(w->CKD2->text(), "2");
    EXPECT_EQ(w->CKD3->text(), "");

    keys::retype(w->TAMUNVANTEXT, "ANKARA NAKLİYAT LTD.");
    balances(w, {"0", "0", "5", "", "", ""});
    save(w);
    EXPECT_EQ(messages.texts(), QStringList({kSaved, kSaved}));
    EXPECT_EQ(cards(), QStringList{"1 0001 0001 0"});
    EXPECT_EQ(c().scalar("SELECT TAMUNVAN FROM Hesaplar WHERE MID1 = '0001'").toString(), "ANKARA NAKLİYAT LTD.");
    EXPECT_EQ(postings(), QStringList({"1 2009-01-01 B=120-01-0001 A=500-01-001 evr=0 no='' isl=1 u=002 sil=0 YTL 0/0/0",
                                       "2 2009-01-01 B=120-01-0001 A=500-01-001 evr=0 no='' isl=1 u=002 sil=0 USD 0/5/0"}));
    EXPECT_EQ(QStringList({w->CKD1->text(), w->CKD2->text(), w->CKD3->text()}), QStringList({"1", "2", ""}));
    EXPECT_TRUE(errors.isEmpty());
}

// An edit may keep its own code but not take another live card's.
TEST_F(CardSave, AnEditKeepsItsCodeButCannotTakeAnothers) {
    addAccount("0001", "ANK", "ANKARA", "ANK");
    addAccount("0002", "İST", "İSTANBUL", "İST");
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::retype(w->MID2TEXT, "ank");
    keys::press(Qt::Key_Return);
    keys::settle();
    ASSERT_EQ(w->DUZENLE->text(), "0001");
    save(w);
    keys::retype(w->MID2TEXT, "ist");   // Turkish rules: i is the small İ
    save(w);
    EXPECT_EQ(messages.texts(), QStringList({kSaved, kTaken}));
    EXPECT_EQ(c().scalar("SELECT MID2 FROM Hesaplar WHERE MID1 = '0001'").toString(), "ANK");
    EXPECT_EQ(w->MID2TEXT->text(), "ist");
    EXPECT_EQ(w->DUZENLE->text(), "0001");
}

// Whatever an earlier posting left in the posting record, the opening postings
// carry rate 0, no due date, no discounts and no salesman.
TEST_F(CardSave, OpeningPostingsTakeNothingFromThePostingBefore) {
    core::PostingRecord& p = core::posting();
    p.PostRate = 34.5;
    p.PostDueDate = QDate(2009, 6, 30);
    p.PostDiscountRate = 10;
    p.PostDiscount = 7;
    p.PostVat = 18;
    p.PostUnitPrice = 99;
    p.PostDescription = "FATURA 12";
    p.PostDocumentNumber = "F12";
    CARIKART* w = newCard();
    ASSERT_NE(w, nullptr);
    balances(w, {"100"});
    save(w);
    QStringList line;
    c().each("SELECT Doviz_Kuru, Vade IS NULL, iskonto_Oran, iskonto, Plasiyer_Kodu IS NULL, KDV, B_Fiyat, Aciklama "
             "FROM Cari_H",
             {}, [&](const db::Row& r) {
                 for (int i = 0; i < r.fieldCount(); ++i) line << r.text(i);
             });
    EXPECT_EQ(line, QStringList({"0", "1", "0", "0", "1", "0", "0", ""}));
    EXPECT_EQ(c().scalar("SELECT Evrak_No FROM Kayit").toString(), "");
}

// A posting that fails half-way (the USD line refused by a trigger) takes the
// card row and the YTL posting with it: no success message, the error
// reported, nothing stored, the card still a new one.
TEST_F(CardSave, APostingFailingHalfWayLeavesNothingBehind) {
    const FailingWrites::Options usdLines{.kinds = FailingWrites::Insert, .when = "NEW.islem_Dvz = 'USD'"};
    std::optional<FailingWrites> refused(std::in_place, c(), QStringList{"Cari_H"}, 1, usdLines);
    CARIKART* w = newCard();
    ASSERT_NE(w, nullptr);
    balances(w, {"100", "", "50", "", "7"});
    save(w);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(cards(), QStringList());
    EXPECT_EQ(rows("Kayit"), 0);
    EXPECT_EQ(rows("Cari_H"), 0);
    EXPECT_EQ(w->DUZENLE->text(), "");
    EXPECT_EQ(w->CKD1->text(), "");

    // The same on an edit: the row keeps its old values and no posting moves.
    refused.reset();
    balances(w, {"100"});
    save(w);
    ASSERT_EQ(w->DUZENLE->text(), "0001");
    refused.emplace(c(), QStringList{"Cari_H"}, 1, usdLines);
    keys::retype(w->TAMUNVANTEXT, "BAŞKA AD");
    balances(w, {"300", "", "50"});
    save(w);
    EXPECT_EQ(c().scalar("SELECT TAMUNVAN FROM Hesaplar WHERE MID1 = '0001'").toString(), "ANKARA NAKLİYAT A.Ş.");
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H").toDouble(), 100);
    EXPECT_EQ(rows("Kayit"), 1);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(w->CKD1->text(), "1");
    EXPECT_EQ(w->CKD2->text(), "");
}

// The shipment window's tags: "SfrGnd" and "SfrAlc" add the saved short title to
// the sender or receiver combo and show it there; the card stays open. Other
// tags, and no shipment window, hand nothing.
TEST_F(CardSave, TheShortTitleGoesBackToTheShipmentWindow) {
    logIn();
    SEFERTANIM* shipment = testshipments::openFromDashboard();
    ASSERT_NE(shipment, nullptr);
    struct Case {
        const char* tag;
        ui::ComboBox* SEFERTANIM::*field;
    };
    int n = 0;
    for (const Case& k : {Case{"SfrGnd", &SEFERTANIM::CmbGon}, Case{"SfrAlc", &SEFERTANIM::CmbAl},
                          Case{"SfrAraci", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(k.tag);
        const QString gon = shipment->CmbGon->text(), al = shipment->CmbAl->text();
        const QStringList gonItems = items(shipment->CmbGon), alItems = items(shipment->CmbAl);
        CARIKART* w = ui::forms().show<CARIKART>();
        ASSERT_NE(w, nullptr);
        const QString title = QStringLiteral("YENİ'%1 ").arg(++n);
        w->takeFromShipment(k.tag, title);
        w->TAMUNVANTEXT->setText("YENİ FİRMA " + QString::number(n));
        chooseClass(w, "120   ALICILAR");
        save(w);
        const QString stored = QStringLiteral("YENİ %1").arg(n);
        EXPECT_EQ(c().scalar("SELECT UNVAN FROM Hesaplar WHERE TAMUNVAN = ?", {w->TAMUNVANTEXT->text()}).toString(), stored);
        for (ui::ComboBox* SEFERTANIM::*f : {&SEFERTANIM::CmbGon, &SEFERTANIM::CmbAl}) {
            const bool target = f == k.field;
            const bool gonField = f == &SEFERTANIM::CmbGon;
            EXPECT_EQ((shipment->*f)->text(), target ? stored : (gonField ? gon : al));
            QStringList expected = gonField ? gonItems : alItems;
            if (target) expected << stored;
            EXPECT_EQ(items(shipment->*f), expected);
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Knm->text(), k.tag);
    }

    // The shipment window closed: the save goes through and hands nothing.
    shipment->unload();
    CARIKART* w = ui::forms().find<CARIKART>();
    w->takeFromShipment("SfrGnd", "KAPALI");
    w->TAMUNVANTEXT->setText("KAPALI FİRMA");
    chooseClass(w, "120   ALICILAR");
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{kSaved});
    EXPECT_TRUE(errors.isEmpty());
}

// The store's save without a window: a new card, then an edit through the keys
// it returned; a card deleted meanwhile is not rewritten.
TEST_F(CardSave, TheStoreSavesWithoutAWindow) {
    logIn();
    accounts::store::CardSave s;
    s.card.TAMUNVAN = "DEPO A.Ş.";
    s.card.Ana_Hs = 320;
    s.card.Grupkod = "02";
    s.card.Para_Birim = "USD";
    s.balances[core::Currency::USD] = {0, 250, {}};
    const accounts::store::SavedCard first = accounts::store::saveCard(c(), s);
    EXPECT_EQ(first.MID1, "0001");
    EXPECT_EQ(first.MID2, "0001");
    EXPECT_EQ(first.entries, (std::array<QString, 3>{"", "1", ""}));
    s.DUZENLE = first.MID1;
    s.basis = first.basis;
    s.card.MID2 = first.MID2;
    for (int i = 0; i < 3; ++i) s.balances[size_t(i)].entry = first.entries[size_t(i)];
    s.balances[core::Currency::USD] = {0, 300, "1"};
    s.balances[core::Currency::YTL] = {10, 0, {}};
    const accounts::store::SavedCard second = accounts::store::saveCard(c(), s);
    EXPECT_EQ(second.entries, (std::array<QString, 3>{"2", "1", ""}));
    EXPECT_EQ(postings(), QStringList({"1 2009-01-01 B=500-01-001 A=320-02-0001 evr=0 no='' isl=1 u=001 sil=0 USD 0/300/0",
                                       "2 2009-01-01 B=320-02-0001 A=500-01-001 evr=0 no='' isl=1 u=001 sil=0 YTL 10/0/0"}));

    EXPECT_TRUE(accounts::store::deleteCard(c(), "0001"));   // as another workstation would
    try {
        accounts::store::saveCard(c(), s);
        FAIL() << "a deleted card was rewritten";
    } catch (const core::PostingRefused& e) {
        // Gone: nothing to reopen, the clerk enters it again.
        EXPECT_EQ(e.refusal.message, core::deletedElsewhere("Bu Kart", core::Undone::Save, core::enterAnew()));
    }
    EXPECT_EQ(rows("Kayit"), 2);
}

// A new card's save asks what it must, each once: its class and group by one
// statement, its code by one (the code as typed, then near it), whether the
// card and the openings' account stand by one (a credit balance puts them on
// the other sides), and reads back no row it has just written.
TEST_F(CardSave, ANewCardAsksEachCheckOnceAndReadsNothingBack) {
    logIn();
    addAccount("0007", "ANK", "ESKİ ANK", "ESKİ", 0);
    accounts::store::CardSave s;
    s.card.TAMUNVAN = "DEPO A.Ş.";
    s.card.Ana_Hs = 320;
    s.card.Grupkod = "02";
    s.card.Para_Birim = "YTL";
    s.balances[core::Currency::YTL] = {10, 0, {}};
    s.balances[core::Currency::USD] = {0, 5, {}};
    accounts::store::SavedCard saved;
    {
        const accountstest::StatementTexts texts(c());
        saved = accounts::store::saveCard(c(), s);
        EXPECT_EQ(texts.naming({"FROM Ana_Hesaplar WHERE Ana_Hs = ?1 AND AKTIVE", "FROM Gruplar"}), 1);
        EXPECT_EQ(texts.startingWith("SELECT 1 FROM Hesaplar WHERE MID2"), 1);
        EXPECT_EQ(texts.naming({"SELECT MID2, UNVAN"}), 0);
        EXPECT_EQ(texts.startingWith("SELECT NOT EXISTS (SELECT 1 FROM Ana_Hesaplar"), 1);
    }
    EXPECT_EQ(postings(), QStringList({"1 2009-01-01 B=320-02-0008 A=500-01-001 evr=0 no='' isl=1 u=001 sil=0 YTL 10/0/0",
                                       "2 2009-01-01 B=500-01-001 A=320-02-0008 evr=0 no='' isl=1 u=001 sil=0 USD 0/5/0"}));
    EXPECT_EQ(saved.MID2, "0008");
    EXPECT_EQ(saved.UNVAN, "");
    // The refusals those statements give stand as they were.
    s.card.MID2 = " ank ";
    EXPECT_THROW(accounts::store::saveCard(c(), s), accounts::store::DuplicateCode);
    s.card.MID2 = "";
    s.card.Grupkod = "09";
    try {
        accounts::store::saveCard(c(), s);
        ADD_FAILURE() << "a group its class has not was saved";
    } catch (const accounts::store::CardRefused& e) {
        EXPECT_EQ(e.field, accounts::store::CardField::Group);
    }
    s.card.Ana_Hs = 999;
    try {
        accounts::store::saveCard(c(), s);
        ADD_FAILURE() << "a class not offered was saved";
    } catch (const accounts::store::CardRefused& e) {
        EXPECT_EQ(e.field, accounts::store::CardField::Class);
    }
}

}  // namespace
