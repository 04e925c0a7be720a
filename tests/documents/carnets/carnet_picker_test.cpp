// The carnet picker driven as a person: the search typed into the grid, Enter
// and Esc only listing again, "Tümünü Göster" from the next key, the dates; the
// pick going to the window that opened the picker (the mended fault), never to
// whichever is visible; and nothing written.
#include "documents/carnets/KARNELIST.h"
#include "documents/carnets/KARNETANIM.h"
#include "documentwindows.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/windows/shipments.h"

namespace {

class CarnetPicker : public DocumentWindows {
protected:
    void SetUp() override {
        add("K-100", "", "", "'2009-01-02'", "'2009-12-31'");
        add("K-200", "34 ABC 01", "", "NULL", "NULL");
        add("K-300", "", "34 DRS 02", "'2009-02-03'", "'2010-02-03'");
        add("X_1%", "", "", "'2009-01-02'", "'2009-12-31'");
        add("O'5", "", "", "'2009-01-02'", "'2009-12-31'");
    }
    void add(const QString& no, const QString& plate, const QString& trailer, const QString& from, const QString& to) {
        c().execute(QStringLiteral("INSERT INTO Karne_Tanim (Karne_No, Plaka, Dorse_Plaka, Bas_Trh, Bit_Trh) "
                                   "VALUES (?, ?, ?, %1, %2)").arg(from, to),
                    {no, plate, trailer});
    }
    KARNETANIM* openRegister() {
        logInWith(QStringLiteral("KARNETANIM"), 1, 1);
        pressOnDashboard(&MAIN::StyleButon8);
        return ui::forms().find<KARNETANIM>();
    }
    KARNELIST* listFrom(KARNETANIM* w) {
        keys::click(w->Command4);
        keys::settle();
        return ui::forms().find<KARNELIST>();
    }
    QStringList typeInto(KARNELIST* p, const QString& typed) {
        keys::focus(p->GRID1);
        keys::type(typed);
        keys::settle();
        return column(p->GRID1, 1);
    }
};

// The list open beside the register: a carnet saved there is listed at once,
// under the search and the tick as they stand.
TEST_F(CarnetPicker, ASaveInTheRegisterListsTheSavedCarnet) {
    KARNETANIM* w = openRegister();
    ASSERT_NE(w, nullptr);
    KARNELIST* p = listFrom(w);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(column(p->GRID1, 1), QStringList({"K-100", "X_1%", "O'5"}));
    keys::retype(w->TxtKrn, "K-900");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(column(p->GRID1, 1), QStringList({"K-100", "X_1%", "O'5", "K-900"}));
    // A narrowed list stays narrowed.
    EXPECT_EQ(typeInto(p, "k-"), QStringList({"K-100", "K-900"}));
    keys::click(w->BtnYeni);
    keys::retype(w->TxtKrn, "K-901");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(column(p->GRID1, 1), QStringList({"K-100", "K-900", "K-901"}));
}

TEST_F(CarnetPicker, TypingNarrowsAndBackspaceWidens) {
    KARNELIST* p = listFrom(openRegister());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isTopLevelForm());
    EXPECT_EQ(column(p->GRID1, 1), QStringList({"K-100", "X_1%", "O'5"}));
    EXPECT_EQ(typeInto(p, "k-1"), QStringList{"K-100"});
    EXPECT_EQ(p->TxtAra->text(), "k-1");
    keys::press(Qt::Key_Backspace);
    keys::press(Qt::Key_Backspace);
    keys::settle();
    EXPECT_EQ(p->TxtAra->text(), "k");
    EXPECT_EQ(column(p->GRID1, 1), QStringList{"K-100"});
    keys::press(Qt::Key_Backspace);
    keys::press(Qt::Key_Backspace);
    keys::settle();
    EXPECT_EQ(p->TxtAra->text(), "");
    EXPECT_EQ(column(p->GRID1, 1).size(), 3);
    // A quote is searched for; "_" and "%" stay wildcards.
    EXPECT_EQ(typeInto(p, "'"), QStringList{"O'5"});
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(typeInto(p, "_"), QStringList({"K-100", "X_1%", "O'5"}));
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

TEST_F(CarnetPicker, AllCountsFromTheNextKeyAndFindsPlates) {
    KARNELIST* p = listFrom(openRegister());
    ASSERT_NE(p, nullptr);
    keys::click(p->OpAll);
    keys::settle();
    EXPECT_EQ(column(p->GRID1, 1).size(), 3) << "not listed again at the click";
    EXPECT_EQ(typeInto(p, "34"), QStringList({"K-200", "K-300"}));
    keys::press(Qt::Key_Backspace);
    keys::press(Qt::Key_Backspace);
    keys::settle();
    EXPECT_EQ(column(p->GRID1, 1).size(), 5);
    // The dates as dd.mm.yyyy, empty for Null.
    const int k200 = rowOf(p->GRID1, "K-200", 1);
    const int k300 = rowOf(p->GRID1, "K-300", 1);
    EXPECT_EQ(p->GRID1->TextMatrix(k200, 2), "");
    EXPECT_EQ(p->GRID1->TextMatrix(k300, 2), "03.02.2009");
    EXPECT_EQ(p->GRID1->TextMatrix(k300, 3), "03.02.2010");
    EXPECT_EQ(p->GRID1->TextMatrix(k300, 5), "34 DRS 02");
}

TEST_F(CarnetPicker, EnterAndEscOnlyListAgain) {
    KARNETANIM* w = openRegister();
    KARNELIST* p = listFrom(w);
    ASSERT_NE(p, nullptr);
    typeInto(p, "K");
    c().execute("INSERT INTO Karne_Tanim (Karne_No) VALUES ('K-400')");
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(column(p->GRID1, 1), QStringList({"K-100", "K-400"}));
    EXPECT_EQ(p->TxtAra->text(), "K");
    c().execute("DELETE FROM Karne_Tanim WHERE Karne_No = 'K-400'");
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_EQ(column(p->GRID1, 1), QStringList({"K-100"}));
    EXPECT_TRUE(ui::forms().isLoaded<KARNELIST>());
    EXPECT_EQ(w->TxtKrn->text(), "");
}

// Opened by the register, the pick loads the carnet there even while the
// shipment window is open and visible (the mended fault).
TEST_F(CarnetPicker, ThePickGoesToTheWindowThatOpenedIt) {
    KARNETANIM* w = openRegister();
    ASSERT_NE(w, nullptr);
    setRight(QStringLiteral("SEFERTANIM"), 1, 1);
    SEFERTANIM* s = testshipments::openFromDashboard();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isVisible());
    const QStringList before = contentsOf(c());
    const QStringList config = contentsOf(folder.config());

