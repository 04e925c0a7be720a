// Two workstations on one voucher: desk A has it open from the list, desk B
// deletes it, cancels its VAT posting or saves it again without VAT, then desk
// A presses "Kaydet". Desk A's save is refused with the message and writes
// nothing: the voucher and the ledger stay as desk B left them (the tear-down
// checks they agree).
#include "support/twodesks.h"
#include "voucherwindows.h"

namespace {

using expenses::store::VoucherKind;

class TwoDesks : public VoucherWindows {
protected:
    // A voucher of 1.180,00 with 180,00 VAT of the window's kind, stored at
    // desk A and opened there from the list.
    expenses::ExpenseVoucherForm* opened(int k, expenses::store::SaveOutcome& stored) {
        const VoucherKind kind = k == 0 ? VoucherKind::Fuel : k == 1 ? VoucherKind::Vehicle : VoucherKind::Other;
        stored = expenses::store::saveExpenseVoucher(c(), voucher(kind, "1.180,00", "180,00", "18", "YTL", "F-1"));
        if (stored.refusal || !stored.vatEntry) return nullptr;
        expenses::ExpenseVoucherForm* w = openKind(k);
        if (!w) return nullptr;
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->DtBas->setValue(QDate(2009, 3, 1));
        w->DtBit->setValue(QDate(2009, 3, 31));
        keys::settle();
        VoucherWindows::clickRow(w->GRID1, 1);
        if (w->KytNo->text() != QString::number(stored.entry)) return nullptr;
        return w;
    }
};

const char* const kKinds[] = {"fuel", "vehicle", "other"};

}  // namespace

TEST_F(TwoDesks, AVoucherDeletedOrChangedAtAnotherDeskIsNotSavedOver) {
    const struct {
        const char* name;
        std::function<void(db::Connection&, VoucherKind, const expenses::store::SaveOutcome&)> deskB;
    } cases[] = {
        {"deletes it",
         [](db::Connection& b, VoucherKind kind, const expenses::store::SaveOutcome& s) {
             ASSERT_TRUE(expenses::store::deleteExpenseVoucher(b, kind, s.entry, s.vatEntry));
         }},
        {"cancels its VAT posting",
         [](db::Connection& b, VoucherKind, const expenses::store::SaveOutcome& s) {
             core::CancelPosting(b, *s.vatEntry);
         }},
        {"saves it again without VAT",
         [](db::Connection& b, VoucherKind kind, const expenses::store::SaveOutcome& s) {
             auto v = voucher(kind, "1.000,00", "0", "0", "YTL", "F-1");
             v.key = s.entry;
             v.vatKey = s.vatEntry;
             ASSERT_FALSE(expenses::store::saveExpenseVoucher(b, v).refusal);
         }},
    };
    postingGuard.allowSeparatePostings();   // desk B's writes and the stored voucher go straight through the stores
    for (int k = 0; k < 3; ++k)
        for (const auto& deskBDoes : cases) {
            SCOPED_TRACE(std::string(kKinds[k]) + ", desk B " + deskBDoes.name);
            closeAll();
            c().execute("DELETE FROM Masraf_H_Yd");
            expenses::store::SaveOutcome stored;
            expenses::ExpenseVoucherForm* w = opened(k, stored);
            ASSERT_NE(w, nullptr);
            // Desk A types the amount again as on the paper.
            keys::typeAndLeave(w->TxtTtr, "1180", w->TxtAck);
            DeskB deskB(folder.companyConnectionString("TEST"));
            deskB.run([&](db::Connection& b) {
                deskBDoes.deskB(b, k == 0 ? VoucherKind::Fuel : k == 1 ? VoucherKind::Vehicle : VoucherKind::Other, stored);
            });
            const QStringList before = ledger();
            messages.clear();
            errors.clear();
            save(w);
            EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            EXPECT_EQ(ledger(), before) << "desk A wrote over desk B";
            EXPECT_EQ(w->KytNo->text(), QString::number(stored.entry)) << "the voucher stays on screen";
        }
}

// A voucher without VAT open at desk A, saved again with VAT at desk B, then
// deleted at desk A: the delete takes the VAT posting desk B made with it, so
// no VAT stands for a voucher that is gone.
TEST_F(TwoDesks, ADeleteTakesTheVatAnotherDeskAdded) {
    postingGuard.allowSeparatePostings();   // the stored voucher and desk B's save go straight through the store
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        closeAll();
        const VoucherKind kind = k == 0 ? VoucherKind::Fuel : k == 1 ? VoucherKind::Vehicle : VoucherKind::Other;
        const QString doc = QStringLiteral("D-%1").arg(k);
        const auto stored = expenses::store::saveExpenseVoucher(c(), voucher(kind, "1.000,00", "0", "0", "YTL", doc));
        ASSERT_FALSE(stored.refusal);
        ASSERT_FALSE(stored.vatEntry);
        expenses::ExpenseVoucherForm* w = openKind(k);
        ASSERT_NE(w, nullptr);
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->DtBas->setValue(QDate(2009, 1, 1));
        keys::settle();
        w->DtBas->setValue(QDate(2009, 3, 1));
        w->DtBit->setValue(QDate(2009, 3, 31));
        keys::settle();
        VoucherWindows::clickRow(w->GRID1, VoucherWindows::rowOf(w->GRID1, doc, w->descriptor().documentColumn));
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        DeskB deskB(folder.companyConnectionString("TEST"));
        deskB.run([&](db::Connection& b) {
            auto v = voucher(kind, "1.180,00", "180,00", "18", "YTL", doc);
            v.key = stored.entry;
            ASSERT_FALSE(expenses::store::saveExpenseVoucher(b, v).refusal);
        });
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(countOf("SELECT COUNT(*) FROM Kayit k WHERE k.Sil = 0 AND k.Evrak_No = ?", {doc}), 0)
            << "nothing of the voucher stays live";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}
