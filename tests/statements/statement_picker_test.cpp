// The account list that opens the statements: what it lists on every
// activation, the search and the keys of its filter boxes, the title combo,
// the hand-off to the statement window, its card button, the class that used to
// go into the search as SQL, and that it writes nothing.
#include <sqlite3.h>

#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/store.h"
#include "platform/apperror.h"
#include "platform/db/sqlite_glue.h"
#include "shell/MAIN.h"
#include "statementtest.h"
#include "statements/CARIHESAPEKSTRESI.h"
#include "support/windows/contents.h"
#include "support/platform/typist.h"
#include "support/platform/statementcount.h"

namespace {

class StatementPicker : public WindowTest {
protected:
    StatementPicker() {
        logIn({.rights = {{QStringLiteral("CARIHESAPEKSTRESI"), 1, 1}, {QStringLiteral("CARIKART"), 1, 1}}});
        c().execute(QStringLiteral("INSERT INTO Gruplar (Ana_Hs, Grup, Grupadi) VALUES (120, '02', 'İhracat')"));
        // 0001 .. 0006, with "000" (the retail account) shipped before them.
        card(QStringLiteral("ANKARA NAKLİYAT"));
        card(QStringLiteral("ADANA TEKSTİL"), 120, QStringLiteral("02"));
        card(QStringLiteral("BURSA KUMAŞ"), 320);
        card(QStringLiteral("O'NEIL LTD"));   // stored as "O NEIL LTD"
        card(QStringLiteral("ESKİ NAKLİYAT"));
        c().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0005'"));
        card(QStringLiteral("ÇORUM UN"), 320);
        // A card of a class the chart lacks (written outside the card, which refuses it).
        c().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) "
                                   "VALUES ('0099', '0099', 'YETİM NAKLİYAT', 999, '01', 0)"));
    }
    db::Connection& c() { return company(QStringLiteral("TEST")); }

    QString card(const QString& title, int cls = 120, const QString& group = QStringLiteral("01")) {
        accounts::store::CardSave s;
        s.card.UNVAN = title;
        s.card.TAMUNVAN = title;
        s.card.Ana_Hs = cls;
        s.card.Grupkod = group;
        s.card.Para_Birim = QStringLiteral("YTL");
        return accounts::store::saveCard(c(), s).MID1;
    }

    // As a person opens it: the dashboard's "Cari".
    CARIHESAPEKSTRESI* open() {
        MAIN* dashboard = ui::forms().show<MAIN>();
        keys::settle();
        if (!dashboard) return nullptr;
        keys::click(dashboard->Command4);
        keys::settle();
        return ui::forms().find<CARIHESAPEKSTRESI>();
    }

    // The ids (column 2) of the listed rows; the empty row of an empty list gives "".
    static QStringList ids(CARIHESAPEKSTRESI* w) {
        QStringList out;
        for (int r = 1; r < w->GRID1->Rows(); ++r) out << w->GRID1->TextMatrix(r, 2);
        return out;
    }

    // The filter boxes written, then "BtnAra".
    static QStringList search(CARIHESAPEKSTRESI* w, const QString& cls, const QString& group, const QString& id,
                              const QString& title) {
        w->TxtA_Hs->setText(cls);
        w->TxtGrp->setText(group);
        w->TxtCrKod->setText(id);
        w->TxtHspAd->setText(title);
        keys::click(w->BtnAra);
        keys::settle();
        return ids(w);
    }

    static QStringList statementBoxes() {
        CARIEKSTRE* s = ui::forms().find<CARIEKSTRE>();
        if (!s) return {};
        return {s->TxtAhs->text(), s->TxtGrp->text(), s->TxtHsp->text(), s->TxtHspAd->text()};
    }
};

const QStringList kAllLive = {"000", "0001", "0002", "0003", "0004", "0006"};

}  // namespace

