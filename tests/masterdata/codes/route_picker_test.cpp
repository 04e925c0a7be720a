// The route picker driven as a person from the real shipment entry window:
// the list by the names of the places, the search typed into the grid, picks
// by Enter and by click into the shipment entry, an empty list, the list read
// again at activation, and "Güzergahlar" under each answer of the rights check.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDriver>
#include <sqlite3.h>

#include "masterdata/codes/store_routes.h"
#include "routewindows.h"
#include "session/ADMINONAYI.h"
#include "shell/MAIN.h"
#include "support/platform/statementcount.h"

namespace {

class RoutePicker : public RouteWindows {
protected:
    RoutePicker() {
        // Code-form routes as the line add writes them, a name-form one, one
        // whose departure city matches no city.
        munich = routefixture::lineAddRoute(c(), "1 - Avrupa - İhracat", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
        paris = routefixture::lineAddRoute(c(), "7 - Kombine Taşımalar", "FRANSA", "PARİS", "ALMANYA", "BERLİN", 1050.5);
        routefixture::rawRoute(c(), 1, "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", 2500);
        lost = routefixture::rawRoute(c(), 0, "9003", "999", "0052", "6", 3000);
        aquila = routefixture::lineAddRoute(c(), "6", "İTALYA", "L'AQUILA", "FRANSA", "PARİS", 1400);
    }
    // The entry window from the dashboard, then its "Güzergah".
    GUZERGAHLIST* openFromEntry() {
        logIn();
        entry = testshipments::openFromDashboard();
        if (!entry) return nullptr;
        return openPicker(entry);
    }
    static QStringList ids(GUZERGAHLIST* p) {
        QStringList out;
        for (int r = 1; r < p->GRID1->Rows(); ++r) out << p->GRID1->TextMatrix(r, 0);
        return out;
    }
    static QString id(qint64 n) { return QString::number(n); }
    static void search(GUZERGAHLIST* p, const QString& text) {
        keys::focus(p->GRID1);
        keys::type(text);
        keys::settle();
    }
    static void pickByEnter(GUZERGAHLIST* p, int row) {
        keys::focus(p->GRID1);
        keys::settle();
        for (int r = 1; r < row; ++r) keys::press(Qt::Key_Down);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static void pickByClick(GUZERGAHLIST* p, int row) {
        keys::clickCell(p->GRID1, row - 1, 2);
        keys::settle();
    }
    QMdiSubWindow* frontWindow() { return frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(); }
    QMdiSubWindow* backWindow() { return frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).first(); }

    SEFERTANIM* entry = nullptr;
    qint64 munich = 0, paris = 0, lost = 0, aquila = 0;
};

TEST_F(RoutePicker, ListsCodeFormRoutesByTheNamesOfTheirPlaces) {
    GUZERGAHLIST* p = openFromEntry();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption(), "Güzergah Listesi");
    EXPECT_EQ(p->formWidthTwips(), 9165);
    EXPECT_EQ(p->formHeightTwips(), 4740);
    const QStringList headers{"ID", "Taşıma Türü", "Çıkış Ülke", "Çıkış İl", "Varış Ülke", "Varış İl", "Mesafe"};
    const QList<int> widths{0, 0, 2000, 1500, 2000, 1500, 1000};
    ASSERT_EQ(p->GRID1->Cols(), 7);
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(p->GRID1->TextMatrix(0, col), headers[col]);
        EXPECT_EQ(p->GRID1->ColWidth(col), widths[col]);
    }
    EXPECT_FALSE(p->TxtAra->isEnabled());
    // The name-form route is not listed; the lost departure city shows empty.
    EXPECT_EQ(ids(p), QStringList({id(munich), id(paris), id(lost), id(aquila)}));
    EXPECT_EQ(listed(p), QStringList({"ALMANYA|MÜNİH|TÜRKİYE|İSTANBUL|2500", "FRANSA|PARİS|ALMANYA|BERLİN|1050,5",
                                      "İTALYA||TÜRKİYE|ANKARA|3000", "İTALYA|L'AQUILA|FRANSA|PARİS|1400"}));
    EXPECT_EQ(p->GRID1->TextMatrix(2, 1), "7");
}

