// The new-route entry and the route finder driven as a person: the entry's
// save cases with the rows checked in SQL, the finder's look-up from each of
// its fields (hits, misses and a miss that no longer keeps the earlier route),
// "Ekle" and "Değiştir" filling the entry, the type both ways, the lists kept
// once per activation, and the completion keys of its combos.
#include <QApplication>
#include <QMdiArea>
#include <QPointer>

#include "platform/text/turkish.h"
#include "routewindows.h"
#include "core/elsewhere.h"
#include "masterdata/codes/definition.h"
#include "masterdata/codes/store_routes.h"
#include "shell/MAIN.h"
#include "support/platform/statementcount.h"
#include "support/platform/typist.h"

namespace {

class RouteEntry : public RouteWindows {
protected:
    RouteEntry() { logIn(); }
    // The entry window as the finder leaves it, the boxes then typed.
    YENIGUZERGAH* fill(const QString& type, const QStringList& names, const QString& distance, const QString& id = {}) {
        auto* e = ui::forms().show<YENIGUZERGAH>();
        if (!e) return nullptr;
        e->TxtID->setText(id);
        keys::retype(e->CmbTasTur, type);
        keys::retype(e->TxtUlke1, names[0]);
        keys::retype(e->Txtİl1, names[1]);
        keys::retype(e->TxtUlke2, names[2]);
        keys::retype(e->Txtİl2, names[3]);
        keys::retype(e->Msf, distance);
        return e;
    }
};

const QStringList routeMunich{"ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL"};

TEST_F(RouteEntry, ANewRouteIsStoredInCodeFormAndTheWindowClosesSilently) {
    YENIGUZERGAH* e = fill("9", routeMunich, "1250");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->caption(), "Yeni Güzergah Tanımı");
    EXPECT_EQ(e->formWidthTwips(), 7245);
    EXPECT_EQ(e->formHeightTwips(), 4125);
    EXPECT_EQ(e->CmbTasTur->text(), "9 - Boş Taşıma") << "completed from the nine types";
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(reportedNumbers().isEmpty());
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_EQ(routes(), QStringList({"1|9|9001|500|0052|34|1250"}));

    // The same values a second time: a second route; a new opening starts with an empty type box.
    e = ui::forms().show<YENIGUZERGAH>();
    EXPECT_EQ(e->CmbTasTur->text(), "");
    e->unload();
    e = fill("9 - Boş Taşıma", routeMunich, "1250");
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_EQ(routes(), QStringList({"1|9|9001|500|0052|34|1250", "2|9|9001|500|0052|34|1250"}));

    // TxtID names the route to change, handed over with what it stands on as
    // the finder's "Değiştir" hands it: its columns overwritten, its ID kept.
    e = fill("2", {"fransa", "paris", "almanya", "berlin"}, "980,5", "1");
    e->holdBasis(codes::store::route(c(), 1)->basis);
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_EQ(routes(), QStringList({"1|2|9002|502|9001|501|980.5", "2|9|9001|500|0052|34|1250"}));
}

