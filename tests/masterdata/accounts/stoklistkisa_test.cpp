// The stock picker driven as a person: what it lists (live items once, the
// balance in the first unit over live postings and all warehouses, the group
// name of the first group row), the search by code, second code, name, group,
// barcode and group code, the keys, the picks into the item card visible or
// not, Esc, and the round trip loading the picked item into the card.
#include "itemwindows.h"
#include "masterdata/accounts/STOKLISTKISA.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/text/format.h"

namespace {

class StockPicker : public ItemWindows {
protected:
    // A goods line of an item under a header of its own (deleted or not).
    void addLine(const QString& sid2, double in, double out, double in2 = 0, int deleted = 0,
                 const QString& warehouse = "01") {
        const qint64 no = c().scalar("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit").toLongLong();
        c().execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, islem_Kod, "
                    "Sil) VALUES (?, '2009-05-01', 153, '30', ?, 320, '01', '0001', 2, 2, ?)",
                    {no, sid2, deleted});
        c().execute("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'YTL', 0, 0, 0)",
                    {no});
        c().execute("INSERT INTO Stok_H (Kayit_No, Stok_Kodu, Giren1, Cikan1, Giren2, Depo_Kodu) VALUES (?, ?, ?, ?, ?, ?)",
                    {no, sid2, in, out, in2, warehouse});
    }
    // The card opened, then the picker by "Bul".
    STOKLISTKISA* openPicker(HIZMETTANIM* w) {
        keys::click(w->StyleButon1);
        keys::settle();
        return ui::forms().find<STOKLISTKISA>();
    }
    static QStringList rowsOf(STOKLISTKISA* p) {
        QStringList out;
        for (int r = 1; r < p->GRID1->Rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < p->GRID1->Cols(); ++col) cells << p->GRID1->TextMatrix(r, col);
            out << cells.join('|');
        }
        out.sort();
        return out;
    }
    static QStringList codesOf(STOKLISTKISA* p) {
        QStringList out;
        for (int r = 1; r < p->GRID1->Rows(); ++r) out << p->GRID1->TextMatrix(r, 0);
        out.sort();
        return out;
    }
    static void typeInto(STOKLISTKISA* p, const QString& text) {
        keys::focus(p->GRID1);
        keys::type(text);
        keys::settle();
    }
    static int rowOfCode(STOKLISTKISA* p, const QString& code) {
        for (int r = 1; r < p->GRID1->Rows(); ++r)
            if (p->GRID1->TextMatrix(r, 0) == code) return r;
        return -1;
    }
    static void enterOn(STOKLISTKISA* p, int row) {
        keys::focus(p->GRID1);
        for (int guard = 0; p->GRID1->Row() != row && guard < 100; ++guard)
            keys::press(p->GRID1->Row() < row ? Qt::Key_Down : Qt::Key_Up);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
};

