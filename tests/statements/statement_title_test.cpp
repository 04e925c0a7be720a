// The account list's title box: a title typed key by key and Enter opens the
// statement of the account of that title, when other titles contain it.
#include "masterdata/accounts/store.h"
#include "shell/MAIN.h"
#include "statements/CARIEKSTRE.h"
#include "statements/CARIHESAPEKSTRESI.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/windowtest.h"

namespace {

// The fixture logs in with the right to CARIHESAPEKSTRESI and stores four accounts whose titles
// contain one another. It keeps the id each save returned under its title, so a test can tell
// which account a statement was opened for.
class HumanTypingAccountList : public WindowTest {
protected:
    HumanTypingAccountList() {
        logIn({.rights = {{QStringLiteral("CARIHESAPEKSTRESI"), 1, 1}}});
        // Stored so that the titles containing "FİRMA 2" come first.
        for (const char* title : {"FİRMA 21", "FİRMA 2", "FİRMA 212", "BÜYÜK FİRMA 2"}) ids[QString::fromUtf8(title)] = card(QString::fromUtf8(title));
    }
    // The typing test switches the message boxes on for each title; switching them off here keeps
    // that from reaching the next test however this one ended.
    ~HumanTypingAccountList() override { messages.showBoxes(false); }
    db::Connection& c() { return company(QStringLiteral("TEST")); }
    QString card(const QString& title) {
        accounts::store::CardSave s;
        s.card.UNVAN = title;
        s.card.TAMUNVAN = title;
        s.card.Ana_Hs = 120;
        s.card.Grupkod = QStringLiteral("01");
        s.card.Para_Birim = QStringLiteral("YTL");
        // The id comes from the store, so the tests look it up by title and assume no numbering.
        return accounts::store::saveCard(c(), s).MID1;
    }
    QHash<QString, QString> ids;
};

}  // namespace

TEST_F(HumanTypingAccountList, EnterOpensTheAccountOfTheTitleChosen) {
    // "FİRMA 2" is the hard one: it stands inside each of the other three titles, so a match by
    // containment could open "FİRMA 21", which was stored first.
    for (const char* title : {"FİRMA 2", "FİRMA 21", "FİRMA 212", "BÜYÜK FİRMA 2"}) {
        const QString t = QString::fromUtf8(title);
        SCOPED_TRACE(title);
        // Each title starts from no loaded windows, so find cannot return the statement of the
        // title before.
        ui::forms().unloadAll();
        MAIN* dashboard = ui::forms().show<MAIN>();
        keys::settle();
        ASSERT_NE(dashboard, nullptr);
        keys::click(dashboard->Command4);
        keys::settle();
        auto* w = ui::forms().find<CARIHESAPEKSTRESI>();
        ASSERT_NE(w, nullptr);
        messages.showBoxes();
        keys::Typist typist;
        typist.focus(w->CmbCrHsAd).type(t).press(Qt::Key_Return);
        typist.run();
        messages.showBoxes(false);
        ASSERT_EQ(w->CmbCrHsAd->text(), t);
        CARIEKSTRE* s = ui::forms().find<CARIEKSTRE>();
        ASSERT_NE(s, nullptr);
        // The id is compared as well as the title, because the title box could be right over
        // another account's statement.
        EXPECT_EQ(s->TxtHsp->text(), ids.value(t));
        EXPECT_EQ(s->TxtHspAd->text(), t);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// The statement's description column takes the width the grid's other
// columns leave beside it, so a long description is not cut short of it.
TEST_F(HumanTypingAccountList, TheStatementsDescriptionTakesTheFreeWidth) {
    MAIN* dashboard = ui::forms().show<MAIN>();
    keys::settle();
    ASSERT_NE(dashboard, nullptr);
    keys::click(dashboard->Command4);
    keys::settle();
    auto* w = ui::forms().find<CARIHESAPEKSTRESI>();
    ASSERT_NE(w, nullptr);
    keys::Typist typist;
    typist.focus(w->CmbCrHsAd).type(QStringLiteral("FİRMA 2")).press(Qt::Key_Return).run();
    CARIEKSTRE* s = ui::forms().find<CARIEKSTRE>();
    ASSERT_NE(s, nullptr);
    keys::settle();
    ui::FlexGrid* g = s->GRID1;
    // The first sum is the widths set on the columns, turned into pixels by ui::tw; the second is
    // the widths the columns really have on the screen. Hidden columns count in neither.
    int own = 0, shown = 0;
    for (int c = 0; c < g->Cols(); ++c) {
        if (g->isColumnHidden(c)) continue;
        own += ui::tw(g->ColWidth(c));
        shown += g->columnWidth(c);
    }
    // This is a precondition: without some 40 pixels to spare, column 5 could not grow by the 20
    // checked next.
    ASSERT_LT(own + 40, g->viewport()->width()) << "free width beside the columns";
    EXPECT_GT(g->columnWidth(5), ui::tw(g->ColWidth(5)) + 20) << g->TextMatrix(0, 5).toStdString();
    // The stretched column may fill the viewport but not push the columns past its edge.
    EXPECT_LE(shown, g->viewport()->width());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
