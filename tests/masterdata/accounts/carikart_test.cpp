// The account card driven as a person: its state after loading, the class,
// group, country and city look-ups, the number boxes, "Yeni", the failure that
// leads back to the login, read-only rights and the shipment window's hand-over.
#include <QEvent>
#include <QSqlDriver>
#include <sqlite3.h>
#include <QTabBar>

#include "accountwindows.h"
#include "session/GIRIS.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/windows/shipments.h"

namespace {

const QString kNoCountry = QStringLiteral("Lütfen Geçerli Bir Kayıt Seçiniz");
const QString kNoCity = QStringLiteral("Seçilen Şehir Tanımı Bulunamadı.");
const QString kNotANumber = QStringLiteral("Lütfen Sayısal Değer Giriniz");

// Countries (one of them in two names' reach) and cities, one city name in two countries.
class AccountCard : public AccountWindows {
protected:
    AccountCard() {
        // The cities of the test alone, not the provinces a company starts with.
        c().execute(QStringLiteral("DELETE FROM Plk_Kod_Yi"));
        addCountry("49", "ALMANYA");
        addCountry("33", "FRANSA");
        addCountry("9001", "KAPIKULE GÜMRÜK", 1);
        addCountry("90", "ÇEK CUMHURİYETİ");
        addCity("49", "LİMAN", "D01");   // a city name Turkey has too, listed first
        addCity("49", "BERLİN", "D02");
        addCity("0052", "KİLİS", "79");
        addCity("0052", "KIRIKKALE", "71");
        addCity("0052", "İSTANBUL", "34");
        addCity("0052", "LİMAN", "99");
        addCity("0052", "ADANA", "01");
        addGroup(120, "05", "İHRACAT");
        addGroup(320, "02", "YURTDIŞI");
    }
    // The card loaded as its opener leaves it, before any "Yeni".
    CARIKART* loadCard() {
        logIn();
        CARIKART* w = ui::forms().show<CARIKART>();
        keys::settle();
        return w;
    }
    // The texts of the boxes a card holds, hidden ones included.
    static QStringList texts(CARIKART* w) {
        QStringList out;
        for (QWidget* box : w->findChildren<QWidget*>()) {
            if (box->objectName().startsWith("qt_") || box->objectName().isEmpty()) continue;
            if (auto* t = dynamic_cast<ui::TextBox*>(box)) out << t->objectName() + "=" + t->text();
            if (auto* m = dynamic_cast<ui::MemoBox*>(box)) out << m->objectName() + "=" + m->text();
        }
        out.sort();
        return out;
    }
    static QStringList filledTexts(CARIKART* w) {
        QStringList out;
        for (const QString& t : texts(w))
            if (!t.endsWith('=')) out << t;
        return out;
    }
};

TEST_F(AccountCard, AfterLoadingItShowsTheClassesAndTheHomeCountryWithItsCities) {
    addClass(600, "SATIŞLAR", 0);   // not offered
    addClass(150, "VERİLEN AVANSLAR", 2);
    CARIKART* w = loadCard();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Cari Kartlar");
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_EQ(w->formTopTwips(), 30);
    EXPECT_EQ(w->TabKontrol1->tab(), 0);
    QStringList captions;
    for (int i = 0; i < w->TabKontrol1->tabs(); ++i) captions << w->TabKontrol1->tabText(i);
    EXPECT_EQ(captions, QStringList({"Detay Bilgileri", "Devir Bakiyesi", "Notlar", "İskontolar"}));

    EXPECT_EQ(items(w->CARITURCOMBO), QStringList({"120   ALICILAR", "320   SATICILAR"}));
    EXPECT_EQ(w->CARITURCOMBO->text(), "");
    EXPECT_EQ(items(w->GRUPCOMBO), QStringList());
    EXPECT_EQ(w->GRUPCOMBO->text(), "");
    EXPECT_EQ(items(w->PARACOMBO), QStringList({"YTL", "USD", "EURO"}));
    EXPECT_EQ(w->PARACOMBO->text(), "YTL");
    EXPECT_EQ(w->KDV->value(), 0);
    // Countries and customs areas alike, in Turkish order.
    EXPECT_EQ(items(w->CmbUlke), QStringList({"ALMANYA", "ÇEK CUMHURİYETİ", "FRANSA", "KAPIKULE GÜMRÜK", "TÜRKİYE"}));
    EXPECT_EQ(w->CmbUlke->text(), "TÜRKİYE");
    EXPECT_EQ(items(w->ILCOMBO), QStringList({"ADANA", "İSTANBUL", "KIRIKKALE", "KİLİS", "LİMAN"}));
    EXPECT_EQ(w->ILCOMBO->text(), "");
    EXPECT_EQ(filledTexts(w), QStringList({"TxtUlke=0052"}));
    for (QWidget* hidden : {w->Knm, w->DUZENLE, w->TxtUlke, w->TxtIl, w->CKD1, w->CKD2, w->CKD3})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// The city box holds thousands of names: an opening reads the home country's
// cities once, "Yeni" on the home country reads them no more, another opening
// reads them again.
TEST_F(AccountCard, AnOpeningReadsTheCitiesOnce) {
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("CARIKART"), 1, 1}}});
    const QVariant handle = c().sql().driver()->handle();
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    int reads = 0;
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, [](unsigned, void* count, void* stmt, void*) {
        if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).startsWith("SELECT il FROM Plk_Kod_Yi"))
            ++*static_cast<int*>(count);
        return 0;
    }, &reads);
    frame->MUSTERI->trigger();
    keys::settle();
    CARIKART* w = ui::forms().find<CARIKART>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(reads, 1);
    EXPECT_GT(w->ILCOMBO->listCount(), 0);
    keys::click(w->YENI);
    keys::settle();
    EXPECT_EQ(reads, 1);
    w->unload();
    keys::settle();
    frame->MUSTERI->trigger();
    keys::settle();
    EXPECT_EQ(reads, 2);
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
}