// Any of the four names holding the text, either letter case, Turkish letters
// typed with or without their dots; `%` and `_` are wildcards and an apostrophe
// is a character. Backspace widens the list again; Esc only repeats it.
TEST_F(RoutePicker, TheSearchNarrowsTheListAsTheUserTypes) {
    GUZERGAHLIST* p = openFromEntry();
    ASSERT_NE(p, nullptr);
    struct Case {
        QString typed;
        QStringList listed;
    };
    const QList<Case> cases = {
        {"alm", {id(munich), id(paris)}},
        {"İST", {id(munich)}},
        {"ist", {id(munich)}},
        {"ISTANBUL", {id(munich)}},
        {"münih", {id(munich)}},
        {"ankara", {id(lost)}},
        {"paris", {id(paris), id(aquila)}},
        {"l'a", {id(aquila)}},
        {"'", {id(aquila)}},
        {"n_h", {id(munich)}},
        {"%ny%", {id(munich), id(paris)}},
        {"berlin ", {id(paris)}},
        {"xyz", {""}},
    };
    for (const Case& k : cases) {
        search(p, k.typed);
        EXPECT_EQ(p->TxtAra->text(), k.typed);
        EXPECT_EQ(ids(p), k.listed) << k.typed.toStdString();
        for (int i = 0; i < k.typed.size(); ++i) keys::press(Qt::Key_Backspace);
        keys::settle();
        EXPECT_EQ(ids(p).size(), 4) << "widened again after " << k.typed.toStdString();
    }
    search(p, "fra");
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<GUZERGAHLIST>());
    EXPECT_EQ(ids(p), QStringList({id(paris), id(aquila)}));
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

