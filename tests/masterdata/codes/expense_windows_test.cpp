// The expense-type window and its picker driven as a person: the new-code rule,
// the group refusal, a pick loading a type, Enter on a code without a row, a
// delete and a new type under the kept code, read-only rights, the search, and
// the mended faults (the key after an add, a code taken meanwhile, a type that
// live expense rows carry).
#include "codeswindows.h"

namespace {

class ExpenseWindows : public CodeTableWindows {
protected:
    void addType(qint64 code, const QString& name, const QString& group) {
        c().execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES (?, ?, ?)",
                    {code, name, group});
    }
    QStringList types() { return rowsOf("SELECT Masraf_Kod, Masraf_Tanim, Gider_Bilgisi FROM Masraf_Tanim_Yd ORDER BY Masraf_Kod"); }
    // An expense row carrying a type, under a posting that is live or deleted.
    void expenseRow(qint64 kayitNo, qint64 code, bool postingDeleted) {
        c().execute("INSERT INTO Kayit (Kayit_No, Tarih, Sil) VALUES (?, '2009-03-01', ?)", {kayitNo, postingDeleted ? 1 : 0});
        c().execute("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Masraf_Kod) VALUES (?, 1, ?)", {kayitNo, code});
        // Its money line, as every saved expense has one.
        c().execute("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'YTL', 10, 0, 0)", {kayitNo});
    }
    static QStringList boxes(MASRAFTANIM* w) {
        return {w->TxtMsrfKod->text(), w->TxtMsrfBilg->text(), w->CmbSnf->text(), w->MsrfKod->text()};
    }
    // The group chosen from the drop-down list with the arrow keys, as a person does.
    static void chooseGroup(MASRAFTANIM* w, const QString& group) {
        keys::focus(w->CmbSnf);
        for (int i = 0; i < 4 && w->CmbSnf->text() != group; ++i) keys::press(Qt::Key_Down);
        ASSERT_EQ(w->CmbSnf->text(), group);
    }
    MASRAFLIST* openList(MASRAFTANIM* w) {
        keys::click(w->Command4);
        keys::settle();
        return ui::forms().find<MASRAFLIST>();
    }
    // The list opened afresh and the search typed into its grid; the codes listed.
    QStringList search(MASRAFTANIM* w, const QString& typed) {
        ui::forms().unload<MASRAFLIST>();
        keys::settle();
        MASRAFLIST* p = openList(w);
        if (!p) return {"(no list)"};
        keys::focus(p->GRID1);
        keys::type(typed);
        keys::settle();
        return column(p->GRID1, 0);
    }
    static void pickByClick(MASRAFLIST* p, const QString& code) {
        const int row = rowOf(p->GRID1, code);
        ASSERT_GT(row, 0) << code.toStdString();
        clickRow(p->GRID1, row);
    }
};

const QString kTypeSaved = QStringLiteral("Kayıt İşlemi Tamamlandı");
const QString kTypeQuestion = QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?");
const QString kNoGroup = QStringLiteral("Lütfen Masraf Grubunu Seçiniz.");

// "Yeni" offers the highest code plus one whatever order the rows were added
// in (the last row in the table's order may carry a lower code).
TEST_F(ExpenseWindows, YeniOffersTheHighestCodePlusOne) {
    MASRAFTANIM* w = openExpenseTypes();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtMsrfKod->text(), "9") << "opened with Yeni pressed, after the eight shipped types";
    struct Case {
        const char* name;
        QList<qint64> stored;   // in the order added
        QString offered;
    };
    const QList<Case> cases = {
        {"empty table", {}, "1"},
        {"1, 2 and 5", {1, 2, 5}, "6"},
        {"the highest deleted", {1, 2}, "3"},
        {"added out of order", {3, 1, 2}, "4"},
        {"a gap below the highest", {10, 2}, "11"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute("DELETE FROM Masraf_Tanim_Yd");
        for (qint64 code : k.stored) addType(code, QStringLiteral("T%1").arg(code), "Ofis Gideri");
        keys::retype(w->TxtMsrfBilg, "eski");
        // The name typed is dropped: "Yeni" asks, "Evet".
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnYeni);
        keys::settle();
        EXPECT_EQ(boxes(w), QStringList({k.offered, "", "", ""}));
        EXPECT_EQ(w->CmbSnf->listCount(), 4);
        EXPECT_EQ(w->CmbSnf->listIndex(), -1);
    }
    EXPECT_TRUE(w->TxtMsrfKod->locked());
    EXPECT_TRUE(errors.isEmpty());
}