TEST_F(AccountCard, WithoutTheHomeCountryRowTheCountryBoxOpensEmptyButTheCodeStaysTheHomeCountry) {
    c().execute("DELETE FROM Plk_Kod WHERE Plaka_Kod = '0052'");
    CARIKART* w = loadCard();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbUlke->text(), "");
    EXPECT_EQ(w->TxtUlke->text(), "0052");
    EXPECT_EQ(items(w->ILCOMBO).size(), 5);
    EXPECT_FALSE(items(w->CmbUlke).contains("TÜRKİYE"));
}

TEST_F(AccountCard, TheTabKeyGoesThroughTheFieldsThenTheButtons) {
    CARIKART* w = loadCard();
    ASSERT_NE(w, nullptr);
    const QStringList expected{"MID2TEXT",  "UNVANTEXT", "TAMUNVANTEXT", "VDTEXT",     "VNTEXT",     "CARITURCOMBO",
                               "GRUPCOMBO", "PARACOMBO", "YETKILITEXT",  "KDV",        "ADRTEXT",    "CmbUlke",
                               "ILCOMBO",   "ILCETEXT",  "EMAILTEXT",    "WEBTEXT",    "TEL1TEXT",   "TEL2TEXT",
                               "FAXTEXT",   "GSMTEXT",   "YTLBORC",      "YTLALACAK",  "DVZ1BORC",   "DVZ1ALACAK",
                               "DVZ2BORC",  "DVZ2ALACAK", "NOTLARTEXT",  "ISKTEXT1",   "ISKTEXT2",   "ISKTEXT3",
                               "YENI",      "StyleButon1", "KAYDET",     "SIL",        "CIK"};
    // The focus chain of the window's controls that take the focus by Tab.
    QStringList chain;
    QWidget* start = w->MID2TEXT;
    QWidget* next = start;
    do {
        if (next->focusPolicy() & Qt::TabFocus && ui::controlOf(next) && ui::controlOf(next)->widget() == next &&
            !dynamic_cast<ui::HiddenBox*>(next))
            chain << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start && chain.size() < 100);
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(w->TabKontrol1->tabBar()->focusPolicy(), Qt::NoFocus);

    // And as a person on the first page: Tab from the code box to the VAT box.
    keys::focus(w->MID2TEXT);
    QStringList tabbed{keys::focusedName()};
    for (int i = 0; i < 10; ++i) {
        keys::press(Qt::Key_Tab);
        tabbed << keys::focusedName();
    }
    EXPECT_EQ(tabbed, expected.mid(0, 11));
}