TEST_F(StatementPicker, ActivationListsEveryLiveCardWithAClassRow) {
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ids(w), kAllLive) << "the retail account listed, the deleted card and the one without a class not";
    EXPECT_EQ(w->GRID1->Cols(), 8);
    QStringList captions;
    for (int col = 0; col < 8; ++col) captions << w->GRID1->TextMatrix(0, col);
    EXPECT_EQ(captions.join(u'|'), "Ana Hsp.|Grup Kd.|Hesap Kd.|Hesap Adı|Tel No.1|Tel No.2|Fax No|Grup");
    EXPECT_EQ(w->GRID1->ColWidth(3), 3000);
    EXPECT_EQ(w->GRID1->ColWidth(7), 2400);
    EXPECT_EQ(w->GRID1->TextMatrix(4, 0), "320");
    EXPECT_EQ(w->GRID1->TextMatrix(4, 7), "SATICILAR");

    // The combo offers every live title, sorted, the one without a class row too.
    QStringList titles;
    for (int i = 0; i < w->CmbCrHsAd->listCount(); ++i) titles << w->CmbCrHsAd->list(i);
    EXPECT_TRUE(titles.contains("YETİM NAKLİYAT"));
    EXPECT_TRUE(titles.contains("PERAKENDE SATIŞLAR"));
    EXPECT_FALSE(titles.contains("ESKİ NAKLİYAT"));
    EXPECT_EQ(titles.size(), 7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementPicker, SearchNarrowsByEachBoxThatIsNotBlank) {
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char *cls, *group, *id, *title;
        QStringList found;
    };
    const QList<Case> cases = {
        {"", "", "", "", kAllLive},
        {"320", "", "", "", {"0003", "0006"}},
        {"120", "02", "", "", {"0002"}},
        {"", "01", "", "", {"000", "0001", "0003", "0004", "0006"}},
        {"", "", "00", "", kAllLive},
        {"", "", "06", "", {"0006"}},
        {"", "", "", "nakliyat", {"0001"}},   // Turkish rules: the deleted ESKİ NAKLİYAT nowhere
        {"", "", "", "O'NEIL", {"0004"}},     // the apostrophe searched as a blank
        {"120", "01", "0", "ANKARA", {"0001"}},
        {"999", "", "", "", {""}},            // the class's row is missing: caption row over one empty row
        {"", "", "", "YOK BÖYLE", {""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1|%2|%3|%4").arg(k.cls, k.group, k.id, k.title).toStdString());
        EXPECT_EQ(search(w, k.cls, k.group, k.id, k.title), k.found);
        EXPECT_EQ(w->GRID1->TextMatrix(0, 3), "Hesap Adı");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Typed text in the class box used to become SQL; it is bound as a number now.
TEST_F(StatementPicker, AClassThatIsNoNumberIsReportedAndTheListStays) {
    int listed = 0;
    try {
        accounts::store::eachListedStatementAccount(c(), {.Ana_Hs = QStringLiteral("120 OR 1=1")},
                                                    [&](QStringList&) { ++listed; });
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, 13);
    }
    EXPECT_EQ(listed, 0);

    // The box takes three characters.
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    search(w, "320", "", "", "");
    for (const char* cls : {"1=1", "12x", "1 O"}) {
        errors.clear();
        EXPECT_EQ(search(w, cls, "", "", ""), QStringList({"0003", "0006"})) << cls;
        EXPECT_EQ(reportedNumbers(), QList<int>({13})) << cls;
    }
}

TEST_F(StatementPicker, FilterBoxesMoveOnAndTheThirdIdCharacterSearches) {
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->TxtA_Hs);
    keys::type("12");
    EXPECT_EQ(keys::focused(), w->TxtA_Hs);
    keys::type("0");
    EXPECT_EQ(keys::focused(), w->TxtGrp) << "a whole class moves to the group";
    keys::type("0");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->TxtGrp->text(), "");
    EXPECT_EQ(keys::focused(), w->TxtA_Hs) << "Backspace in a one-character group goes back";
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->TxtGrp);
    keys::type("01");
    EXPECT_EQ(keys::focused(), w->TxtCrKod) << "a whole group moves to the id";
    keys::type("00");
    keys::settle();
    EXPECT_EQ(ids(w), kAllLive) << "two characters have not searched yet";
    keys::type("0");
    keys::settle();
    EXPECT_EQ(w->TxtCrKod->text(), "000");
    EXPECT_EQ(ids(w), QStringList({"000", "0001", "0004"})) << "the third character searches with all three";

    // Enter in the id box searches and is swallowed; Backspace in a one-character id goes back.
    w->TxtCrKod->setText("4");
    keys::focus(w->TxtCrKod);
    keys::press(Qt::Key_End);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(ids(w), QStringList({"0004"}));
    EXPECT_EQ(keys::focused(), w->TxtCrKod);
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->TxtCrKod->text(), "");
    EXPECT_EQ(keys::focused(), w->TxtGrp);

    // Enter in the title box does not search.
    keys::focus(w->TxtHspAd);
    keys::type("BURSA");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(ids(w), QStringList({"0004"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementPicker, TheComboHandsOverTheFirstRowOfItsTitleQuery) {
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    // A blank text does nothing.
    keys::focus(w->CmbCrHsAd);
    w->CmbCrHsAd->setText("   ");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<CARIEKSTRE>());
    EXPECT_EQ(ids(w), kAllLive);

    // A text found in nothing lists nothing and hands nothing over.
    keys::focus(w->CmbCrHsAd);
    w->CmbCrHsAd->setText("YETİM");   // its card's class has no row
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(ids(w), QStringList({""}));
    EXPECT_FALSE(ui::forms().isLoaded<CARIEKSTRE>());

    // "a" is in several titles (Turkish rules, any case): the first listed goes.
    keys::focus(w->CmbCrHsAd);
    w->CmbCrHsAd->setText("a");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(ids(w), QStringList({"000", "0001", "0002", "0003"}));
    EXPECT_EQ(statementBoxes(), QStringList({"120", "01", "000", "PERAKENDE SATIŞLAR"}));
    CARIEKSTRE* s = ui::forms().find<CARIEKSTRE>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), s->subWindow()) << "the statement comes to the front";
    EXPECT_TRUE(w->isLoaded()) << "the list stays behind it";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Two branches of one firm under one title: the title typed and Enter, then