// A new type is stored under the offered code; the window then offers the
// next code for the next type, so the name typed next is never written over
// the saved one; picked again from the list, a "Kaydet" changes it. Without a
// group nothing is stored.
TEST_F(ExpenseWindows, ANewTypeNeedsAGroupAndIsStoredOnce) {
    MASRAFTANIM* w = openExpenseTypes();
    EXPECT_EQ(w->formWidthTwips(), 6375);
    EXPECT_EQ(w->formHeightTwips(), 2775);
    keys::focus(w->TxtMsrfBilg);
    keys::type("  KÖPRÜ GEÇİŞİ  ");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kNoGroup});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Masraf_Tanim_Yd"), 8);

    chooseGroup(w, "Yakıt Gideri");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(types().last(), "9|KÖPRÜ GEÇİŞİ|Yakıt Gideri");
    EXPECT_EQ(boxes(w), QStringList({"10", "", "", ""}));

    pickByClick(openList(w), "9");
    EXPECT_EQ(boxes(w), QStringList({"9", "KÖPRÜ GEÇİŞİ", "Yakıt Gideri", "9"}));
    chooseGroup(w, "Ofis Gideri");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(types().last(), "9|KÖPRÜ GEÇİŞİ|Ofis Gideri");
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Masraf_Tanim_Yd"), 9);
    EXPECT_EQ(messages.texts(), QStringList({kNoGroup, kTypeSaved, kTypeSaved}));
    EXPECT_TRUE(errors.isEmpty());
}

// Another workstation stores a type under the offered code first: the save
// takes the next free code, shows it, and no two types share a code.
TEST_F(ExpenseWindows, ACodeTakenMeanwhileGivesTheNextFreeOne) {
    MASRAFTANIM* w = openExpenseTypes();
    ASSERT_EQ(w->TxtMsrfKod->text(), "9");
    auto other = db::Connection::openSeparate(c().path());
    other->execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES (9, 'SİGORTA', 'Araç Gideri')");
    keys::retype(w->TxtMsrfBilg, "YEMEK");
    chooseGroup(w, "Personel Gideri");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(types().mid(8), QStringList({"9|SİGORTA|Araç Gideri", "10|YEMEK|Personel Gideri"}));
    EXPECT_EQ(boxes(w), QStringList({"11", "", "", ""})) << "the next type offered";
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].contains("10")) << messages.texts()[0].toStdString();
    EXPECT_EQ(messages.texts()[1], kTypeSaved);
}

// A pick hands the code to the window, which loads the type; "Kaydet" then
// changes that type.
TEST_F(ExpenseWindows, APickLoadsTheTypeAndASaveChangesIt) {
    MASRAFTANIM* w = openExpenseTypes();
    MASRAFLIST* p = openList(w);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption(), "Masraf Listesi");
    EXPECT_EQ(column(p->GRID1, 0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(p->GRID1->TextMatrix(0, 0), "Kodu");
    EXPECT_EQ(p->GRID1->TextMatrix(0, 1), "Masraf Tanımı");
    EXPECT_EQ(p->GRID1->TextMatrix(0, 2), "Masraf Grubu");
    EXPECT_EQ(p->GRID1->ColWidth(0), 1000);
    EXPECT_EQ(p->GRID1->ColWidth(1), 2000);
    EXPECT_EQ(p->GRID1->ColWidth(2), 1200);
    EXPECT_EQ(p->GRID1->ColAlignment(0), ui::align::LeftBottom);
    EXPECT_FALSE(p->TxtAra->isEnabled());

    pickByClick(p, "3");
    EXPECT_FALSE(ui::forms().isLoaded<MASRAFLIST>());
    EXPECT_EQ(boxes(w), QStringList({"3", "OTOYOL VE KÖPRÜ", "Araç Gideri", "3"}));

    keys::retype(w->TxtMsrfBilg, "OTOYOL");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(types()[2], "3|OTOYOL|Araç Gideri");
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Masraf_Tanim_Yd"), 8);

    // Enter on a row picks it as well.
    p = openList(w);
    keys::focus(p->GRID1);
    keys::press(Qt::Key_Down);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<MASRAFLIST>());
    EXPECT_EQ(boxes(w), QStringList({"2", "MADENİ YAĞ", "Yakıt Gideri", "2"}));
    EXPECT_EQ(messages.texts(), QStringList{kTypeSaved});
    EXPECT_TRUE(errors.isEmpty());
}

// Enter on a code that has no type (a freshly offered one) goes to the error
// reporter and changes nothing.
TEST_F(ExpenseWindows, EnterOnACodeWithoutATypeIsReported) {
    MASRAFTANIM* w = openExpenseTypes();
    keys::retype(w->TxtMsrfBilg, "yazılan");
    keys::focus(w->TxtMsrfKod);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::NoCurrentRecord});
    EXPECT_EQ(boxes(w), QStringList({"9", "yazılan", "", ""}));
    EXPECT_EQ(keys::focused(), w->TxtMsrfKod) << "Enter moves nowhere";
}