// What the save refuses: each leaves the table as it was and the window open
// with its texts; a name that does not resolve is said and its box focused.
TEST_F(RouteEntry, RefusedSavesStoreNothing) {
    routefixture::lineAddRoute(c(), "1", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
    const QStringList before = routes();
    struct Case {
        QString type;
        QStringList names;
        QString distance;
        QString message;   // empty: an error report (13) instead
        QString focused;
    };
    const QList<Case> cases = {
        {"", routeMunich, "100", "Lütfen Taşıma Türünü Seçiniz", "CmbTasTur"},
        {"Avrupa", routeMunich, "100", "Lütfen Taşıma Türünü Seçiniz", "CmbTasTur"},
        {"12 - Başka", routeMunich, "100", "Lütfen Taşıma Türünü Seçiniz", "CmbTasTur"},
        {"0", routeMunich, "100", "Lütfen Taşıma Türünü Seçiniz", "CmbTasTur"},
        {"9 - Boş Taşıma", routeMunich, "", {}, {}},
        {"9 - Boş Taşıma", routeMunich, "yüz", {}, {}},
        {"1", {"İSPANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL"}, "100", "Ülke Tanımı Bulunamadı.", "TxtUlke1"},
        {"1", {"ALMANYA", "PARİS", "TÜRKİYE", "İSTANBUL"}, "100", "Şehir Tanımı Bulunamadı.", "Txtİl1"},
        {"1", {"ALMANYA", "MÜNİH", "TÜRKİYE'DE", "İSTANBUL"}, "100", "Ülke Tanımı Bulunamadı.", "TxtUlke2"},
        {"1", {"ALMANYA", "MÜNİH", "TÜRKİYE", "L'AQUILA"}, "100", "Şehir Tanımı Bulunamadı.", "Txtİl2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.type + " / " + k.names.join(u'/') + " / " + k.distance).toStdString());
        messages.clear();
        errors.clear();
        YENIGUZERGAH* e = fill(k.type, k.names, k.distance);
        ASSERT_NE(e, nullptr);
        keys::click(e->BtnKyt);
        keys::settle();
        if (k.message.isEmpty()) {
            EXPECT_EQ(reportedNumbers(), QList<int>{err::TypeMismatch});
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            EXPECT_EQ(messages.texts(), QStringList{k.message});
            EXPECT_TRUE(reportedNumbers().isEmpty());
            EXPECT_EQ(keys::focusedName(), k.focused);
        }
        EXPECT_TRUE(ui::forms().isLoaded<YENIGUZERGAH>());
        EXPECT_EQ(e->TxtUlke1->text(), k.names[0]) << "the texts stay";
        EXPECT_EQ(routes(), before);
        // The refused route is still typed: closing asks, "Evet".
        messages.answer(ui::Answer::Yes);
        e->unload();
    }

    // "İptal" after changing the boxes of a route: asked first, "Evet" stores nothing.
    YENIGUZERGAH* e = fill("5", {"FRANSA", "PARİS", "ALMANYA", "BERLİN"}, "10", "1");
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(e->Command2);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::DefaultCloseQuestion});
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_EQ(routes(), before);
}

TEST_F(RouteEntry, TabbingIntoABoxSelectsItsWholeText) {
    YENIGUZERGAH* e = fill("1", routeMunich, "1250");
    keys::focus(e->CmbTasTur);
    for (ui::TextBox* box : {e->TxtUlke1, e->Txtİl1, e->TxtUlke2, e->Txtİl2, e->Msf}) {
        keys::press(Qt::Key_Tab);
        ASSERT_EQ(keys::focused(), box);
        EXPECT_EQ(box->selectedText(), box->text()) << box->objectName().toStdString();
    }
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), e->Msf) << "Enter moves nowhere";
}

class RouteFinder : public RouteWindows {
protected:
    GUZERGAHTANIM* open(const QVariant& read = 1, const QVariant& write = 1) {
        logInWithRouteRights(read, write);
        return openFinder();
    }
};