// Every live item once: with goods lines on live postings their balance in the
// first unit over every warehouse, whatever its group's class; without, "0".
TEST_F(StockPicker, ItListsEveryLiveItemOnceWithItsBalance) {
    addGroup(157, "30", "BAŞKA SINIF");   // a second row of group 30: the first one's name shows
    addItem("TİC", {{"Stok_Adi", "ÇAY"}});
    addLine(sidOf("TİC"), 10, 3);
    addLine(sidOf("TİC"), 2.5, 0, 0, 0, "02");   // another warehouse
    addLine(sidOf("TİC"), 0, 0, 7);              // the second unit only
    addLine(sidOf("TİC"), 100, 0, 0, 1);         // a cancelled posting
    addItem("DİĞER", {{"Stok_Grubu", "40"}, {"Birim1", "KG"}});
    addLine(sidOf("DİĞER"), 4, 1);
    addItem("BOŞ", {{"Stok_Grubu", "31"}});
    addItem("IPTALLI");
    addLine(sidOf("IPTALLI"), 9, 0, 0, 1);       // only cancelled lines: listed with 0
    addItem("SİLİK", {{"Sil", 1}});
    addLine(sidOf("SİLİK"), 1, 0);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    STOKLISTKISA* p = openPicker(w);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption(), "Stok Kart Listesi");
    EXPECT_EQ(rowsOf(p), QStringList({"BOŞ|BOŞ ADI|31|HİZMETLER|0|ADET", "DİĞER|DİĞER ADI|40|DİĞER STOKLAR|3|KG",
                                      "IPTALLI|IPTALLI ADI|30|TİCARİ MALLAR|0|ADET",
                                      "TİC|ÇAY|30|TİCARİ MALLAR|9,5|ADET"}));
    const QStringList headers{"Stok Kodu", "Stok Adı", "Grup Kodu", "Grup Adı", "Mevcut Stok", "Birim"};
    const QList<int> widths{1000, 3000, 1000, 1200, 1200, 600};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(p->GRID1->TextMatrix(0, col), headers[col]);
        EXPECT_EQ(p->GRID1->ColWidth(col), widths[col]);
    }
    EXPECT_EQ(p->SQLTEXT->text(), "");
    EXPECT_FALSE(p->SQLTEXT->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

// The search: code and second code from the start, name and group name
// anywhere, barcode and group code exactly; Turkish letters in either case;
// wildcards kept; apostrophes blanked, then the value trimmed.
TEST_F(StockPicker, TheSearchFindsByItsSixFields) {
    addItem("ABC", {{"Stok_Adi", "İNCE ŞERİT"}, {"Barkod", "869"}, {"Stok_Kodu2", "X-1"}});
    addItem("XAB", {{"Stok_Adi", "KALIN"}, {"Stok_Grubu", "31"}, {"Barkod", "8690"}});
    addItem("ÇUVAL", {{"Stok_Adi", "JÜT ÇUVAL"}, {"Stok_Grubu", "40"}, {"Stok_Kodu2", "ab-2"}});
    addLine(sidOf("XAB"), 1, 0);
    struct Case {
        QString typed;
        QStringList codes;
    };
    const QList<Case> cases = {
        {"ab", {"ABC", "ÇUVAL"}},          // code from the start, second code in either case
        {"ince", {"ABC"}},                 // name anywhere, İ and i one letter
        {"ŞER", {"ABC"}},
        {"çuv", {"ÇUVAL"}},
        {"869", {"ABC"}},                  // barcode exactly: not 8690
        {"31", {"XAB"}},                   // group code exactly
        {"HİZMET", {"XAB"}},               // group name anywhere
        {"dİğer", {"ÇUVAL"}},
        {"%AL", {"ABC", "XAB", "ÇUVAL"}},  // the wildcard kept: code, name or group name (TİCARİ MALLAR)
        {"X_", {"ABC", "XAB"}},            // code or second code: X and one more
        {" 'x-1' ", {"ABC"}},              // apostrophes and blanks around dropped
        {"yok", {}},
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    STOKLISTKISA* p = openPicker(w);
    ASSERT_NE(p, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        p->picker().setSearchText(QString());
        typeInto(p, k.typed);
        EXPECT_EQ(p->SQLTEXT->text(), k.typed);
        if (k.codes.isEmpty()) {
            EXPECT_EQ(p->GRID1->Rows(), 2);   // the header and one empty row
            EXPECT_EQ(p->GRID1->TextMatrix(1, 0), "");
        } else {
            EXPECT_EQ(codesOf(p), k.codes);
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Backspace takes a letter off (nothing past an empty text), Esc closes
// without touching the card.
TEST_F(StockPicker, TheKeysBuildTheSearchAndEscCloses) {
    addItem("ABC");
    addItem("ABD");
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::retype(w->STOKKODTEXT, "ELLE");
    STOKLISTKISA* p = openPicker(w);
    ASSERT_NE(p, nullptr);
    typeInto(p, "abd");
    EXPECT_EQ(codesOf(p), QStringList{"ABD"});
    keys::press(Qt::Key_Backspace);
    keys::settle();
    EXPECT_EQ(p->SQLTEXT->text(), "ab");
    EXPECT_EQ(codesOf(p), QStringList({"ABC", "ABD"}));
    for (int i = 0; i < 3; ++i) keys::press(Qt::Key_Backspace);   // past empty: stays empty
    keys::settle();
    EXPECT_EQ(p->SQLTEXT->text(), "");
    EXPECT_EQ(codesOf(p), QStringList({"ABC", "ABD"}));
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<STOKLISTKISA>());
    EXPECT_EQ(w->STOKKODTEXT->text(), "ELLE");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A pick by Enter or click while the card is visible loads the item into it;
// the header row is refused; without the visible card a click does nothing and
// Enter only searches again.
TEST_F(StockPicker, APickLoadsTheItemIntoTheVisibleCard) {
    addItem("ABC", {{"Stok_Adi", "BİRİNCİ"}});
    addItem("XYZ", {{"Stok_Adi", "İKİNCİ"}, {"Stok_Grubu", "31"}});
    addOpening(sidOf("XYZ"), 4, 2, 10);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);

    STOKLISTKISA* p = openPicker(w);
    ASSERT_NE(p, nullptr);
    enterOn(p, rowOfCode(p, "XYZ"));
    EXPECT_FALSE(ui::forms().isLoaded<STOKLISTKISA>());
    EXPECT_EQ(w->STOKKODTEXT->text(), "XYZ");
    EXPECT_EQ(w->STOKADTEXT->text(), "İKİNCİ");
    EXPECT_EQ(w->SIDTEXT->text(), sidOf("XYZ"));
    EXPECT_EQ(w->BAKIYETEXT->text(), "4");
    EXPECT_EQ(w->GRUPCOMBO->text(), "31 - HİZMETLER");

    p = openPicker(w);
    ASSERT_NE(p, nullptr);
    keys::clickCell(p->GRID1, rowOfCode(p, "ABC") - 1, 1);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<STOKLISTKISA>());
    EXPECT_EQ(w->STOKADTEXT->text(), "BİRİNCİ");

    // The header row.
    p = openPicker(w);
    ASSERT_NE(p, nullptr);
    keys::clickHeader(p->GRID1, 0);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı"});
    EXPECT_EQ(ui::forms().find<STOKLISTKISA>(), p);

    // Nothing found: the empty row hands an empty code, and the card clears.
    typeInto(p, "yok");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<STOKLISTKISA>());
    EXPECT_EQ(w->STOKKODTEXT->text(), "");
    EXPECT_EQ(w->SIDTEXT->text(), "");

    // The card hidden: a click does nothing, Enter searches again.
    p = openPicker(w);
    ASSERT_NE(p, nullptr);
    w->hide();
    keys::clickCell(p->GRID1, 0, 1);
    keys::settle();
    typeInto(p, "x");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(ui::forms().find<STOKLISTKISA>(), p);
    EXPECT_EQ(p->SQLTEXT->text(), "x");
    EXPECT_EQ(w->STOKKODTEXT->text(), "");
    // The card closed: the same.
    ui::forms().unload<HIZMETTANIM>();
    keys::focus(p->GRID1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(ui::forms().find<STOKLISTKISA>(), p);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı"});
    EXPECT_TRUE(errors.isEmpty());
}

// F10 in the code box opens the picker too; the store's list on its own.
TEST_F(StockPicker, F10OpensItAndTheStoreListsWithoutAWindow) {
    addItem("ABC");
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::focus(w->STOKKODTEXT);
    keys::press(Qt::Key_F10);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<STOKLISTKISA>());

    QStringList listed;
    accounts::store::eachListedItem(c(), "A%", [&](const accounts::store::ListedItem& i) { listed << i.Stok_Kodu; });
    EXPECT_EQ(listed, QStringList{"ABC"});
}

// On a few thousand items the picker shows a page: the list's first rows, in the
// order of the whole list (items with live lines first); paging down reads the
// rest, to the same list the store's full read gives; a search typed quickly
// shows the rows of the last text, paged too; a pick after paging hands on the
// row picked.
TEST_F(StockPicker, ALongListComesAPageAtATime) {
    {
        db::Transaction t(c());
        for (int i = 1; i <= 3000; ++i) {
            const QString code = QStringLiteral("K%1").arg(i, 4, 10, QChar('0'));
            addItem(code);
            if (i % 3 == 0) addLine(sidOf(code), i % 7 + 1, 1);
        }
        t.commit();
    }
    QStringList whole;
    accounts::store::eachListedItem(c(), QString(), [&](const accounts::store::ListedItem& i) {
        whole << i.Stok_Kodu + "|" + QString::number(i.balance);
    });
    ASSERT_EQ(whole.size(), 3000);
    const auto shown = [](STOKLISTKISA* p) {
        QStringList out;
        for (int r = 1; r < p->GRID1->Rows(); ++r)
            out << p->GRID1->TextMatrix(r, 0) + "|" + QString::number(text::parseNumber(p->GRID1->TextMatrix(r, 4)).value_or(-1));
        return out;
    };
    const auto pageToTheEnd = [](STOKLISTKISA* p) {
        keys::focus(p->GRID1);
        for (int before = -1, guard = 0; (before != p->GRID1->Rows() || p->GRID1->Row() < before - 1) && guard < 2000;
             ++guard) {
            before = p->GRID1->Rows();
            keys::press(Qt::Key_PageDown);
            keys::settle();
        }
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    STOKLISTKISA* p = openPicker(w);
    ASSERT_NE(p, nullptr);
    const QStringList first = shown(p);
    EXPECT_LT(first.size(), 3000) << "one page, not the whole list";
    EXPECT_GE(first.size(), p->GRID1->pageRows());
    EXPECT_EQ(first, whole.mid(0, first.size()));
    EXPECT_EQ(first.front(), "K0003|3") << "an item with lines first";

    pageToTheEnd(p);
    EXPECT_EQ(shown(p), whole);

    keys::focus(p->GRID1);
    keys::type("K12");
    keys::settle();
    EXPECT_EQ(p->SQLTEXT->text(), "K12");
    pageToTheEnd(p);
    QStringList k12;
    for (const QString& row : whole)
        if (row.startsWith("K12")) k12 << row;
    QStringList found = shown(p);
    EXPECT_EQ(found.size(), 100);
    found.sort();
    k12.sort();
    EXPECT_EQ(found, k12);

    p->picker().setSearchText(QString());
    for (int i = 0; i < 8; ++i) {
        keys::press(Qt::Key_PageDown);
        keys::settle();
    }
    const int row = p->GRID1->Row();
    ASSERT_GT(row, first.size()) << "the pick is from a page read by paging";
    const QString picked = p->GRID1->TextMatrix(row, 0);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<STOKLISTKISA>());
    EXPECT_EQ(w->STOKKODTEXT->text(), picked);
    EXPECT_TRUE(errors.isEmpty());
}

// A picture of the picker for the documentation, taken only when asked for.
TEST_F(StockPicker, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    addItem("NAVLUN", {{"Stok_Adi", "ULUSLARARASI NAVLUN HİZMETİ"}, {"A_Hs", 0}, {"Stok_Grubu", "31"}});
    addItem("MZT", {{"Stok_Adi", "MOTORİN"}, {"Birim1", "LT"}});
    addLine(sidOf("MZT"), 12000, 3450.5);
    addItem("BRANDA", {{"Stok_Adi", "TIR BRANDASI 13,6 M"}});
    addLine(sidOf("BRANDA"), 6, 1);
    addItem("ZINCIR", {{"Stok_Adi", "BAĞLAMA ZİNCİRİ"}, {"Stok_Grubu", "40"}});
    frame->showMaximized();
    keys::settle();
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    STOKLISTKISA* p = openPicker(w);
    ASSERT_NE(p, nullptr);
    keys::settle();
    QWidget* framed = p->subWindow() ? static_cast<QWidget*>(p->subWindow()) : static_cast<QWidget*>(p);
    framed->grab().save(dir + QStringLiteral("/stock-picker.png"));
}

}  // namespace
