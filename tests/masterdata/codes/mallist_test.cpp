// The goods picker driven as a person: the list and the search as typed into
// the grid, keys that only repeat the search, the header row, and the picks
// for each caller tag (the real shipment entry window, a stand-in for the
// shipment list, the goods window) with the focus afterwards.
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>

#include "goodswindows.h"
#include "shell/MAIN.h"

namespace {

class GoodsPicker : public GoodsWindows {
protected:
    GoodsPicker() {
        logIn();
        // code, description, group, unit
        addGoods("AB100", "Cam şişe", "CAM", "KG");
        addGoods("XAB20", "Kâğıt", "KIRTASİYE", "TON");
        addGoods("IŞ300", "Işık direği", "demir", "AD");
        addGoods("ab400", "", "", "");
        addGoods("C_500", "yağ", "SIVI YAĞ", "LT");
        addGoods("O'NE", "Ali'nin malı", "", "");
        addGoods("1234567", "Yedili", "", "AD");
        addGoods("12345678", "Sekizli", "", "AD");
    }
    // The keys typed on the grid, one by one.
    static void search(MALLIST* p, const QString& text) {
        keys::focus(p->GRID1);
        keys::type(text);
        keys::settle();
    }
    static QStringList header(MALLIST* p) {
        QStringList out;
        for (int col = 0; col < p->GRID1->Cols(); ++col) out << p->GRID1->TextMatrix(0, col);
        return out;
    }
};

TEST_F(GoodsPicker, ListsEveryGoodsWithItsColumnsAndAnEmptySearch) {
    MALLIST* p = openPicker("MLT");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption(), "Mal Listesi");
    EXPECT_EQ(p->formWidthTwips(), 7470);
    EXPECT_EQ(p->formHeightTwips(), 4320);
    EXPECT_EQ(header(p), QStringList({"Mal Kodu", "Mal Bilgisi", "Birim", "Grubu"}));
    const QList<int> widths = {1000, 2500, 800, 2500};
    for (int col = 0; col < 4; ++col) EXPECT_EQ(p->GRID1->ColWidth(col), widths[col]);
    EXPECT_EQ(listed(p), QStringList({"AB100", "XAB20", "IŞ300", "ab400", "C_500", "O'NE", "1234567", "12345678"}));
    EXPECT_EQ(p->GRID1->TextMatrix(1, 2), "KG") << "the third column is the unit, the fourth the group";
    EXPECT_EQ(p->GRID1->TextMatrix(1, 3), "CAM");
    EXPECT_FALSE(p->TxtAra->isEnabled());
    EXPECT_EQ(p->TxtAra->text(), "");
    // The wheel: the picker hooked at its load, its grid paged once it has the focus.
    EXPECT_EQ(ui::HookedWindow(), p);
    keys::focus(p->GRID1);
    EXPECT_EQ(ui::WheelGrid.data(), p->GRID1);
    EXPECT_DOUBLE_EQ(ui::WheelStep, 3375.0 / 240.0);
}

// The code from its start, description and group anywhere, either letter
// case, Turkish letters, the two wildcards, an apostrophe.
TEST_F(GoodsPicker, TheSearchNarrowsTheListAsTheUserTypes) {
    struct Case {
        QString typed;
        QStringList listed;
    };
    const QList<Case> cases = {
        {"ab", {"AB100", "ab400"}},
        {"AB", {"AB100", "ab400"}},
        {"cam", {"AB100"}},
        {"kırtas", {"XAB20"}},
        {"ŞİŞ", {"AB100"}},
        {"sıvı", {"C_500"}},
        {"ali'", {"O'NE"}},
        {"%20", {"XAB20"}},
        {"c_", {"AB100", "C_500"}},
        {"A_1", {"AB100"}},
        {"12345", {"1234567", "12345678"}},
        {"zzz", {""}},
    };
    MALLIST* p = openPicker("MLT");
    for (const Case& k : cases) {
        p->picker().setSearchText(QString());
        search(p, k.typed);
        EXPECT_EQ(p->TxtAra->text(), k.typed);
        EXPECT_EQ(listed(p), k.listed) << k.typed.toStdString();
        EXPECT_EQ(header(p), QStringList({"Mal Kodu", "Mal Bilgisi", "Birim", "Grubu"})) << k.typed.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GoodsPicker, BackspaceEscapeAndControlKeysRepeatTheSearchAndNoKeyCloses) {
    MALLIST* p = openPicker("MLT");
    keys::focus(p->GRID1);
    keys::press(Qt::Key_Backspace);   // on an empty search
    EXPECT_EQ(p->TxtAra->text(), "");
    EXPECT_EQ(listed(p).size(), 8);
    search(p, "ab");
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(p->TxtAra->text(), "a");
    search(p, "b");
    // A goods added meanwhile shows at the next key, Escape included.
    addGoods("AB900", "Yeni mal");
    keys::press(Qt::Key_Escape);
    EXPECT_EQ(p->TxtAra->text(), "ab");
    EXPECT_EQ(listed(p), QStringList({"AB100", "ab400", "AB900"}));
    c().execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd WHERE Mal_Kodu = 'AB900'"));
    keys::press(Qt::Key_Tab);
    keys::focus(p->GRID1);
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QString(QChar(2)));
    QApplication::sendEvent(p->GRID1, &ctrlB);
    keys::settle();
    EXPECT_EQ(p->TxtAra->text(), "ab");
    EXPECT_EQ(listed(p), QStringList({"AB100", "ab400"}));
    EXPECT_TRUE(ui::forms().isLoaded<MALLIST>());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GoodsPicker, AnEmptyTableShowsTheHeaderAndOneEmptyRow) {
    c().execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd"));
    MALLIST* p = openPicker("MLT");
    EXPECT_EQ(p->GRID1->Rows(), 2);
    EXPECT_EQ(listed(p), QStringList{""});
    EXPECT_EQ(header(p), QStringList({"Mal Kodu", "Mal Bilgisi", "Birim", "Grubu"}));
}