TEST_F(RouteFinder, ALineAddRouteIsFoundFromEachFieldAndAMissKeepsNoEarlierRoute) {
    const qint64 id = routefixture::lineAddRoute(c(), "4", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
    GUZERGAHTANIM* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Güzergah Tanımları");
    EXPECT_TRUE(w->BtnKyt->isEnabled());
    EXPECT_TRUE(w->BtnDzn->isEnabled());
    EXPECT_EQ(w->TxtMsf->text(), "");
    choose(w, routeMunich);
    EXPECT_EQ(w->TxtMsf->text(), "2500");
    EXPECT_EQ(w->TxtID->text(), QString::number(id));

    ui::ComboBox* const fields[] = {w->CmbCik, w->CmbCikIl, w->CmbVar, w->CmbVarIl};
    const QStringList others{"FRANSA", "BERLİN", "İTALYA", "ANKARA"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(fields[i]->objectName().toStdString());
        keys::retype(fields[i], others[i]);
        keys::press(Qt::Key_Tab);
        EXPECT_EQ(w->TxtMsf->text(), "");
        EXPECT_EQ(w->TxtID->text(), "") << "a miss keeps no earlier route";
        keys::retype(fields[i], text::lower(routeMunich[i]));
        keys::press(Qt::Key_Tab);
        EXPECT_EQ(w->TxtMsf->text(), "2500") << "names compared by the Turkish letter rules";
        EXPECT_EQ(w->TxtID->text(), QString::number(id));
    }
    // After a miss "Değiştir" has no route to change.
    keys::retype(w->CmbVarIl, "ANKARA");
    keys::click(w->BtnDzn);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Tanımlanmamış Güzergah."});
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

TEST_F(RouteFinder, NamesWithAnApostropheAreLookedUpLikeAnyOther) {
    const qint64 id = routefixture::lineAddRoute(c(), "6", "İTALYA", "L'AQUILA", "FİLDİŞİ'NİN KIYISI", "ABİDJAN", 5400);
    GUZERGAHTANIM* w = open();
    choose(w, {"İTALYA", "L'AQUILA", "FİLDİŞİ'NİN KIYISI", "ABİDJAN"});
    EXPECT_EQ(w->TxtID->text(), QString::number(id));
    EXPECT_EQ(w->TxtMsf->text(), "5400");
    choose(w, {"İTALYA", "L'AQUILA'", "FİLDİŞİ'NİN KIYISI", "ABİDJAN"});
    EXPECT_EQ(w->TxtID->text(), "");
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

TEST_F(RouteFinder, OpenedReadOnlyItCannotLeadToASave) {
    GUZERGAHTANIM* w = open(1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->BtnDzn->isEnabled());
    EXPECT_TRUE(w->CIK->isEnabled());
}

TEST_F(RouteFinder, EkleAndDegistirFillTheEntryWindow) {
    const qint64 id = routefixture::lineAddRoute(c(), "8 - Transit Taşımalar", "ALMANYA", "BERLİN", "FRANSA", "PARİS",
                                                 1100);
    GUZERGAHTANIM* w = open();
    choose(w, {"ALMANYA", "BERLİN", "FRANSA", "PARİS"});

    keys::click(w->BtnKyt);
    keys::settle();
    YENIGUZERGAH* e = ui::forms().find<YENIGUZERGAH>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(entryBoxes(e), QStringList({"", "ALMANYA", "BERLİN", "FRANSA", "PARİS", "1100", ""}));
    e->unload();

    keys::click(w->BtnDzn);
    keys::settle();
    e = ui::forms().find<YENIGUZERGAH>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(entryBoxes(e),
              QStringList({"8 - Transit Taşımalar", "ALMANYA", "BERLİN", "FRANSA", "PARİS", "1100", QString::number(id)}));

    // Saved there with another distance and arrival city: the route changes,
    // and back in the finder its new city stands in the place lists.
    keys::retype(e->Txtİl2, "L'AQUILA");
    keys::retype(e->TxtUlke2, "İTALYA");
    keys::retype(e->Msf, "1500");
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_EQ(routes(), QStringList({QStringLiteral("%1|8|9001|501|9003|503|1500").arg(id)}));
    w->showWindow();
    keys::settle();
    EXPECT_TRUE(listOf(w->CmbVarIl).contains("L'AQUILA"));
    EXPECT_FALSE(listOf(w->CmbVarIl).contains("PARİS"));
}

// A route handed to the entry and typed on there: the finder's "Ekle" and
// "Değiştir" would write over the typing, and "İptal" drop it, so each asks
// first; "Hayır" keeps the entry as typed. Handed over again with nothing
// typed, nothing is asked.
TEST_F(RouteFinder, HumanTypingTheEntryAsksBeforeTypingIsDropped) {
    const qint64 id = routefixture::lineAddRoute(c(), "8 - Transit Taşımalar", "ALMANYA", "BERLİN", "FRANSA", "PARİS",
                                                 1100);
    GUZERGAHTANIM* w = open();
    choose(w, {"ALMANYA", "BERLİN", "FRANSA", "PARİS"});
    for (int i = 0; i < 2; ++i) {
        keys::click(w->BtnDzn);
        keys::settle();
    }
    YENIGUZERGAH* e = ui::forms().find<YENIGUZERGAH>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    const QStringList typed = {"8 - Transit Taşımalar", "ALMANYA", "BERLİN", "FRANSA", "PARİS", "1150",
                               QString::number(id)};
    const QPointer<YENIGUZERGAH> open(e);   // a close unasked would take it away
    const auto kept = [&](const QString& distance) {
        ASSERT_TRUE(open);
        EXPECT_EQ(entryBoxes(e), QStringList(typed).replaceInStrings("1150", distance));
    };
    messages.showBoxes();
    keys::Typist t;
    t.focus(e->Msf).press(Qt::Key_End).press(Qt::Key_Backspace).press(Qt::Key_Backspace).type("50");
    t.click(w->BtnKyt).press(Qt::Key_Escape);
    t.click(w->BtnDzn).press(Qt::Key_Escape);
    t.then([&] { kept("1150"); });
    // After "İptal" the clerk types on in the distance.
    t.click(e->Command2).press(Qt::Key_Escape).type("0");
    t.then([&] { kept("11500"); });
    // "Evet", chosen: the question's default is "Hayır".
    t.click(e->Command2).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({ui::Form::NewRecordQuestion, codes::LoadQuestion,
                                             ui::Form::DefaultCloseQuestion, ui::Form::DefaultCloseQuestion}));
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_EQ(routes(), QStringList({QStringLiteral("%1|8|9001|501|9002|502|1100").arg(id)}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The stored type into the entry's type box: each of 1 to 9 as its text; 0 or
// none leave the box as it stands.
TEST_F(RouteFinder, DegistirShowsTheTypeTextOfTheStoredType) {
    const qint64 id = routefixture::lineAddRoute(c(), "1", "ALMANYA", "BERLİN", "FRANSA", "PARİS", 1100);
    GUZERGAHTANIM* w = open();
    choose(w, {"ALMANYA", "BERLİN", "FRANSA", "PARİS"});
    for (int n = 1; n <= 9; ++n) {
        c().execute(QStringLiteral("UPDATE Guzergah SET Tasima_Tur = ? WHERE ID = ?"), {n, id});
        keys::click(w->BtnDzn);
        keys::settle();
        YENIGUZERGAH* e = ui::forms().find<YENIGUZERGAH>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CmbTasTur->text(), core::transportTypes().at(n - 1));
        e->unload();
    }
    for (const QVariant& stored : {QVariant(0), db::Null()}) {
        c().execute(QStringLiteral("UPDATE Guzergah SET Tasima_Tur = ? WHERE ID = ?"), {stored, id});
        keys::click(w->BtnDzn);
        keys::settle();
        YENIGUZERGAH* e = ui::forms().find<YENIGUZERGAH>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CmbTasTur->text(), "") << "a fresh opening";
        e->CmbTasTur->setText(core::transportTypes().at(2));
        keys::click(w->BtnDzn);
        keys::settle();
        EXPECT_EQ(e->CmbTasTur->text(), core::transportTypes().at(2)) << "an open entry keeps its type";
        EXPECT_EQ(e->TxtID->text(), QString::number(id));
        e->unload();
    }
    EXPECT_TRUE(reportedNumbers().isEmpty());

    // The found route deleted meanwhile: the message says so and what to do
    // (nothing was being saved), and the entry is not shown.
    c().execute(QStringLiteral("DELETE FROM Guzergah"));
    messages.clear();
    keys::click(w->BtnDzn);
    keys::settle();
    EXPECT_TRUE(reportedNumbers().isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList{"Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Lütfen Başka Bir Kayıt Seçiniz."});
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
}

// Countries of Plk_Kod (customs areas too), the cities the routes name; each
// once and in Turkish order however often the window is activated, the texts
// in the fields kept.
TEST_F(RouteFinder, ActivationKeepsEachPlaceOnce) {
    routefixture::lineAddRoute(c(), "1", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
    routefixture::lineAddRoute(c(), "1", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2600);
    routefixture::lineAddRoute(c(), "2", "TÜRKİYE", "İSTANBUL", "FRANSA", "PARİS", 3000);
    routefixture::lineAddRoute(c(), "3", "ALMANYA", "VİYANA", "ALMANYA", "MÜNİH", 430);   // VİYANA added
    routefixture::rawRoute(c(), 1, "9001", "999", "9002", "502", 1);                    // a code no city has
    GUZERGAHTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->CmbCik, "ALMANYA");
    keys::retype(w->CmbCikIl, "KÖLN");
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    for (int i = 0; i < 3; ++i) {
        dashboard->showWindow();
        keys::settle();
        w->showWindow();
        keys::settle();
    }
    const QStringList countries{"ALMANYA", "FİLDİŞİ'NİN KIYISI", "FRANSA", "İTALYA", "KAPIKULE GÜMRÜĞÜ", "TÜRKİYE"};
    const QStringList cities{"İSTANBUL", "MÜNİH", "PARİS", "VİYANA"};
    EXPECT_EQ(listOf(w->CmbCik), countries);
    EXPECT_EQ(listOf(w->CmbVar), countries);
    EXPECT_EQ(listOf(w->CmbCikIl), cities);
    EXPECT_EQ(listOf(w->CmbVarIl), cities);
    EXPECT_EQ(w->CmbCik->text(), "ALMANYA");
    EXPECT_EQ(w->CmbCikIl->text(), "KÖLN");
}

// The lists are read once per opening: a return reads nothing again, a route
// saved meanwhile (a new city in it) is read on the next return.
TEST_F(RouteFinder, AReturnReadsTheListsOnlyAfterAWrite) {
    routefixture::lineAddRoute(c(), "1", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
    testsupport::StatementCount countries(c(), QStringLiteral("SELECT il FROM Plk_Kod WHERE il IS NOT NULL GROUP BY il"));
    GUZERGAHTANIM* w = open();
    ASSERT_NE(w, nullptr);
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    const auto leaveAndReturn = [&] {
        dashboard->showWindow();
        keys::settle();
        w->showWindow();
        keys::settle();
    };
    keys::settle();
    EXPECT_EQ(countries.count(), 1);
    leaveAndReturn();
    leaveAndReturn();
    EXPECT_EQ(countries.count(), 1);

    routefixture::lineAddRoute(c(), "2", "TÜRKİYE", "İSTANBUL", "FRANSA", "PARİS", 3000);
    leaveAndReturn();
    EXPECT_EQ(countries.count(), 2);
    EXPECT_EQ(listOf(w->CmbVarIl), (QStringList{"İSTANBUL", "MÜNİH", "PARİS"}));
}

// The finder typed at a person's pace, in the order of the screen: each place
// begun and ended by Enter is completed in its own box and Enter goes on to the
// next; the route of the four is shown. The menu's own Enter at the opening
// moves nothing.
TEST_F(RouteFinder, HumanTypingEnterMovesOnFromPlaceToPlace) {
    routefixture::lineAddRoute(c(), "1", "TÜRKİYE", "BURSA", "ALMANYA", "HAMBURG", 2350);
    logInWithRouteRights(1, 1);
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->GUZERGAH->trigger(); }).type("TÜRK").press(Qt::Key_Return).type("BURS");
    t.press(Qt::Key_Return).type("ALMAN").press(Qt::Key_Return).type("HAMB").press(Qt::Key_Return).run();
    EXPECT_EQ(t.into(), "CmbCik=TÜRK[Enter]|CmbCikIl=BURS[Enter]|CmbVar=ALMAN[Enter]|CmbVarIl=HAMB[Enter]");
    auto* w = ui::forms().find<GUZERGAHTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(QStringList({w->CmbCik->text(), w->CmbCikIl->text(), w->CmbVar->text(), w->CmbVarIl->text()}),
              QStringList({"TÜRKİYE", "BURSA", "ALMANYA", "HAMBURG"}));
    EXPECT_EQ(w->TxtMsf->text(), "2350");
    EXPECT_TRUE(messages.texts().isEmpty());
}

// In every place box Backspace takes back what the completion added and the
// letters typed: a name typed over a completed one replaces it, never joins it.
TEST_F(RouteFinder, HumanTypingBackspaceTakesBackACompletionInEveryPlaceBox) {
    // The cities the routes name are the ones the city boxes offer.
    routefixture::lineAddRoute(c(), "1", "ALMANYA", "BERLİN", "TÜRKİYE", "BURSA", 2300);
    routefixture::lineAddRoute(c(), "1", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
    GUZERGAHTANIM* w = open();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    struct Case {
        ui::ComboBox* box;
        const char* first;
        int backspaces;
        const char* then;
        const char* expected;
    } const cases[] = {{w->CmbCik, "ALM", 7, "FRA", "FRANSA"},
                       {w->CmbCikIl, "BURSA", 5, "İSTANBUL", "İSTANBUL"},
                       {w->CmbVar, "TÜRKİYE", 7, "İTA", "İTALYA"},
                       {w->CmbVarIl, "BER", 6, "MÜN", "MÜNİH"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box->objectName().toStdString());
        keys::Typist t;
        t.focus(k.box).press(Qt::Key_A, Qt::ControlModifier).press(Qt::Key_Delete).type(k.first);
        for (int i = 0; i < k.backspaces; ++i) t.press(Qt::Key_Backspace);
        t.type(k.then).run();
        EXPECT_EQ(k.box->text(), k.expected);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace

namespace {

// A place typed as a fragment that no stored route completes ("ESK", "İZ")
// and ended with Enter: said at once, the caret kept in its box where the
// clerk mends it, and the route then found. "Ekle" with such a place says the
// same in the finder and opens no entry window.
TEST_F(RouteFinder, HumanTypingAPlaceThatNamesNoCityIsSaidWhereItCanBeMended) {
    routefixture::lineAddRoute(c(), "1", "TÜRKİYE", "BURSA", "ALMANYA", "HAMBURG", 2350);
    logInWithRouteRights(1, 1);
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->GUZERGAH->trigger(); }).type("TÜRK").press(Qt::Key_Return).type("ESK");
    t.press(Qt::Key_Return).press(Qt::Key_Return).run();   // the second Enter closes the message
    auto* w = ui::forms().find<GUZERGAHTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.texts(),
              QStringList{"\"ESK\" Adında Bir Şehir Tanımı Bulunamadı. Lütfen Şehir Adını Düzeltiniz."});
    EXPECT_EQ(QApplication::focusWidget(), w->CmbCikIl) << "the caret stays where the place is mended";
    messages.clear();
    keys::Typist mend;
    mend.press(Qt::Key_A, Qt::ControlModifier).press(Qt::Key_Delete).type("BURS").press(Qt::Key_Return);
    mend.type("ALMAN").press(Qt::Key_Return).type("HAMB").press(Qt::Key_Return).run();
    EXPECT_EQ(QStringList({w->CmbCik->text(), w->CmbCikIl->text(), w->CmbVar->text(), w->CmbVarIl->text()}),
              QStringList({"TÜRKİYE", "BURSA", "ALMANYA", "HAMBURG"}));
    EXPECT_EQ(w->TxtMsf->text(), "2350");
    EXPECT_TRUE(messages.texts().isEmpty());

    // Moved on by Tab instead, the fragment reaches "Ekle": said there, in the finder.
    keys::Typist tab;
    tab.focus(w->CmbVarIl).press(Qt::Key_A, Qt::ControlModifier).press(Qt::Key_Delete).type("İZ").press(Qt::Key_Tab).run();
    messages.showBoxes(false);
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList{"\"İZ\" Adında Bir Şehir Tanımı Bulunamadı. Lütfen Şehir Adını Düzeltiniz."});
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_EQ(QApplication::focusWidget(), w->CmbVarIl);
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace

namespace {

class RouteFinderTyping : public RouteWindows {
protected:
    RouteFinderTyping() { logInWithRouteRights(1, 1); }
    ~RouteFinderTyping() override { messages.showBoxes(false).agreeToAll(); }
};

}  // namespace

// The four places typed with Enter as a person types them: the Enter after
// the last place goes on to the button that takes the distance into the entry
// window ("Değiştir" for the route found, "Ekle" for a new one), never into the
// locked "Mesafe", where a typed distance would be lost; the next Enter opens
// the entry with the places, where the distance typed is saved: over the route
// found, or as a new route beside it.
TEST_F(RouteFinderTyping, HumanTypingEnterFromTheLastPlaceGoesWhereTheDistanceIsTyped) {
    const qint64 id = routefixture::lineAddRoute(c(), "4", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
    const struct {
        QStringList places;
        const char* button;
        QString id;
        const char* type;       // typed into the entry; none: as the route's
        const char* distance;   // typed into the entry
        QStringList stored;     // the routes afterwards
    } cases[] = {
        {{"ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL"}, "BtnDzn", QString::number(id), "", "2600",
         {"1|4|9001|500|0052|34|2600"}},
        {{"FRANSA", "PARİS", "ALMANYA", "BERLİN"}, "BtnKyt", QString(), "1", "1100",
         {"1|4|9001|500|0052|34|2600", "2|1|9002|502|9001|501|1100"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        GUZERGAHTANIM* w = openFinder();
        ASSERT_NE(w, nullptr);
        messages.showBoxes();
        keys::Typist t;
        t.focus(w->CmbCik);
        for (const QString& place : k.places) t.type(place).press(Qt::Key_Return);
        t.then([&] { EXPECT_EQ(keys::focused()->objectName(), k.button); });
        t.press(Qt::Key_Return).run();
        EXPECT_FALSE(t.into().contains("TxtMsf")) << t.into().toStdString();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        auto* e = ui::forms().find<YENIGUZERGAH>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->TxtUlke1->text(), k.places[0]);
        EXPECT_EQ(e->Txtİl2->text(), k.places[3]);
        EXPECT_EQ(e->TxtID->text(), k.id);
        // The distance typed there (and the type of a new route), "Kaydet":
        // the route found takes the distance, a new one is added beside it.
        keys::Typist save;
        if (*k.type) save.focus(e->CmbTasTur).type(QString::fromUtf8(k.type)).press(Qt::Key_Tab);
        save.focus(e->Msf).press(Qt::Key_A, Qt::ControlModifier).type(QString::fromUtf8(k.distance));
        save.click(e->BtnKyt).run();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
        EXPECT_EQ(routes(), k.stored) << save.into().toStdString();
        messages.showBoxes(false);
        w->unload();
    }
}