TEST_F(RoutePicker, APickWritesTheRouteIntoTheShipmentEntry) {
    GUZERGAHLIST* p = openFromEntry();
    ASSERT_NE(p, nullptr);
    entry->CmbTasTur->setText(core::transportTypes().at(2));
    pickByEnter(p, 2);
    EXPECT_FALSE(ui::forms().isLoaded<GUZERGAHLIST>());
    EXPECT_EQ(pickedFields(entry),
              QStringList({"7 - Kombine Taşımalar", "FRANSA", "PARİS", "ALMANYA", "BERLİN", "1050,5"}));

    // Type 0 leaves the type as it was; the lost city empties the departure city.
    p = openPicker(entry);
    ASSERT_NE(p, nullptr);
    pickByClick(p, 3);
    EXPECT_FALSE(ui::forms().isLoaded<GUZERGAHLIST>());
    EXPECT_EQ(pickedFields(entry), QStringList({"7 - Kombine Taşımalar", "İTALYA", "", "TÜRKİYE", "ANKARA", "3000"}));

    // Each type 1 to 9, and a missing one.
    for (int n = 1; n <= 9; ++n) {
        c().execute(QStringLiteral("UPDATE Guzergah SET Tasima_Tur = ? WHERE ID = ?"), {n, munich});
        p = openPicker(entry);
        pickByClick(p, 1);
        EXPECT_EQ(entry->CmbTasTur->text(), core::transportTypes().at(n - 1));
    }
    c().execute(QStringLiteral("UPDATE Guzergah SET Tasima_Tur = NULL WHERE ID = ?"), {munich});
    p = openPicker(entry);
    pickByEnter(p, 1);
    EXPECT_EQ(pickedFields(entry),
              QStringList({"9 - Boş Taşıma", "ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL", "2500"}));
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

// On a few hundred routes the picker shows a page; paging down reads the rest,
// to the list the store's full read gives, and a pick after paging hands on the
// row picked.
TEST_F(RoutePicker, ALongListComesAPageAtATime) {
    for (int n = 1; n <= 400; ++n)
        c().execute(QStringLiteral("INSERT INTO Guzergah (Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, MESAFE) "
                                   "SELECT Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, ? FROM Guzergah WHERE ID = ?"),
                    {n, munich});
    QStringList whole;
    codes::store::eachRouteLine(c(), QString(), [&](const codes::store::RouteLine& r) { whole << id(r.ID); });
    ASSERT_EQ(whole.size(), 404);
    GUZERGAHLIST* p = openFromEntry();
    ASSERT_NE(p, nullptr);
    const QStringList first = ids(p);
    EXPECT_LT(first.size(), 404) << "one page, not the whole list";
    EXPECT_GE(first.size(), p->GRID1->pageRows());
    EXPECT_EQ(first, whole.mid(0, first.size()));
    keys::focus(p->GRID1);
    for (int before = -1, guard = 0; (before != p->GRID1->Rows() || p->GRID1->Row() < before - 1) && guard < 500;
         ++guard) {
        before = p->GRID1->Rows();
        keys::press(Qt::Key_PageDown);
        keys::settle();
    }
    EXPECT_EQ(ids(p), whole);
    const int row = p->GRID1->Row();
    ASSERT_GT(row, first.size()) << "the pick is from a page read by paging";
    const QString distance = p->GRID1->TextMatrix(row, 6);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<GUZERGAHLIST>());
    EXPECT_EQ(pickedFields(entry).last(), distance);
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

TEST_F(RoutePicker, AnEmptyListPicksEmptyPlacesAndKeepsTheType) {
    c().execute(QStringLiteral("DELETE FROM Guzergah WHERE Yuk_Ulke <> 'ALMANYA'"));   // the name-form route stays
    GUZERGAHLIST* p = openFromEntry();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GRID1->Rows(), 2);
    EXPECT_EQ(ids(p), QStringList{""});
    entry->CmbTasTur->setText(core::transportTypes().at(3));
    entry->CmbYuk->setText("FRANSA");
    entry->CmbYukIlce->setText("PARİS");
    entry->TxtMsf->setText("12");
    pickByEnter(p, 1);
    EXPECT_FALSE(ui::forms().isLoaded<GUZERGAHLIST>());
    EXPECT_EQ(pickedFields(entry), QStringList({core::transportTypes().at(3), "", "", "", "", ""}));

    c().execute(QStringLiteral("DELETE FROM Guzergah"));
    p = openPicker(entry);
    entry->CmbBos->setText("ALMANYA");
    pickByClick(p, 1);
    EXPECT_FALSE(ui::forms().isLoaded<GUZERGAHLIST>());
    EXPECT_EQ(entry->CmbBos->text(), "");
}

TEST_F(RoutePicker, WithoutTheShipmentEntryNothingIsPicked) {
    logIn();
    GUZERGAHLIST* p = ui::forms().show<GUZERGAHLIST>();
    ASSERT_NE(p, nullptr);
    keys::settle();
    pickByEnter(p, 1);
    pickByClick(p, 1);
    EXPECT_TRUE(ui::forms().isLoaded<GUZERGAHLIST>());
    EXPECT_EQ(ids(p).size(), 4);
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

// A route added while the picker is open shows when it is active again; the
// search text stays.
TEST_F(RoutePicker, ActivationReadsTheListAgain) {
    GUZERGAHLIST* p = openFromEntry();
    ASSERT_NE(p, nullptr);
    search(p, "berl");
    EXPECT_EQ(ids(p), QStringList{id(paris)});
    const codes::store::RouteSaved saved = codes::store::saveRoute(
        c(), {0, "2", {"ALMANYA", "BERLİN", "TÜRKİYE", "ANKARA"}, "2900"});
    entry->showWindow();
    keys::settle();
    p->showWindow();
    keys::settle();
    EXPECT_EQ(p->TxtAra->text(), "berl");
    EXPECT_EQ(ids(p), QStringList({id(paris), id(saved.ID)}));
}

// Opening reads the list once: the activation that comes with the load reads
// nothing again (a later one does, above).
TEST_F(RoutePicker, OpeningReadsTheListOnce) {
    logIn();
    entry = testshipments::openFromDashboard();
    ASSERT_NE(entry, nullptr);
    const QVariant handle = c().sql().driver()->handle();
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    int reads = 0;
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, [](unsigned, void* count, void* stmt, void*) {
        if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).startsWith("SELECT Guzergah.ID, Guzergah.Tasima_Tur"))
            ++*static_cast<int*>(count);
        return 0;
    }, &reads);
    GUZERGAHLIST* p = openPicker(entry);
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reads, 1);
    EXPECT_GT(p->GRID1->Rows(), 2);
}