// Picks by Enter and by click for every caller, the text written and where
// the focus is afterwards; the picker always closes.
TEST_F(GoodsPicker, APickWritesIntoTheCallerAndClosesThePicker) {
    struct Case {
        const char* name;
        QString tag;
        bool byClick;
        QString code;
        QString written;
    };
    const QList<Case> cases = {
        {"entry window by Enter", "SFT", false, "AB100", "AB100  Cam şişe"},
        {"entry window by click", "SFT", true, "XAB20", "XAB20  Kâğıt"},
        {"seven characters, no blank", "SFT", false, "1234567", "1234567Yedili"},
        {"the empty description", "SFT", true, "ab400", "ab400  "},
        {"shipment list by Enter", "SFLST", false, "IŞ300", "IŞ300  Işık direği"},
        {"shipment list by click", "SFLST", true, "O'NE", "O'NE   Ali'nin malı"},
        {"goods window by Enter", "MLT", false, "12345678", "12345678"},
        {"goods window by click", "MLT", true, "C_500", "C_500"},
    };
    SEFERTANIM* entry = testshipments::openFromDashboard();
    ASSERT_NE(entry, nullptr);
    ShipmentListStandIn* list = openShipmentList();
    ASSERT_NE(list, nullptr);
    setRight("MALTANIM", 1, 1);
    frame->MAL->trigger();
    keys::settle();
    MALTANIM* goods = ui::forms().find<MALTANIM>();
    ASSERT_NE(goods, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MALLIST* p = openPicker(k.tag);
        if (k.byClick) pickByClick(p, k.code);
        else pickByEnter(p, k.code);
        EXPECT_FALSE(ui::forms().isLoaded<MALLIST>());
        if (k.tag == "SFT") {
            EXPECT_EQ(entry->CmbMl->text(), k.written);
            EXPECT_EQ(keys::focused(), entry->CmbMl);
            EXPECT_EQ(frame->mdiArea()->activeSubWindow(), entry->subWindow());
        } else if (k.tag == "SFLST") {
            EXPECT_EQ(list->CmbMl->text(), k.written);
            EXPECT_EQ(keys::focused(), list->CmbMl);
        } else {
            EXPECT_EQ(goods->TxtMalKod->text(), k.written);
            EXPECT_EQ(goods->MalKod->text(), k.written);
            // The goods window's Enter loaded the goods and moved on to the description.
            EXPECT_EQ(keys::focused(), goods->TxtMalBilg);
        }
    }
    // The round trip: the Enter sent to the goods window loaded the goods.
    EXPECT_EQ(boxes(goods), QStringList({"C_500", "yağ", "SIVI YAĞ", "LT"}));
    EXPECT_TRUE(errors.isEmpty());
}

// The empty row of a search that finds nothing: seven blanks for the shipment
// windows; for the goods window an empty code, whose Enter empties the boxes.
TEST_F(GoodsPicker, TheEmptyRowOfANothingFoundSearchIsPickedAsNothing) {
    SEFERTANIM* entry = testshipments::openFromDashboard();
    ASSERT_NE(entry, nullptr);
    MALLIST* p = openPicker("SFT");
    search(p, "zzz");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(entry->CmbMl->text(), "       ");

    setRight("MALTANIM", 1, 1);
    frame->MAL->trigger();
    keys::settle();
    MALTANIM* goods = ui::forms().find<MALTANIM>();
    loadByCode(goods, "AB100");
    p = openPicker("MLT");
    search(p, "zzz");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(boxes(goods), QStringList({"", "", "", ""}));
    EXPECT_EQ(goods->MalKod->text(), "");
}

