// The unit window driven as a person: the grid, a click loading the editor,
// the factor check, saving a new and a changed unit (the key taken after an
// add, so a second "Kaydet" changes it), a shipped unit without a factor, the
// delete keeping the deleted unit in the editor, and read-only rights.
#include "codeswindows.h"

namespace {

using UnitWindow = CodeTableWindows;

const QString kUnitSaved = QStringLiteral("Kayıt Tamamlandı.");
const QString kUnitQuestion = QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?");
const QString kUnitInvalid = QStringLiteral("Lütfen Geçerli Değer Giriniz.");

QStringList editorOf(BRMTANIM* w) { return {w->ID->text(), w->TxtBrm->text(), w->TxtKg->text()}; }

TEST_F(UnitWindow, ListsTheUnitsAndAClickLoadsOneUnderEitherRights) {
    struct Case {
        const char* name;
        int write;
        bool writingEnabled;
    };
    for (const Case& k : {Case{"full rights", 1, true}, Case{"read only", 0, false}}) {
        SCOPED_TRACE(k.name);
        BRMTANIM* w = openUnits(1, k.write);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), "Birim Tanımları");
        EXPECT_EQ(w->formLeftTwips(), 0);
        EXPECT_EQ(w->formTopTwips(), 0);
        EXPECT_EQ(w->formWidthTwips(), 3630);
        EXPECT_EQ(w->formHeightTwips(), 4125);
        EXPECT_EQ(w->BtnKyt->isEnabled(), k.writingEnabled);
        EXPECT_EQ(w->BtnSil->isEnabled(), k.writingEnabled);
        EXPECT_EQ(w->BtnYeni->isEnabled(), k.writingEnabled);
        EXPECT_TRUE(w->Command2->isEnabled());
        EXPECT_FALSE(w->ID->isVisible());

        // The shipped units in the table's order, their factors as plain numbers.
        EXPECT_EQ(w->GRID1->TextMatrix(0, 0), "Birim No");
        EXPECT_EQ(w->GRID1->TextMatrix(0, 1), "Birim Adı");
        EXPECT_EQ(w->GRID1->TextMatrix(0, 2), "Kg Çarpan");
        EXPECT_EQ(w->GRID1->ColWidth(0), 800);
        EXPECT_EQ(w->GRID1->ColWidth(1), 1200);
        EXPECT_EQ(w->GRID1->ColWidth(2), 1000);
        EXPECT_EQ(column(w->GRID1, 1), QStringList({"KG", "TON", "ADET", "PALET", "KOLİ", "M3"}));
        EXPECT_EQ(column(w->GRID1, 2), QStringList({"1", "1000", "", "", "", ""}));

        const QString tonId = c().scalar("SELECT ID FROM BRM WHERE Birim = 'TON'").toString();
        clickRow(w->GRID1, 2);
        EXPECT_EQ(editorOf(w), QStringList({tonId, "TON", "1000"}));
        clickRow(w->GRID1, 0);   // the header row loads nothing
        EXPECT_EQ(editorOf(w), QStringList({tonId, "TON", "1000"}));

        // Read-only, the presses write nothing whatever the editor holds.
        if (!k.writingEnabled) {
            keys::retype(w->TxtBrm, "TONLUK");
            keys::click(w->BtnKyt);
            keys::click(w->BtnSil);
            keys::click(w->BtnYeni);
            keys::settle();
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_EQ(w->TxtBrm->text(), "TONLUK");
            EXPECT_EQ(rowsOf("SELECT Birim FROM BRM WHERE ID = " + tonId), QStringList{"TON"});
        }
        EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM BRM"), 6);

        keys::click(w->Command2);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<BRMTANIM>());
    }
}

TEST_F(UnitWindow, AnEmptyTableShowsTheHeaderRowAlone) {
    c().execute("DELETE FROM BRM");
    BRMTANIM* w = openUnits();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GRID1->Rows(), 1);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 0), "Birim No");
    EXPECT_EQ(w->GRID1->TextMatrix(0, 2), "Kg Çarpan");
    clickRow(w->GRID1, 0);
    EXPECT_EQ(editorOf(w), QStringList({"", "", ""}));
    EXPECT_TRUE(errors.isEmpty());
}