// A return with nothing written since reads nothing again; the search stays.
TEST_F(RoutePicker, AMereReturnReadsNothing) {
    GUZERGAHLIST* p = openFromEntry();
    ASSERT_NE(p, nullptr);
    search(p, "berl");
    testsupport::StatementCount reads(c(), QStringLiteral("SELECT Guzergah.ID, Guzergah.Tasima_Tur"));
    for (int i = 0; i < 2; ++i) {
        entry->showWindow();
        keys::settle();
        p->showWindow();
        keys::settle();
    }
    EXPECT_EQ(reads.count(), 0);
    EXPECT_EQ(p->TxtAra->text(), "berl");
    EXPECT_EQ(ids(p), QStringList{id(paris)});
}

// "Güzergahlar" under each answer of the rights check for the route finder.
TEST_F(RoutePicker, GuzergahlarOpensTheFinderUnderEachRightsAnswer) {
    logInWithRouteRights(QVariant(), QVariant());
    ASSERT_NE(ui::forms().show<MAIN>(), nullptr);   // a window behind the picker
    GUZERGAHLIST* p = ui::forms().show<GUZERGAHLIST>();
    ASSERT_NE(p, nullptr);
    keys::settle();
    struct Case {
        const char* name;
        QVariant read, write;   // invalid: no SECRET row
        ui::Answer approval;
        bool opened, enabled, toBack;
        QStringList messages;
    };
    const QString ask = "İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?";
    const QList<Case> cases = {
        {"no access", 0, 0, ui::Answer::Ok, false, false, false, {"Bu modüle Giriş Yetkiniz Yoktur."}},
        {"read only", 1, 0, ui::Answer::Ok, true, false, true, {}},
        {"full", 1, 1, ui::Answer::Ok, true, true, true, {}},
        {"approval declined", {}, {}, ui::Answer::No, false, false, true, {ask}},
        {"approval asked", {}, {}, ui::Answer::Yes, false, false, false, {ask}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.read.isValid()) {
            setRight("GUZERGAHTANIM", k.read, k.write);
        } else {
            config().execute(QStringLiteral("DELETE FROM SECRET WHERE USERCODE = '002' AND FORMADI = 'GUZERGAHTANIM'"));
            messages.answer(k.approval);
        }
        messages.clear();
        p->showWindow();
        keys::settle();
        ASSERT_EQ(frontWindow(), p->subWindow());
        keys::click(p->StyleButon1);
        keys::settle();
        EXPECT_EQ(messages.texts(), k.messages);
        GUZERGAHTANIM* w = ui::forms().find<GUZERGAHTANIM>();
        ASSERT_EQ(w != nullptr, k.opened);
        if (w) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->BtnKyt->isEnabled(), k.enabled);
            EXPECT_EQ(w->BtnDzn->isEnabled(), k.enabled);
            EXPECT_EQ(frontWindow(), w->subWindow());
            w->unload();
        }
        if (k.toBack) EXPECT_EQ(backWindow(), p->subWindow()) << "the picker sends itself behind";
        else EXPECT_NE(backWindow(), p->subWindow()) << "the picker stays where it was";
        if (ADMINONAYI* approval = ui::forms().find<ADMINONAYI>()) {
            EXPECT_EQ(k.approval, ui::Answer::Yes);
            EXPECT_EQ(approval->TxtFrm->text(), "GUZERGAHTANIM");
            approval->unload();
        }
    }
    EXPECT_TRUE(ui::forms().isLoaded<GUZERGAHLIST>());
}

}  // namespace