// No pick: the header row, an unknown tag, a tag whose window is not open.
// The picker stays open and the callers keep their texts; Enter goes on to
// repeat the search.
TEST_F(GoodsPicker, NothingIsPickedFromTheHeaderForAnUnknownTagOrAClosedCaller) {
    ShipmentListStandIn* list = openShipmentList();
    list->CmbMl->setText("önceki");
    struct Case {
        const char* name;
        QString tag;
        bool header;
    };
    const QList<Case> cases = {
        {"header row", "SFLST", true},
        {"unknown tag", "IRS", false},
        {"no tag", "", false},
        {"shipment entry window not open", "SFT", false},
        {"goods window not open", "MLT", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MALLIST* p = openPicker(k.tag);
        if (k.header) {
            keys::clickHeader(p->GRID1, 0);
        } else {
            pickByClick(p, "AB100");
            ASSERT_TRUE(ui::forms().isLoaded<MALLIST>());
            search(p, "ab");
            keys::press(Qt::Key_Return);
            EXPECT_EQ(listed(p), QStringList({"AB100", "ab400"})) << "Enter repeats the search";
        }
        keys::settle();
        EXPECT_TRUE(ui::forms().isLoaded<MALLIST>());
        EXPECT_EQ(list->CmbMl->text(), "önceki");
        p->unload();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Opened again by another caller while open: the list and the search text stay,
// only the tag changes, and the next pick goes to the new caller.
TEST_F(GoodsPicker, OpeningAgainKeepsTheListAndTheSearchAndTakesTheNewTag) {
    ShipmentListStandIn* list = openShipmentList();
    setRight("MALTANIM", 1, 1);
    frame->MAL->trigger();
    keys::settle();
    MALTANIM* goods = ui::forms().find<MALTANIM>();
    keys::click(goods->Command4);
    keys::settle();
    MALLIST* p = ui::forms().find<MALLIST>();
    search(p, "ab");
    EXPECT_EQ(openPicker("SFLST"), p);
    EXPECT_EQ(p->TxtAra->text(), "ab");
    EXPECT_EQ(listed(p), QStringList({"AB100", "ab400"}));
    pickByEnter(p, "ab400");
    EXPECT_EQ(list->CmbMl->text(), "ab400  ");
    EXPECT_EQ(goods->TxtMalKod->text(), "");
}

// A code longer than seven characters cannot be padded for the shipment
// windows: reported (5), the field keeps its text, the picker stays open.
TEST_F(GoodsPicker, ACodeOfMoreThanSevenCharactersFailsForTheShipmentWindows) {
    SEFERTANIM* entry = testshipments::openFromDashboard();
    ASSERT_NE(entry, nullptr);
    ShipmentListStandIn* list = openShipmentList();
    entry->CmbMl->setText("önceki");
    list->CmbMl->setText("önceki");
    for (const QString tag : {"SFT", "SFLST"}) {
        MALLIST* p = openPicker(tag);
        pickByEnter(p, "12345678");
        pickByClick(p, "12345678");
        EXPECT_TRUE(ui::forms().isLoaded<MALLIST>());
        p->unload();
    }
    EXPECT_EQ(reportedNumbers(), QList<int>({5, 5, 5, 5}));
    EXPECT_EQ(entry->CmbMl->text(), "önceki");
    EXPECT_EQ(list->CmbMl->text(), "önceki");
}

// The menu item and the dashboard button open the goods window, whose "Liste"
// opens the picker for it.
TEST_F(GoodsPicker, TheMenuAndTheDashboardOpenTheGoodsWindowAndItsListOpensThePicker) {
    setRight("MALTANIM", 1, 1);
    frame->MAL->trigger();
    keys::settle();
    ASSERT_TRUE(ui::forms().isLoaded<MALTANIM>());
    ui::forms().unload<MALTANIM>();
    auto* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    dashboard->Command10->press();
    keys::settle();
    MALTANIM* goods = ui::forms().find<MALTANIM>();
    ASSERT_NE(goods, nullptr);
    keys::click(goods->Command4);
    keys::settle();
    ASSERT_TRUE(ui::forms().isLoaded<MALLIST>());
    EXPECT_EQ(ui::forms().find<MALLIST>()->TxtFrm->text(), "MLT");
}

}  // namespace
