// What a person typed into a voucher and has not saved is not dropped without a
// question: not by "Çıkış", the title bar, "Yeni" or a voucher clicked in the list.
#include "voucherwindows.h"

namespace {

class UnsavedVoucher : public VoucherWindows {
public:
    // One row in the other-expense window's list (it lists without a vehicle).
    void saveOtherVoucher(expenses::ExpenseVoucherForm* w) {
        w->CmbYkt->setText("HARCIRAH");
        keys::typeAndLeave(w->TxtTtr, "50", w->TxtAck);
        keys::click(w->BtnKyt);
        keys::settle();
    }
};

}  // namespace

TEST_F(UnsavedVoucher, EachWindowAsksBeforeItsExitDropsWhatWasTyped) {
    const struct {
        const char* window;
        std::function<expenses::ExpenseVoucherForm*(UnsavedVoucher*)> open;
        std::function<bool()> loaded;
    } windows[] = {
        {"YAKITALIM", [](UnsavedVoucher* t) { return t->open<YAKITALIM>(); },
         [] { return ui::forms().isLoaded<YAKITALIM>(); }},
        {"ARACGIDER", [](UnsavedVoucher* t) { return t->open<ARACGIDER>(); },
         [] { return ui::forms().isLoaded<ARACGIDER>(); }},
        {"GENELGIDER", [](UnsavedVoucher* t) { return t->open<GENELGIDER>(); },
         [] { return ui::forms().isLoaded<GENELGIDER>(); }},
    };
    for (const auto& win : windows) {
        SCOPED_TRACE(win.window);
        auto* w = win.open(this);
        ASSERT_NE(w, nullptr);
        // Filled by the program, and a plate typed to list its vouchers: the exit asks nothing.
        if (w->CmbPlk) keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
        keys::click(w->exitButton());
        keys::settle();
        EXPECT_FALSE(win.loaded());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" ; ").toStdString();

        w = win.open(this);
        ASSERT_NE(w, nullptr);
        keys::focus(w->TxtAck);
        keys::type("otoyol");
        keys::settle();
        messages.answer(ui::Answer::No);
        keys::click(w->exitButton());
        keys::settle();
        ASSERT_TRUE(win.loaded());
        EXPECT_EQ(w->TxtAck->text(), "otoyol");
        // The title bar's close asks the same; "Evet" drops the voucher.
        messages.answer(ui::Answer::Yes);
        w->subWindow()->close();
        keys::settle();
        EXPECT_FALSE(win.loaded());
        EXPECT_EQ(messages.texts(), QStringList(2, ui::Form::DefaultCloseQuestion));
        messages.clear();
    }
}

TEST_F(UnsavedVoucher, ASavedVoucherLeavesNothingToAskAndARefusedOneStillAsks) {
    auto* w = open<GENELGIDER>();
    ASSERT_NE(w, nullptr);
    keys::typeAndLeave(w->TxtTtr, "50", w->TxtAck);
    // No expense type: refused, the typed amount still unsaved.
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(countOf("SELECT COUNT(*) FROM Masraf_H_Yd"), 0);
    EXPECT_TRUE(w->hasUnsavedEdits());
    messages.clear();
    w->CmbYkt->setText("HARCIRAH");
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(countOf("SELECT COUNT(*) FROM Masraf_H_Yd"), 1);
    messages.clear();
    keys::click(w->exitButton());
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<GENELGIDER>());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" ; ").toStdString();
}

TEST_F(UnsavedVoucher, YeniAndAListedVoucherAskFirstAndNoKeepsTheTypedVoucher) {
    auto* w = open<GENELGIDER>();
    ASSERT_NE(w, nullptr);
    saveOtherVoucher(w);
    ASSERT_GE(w->GRID1->Rows(), 2);
    ASSERT_FALSE(w->GRID1->TextMatrix(1, 0).isEmpty());
    messages.clear();

    keys::focus(w->TxtAck);
    keys::type("yarım");
    keys::settle();
    messages.answer(ui::Answer::No);
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(w->TxtAck->text(), "yarım");
    messages.answer(ui::Answer::No);
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_EQ(w->TxtAck->text(), "yarım");
    EXPECT_TRUE(w->KytNo->text().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList({expenses::ExpenseVoucherForm::NewQuestion,
                                             expenses::ExpenseVoucherForm::LoadQuestion}));
    messages.clear();

    // "Evet" loads the listed voucher; shown by the program, it is not unsaved.
    messages.answer(ui::Answer::Yes);
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_FALSE(w->KytNo->text().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList({expenses::ExpenseVoucherForm::LoadQuestion}));
    messages.clear();
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_TRUE(w->KytNo->text().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" ; ").toStdString();
}
