// The account picker driven as a person: its list and search, the pick decision
// for the account card and for each caller tag of the shipment window (by click
// and by Enter, with the shipment window loaded and closed), Esc, and the calls
// the shipment window's opener makes.
#include "accountwindows.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/windows/shipments.h"

namespace {

const QString kRefused = QStringLiteral("Kayıt Bulunamadı");

class AccountPicker : public AccountWindows {
protected:
    AccountPicker() {
        logIn();
        addAccount("0001", "0001", "ANKARA NAKLİYAT A.Ş.", "ANKARA NAK");
        addAccount("0002", "İST-2", "İSTANBUL LOJİSTİK", "İST LOJ");
        addAccount("0003", "0003", "ANKARA ESKİ FİRMA", "ESKİ", 1);   // deleted
        addAccount("0004", "0004", "YÜZDE%50 LTD", "YÜZDE");
        addAccount("0005", "0005", "O NEIL TRADING", "KISAADI");   // stored with its apostrophe blanked
        addAccount("0006", "A_B", "KIRIKKALE KARGO", "KIRIK");
    }
    // The picker as the card's "Bul" or the shipment window shows it.
    CKARTLIST* openPicker(const QString& tag = {}) {
        CKARTLIST* p = ui::forms().show<CKARTLIST>();
        if (p) p->setCallerTag(tag);
        keys::settle();
        return p;
    }
    CARIKART* openCardFromMenu() {
        frame->MUSTERI->trigger();
        keys::settle();
        return ui::forms().find<CARIKART>();
    }
    // Counts the Enter keys that reach the card's code box.
    int* countCodeEnters(CARIKART* w) {
        auto* n = new int(0);
        enters_.reset(n);
        const auto load = w->MID2TEXT->onKeyPress;
        w->MID2TEXT->onKeyPress = [n, load](int& a) {
            if (a == 13) ++*n;
            load(a);
        };
        return n;
    }
    std::unique_ptr<int> enters_;
};

TEST_F(AccountPicker, ItListsTheLiveCardsWithTheShortTitleHidden) {
    CKARTLIST* p = openPicker();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption(), "Cari Kart Listesi");
    EXPECT_EQ(p->GRID1->Cols(), 3);
    EXPECT_EQ(p->GRID1->TextMatrix(0, 0), "Cari Kod");
    EXPECT_EQ(p->GRID1->TextMatrix(0, 1), "Ticari Ünvan");
    EXPECT_EQ(p->GRID1->TextMatrix(0, 2), "Ünvan");
    EXPECT_EQ(p->GRID1->ColWidth(0), 1000);
    EXPECT_EQ(p->GRID1->ColWidth(1), 2500);
    EXPECT_EQ(p->GRID1->ColWidth(2), 0);
    EXPECT_EQ(listed(p), QStringList({"000", "0001", "İST-2", "0004", "0005", "A_B"}));
    EXPECT_EQ(p->GRID1->TextMatrix(2, 2), "ANKARA NAK");
    EXPECT_FALSE(p->ARATEXT->isEnabled());
    EXPECT_FALSE(p->Knm->isVisible());
}

// Typed into the grid: the code or the full title holds the text anywhere, the
// short title is not searched, blanks around it are not searched for but stay
// in the box, an apostrophe is a blank, % and _ are wildcards.
TEST_F(AccountPicker, TheSearchFindsTheCodeOrTheFullTitleAnywhere) {
    CKARTLIST* p = openPicker();
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* name;
        QString typed;
        QStringList codes;
    };
    for (const Case& k : {
             Case{"a code", "İST", {"İST-2"}},
             Case{"inside the title, other letter case", "nakliyat", {"0001"}},
             Case{"a dotless search for dotted letters", "istanbul", {"İST-2"}},
             Case{"deleted cards never", "ESKİ", {}},
             Case{"the short title is not searched", "KISAADI", {}},
             Case{"blanks around", "  ankara ", {"0001"}},
             Case{"an apostrophe searches a blank", "O'NEIL", {"0005"}},
             Case{"% is a wildcard", "A%KARGO", {"A_B"}},
             Case{"_ is a wildcard", "K_RIKKALE", {"A_B"}},
             Case{"part of a code", "00", {"000", "0001", "0004", "0005"}},
         }) {
        SCOPED_TRACE(k.name);
        keys::focus(p->GRID1);
        while (!p->ARATEXT->text().isEmpty()) keys::press(Qt::Key_Backspace);
        keys::type(k.typed);
        keys::settle();
        EXPECT_EQ(p->ARATEXT->text(), k.typed);
        EXPECT_EQ(listed(p), k.codes.isEmpty() ? QStringList{""} : k.codes);
        if (k.codes.isEmpty()) {
            EXPECT_EQ(p->GRID1->Rows(), 2);
            EXPECT_EQ(p->GRID1->TextMatrix(0, 0), "Cari Kod");
            EXPECT_EQ(p->firstTitle(), "");
        }
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AccountPicker, EscSearchesAgainAndLeavesThePickerOpen) {
    CKARTLIST* p = openPicker();
    ASSERT_NE(p, nullptr);
    keys::focus(p->GRID1);
    keys::type("KARGO");
    keys::settle();
    EXPECT_EQ(listed(p), QStringList{"A_B"});
    addAccount("0007", "0007", "YENİ KARGO", "YENİ");   // another workstation's new card
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_EQ(ui::forms().find<CKARTLIST>(), p);
    EXPECT_EQ(p->ARATEXT->text(), "KARGO");
    EXPECT_EQ(listed(p), QStringList({"A_B", "0007"}));
}