// the clerk's next Enter at typing pace, opens no statement; the message names
// their codes and takes that Enter, the list shows both cards, the focus on the
// first; the branch the clerk double-clicks is the statement's account.
TEST_F(StatementPicker, ATitleTwoLiveCardsHaveIsChosenOnTheList) {
    const QString first = card(QStringLiteral("ORTAK LTD")), second = card(QStringLiteral("ORTAK LTD"));
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbCrHsAd).type(QStringLiteral("ORTAK LTD")).press(Qt::Key_Return).press(Qt::Key_Return).run();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(
        QStringLiteral("\"ORTAK LTD\" Ünvanlı Birden Fazla Cari Hesap Var (")))
        << messages.texts().first().toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<CARIEKSTRE>());
    EXPECT_EQ(ids(w), QStringList({first, second}));
    EXPECT_EQ(keys::focused(), w->GRID1);
    EXPECT_EQ(w->GRID1->Row(), 1);

    keys::doubleClickCell(w->GRID1, 1, 3);
    keys::settle();
    EXPECT_EQ(statementBoxes(), QStringList({"120", "01", second, "ORTAK LTD"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The titles are read with the events let through (here from the first
// title on): the combo still offers every live title in Turkish order, a title
// chosen with the arrow keys lists its account and Enter opens its statement.
TEST_F(StatementPicker, TheComboOffersEveryTitleInOrderAndAChosenOneOpensItsStatement) {
    ui::ComboBox::setBreatheAfter(0);
    struct Restore {
        ~Restore() { ui::ComboBox::setBreatheAfter(20); }
    } restore;
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    QStringList titles;
    for (int i = 0; i < w->CmbCrHsAd->listCount(); ++i) titles << w->CmbCrHsAd->list(i);
    EXPECT_EQ(titles, QStringList({"ADANA TEKSTİL", "ANKARA NAKLİYAT", "BURSA KUMAŞ", "ÇORUM UN", "O NEIL LTD",
                                   "PERAKENDE SATIŞLAR", "YETİM NAKLİYAT"}));
    EXPECT_EQ(ids(w), kAllLive);

    keys::focus(w->CmbCrHsAd);
    for (int i = 0; i < 3; ++i) keys::press(Qt::Key_Down);
    keys::settle();
    EXPECT_EQ(w->CmbCrHsAd->text(), "BURSA KUMAŞ");
    EXPECT_EQ(ids(w), QStringList({"0003"}));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(statementBoxes(), QStringList({"320", "01", "0003", "BURSA KUMAŞ"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementPicker, AHandOffReplacesTheAccountAndComingBackListsEverything) {
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    search(w, "320", "", "", "");
    keys::doubleClickCell(w->GRID1, 1, 3);
    keys::settle();
    EXPECT_EQ(statementBoxes(), QStringList({"320", "01", "0006", "ÇORUM UN"}));

    // Back to the list: the whole list again, the boxes kept, the combo emptied.
    w->showWindow();
    keys::settle();
    EXPECT_EQ(ids(w), kAllLive);
    EXPECT_EQ(w->TxtA_Hs->text(), "320");
    EXPECT_EQ(w->CmbCrHsAd->text(), "");
    EXPECT_EQ(keys::focused(), w->CmbCrHsAd);

    keys::doubleClickCell(w->GRID1, 2, 0);
    keys::settle();
    EXPECT_EQ(statementBoxes(), QStringList({"120", "02", "0002", "ADANA TEKSTİL"}));

    // The empty row of an empty list hands nothing over.
    search(w, "", "", "", "YOK BÖYLE");
    keys::doubleClickCell(w->GRID1, 0, 0);
    keys::settle();
    EXPECT_EQ(statementBoxes(), QStringList({"120", "02", "0002", "ADANA TEKSTİL"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// An invoice begun on the statement's shipments tab (lines ticked, its boxes
// typed) is the clerk's unsaved work: handing another account over asks first. "Hayır" brings the
// statement forward as it was; "Evet" opens the other account, the ticks gone.
// The same account handed over again drops nothing and asks nothing.
TEST_F(StatementPicker, AHandOffOfAnotherAccountAsksBeforeItDropsAnInvoiceBegun) {
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    search(w, "320", "", "", "");
    keys::doubleClickCell(w->GRID1, 1, 3);   // ÇORUM UN
    keys::settle();
    CARIEKSTRE* s = ui::forms().find<CARIEKSTRE>();
    ASSERT_NE(s, nullptr);
    keys::click(s->StyleButon6);
    keys::settle();
    keys::click(s->BtnFtr);   // "Faturalandır": the invoice panel
    keys::settle();
    keys::focus(s->TxtAck);
    keys::type("TEMMUZ");
    keys::settle();
    ASSERT_TRUE(s->hasUnsavedEdits());
    const QStringList ticked = statementBoxes();

    w->showWindow();
    keys::settle();
    search(w, "320", "", "", "");
    keys::doubleClickCell(w->GRID1, 1, 3);   // the same account
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(s->hasUnsavedEdits());

    w->showWindow();
    keys::settle();
    messages.answer(ui::Answer::No);
    keys::doubleClickCell(w->GRID1, 2, 0);   // ADANA TEKSTİL
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Değişiklikleri Kaydetmeden Başka Bir Hesap Açıyorsunuz. Hesap Açılsın mı?"});
    EXPECT_EQ(statementBoxes(), ticked);
    EXPECT_EQ(s->TxtAck->text(), "TEMMUZ");
    EXPECT_TRUE(s->hasUnsavedEdits());
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), s->subWindow()) << "the statement comes to the front";
    messages.clear();

    w->showWindow();
    keys::settle();
    messages.answer(ui::Answer::Yes);
    keys::doubleClickCell(w->GRID1, 2, 0);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Değişiklikleri Kaydetmeden Başka Bir Hesap Açıyorsunuz. Hesap Açılsın mı?"});
    EXPECT_EQ(statementBoxes(), QStringList({"120", "02", "0002", "ADANA TEKSTİL"}));
    EXPECT_FALSE(s->hasUnsavedEdits());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A return reads the cards again only when they may have changed since: a
// card another workstation added and one saved here both show at the next
// return; a mere return reads nothing.
TEST_F(StatementPicker, AReturnReadsTheCardsOnlyWhenTheyChangedSince) {
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ids(w), kAllLive);
    const auto listed = [&](const QString& title) {
        for (int r = 1; r < w->GRID1->Rows(); ++r)
            if (w->GRID1->TextMatrix(r, 3) == title) return true;
        return false;
    };
    const auto offered = [&](const QString& title) {
        for (int i = 0; i < w->CmbCrHsAd->listCount(); ++i)
            if (w->CmbCrHsAd->list(i) == title) return true;
        return false;
    };
    const auto backToTheList = [&] {
        keys::doubleClickCell(w->GRID1, 1, 0);
        keys::settle();
        w->showWindow();
        keys::settle();
    };
    const QString far = QStringLiteral("UZAK NAKLİYAT"), here = QStringLiteral("YENİ NAKLİYAT");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(c().path().toUtf8().constData(), &other), SQLITE_OK);
    db::detail::registerFunctions(other);   // as the program registers them on every handle
    const int rc = sqlite3_exec(other,
                                "INSERT INTO Hesaplar (MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) "
                                "VALUES ('0077', '0077', 'UZAK NAKLİYAT', 120, '01', 0)",
                                nullptr, nullptr, nullptr);
    const std::string why = sqlite3_errmsg(other);
    sqlite3_close(other);
    ASSERT_EQ(rc, SQLITE_OK) << why;
    backToTheList();
    EXPECT_TRUE(listed(far)) << "another workstation's card shows at the return";
    EXPECT_TRUE(offered(far));
    {
        testsupport::StatementCount list(c(), QStringLiteral("SELECT Hesaplar.Ana_Hs"));
        backToTheList();
        EXPECT_EQ(list.count(), 0) << "a mere return reads nothing";
    }

    // A search is not what a return shows: the whole list is read again.
    search(w, "320", "", "", "");
    backToTheList();
    EXPECT_EQ(ids(w).size(), kAllLive.size() + 1);
    EXPECT_TRUE(listed(far));

    card(here);
    backToTheList();
    EXPECT_TRUE(listed(here)) << "a card saved in this program shows at the return";
    EXPECT_TRUE(offered(here));
    EXPECT_TRUE(offered(far));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementPicker, WritesNothing) {
    ui::forms().show<MAIN>();
    keys::settle();
    const QStringList configBefore = contentsOf(config());
    const QStringList companyBefore = contentsOf(c());
    CARIHESAPEKSTRESI* w = open();
    ASSERT_NE(w, nullptr);
    search(w, "120", "01", "0", "A");
    search(w, "", "", "", "");
    keys::focus(w->CmbCrHsAd);
    w->CmbCrHsAd->setText("BURSA");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(statementBoxes().value(2), "0003");
    ui::forms().unload<CARIEKSTRE>();
    keys::click(w->CIK);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<CARIHESAPEKSTRESI>());
    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(c()), companyBefore);
}