// Leaving the factor box reads the text as a Turkish number and writes it back
// plain; anything else says so and becomes "0".
TEST_F(UnitWindow, TheFactorIsCheckedWhenItsBoxIsLeft) {
    BRMTANIM* w = openUnits();
    struct Case {
        QString typed;
        QString after;
        bool message;
    };
    const QList<Case> cases = {
        {"2,50", "2,5", false},    {"1.234,5", "1234,5", false}, {"12", "12", false},
        {"0,001", "0,001", false}, {"abc", "0", true},           {"2.5x", "0", true},
        {"", "0", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        messages.clear();
        keys::retype(w->TxtKg, k.typed);
        keys::focus(w->TxtBrm);
        keys::settle();
        EXPECT_EQ(w->TxtKg->text(), k.after);
        EXPECT_EQ(messages.texts(), k.message ? QStringList{kUnitInvalid} : QStringList{});
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A new unit is added once: the editor then names it, so a second "Kaydet"
// stores the changed factor over it instead of adding a copy. A clicked unit is
// changed in place.
TEST_F(UnitWindow, ANewUnitIsAddedOnceAndAClickedOneChangedInPlace) {
    BRMTANIM* w = openUnits();
    keys::focus(w->TxtBrm);
    keys::type("KASA12345678");   // ten characters at most
    keys::retype(w->TxtKg, "12,5");
    keys::click(w->BtnKyt);
    keys::settle();
    const QString id = c().scalar("SELECT ID FROM BRM WHERE Birim = 'KASA123456'").toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(w->ID->text(), id);
    EXPECT_EQ(column(w->GRID1, 1).last(), "KASA123456");
    EXPECT_EQ(column(w->GRID1, 2).last(), "12,5");

    keys::retype(w->TxtKg, "13");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT ID, Birim, CARPAN FROM BRM WHERE Birim LIKE 'KASA%'"),
              QStringList{id + "|KASA123456|13"});

    // A rename asks nothing of what names the unit: an item copied its name
    // and keeps it (units are named by text, not by number).
    c().execute("INSERT INTO Stok_Tanim (Stok_Kodu, Stok_Adi, Birim1) VALUES ('S1', 'ÇİMENTO', 'KG')");
    clickRow(w->GRID1, rowOf(w->GRID1, "KG", 1));
    keys::retype(w->TxtBrm, "KİLO");
    keys::retype(w->TxtKg, "1");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT Birim, CARPAN FROM BRM ORDER BY ID LIMIT 2"), QStringList({"KİLO|1", "TON|1000"}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM BRM"), 7);
    EXPECT_EQ(rowsOf("SELECT Birim1 FROM Stok_Tanim WHERE Stok_Kodu = 'S1'"), QStringList{"KG"});
    EXPECT_EQ(messages.texts(), QStringList({kUnitSaved, kUnitSaved, kUnitSaved}));
    EXPECT_TRUE(errors.isEmpty());
}

// A unit the settings window added has no factor: saved as it is, the empty
// factor is refused as leaving the box refuses it, the box focused, nothing
// stored; passed through the factor box it becomes 0 and then stores.
TEST_F(UnitWindow, AShippedUnitWithoutAFactorIsNotSavedUntilItHasOne) {
    BRMTANIM* w = openUnits();
    clickRow(w->GRID1, rowOf(w->GRID1, "ADET", 1));
    EXPECT_EQ(w->TxtKg->text(), "");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{kUnitInvalid});
    EXPECT_EQ(keys::focusedName(), "TxtKg");
    EXPECT_EQ(rowsOf("SELECT Birim, CARPAN FROM BRM WHERE Birim = 'ADET'"), QStringList{"ADET|"});

    messages.clear();
    keys::focus(w->TxtBrm);
    EXPECT_EQ(w->TxtKg->text(), "0");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({kUnitInvalid, kUnitSaved}));
    EXPECT_EQ(rowsOf("SELECT Birim, CARPAN FROM BRM WHERE Birim = 'ADET'"), QStringList{"ADET|0"});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM BRM"), 6);
}

TEST_F(UnitWindow, DeleteAsksFirstAndLeavesTheDeletedUnitInTheEditor) {
    BRMTANIM* w = openUnits();
    // Nothing loaded: nothing to delete.
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({kUnitQuestion, "Kayıt Bulunamadı."}));

    clickRow(w->GRID1, rowOf(w->GRID1, "TON", 1));
    const QString tonId = w->ID->text();
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kUnitQuestion});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM BRM WHERE Birim = 'TON'"), 1);

    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({kUnitQuestion, "Silme İşlemi Tamamlandı."}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM BRM WHERE Birim = 'TON'"), 0);
    EXPECT_FALSE(column(w->GRID1, 1).contains("TON"));
    EXPECT_EQ(w->GRID1->TextMatrix(0, 1), "Birim Adı");
    EXPECT_EQ(w->GRID1->ColWidth(1), 1200);
    EXPECT_EQ(editorOf(w), QStringList({"", "TON", "1000"}));

    // "Kaydet" adds it back as a new unit.
    keys::click(w->BtnKyt);
    keys::settle();
    const QString newId = c().scalar("SELECT ID FROM BRM WHERE Birim = 'TON'").toString();
    EXPECT_NE(newId, tonId);
    EXPECT_EQ(w->ID->text(), newId);
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