// Enter moves to the next field (a value typed next stays in its own box); the
// code box's Enter loads the card and then moves on to the title.
TEST_F(AccountCard, EnterMovesOnTheCodeBoxLoadsAndTheBoxesSelectAsTheyShould) {
    CARIKART* w = loadCard();
    ASSERT_NE(w, nullptr);
    int codeEnters = 0;
    const auto load = w->MID2TEXT->onKeyPress;
    w->MID2TEXT->onKeyPress = [&](int& a) {
        if (a == 13) ++codeEnters;
        load(a);
    };
    for (QWidget* box : std::initializer_list<QWidget*>{w->UNVANTEXT, w->CARITURCOMBO, w->CmbUlke, w->MID2TEXT}) {
        keys::focus(box);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_NE(keys::focused(), box) << box->objectName().toStdString();
    }
    EXPECT_EQ(keys::focused(), w->UNVANTEXT) << "from the code on to the title";
    EXPECT_EQ(codeEnters, 1);
    EXPECT_EQ(w->MID2TEXT->text(), "");
    keys::focus(w->UNVANTEXT);
    keys::type("ABC");
    keys::press(Qt::Key_Return);
    keys::type("ABC TİCARET");
    keys::settle();
    EXPECT_EQ(w->UNVANTEXT->text(), "ABC");
    EXPECT_EQ(w->TAMUNVANTEXT->text(), "ABC TİCARET");

    struct Case {
        QWidget* box;
        QString text;
        bool selects;
    };
    const auto selected = [](QWidget* box) {
        if (auto* t = dynamic_cast<ui::TextBox*>(box)) return t->selectedText();
        if (auto* m = dynamic_cast<ui::MemoBox*>(box)) return m->textCursor().selectedText();
        return static_cast<ui::ComboBox*>(box)->selText();
    };
    w->NOTLARTEXT->setText("not");
    // (The class, group and currency boxes have no focus step: what the
    // platform's combo does on Tab stands.)
    for (const Case& k : {Case{w->MID2TEXT, "K1", true}, Case{w->UNVANTEXT, "ABC", true},
                          Case{w->YETKILITEXT, "Ali Veli", false}, Case{w->CmbUlke, "TÜRKİYE", true},
                          Case{w->NOTLARTEXT, "not", true}, Case{w->YTLBORC, "5,00", true}}) {
        SCOPED_TRACE(k.box->objectName().toStdString());
        if (auto* t = dynamic_cast<ui::TextBox*>(k.box)) t->setText(k.text);
        if (k.box == w->NOTLARTEXT) w->TabKontrol1->setTab(2);
        if (k.box == w->YTLBORC) w->TabKontrol1->setTab(1);
        keys::focus(w->VDTEXT);
        keys::focus(k.box);
        EXPECT_EQ(selected(k.box), k.selects ? k.text : QString());
        w->TabKontrol1->setTab(0);
    }
}