// The card visible, no tag: the code goes into the card's code box, which gets
// the focus and an Enter. "000" is refused on a click; by Enter the card's own
// load refuses it. Without the card, nothing is handed.
TEST_F(AccountPicker, PicksGoToTheVisibleCard) {
    struct Case {
        const char* name;
        bool click;
        QString code;
        bool handed;
    };
    for (const Case& k : {Case{"click", true, "İST-2", true}, Case{"enter", false, "0004", true},
                          Case{"000 by click", true, "000", false}, Case{"000 by enter", false, "000", true}}) {
        SCOPED_TRACE(k.name);
        messages.clear();
        CARIKART* w = openCardFromMenu();
        ASSERT_NE(w, nullptr);
        const int* enters = countCodeEnters(w);
        keys::click(w->StyleButon1);
        keys::settle();
        CKARTLIST* p = ui::forms().find<CKARTLIST>();
        ASSERT_NE(p, nullptr);
        if (k.click) pickByClick(p, k.code);
        else pickByEnter(p, k.code);
        keys::settle();
        EXPECT_EQ(w->MID2TEXT->text(), k.handed ? k.code : QString());
        EXPECT_EQ(*enters, k.handed ? 1 : 0);
        EXPECT_EQ(ui::forms().isLoaded<CKARTLIST>(), !k.handed);
        // By Enter the card's own load refuses the retail-sales account.
        const QStringList said = !k.handed ? QStringList{kRefused}
                               : k.code == "000" ? QStringList{"Perakende Satışlar Hesabı Düzenlenemez"}
                                                 : QStringList();
        EXPECT_EQ(messages.texts(), said);
        // The code's Enter goes on to the title.
        if (k.handed) {
            EXPECT_EQ(keys::focused(), w->UNVANTEXT);
        }
        ui::forms().unload<CKARTLIST>();
        w->unload();
    }

    // The card closed meanwhile: a click does nothing, Enter only searches again.
    CARIKART* w = openCardFromMenu();
    keys::click(w->StyleButon1);
    keys::settle();
    w->unload();
    CKARTLIST* p = ui::forms().find<CKARTLIST>();
    ASSERT_NE(p, nullptr);
    messages.clear();
    pickByClick(p, "0001");
    pickByEnter(p, "0001");
    EXPECT_EQ(ui::forms().find<CKARTLIST>(), p);
    EXPECT_EQ(listed(p).size(), 6);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Each tag of the shipment window, by click and by Enter: the short title goes
// into its field, "000" is refused; with the shipment window closed nothing is
// handed and the picker stays.
TEST_F(AccountPicker, PicksGoToTheTaggedShipmentField) {
    SEFERTANIM* s = testshipments::openFromDashboard();
    ASSERT_NE(s, nullptr);
    struct Tag {
        const char* tag;
        ui::ComboBox* field;
    };
    for (const Tag& t : {Tag{"SfrGnd", s->CmbGon}, Tag{"SfrAlc", s->CmbAl}, Tag{"SfrAraci", s->CmbAraci},
                         Tag{"SfrAVCr", s->CmbAvCr}, Tag{"SfrPet", s->CmbPet}, Tag{"SfrPetCr", s->CmbPetCr}}) {
        for (const bool click : {true, false}) {
            SCOPED_TRACE(std::string(t.tag) + (click ? " click" : " enter"));
            messages.clear();
            t.field->setText(QString());
            CKARTLIST* p = openPicker(t.tag);
            ASSERT_NE(p, nullptr);
            if (click) pickByClick(p, "000");
            else pickByEnter(p, "000");
            EXPECT_EQ(messages.texts(), QStringList{kRefused});
            EXPECT_EQ(ui::forms().find<CKARTLIST>(), p);
            if (click) pickByClick(p, "0001");
            else pickByEnter(p, "0001");
            EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
            EXPECT_EQ(t.field->text(), "ANKARA NAK");
        }
    }
    EXPECT_TRUE(errors.isEmpty());

    s->unload();
    ASSERT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    CKARTLIST* p = openPicker("SfrGnd");
    messages.clear();
    pickByClick(p, "0001");
    pickByEnter(p, "000");
    EXPECT_EQ(ui::forms().find<CKARTLIST>(), p);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A tagged pick goes to its shipment field even while the card is open; the
// card takes the untagged ones.
TEST_F(AccountPicker, ATaggedPickGoesToTheShipmentWindowEvenWithTheCardOpen) {
    SEFERTANIM* s = testshipments::openFromDashboard();
    ASSERT_NE(s, nullptr);
    CARIKART* w = openCardFromMenu();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    CKARTLIST* p = openPicker("SfrAlc");
    pickByEnter(p, "0005");
    EXPECT_EQ(s->CmbAl->text(), "KISAADI");
    EXPECT_EQ(w->MID2TEXT->text(), "");

    p = openPicker();
    pickByEnter(p, "0005");
    EXPECT_EQ(w->MID2TEXT->text(), "0005");
    EXPECT_EQ(s->CmbAl->text(), "KISAADI");
}

// The header row is no row to pick.
// On a few thousand cards the picker shows a page; paging down reads the rest,
// to the list the store's full read gives; a search pages too; a pick after
// paging hands on the row picked.
TEST_F(AccountPicker, ALongListComesAPageAtATime) {
    {
        db::Transaction t(c());
        for (int i = 7; i <= 2000; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
            addAccount(n, "K" + n, QStringLiteral("FİRMA %1 TİC.").arg(n), "F" + n);
        }
        t.commit();
    }
    const auto whole = [&](const QString& search) {
        QStringList out;
        accounts::store::eachListedAccount(c(), search,
                                           [&](const accounts::store::ListedAccount& a) { out << a.MID2; });
        return out;
    };
    const auto pageToTheEnd = [](CKARTLIST* p) {
        keys::focus(p->GRID1);
        for (int before = -1, guard = 0; (before != p->GRID1->Rows() || p->GRID1->Row() < before - 1) && guard < 2000;
             ++guard) {
            before = p->GRID1->Rows();
            keys::press(Qt::Key_PageDown);
            keys::settle();
        }
    };
    CARIKART* w = openCardFromMenu();
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon1);
    keys::settle();
    CKARTLIST* p = ui::forms().find<CKARTLIST>();
    ASSERT_NE(p, nullptr);
    const QStringList first = listed(p);
    EXPECT_LT(first.size(), 1999) << "one page, not the whole list";
    EXPECT_GE(first.size(), p->GRID1->pageRows());
    EXPECT_EQ(first, whole(QString()).mid(0, first.size()));
    pageToTheEnd(p);
    EXPECT_EQ(listed(p), whole(QString()));

    keys::focus(p->GRID1);
    keys::type("TİC");
    keys::settle();
    EXPECT_LT(listed(p).size(), whole("TİC").size());
    pageToTheEnd(p);
    EXPECT_EQ(listed(p), whole("TİC"));

    const int row = p->GRID1->Row();
    ASSERT_GT(row, first.size()) << "the pick is from a page read by paging";
    const QString picked = p->GRID1->TextMatrix(row, 0);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    EXPECT_EQ(w->MID2TEXT->text(), picked);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AccountPicker, TheHeaderRowIsNeverPicked) {
    CARIKART* w = openCardFromMenu();
    ASSERT_NE(w, nullptr);
    CKARTLIST* p = openPicker();
    keys::clickHeader(p->GRID1, 0);
    keys::clickHeader(p->GRID1, 1);
    keys::settle();
    EXPECT_EQ(ui::forms().find<CKARTLIST>(), p);
    EXPECT_EQ(w->MID2TEXT->text(), "");
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The shipment window's opener: tag and text written, one space handled at once,
// then the full title of row 1 tells whether anything matched.
TEST_F(AccountPicker, TheOpenersCallsNarrowTheListAtOnce) {
    struct Case {
        QString typed;
        QString firstTitle;
        int rows;
    };
    for (const Case& k : {Case{"ankara", "ANKARA NAKLİYAT A.Ş.", 2}, Case{"YOK BÖYLE", "", 2},
                          Case{"KISAADI", "", 2}, Case{"0", "PERAKENDE SATIŞLAR", 5}}) {
        SCOPED_TRACE(k.typed.toStdString());
        CKARTLIST* p = ui::forms().show<CKARTLIST>();
        ASSERT_NE(p, nullptr);
        p->setCallerTag("SfrGnd");
        p->setSearchText(k.typed);
        p->applyKey(' ');
        EXPECT_EQ(p->ARATEXT->text(), k.typed + " ");
        EXPECT_EQ(p->picker().searchText(), k.typed + " ");
        EXPECT_EQ(p->firstTitle(), k.firstTitle);
        EXPECT_EQ(p->GRID1->Rows(), k.rows);
        EXPECT_EQ(p->Knm->text(), "SfrGnd");
        p->unload();
    }
    // Opened again, the picker starts without a tag.
    CKARTLIST* p = ui::forms().show<CKARTLIST>();
    EXPECT_EQ(p->Knm->text(), "");
    EXPECT_EQ(p->ARATEXT->text(), "");
}

}  // namespace
