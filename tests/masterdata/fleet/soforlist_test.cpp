// The driver list as a person uses it: keys typed into the grid narrow the
// list, Enter or a click hands the driver to the card, Esc closes.
#include <QApplication>
#include <gtest/gtest.h>

#include "drivercard.h"
#include "masterdata/fleet/SOFORLIST.h"

namespace {

// Reads one column from row 1 down, because row 0 holds the captions. A search that matches no
// driver leaves one blank data row in the grid, so its result here is {""} and not an empty list.
QStringList column(const ui::FlexGrid* g, int col) {
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

QStringList headers(const ui::FlexGrid* g) {
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(0, c);
    return out;
}

// Stores four live drivers and one marked deleted before each test. Each row serves a search case:
// capital Turkish letters, an apostrophe, a blank at the end of a name, and 444 standing only in
// telephone numbers.
class DriverList : public FleetTest {
protected:
    DriverList() {
        ahmet = addDriver({{"Ad_Soyad", "Ahmet Yılmaz"}, {"Ev_Tel", "0216 444"}, {"Cep_Tel", "0532 444"}});
        addDriver({{"Ad_Soyad", "İSMAİL ÇELİK"}, {"Ev_Tel", "0212 555"}});
        addDriver({{"Ad_Soyad", "Mehmet Silinmiş"}, {"Sil", 1}});
        addDriver({{"Ad_Soyad", "Şükrü O'Brien"}});
        addDriver({{"Ad_Soyad", "Veli Ak "}});
    }
    // The card as the "Liste" button leaves it: open, then the list shown over it.
    SOFORLIST* openFromCard(SOFORTANIM* card) {
        keys::click(card->Command4);
        auto* list = ui::forms().find<SOFORLIST>();
        EXPECT_NE(list, nullptr);
        // The keys helpers send to the widget in focus, and the search box is disabled, so the
        // grid must have the focus before a test types. The null check above does not stop the
        // test, which is why callers assert the result again.
        if (list) keys::focus(list->GRID1);
        return list;
    }
    qint64 ahmet = 0;
};

TEST_F(DriverList, OpensWithEveryLiveDriverAndItsColumns) {
    SOFORTANIM* card = open();
    SOFORLIST* list = openFromCard(card);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Şoför Listesi");
    EXPECT_EQ(headers(list->GRID1), (QStringList{"Kayıt No", "Adı Soyadı", "Ev Tel.No.", "Cep Tel.No."}));
    EXPECT_EQ(list->GRID1->ColWidth(0), 800);
    EXPECT_EQ(list->GRID1->ColWidth(1), 2000);
    EXPECT_EQ(column(list->GRID1, 1), (QStringList{"Ahmet Yılmaz", "İSMAİL ÇELİK", "Şükrü O'Brien", "Veli Ak "}));
    EXPECT_EQ(list->GRID1->TextMatrix(1, 0), QString::number(ahmet));
    EXPECT_EQ(list->GRID1->TextMatrix(1, 3), "0532 444");
    EXPECT_EQ(list->TxtAra->text(), "");
    EXPECT_FALSE(list->TxtAra->isEnabled());
}

TEST_F(DriverList, TypingNarrowsTheListByAnyPartOfTheName) {
    SOFORLIST* list = openFromCard(open());
    ASSERT_NE(list, nullptr);
    // Each expected list holds the names in grid order. In "a%k" the % stands for any run of
    // letters, even none: it finds A...K in İSMAİL ÇELİK and the bare Ak in "Veli Ak ", while
    // Ahmet Yılmaz has no k after an a.
    struct Case {
        const char* name;
        QString typed;   // after the search box was emptied
        QStringList expected;
    } cases[] = {
        {"anywhere in the name", "lmaz", {"Ahmet Yılmaz"}},
        {"telephones are not searched", "444", {""}},
        {"Turkish letters in either case", "çelik", {"İSMAİL ÇELİK"}},
        {"without Turkish letters", "ismail", {"İSMAİL ÇELİK"}},
        {"an apostrophe is searched for", "o'b", {"Şükrü O'Brien"}},
        {"a wildcard", "a%k", {"İSMAİL ÇELİK", "Veli Ak "}},
        {"a trailing blank must stand in the name", "ak ", {"Veli Ak "}},
        {"deleted drivers never show", "mehmet", {""}},
    };
    // One list window serves all the cases, so the text left by the case before is erased key by
    // key first; otherwise the new keys would be added to it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        while (!list->TxtAra->text().isEmpty()) keys::press(Qt::Key_Backspace);
        keys::type(k.typed);
        keys::settle();
        // The box must hold exactly what was typed, including the trailing blank of "ak ", before
        // the rows are compared.
        EXPECT_EQ(list->TxtAra->text(), k.typed);
        EXPECT_EQ(column(list->GRID1, 1), k.expected);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Backspace on an empty search lists everyone again and changes nothing else.
    while (!list->TxtAra->text().isEmpty()) keys::press(Qt::Key_Backspace);
    // Added while the list is open, so it can only appear if the Backspace below reads the table
    // again: four live drivers and this one make five.
    addDriver({{"Ad_Soyad", "Sonradan Gelen"}});
    keys::press(Qt::Key_Backspace);
    keys::settle();
    EXPECT_EQ(list->TxtAra->text(), "");
    EXPECT_EQ(column(list->GRID1, 1).size(), 5);
}

TEST_F(DriverList, EnterHandsTheDriverToTheVisibleCardAndCloses) {
    SOFORTANIM* card = open();
    SOFORLIST* list = openFromCard(card);
    ASSERT_NE(list, nullptr);
    // Only one name contains this text, so the grid is down to a single driver and Enter needs no
    // row chosen first.
    keys::type(QStringLiteral("yılmaz"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SOFORLIST>());
    EXPECT_EQ(card->KytNo->text(), QString::number(ahmet));
    EXPECT_EQ(card->TxtAdSyd->text(), "Ahmet Yılmaz");
    EXPECT_EQ(card->TxtEvTel->text(), "0216 444");
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(DriverList, AClickHandsTheClickedDriver) {
    SOFORTANIM* card = open();
    SOFORLIST* list = openFromCard(card);
    ASSERT_NE(list, nullptr);
    // clickCell counts data rows from 0, whereas TextMatrix has the captions in row 0, so this is
    // row 2 there.
    keys::clickCell(list->GRID1, 1, 1);   // the second data row
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SOFORLIST>());
    EXPECT_EQ(card->TxtAdSyd->text(), "İSMAİL ÇELİK");
}

// Nothing is handed on to a card that is hidden or closed, nor a row that is no
// live driver; the list closes all the same.
TEST_F(DriverList, APickThatCannotBeHandedOnLeavesTheCardAsItWas) {
    // The before step runs once the list is open, between its loading and the Enter. cardClosed
    // selects the checks, since a closed card has no fields left to read.
    struct Case {
        const char* name;
        std::function<void(SOFORTANIM*, SOFORLIST*)> before;
        bool cardClosed;
    } cases[] = {
        {"card hidden", [](SOFORTANIM* c, SOFORLIST*) { c->subWindow()->hide(); }, false},
        {"card closed", [](SOFORTANIM* c, SOFORLIST*) { c->unload(); }, true},
        {"blank row of an empty list", [](SOFORTANIM*, SOFORLIST*) { keys::type(QStringLiteral("zzz")); }, false},
        {"driver deleted meanwhile",
         [this](SOFORTANIM*, SOFORLIST*) {
             // The grid was filled before this update and still shows Ahmet in its first row, so
             // the pick meets a row that is no longer live.
             db().execute(QStringLiteral("UPDATE Sofor_Yd SET Sil = 1 WHERE ID = ?"), {ahmet});
         },
         false},
    };
    // A driver other than Ahmet is on the card, so a wrong hand-over would show in its number and
    // name.
    const qint64 shown = addDriver({{"Ad_Soyad", "Ekrandaki"}});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Undoes the deletion made by a case, so the cases do not depend on their order.
        db().execute(QStringLiteral("UPDATE Sofor_Yd SET Sil = 0 WHERE ID = ?"), {ahmet});
        SOFORTANIM* card = open();
        load(card, shown);
        SOFORLIST* list = openFromCard(card);
        ASSERT_NE(list, nullptr);
        k.before(card, list);
        // Hiding or closing the card can move the focus, and Enter has to reach the grid.
        keys::focus(list->GRID1);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<SOFORLIST>());
        if (k.cardClosed) {
            EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
        } else {
            EXPECT_EQ(card->KytNo->text(), QString::number(shown));
            EXPECT_EQ(card->TxtAdSyd->text(), "Ekrandaki");
            // The next case then opens a card anew instead of meeting this one, which may be
            // hidden.
            card->unload();
        }
    }
    // Nothing is cleared inside the loop, so these two checks cover all the cases together.
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DriverList, EscClosesWithoutTouchingTheCard) {
    SOFORTANIM* card = open();
    load(card, ahmet);
    SOFORLIST* list = openFromCard(card);
    ASSERT_NE(list, nullptr);
    // Moves off Ahmet's row first: if Esc handed over the current row, the card would no longer
    // show Ahmet.
    keys::press(Qt::Key_Down);
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SOFORLIST>());
    EXPECT_EQ(card->KytNo->text(), QString::number(ahmet));
    EXPECT_EQ(card->TxtAdSyd->text(), "Ahmet Yılmaz");
}

}  // namespace
