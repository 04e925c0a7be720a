// The boxes of a voucher that reach the ledger or its row refuse what cannot
// stand on paper before anything is written: km, litres and the shipment
// number holding no number, a negative one or one past the limit, a shipment
// that does not exist, a document type that is not one, a VAT box that holds
// no number or one not below the gross. Each refusal names its box and puts
// the focus there.
#include "voucherwindows.h"

#include "expenses/vouchers/store.h"
#include "platform/text/format.h"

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
        {"TxtKdvTtr", "118,00", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz."},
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

// Through the store without a window: the VAT is posted as the paper gives
// it, whatever rate it works back to (a receipt that mixes rates, a supplier's
// own rounding, an exempt receipt ticked with 0,00); only a VAT that is no
// number, below 0 or not below the gross is refused.
TEST_F(VoucherDoor, TheVatIsPostedAsTypedWithinItsBounds) {
    ASSERT_NE(open<GENELGIDER>(), nullptr);
    postingGuard.allowSeparatePostings();   // several saves straight through the store
    struct Case {
        const char *gross, *vat, *rate;
        bool passes;
        double postedVat;
    };
    const Case cases[] = {
        {"1.180,00", "180,80", "18", true, 180.80},
        {"1.180,00", "181,00", "18", true, 181.00},
        {"1.180,00", "0,00", "18", true, 0},
        {"123.000,00", "18.000,00", "17,14", true, 18000},     // 8 % and 18 % lines on one receipt
        {"224.691,36", "24.691,36", "12,35", true, 24691.36},
        {"1.180,00", "abc", "18", false, 0},
        {"1.180,00", "-1,00", "18", false, 0},
        {"1.180,00", "1.180,00", "18", false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.gross) + " / " + k.vat);
        const auto v = voucher(expenses::store::VoucherKind::Other, QString::fromUtf8(k.gross),
                               QString::fromUtf8(k.vat), QString::fromUtf8(k.rate));
        const QStringList before = ledger();
        const auto out = expenses::store::saveExpenseVoucher(c(), v);
        EXPECT_EQ(!out.refusal, k.passes);
        if (out.refusal) {
            EXPECT_EQ(out.refusal->field, expenses::store::field::VatAmount);
            EXPECT_EQ(ledger(), before);
            continue;
        }
        ASSERT_TRUE(out.vatEntry);
        const auto vat = c().scalar("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?", {*out.vatEntry});
        EXPECT_DOUBLE_EQ(vat.toDouble(), k.postedVat);
        const auto expense = c().scalar("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?", {out.entry});
        EXPECT_NEAR(expense.toDouble() + vat.toDouble(), text::parseNumber(QString::fromUtf8(k.gross)).value(), 1e-6)
            << "the supplier is owed the gross";
    }
}
