// The boxes of a voucher that reach the ledger or its row refuse what cannot
// stand on paper before anything is written: km, litres and the shipment
// number holding no number, a negative one or one past the limit, a shipment
// that does not exist, a document type that is not one, a VAT box that holds
// no number, a VAT off net x rate by more than 1,00. Each refusal names its
// box and puts the focus there.
#include "voucherwindows.h"

#include "expenses/vouchers/store.h"

namespace {

class VoucherDoor : public VoucherWindows {
public:
    // The fuel window with its required fields: 118,00 YTL at 18 % VAT (18,00).
    expenses::ExpenseVoucherForm* filled() {
        closeAll();
        keys::settle();
        expenses::ExpenseVoucherForm* w = open<YAKITALIM>();
        if (!w) return nullptr;
        w->CmbPlk->setText("34 ABC 01");
        w->CmbYkt->setText(items(w->CmbYkt).value(0));
        keys::typeAndLeave(w->TxtTtr, "118", w->TxtAck);
        if (w->Check2->value() != 1) keys::click(w->Check2);
        keys::settle();
        messages.clear();
        errors.clear();
        return w;
    }
};

}  // namespace

TEST_F(VoucherDoor, ABoxThatCannotStandOnPaperIsRefusedAtItsBox) {
    struct Case {
        const char* box;
        const char* typed;
        const char* said;
    };
    const char* const invalid = "Lütfen Geçerli Değer Giriniz.";
    const Case cases[] = {
        {"TxtKm", "-1", invalid},
        {"TxtKm", "abc", invalid},
        {"TxtKm", "1234567890123456789012345678901234567890", invalid},
        {"TxtLt", "-1", invalid},
        {"TxtLt", "çok", invalid},
        {"SfrNo", "-1", invalid},
        {"SfrNo", "abc", invalid},
        {"SfrNo", "1,5", invalid},
        {"SfrNo", "999", "Sefer Bilgisi Bulunamadı."},
        {"CmbEvrTur", "abc", invalid},
        {"CmbEvrTur", "77   YOK", invalid},
        {"TxtKdvTtr", "30,00", "KDV Tutarı KDV Oranı İle Uyuşmuyor. Lütfen Kontrol Ediniz."},
        {"TxtKdvTtr", "", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " \"" + k.typed + "\"");
        expenses::ExpenseVoucherForm* w = filled();
        ASSERT_NE(w, nullptr);
        auto* box = w->findChild<QWidget*>(QString::fromLatin1(k.box));
        ASSERT_NE(box, nullptr);
        // Written as a stored voucher's load leaves it: no leaving step runs.
        if (auto* t = dynamic_cast<ui::TextBox*>(box)) t->setText(QString::fromUtf8(k.typed));
        else if (auto* c = dynamic_cast<ui::ComboBox*>(box)) c->setText(QString::fromUtf8(k.typed));
        const QStringList before = ledger();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(k.said)});
        EXPECT_EQ(keys::focused(), box);
        EXPECT_EQ(ledger(), before);
        EXPECT_EQ(w->TxtEvr->text(), "");   // no number drawn
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// Through the store without a window: a VAT within 1,00 of net x rate passes
// (the supplier's own rounding), one beyond it does not.
TEST_F(VoucherDoor, TheVatIsHeldAgainstNetTimesRate) {
    ASSERT_NE(open<GENELGIDER>(), nullptr);
    postingGuard.allowSeparatePostings();   // several saves straight through the store
    struct Case { const char* vat; bool passes; };
    // 1.180,00 at 18 %: 180,00; 180,80 and 179,20 are within 1,00 of their
    // net x rate, 181,00 and 0,00 are not, "abc" is no number.
    for (const Case& k : {Case{"180,80", true}, Case{"179,20", true}, Case{"181,00", false}, Case{"0,00", false},
                          Case{"abc", false}}) {
        SCOPED_TRACE(k.vat);
        const auto v = voucher(expenses::store::VoucherKind::Other, "1.180,00", QString::fromUtf8(k.vat), "18");
        const QStringList before = ledger();
        const auto out = expenses::store::saveExpenseVoucher(c(), v);
        EXPECT_EQ(!out.refusal, k.passes);
        if (out.refusal) {
            EXPECT_EQ(out.refusal->field, "TxtKdvTtr");
            EXPECT_EQ(ledger(), before);
        }
    }
}