// Leaving the class refills the groups and sets the default group only when the
// class changed: a card on screen keeps its group while the user tabs through.
TEST_F(AccountCard, LeavingTheClassFillsTheGroupsOnlyWhenTheClassChanged) {
    addClass(150, "VERİLEN AVANSLAR", 1);   // a class without groups
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    struct Step {
        const char* name;
        QString classTyped;   // null: the class box is only passed through
        QStringList groups;
        QString group;
        bool refused = false;   // names no class: said, the focus kept; left again it goes
    };
    // A card as its load leaves it: class and group of its own.
    w->DUZENLE->setText("0007");
    w->showClassAndGroup("120   ALICILAR", "05   İHRACAT");
    for (const Step& s : {
             Step{"tabbing through a loaded card", QString(), {"01   Genel", "05   İHRACAT"}, "05   İHRACAT"},
             Step{"another class", "320", {"01   Genel", "02   YURTDIŞI"}, "01  Genel"},
             Step{"the same class again, after choosing a group", QString(), {"01   Genel", "02   YURTDIŞI"},
                  "02   YURTDIŞI"},
             Step{"letters", "ABC", {}, "", true},
             Step{"an empty class", "", {}, ""},
             Step{"a class again", "120", {"01   Genel", "05   İHRACAT"}, "01  Genel"},
             Step{"a class without groups", "150", {}, "01  Genel"},
         }) {
        SCOPED_TRACE(s.name);
        if (s.classTyped.isNull()) keys::focus(w->CARITURCOMBO);
        else keys::retype(w->CARITURCOMBO, s.classTyped);
        leaveTo(w->GRUPCOMBO);
        if (s.refused) {
            EXPECT_EQ(messages.texts(), QStringList{"Lütfen Cari Türünü Seçiniz"});
            EXPECT_EQ(keys::focusedName(), "CARITURCOMBO");
            messages.clear();
            leaveTo(w->GRUPCOMBO);
        }
        EXPECT_EQ(items(w->GRUPCOMBO), s.groups);
        EXPECT_EQ(w->GRUPCOMBO->text(), s.group);
        if (QString(s.name) == "another class") w->GRUPCOMBO->setListIndex(1);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AccountCard, TheCountryIsLookedUpByNameAndBringsItsCities) {
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    w->TxtIl->setText("99");
    w->ILCOMBO->setText("LİMAN");
    struct Step {
        const char* name;
        QString typed;
        QStringList said;
        QString country, code;
        QStringList cities;
        QString city, cityCode;
    };
    const QStringList home{"ADANA", "İSTANBUL", "KIRIKKALE", "KİLİS", "LİMAN"};
    for (const Step& s : {
             Step{"unknown", "İTALYA", {kNoCountry}, "", "0052", home, "LİMAN", "99"},
             Step{"empty", "", {kNoCountry}, "", "0052", home, "LİMAN", "99"},
             Step{"an apostrophe", "D'ALMANYA", {kNoCountry}, "", "0052", home, "LİMAN", "99"},
             // A city of exactly that name there: kept, with that country's code.
             Step{"another country", "almanya", {}, "ALMANYA", "49", {"BERLİN", "LİMAN"}, "LİMAN", "D01"},
             Step{"home again", "TÜRKİYE", {}, "TÜRKİYE", "0052", home, "LİMAN", "99"},
             // No city of that name: the city and its code go.
             Step{"a country without it", "FRANSA", {}, "FRANSA", "33", {}, "", ""},
             Step{"a customs area", "KAPIKULE GÜMRÜK", {}, "KAPIKULE GÜMRÜK", "9001", {}, "", ""},
         }) {
        SCOPED_TRACE(s.name);
        messages.clear();
        keys::retype(w->CmbUlke, s.typed);
        leaveTo(w->ILCETEXT);
        EXPECT_EQ(messages.texts(), s.said);
        EXPECT_EQ(w->CmbUlke->text(), s.country);
        EXPECT_EQ(w->TxtUlke->text(), s.code);
        EXPECT_EQ(items(w->ILCOMBO), s.cities);
        EXPECT_EQ(w->ILCOMBO->text(), s.city);
        EXPECT_EQ(w->TxtIl->text(), s.cityCode);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The city is looked up within the chosen country: a name two countries have
// gives the chosen one's code.
TEST_F(AccountCard, TheCityIsLookedUpWithinTheChosenCountry) {
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    struct Step {
        const char* name;
        QString country;   // null: left as it is
        QString typed;
        QStringList said;
        QString city, code;
    };
    for (const Step& s : {
             Step{"home country", QString(), "LİMAN", {}, "LİMAN", "99"},
             Step{"typed in small letters", QString(), "kilis", {}, "KİLİS", "79"},
             Step{"another country's city", QString(), "BERLİN", {kNoCity}, "BERLİN", ""},
             Step{"the same name abroad", "ALMANYA", "LİMAN", {}, "LİMAN", "D01"},
             Step{"unknown", QString(), "MÜNİH", {kNoCity}, "MÜNİH", ""},
             Step{"empty", QString(), "", {kNoCity}, "", ""},
             Step{"an apostrophe", QString(), "L'İMAN", {kNoCity}, "L'İMAN", ""},
         }) {
        SCOPED_TRACE(s.name);
        if (!s.country.isNull()) {
            keys::retype(w->CmbUlke, s.country);
            leaveTo(w->ILCOMBO);
        }
        messages.clear();
        keys::retype(w->ILCOMBO, s.typed);
        leaveTo(w->ILCETEXT);
        EXPECT_EQ(messages.texts(), s.said);
        EXPECT_EQ(w->ILCOMBO->text(), s.city);
        EXPECT_EQ(w->TxtIl->text(), s.code);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The nine number boxes with the company's decimals, read afresh at each leave.
TEST_F(AccountCard, TheNumberBoxesTakeTheirCurrencysDecimals) {
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    struct Case {
        int local, usd, euro;
        accounts::AmountField* box;
        QString typed, shown;
        bool said;
    };
    const QList<Case> cases{
        {2, 3, 1, w->YTLBORC, "1234,5", "1.234,50", false},
        {2, 3, 1, w->YTLALACAK, "-250", "-250,00", false},
        {2, 3, 1, w->DVZ1BORC, "1234,5", "1.234,500", false},
        {2, 3, 1, w->DVZ1ALACAK, "0,0004", "0,000", false},
        {2, 3, 1, w->DVZ2BORC, "7,25", "7,3", false},
        {2, 3, 1, w->DVZ2ALACAK, "1.000", "1.000,0", false},
        {2, 3, 1, w->ISKTEXT1, "5", "5,00", false},
        {2, 3, 1, w->ISKTEXT2, "abc", "", true},
        {2, 3, 1, w->ISKTEXT3, "", "", false},
        {2, 3, 1, w->YTLBORC, "12a", "", true},
        {0, 0, 0, w->YTLBORC, "1234,5", "1.235", false},
        {0, 0, 0, w->DVZ1BORC, "0", "0", false},
        {0, 0, 0, w->DVZ2ALACAK, "-0,4", "0", false},
        {0, 0, 0, w->ISKTEXT1, "12,5", "13", false},
        {0, 0, 0, w->YTLALACAK, "   ", "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.box->objectName() + " " + k.typed + " with " + QString::number(k.local)).toStdString());
        setAmountDecimals(k.local, k.usd, k.euro);
        messages.clear();
        w->TabKontrol1->setTab(k.box->parentWidget() == w->TabKontrol1->page(1) ? 1 : 3);
        keys::retype(k.box, k.typed);
        leaveTo(w->MID2TEXT);
        EXPECT_EQ(k.box->text(), k.shown);
        EXPECT_EQ(messages.texts(), k.said ? QStringList{kNotANumber} : QStringList());
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AccountCard, YeniAfterACardStartsACleanCard) {
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    // A card as its load and the user leave it.
    keys::retype(w->CmbUlke, "ALMANYA");
    leaveTo(w->ILCOMBO);
    keys::retype(w->ILCOMBO, "BERLİN");
    leaveTo(w->ILCETEXT);
    w->showClassAndGroup("120   ALICILAR", "05   İHRACAT");
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{w->MID2TEXT, w->UNVANTEXT, w->TAMUNVANTEXT, w->VDTEXT, w->VNTEXT, w->YETKILITEXT,
                             w->ADRTEXT, w->ILCETEXT, w->EMAILTEXT, w->WEBTEXT, w->TEL1TEXT, w->TEL2TEXT, w->FAXTEXT,
                             w->GSMTEXT, w->YTLBORC, w->YTLALACAK, w->DVZ1BORC,
                             w->DVZ1ALACAK, w->DVZ2BORC, w->DVZ2ALACAK, w->ISKTEXT1, w->ISKTEXT2, w->ISKTEXT3,
                             w->DUZENLE, w->CKD1, w->CKD2, w->CKD3})
        box->setText("x");
    w->NOTLARTEXT->setText("not");
    w->PARACOMBO->setText("EURO");
    w->KDV->setValue(1);
    w->Knm->setText("SfrAlc");
    ASSERT_EQ(w->TxtIl->text(), "D02");

    // The country and city typed are unsaved edits: "Yeni" asks first.
    messages.answer(ui::Answer::Yes);
    keys::click(w->YENI);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    messages.clear();
    EXPECT_EQ(filledTexts(w), QStringList({"Knm=SfrAlc", "TxtUlke=0052"}));
    EXPECT_EQ(w->CARITURCOMBO->text(), "");
    EXPECT_EQ(items(w->CARITURCOMBO), QStringList({"120   ALICILAR", "320   SATICILAR"}));
    EXPECT_EQ(w->GRUPCOMBO->text(), "");
    EXPECT_EQ(items(w->GRUPCOMBO), QStringList());
    EXPECT_EQ(w->PARACOMBO->text(), "YTL");
    EXPECT_EQ(w->KDV->value(), 0);
    EXPECT_EQ(w->CmbUlke->text(), "TÜRKİYE");
    EXPECT_EQ(w->ILCOMBO->text(), "");
    EXPECT_EQ(items(w->ILCOMBO), QStringList({"ADANA", "İSTANBUL", "KIRIKKALE", "KİLİS", "LİMAN"}));
    EXPECT_EQ(keys::focused(), w->UNVANTEXT);

    // The class of the new card fills its groups again.
    keys::retype(w->CARITURCOMBO, "120");
    leaveTo(w->GRUPCOMBO);
    EXPECT_EQ(w->GRUPCOMBO->text(), "01  Genel");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Full rights start a new card; read-only leaves "Yeni", "Kaydet" and "Sil"
// dead while "Bul" and "Çıkış" work.
TEST_F(AccountCard, TheRightsDecideTheWritingButtons) {
    struct Case {
        const char* name;
        int write;
        bool enabled;
    };
    for (const Case& k : {Case{"full rights", 1, true}, Case{"read only", 0, false}}) {
        SCOPED_TRACE(k.name);
        CARIKART* w = openCard(1, k.write);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        for (ui::Button* b : {w->YENI, w->KAYDET, w->SIL}) EXPECT_EQ(b->isEnabled(), k.enabled);
        EXPECT_EQ(keys::focused() == w->UNVANTEXT, k.enabled);
        w->UNVANTEXT->setText("kalsın");
        keys::click(w->YENI);
        EXPECT_EQ(w->UNVANTEXT->text(), k.enabled ? "" : "kalsın");

        keys::click(w->StyleButon1);
        keys::settle();
        CKARTLIST* p = ui::forms().find<CKARTLIST>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isVisible());
        p->unload();
        keys::click(w->CIK);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<CARIKART>());
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

// "Bul" shows the picker as the card's own: without a caller tag, whatever tag it held.
TEST_F(AccountCard, FindShowsThePickerWithoutATag) {
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    CKARTLIST* p = ui::forms().show<CKARTLIST>();
    ASSERT_NE(p, nullptr);
    p->setCallerTag("SfrGnd");
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(ui::forms().find<CKARTLIST>(), p);
    EXPECT_EQ(p->Knm->text(), "");
    EXPECT_EQ(listed(p), QStringList{"000"});
}

TEST_F(AccountCard, WithoutACompanyTheCardDoesNotOpen) {
    logIn({.company = QString()});
    EXPECT_EQ(ui::forms().show<CARIKART>(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Tables the card cannot read: the user is sent back to the login.
TEST_F(AccountCard, AFailureWhileLoadingLeadsBackToTheLogin) {
    prepareLogin();
    c().execute("DROP TABLE Ana_Hesaplar");
    struct Watch : QObject {
        int hidden = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++hidden;
            return false;
        }
    } watch;
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("CARIKART"), 1, 1}}});
    frame->installEventFilter(&watch);
    frame->MUSTERI->trigger();
    keys::settle();
    frame->removeEventFilter(&watch);
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Şirket Tanımlarınızı Kontrol Ediniz"});
    EXPECT_FALSE(ui::forms().isLoaded<CARIKART>());
    EXPECT_EQ(watch.hidden, 1);
    GIRIS* login = ui::forms().find<GIRIS>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(frame->isVisible());   // the login shows the main window again
    EXPECT_TRUE(errors.isEmpty());
}

// The shipment window's hand-over of a name no account has: a new card with the
// tag and the name, whatever card was on screen.
TEST_F(AccountCard, TheShipmentWindowHandsOverToANewCard) {
    logIn();
    SEFERTANIM* shipment = testshipments::openFromDashboard();
    ASSERT_NE(shipment, nullptr);
    frame->MUSTERI->trigger();
    keys::settle();
    CARIKART* w = ui::forms().find<CARIKART>();
    ASSERT_NE(w, nullptr);
    w->DUZENLE->setText("0007");
    w->MID2TEXT->setText("K7");
    w->TAMUNVANTEXT->setText("YEDİ LTD");
    w->CKD1->setText("15");
    w->showClassAndGroup("320   SATICILAR", "02   YURTDIŞI");

    // As the shipment window's sender field does when its name is no account.
    keys::focus(shipment->CmbGon);
    keys::type("YENİ ALICI");
    CARIKART* card = ui::forms().show<CARIKART>();
    ASSERT_EQ(card, w);
    card->takeFromShipment("SfrGnd", shipment->CmbGon->text());
    shipment->CmbGon->setText(QString());
    keys::settle();
    EXPECT_EQ(filledTexts(w), QStringList({"Knm=SfrGnd", "TxtUlke=0052", "UNVANTEXT=YENİ ALICI"}));
    EXPECT_EQ(w->CARITURCOMBO->text(), "");
    EXPECT_EQ(w->GRUPCOMBO->text(), "");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A receiver no card has, typed on a line unloading in Germany: the card opens
// in ALMANYA with its cities, and the code typed there keeps the handed title.
TEST_F(AccountCard, TheShipmentsNewReceiverGetsTheLinesCountryAndKeepsItsTitle) {
    logIn();
    SEFERTANIM* shipment = testshipments::openFromDashboard();
    ASSERT_NE(shipment, nullptr);
    keys::focus(shipment->CmbBos);
    keys::type("ALMANYA");
    keys::focus(shipment->CmbAl);
    keys::type("Müller Logistik GmbH");
    keys::focus(shipment->TxtKnt);
    keys::settle();
    CARIKART* w = ui::forms().find<CARIKART>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->UNVANTEXT->text(), "Müller Logistik GmbH");
    EXPECT_EQ(w->CmbUlke->text(), "ALMANYA");
    EXPECT_EQ(w->TxtUlke->text(), "49");
    EXPECT_EQ(items(w->ILCOMBO), QStringList({"BERLİN", "LİMAN"}));
    keys::focus(w->MID2TEXT);
    keys::type("M01");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->MID2TEXT->text(), "M01");
    EXPECT_EQ(w->UNVANTEXT->text(), "Müller Logistik GmbH");
    EXPECT_EQ(w->CmbUlke->text(), "ALMANYA");
    EXPECT_EQ(w->Knm->text(), "SfrAlc");
    EXPECT_TRUE(errors.isEmpty());
}

// A picture of the card for the documentation, taken only when asked for.
TEST_F(AccountCard, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    frame->showMaximized();
    keys::settle();
    CARIKART* w = openCard();
    ASSERT_NE(w, nullptr);
    w->UNVANTEXT->setText("ANKARA NAK");
    w->TAMUNVANTEXT->setText("ANKARA NAKLİYAT TİCARET A.Ş.");
    w->VDTEXT->setText("ULUS");
    w->VNTEXT->setText("1234567890");
    w->showClassAndGroup("120   ALICILAR", "01   Genel");
    w->YETKILITEXT->setText("Ayşe Yılmaz");
    w->ADRTEXT->setText("Atatürk Bulvarı No: 12");
    w->ILCOMBO->setText("LİMAN");
    w->TxtIl->setText("99");
    w->TEL1TEXT->setText("0312 000 00 00");
    keys::settle();
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/account-card.png"));
}

}  // namespace