// The delete empties the type's fields but keeps its code, under which
// "Kaydet" stores a new type; a type that live expense rows carry is refused.
TEST_F(ExpenseWindows, ADeleteKeepsTheCodeAndATypeInUseIsNotDeleted) {
    expenseRow(100, 1, false);   // MAZOT on a live expense
    expenseRow(101, 2, true);    // MADENİ YAĞ only on a deleted one
    MASRAFTANIM* w = openExpenseTypes();

    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({kTypeQuestion, "Kayıt Bulunamadı."}));

    struct Case {
        QString code;
        QStringList said;
        bool deleted;
        QStringList boxesAfter;
    };
    const QList<Case> cases = {
        {"1", {kTypeQuestion, "Bu Masraf Tanımına Sefer Masrafı işlenmiş.Silinemez."}, false,
         {"1", "MAZOT", "Yakıt Gideri", "1"}},
        {"2", {kTypeQuestion, "Silme İşlemi Tamamlandı."}, true, {"2", "", "", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code.toStdString());
        pickByClick(openList(w), k.code);
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(messages.texts(), k.said);
        EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Masraf_Tanim_Yd WHERE Masraf_Kod = ?", {k.code}), k.deleted ? 0 : 1);
        EXPECT_EQ(boxes(w), k.boxesAfter);
    }
    EXPECT_EQ(w->CmbSnf->listCount(), 4);

    keys::retype(w->TxtMsrfBilg, "YAĞ");
    chooseGroup(w, "Araç Gideri");
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(types()[1], "2|YAĞ|Araç Gideri");
    EXPECT_EQ(messages.texts(), QStringList{kTypeSaved});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ExpenseWindows, ReadOnlyListsAndLoadsButStoresNothing) {
    MASRAFTANIM* w = openExpenseTypes(1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->BtnSil->isEnabled());
    EXPECT_FALSE(w->BtnYeni->isEnabled());
    EXPECT_EQ(boxes(w), QStringList({"", "", "", ""}));

    // Enter in the empty code box names no type.
    keys::focus(w->TxtMsrfKod);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(reportedNumbers(), QList<int>{err::NoCurrentRecord});

    pickByClick(openList(w), "7");
    EXPECT_EQ(boxes(w), QStringList({"7", "HARCIRAH", "Personel Gideri", "7"}));
    keys::retype(w->TxtMsrfBilg, "DEĞİŞTİ");
    keys::click(w->BtnKyt);
    keys::click(w->BtnSil);
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(types()[6], "7|HARCIRAH|Personel Gideri");
    keys::click(w->Command3);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<MASRAFTANIM>());
}

// The search: name and group, anywhere, letter case and the Turkish dot
// forgiven, wildcards kept, the code never; an apostrophe is searched for.
TEST_F(ExpenseWindows, TheListSearchesNamesAndGroups) {
    MASRAFTANIM* w = openExpenseTypes();
    struct Case {
        QString typed;
        QStringList listed;
    };
    const QList<Case> cases = {
        {"ofis", {"8"}},
        {"YAKIT", {"1", "2"}},
        {"yakit", {"1", "2"}},
        {"gider", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"köprü", {"3"}},
        {"KÖPRÜ", {"3"}},
        {"kırtasiye", {"8"}},
        {"personel", {"7"}},
        {"5", {}},
        {"l_st", {"5"}},
        {"m%z", {"1"}},
        {"'", {}},
        {"zzz", {}},
    };
    for (const Case& k : cases) EXPECT_EQ(search(w, k.typed), k.listed) << k.typed.toStdString();
    EXPECT_TRUE(errors.isEmpty());
}

// No match leaves the header row alone; Enter there searches again and closes
// nothing; Backspace on an empty search lists every type again.
TEST_F(ExpenseWindows, AnEmptyResultIsTheHeaderRowAlone) {
    MASRAFTANIM* w = openExpenseTypes();
    EXPECT_EQ(search(w, "x'y"), QStringList{});
    MASRAFLIST* p = ui::forms().find<MASRAFLIST>();
    EXPECT_EQ(p->GRID1->Rows(), 1);
    EXPECT_EQ(p->GRID1->TextMatrix(0, 0), "Kodu");
    EXPECT_EQ(p->GRID1->TextMatrix(0, 2), "Masraf Grubu");
    EXPECT_EQ(p->TxtAra->text(), "x'y");

    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<MASRAFLIST>());
    EXPECT_EQ(p->GRID1->Rows(), 1);
    clickRow(p->GRID1, 0);
    EXPECT_TRUE(ui::forms().isLoaded<MASRAFLIST>());

    for (int i = 0; i < 4; ++i) keys::press(Qt::Key_Backspace);
    keys::settle();
    EXPECT_EQ(p->TxtAra->text(), "");
    EXPECT_EQ(p->GRID1->Rows(), 9);
    EXPECT_EQ(boxes(w), QStringList({"9", "", "", ""}));
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