    KARNELIST* p = listFrom(w);
    ASSERT_NE(p, nullptr);
    clickRow(p->GRID1, rowOf(p->GRID1, "K-100", 1));
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<KARNELIST>());
    EXPECT_EQ(w->TxtKrn->text(), "K-100");
    EXPECT_EQ(w->DtBit->text(), "31.12.2009");
    EXPECT_EQ(s->TxtIrs->text(), "");

    // From the shipment's carnet button the number goes into its carnet box.
    keys::click(s->Command5);
    keys::settle();
    p = ui::forms().find<KARNELIST>();
    ASSERT_NE(p, nullptr);
    clickRow(p->GRID1, rowOf(p->GRID1, "X_1%", 1));
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<KARNELIST>());
    EXPECT_EQ(s->TxtIrs->text(), "X_1%");
    EXPECT_EQ(w->TxtKrn->text(), "K-100");

    // Its caller closed meanwhile: the click changes nothing and the list stays.
    keys::click(w->Command4);
    keys::settle();
    p = ui::forms().find<KARNELIST>();
    ASSERT_NE(p, nullptr);
    ui::forms().unload<KARNETANIM>();
    keys::settle();
    clickRow(p->GRID1, 1);
    EXPECT_TRUE(ui::forms().isLoaded<KARNELIST>());
    EXPECT_EQ(s->TxtIrs->text(), "X_1%");
    ui::forms().unload<KARNELIST>();
    keys::settle();
    EXPECT_EQ(contentsOf(c()), before);
    EXPECT_EQ(contentsOf(folder.config()), config);
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

}  // namespace
