// "Diğer Masraflar" typed at a person's pace: the VAT tick clicked before the
// amount asks for the amount by its box and keeps the tick; nothing the clerk
// typed becomes 0 unseen.
#include "support/platform/typist.h"
#include "voucherwindows.h"

namespace {

class HumanTypingOtherExpenses : public VoucherWindows {
protected:
    ~HumanTypingOtherExpenses() override { messages.showBoxes(false); }
};

}  // namespace

TEST_F(HumanTypingOtherExpenses, TheVatTickBeforeTheAmountAsksForTheAmountByItsBox) {
    auto* w = static_cast<GENELGIDER*>(openKind(2));
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.type("HARCIRAH").press(Qt::Key_Return).type("yol").press(Qt::Key_Return).type("E1").press(Qt::Key_Return);
    t.press(Qt::Key_Return).press(Qt::Key_Return);   // "Evrak Türü" and "Cari Adı" as they stand
    t.then([&] { EXPECT_EQ(keys::focusedName(), "TxtTtr"); });
    t.click(w->Check2);
    t.then([&] {
        EXPECT_EQ(messages.texts(), QStringList{"Lütfen Tutarı Giriniz"});
        EXPECT_EQ(w->TxtTtr->text(), "") << "the empty amount is not made 0";
    });
    t.press(Qt::Key_Return);   // the message's OK
    t.then([&] { EXPECT_EQ(keys::focusedName(), "TxtTtr"); });
    t.type("118").press(Qt::Key_Return);
    t.then([&] {
        EXPECT_EQ(w->Check2->value(), 1);
        EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
    });
    t.click(w->BtnKyt).press(Qt::Key_Return);
    t.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Tutarı Giriniz", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No ORDER BY k.Kayit_No"),
              QStringList({"100", "18"}));
}

// The amount is kept whatever else is wrong: a text that is no number stays
// to be corrected, and a rate emptied beside the tick does not take the amount;
// mended in its box, the voucher is saved with the amount kept.
TEST_F(HumanTypingOtherExpenses, AnAmountLeftIsKeptAndTheBoxAtFaultNamed) {
    const struct {
        const char* name;
        bool tickFirst;
        QString rate, typed, said, kept, focus;
        QString mend;          // typed over the box at fault
        QStringList stored;    // the money lines afterwards, this voucher's last
    } cases[] = {
        {"no number", false, "0", "12a", "Tutar Geçersiz. Lütfen Kontrol Ediniz.", "12a", "TxtTtr", "118", {"118"}},
        {"rate emptied", true, "", "118", "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", "118,00", "CmbKdv", "18",
         {"118", "100", "18"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto* w = static_cast<GENELGIDER*>(openKind(2));
        ASSERT_NE(w, nullptr);
        if (k.tickFirst) {
            keys::typeAndLeave(w->TxtTtr, "1", w->TxtAck);
            keys::click(w->Check2);
            keys::settle();
        }
        w->CmbKdv->setText(k.rate);
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        t.focus(w->TxtTtr).press(Qt::Key_A, Qt::ControlModifier).type(k.typed).focus(w->TxtAck);
        t.press(Qt::Key_Return);   // the message's OK
        t.run();
        messages.showBoxes(false);
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_EQ(w->TxtTtr->text(), k.kept);
        EXPECT_EQ(keys::focusedName(), k.focus);

        // Mended where the focus waits, the type typed and "Kaydet": the
        // amount kept is the one saved, beside the voucher saved before.
        messages.clear();
        messages.showBoxes();
        keys::Typist save;
        save.press(Qt::Key_A, Qt::ControlModifier).type(k.mend);
        // The rate typed does not work the VAT out by itself here: the amount's
        // Enter does, as the clerk confirms it.
        if (k.tickFirst) save.focus(w->TxtTtr).press(Qt::Key_Return);
        save.focus(w->CmbYkt).type("HARCIRAH");
        save.then([&] { EXPECT_EQ(w->TxtKdvTtr->text(), k.tickFirst ? "18,00" : "0,00"); });
        save.click(w->BtnKyt).press(Qt::Key_Return).run();
        messages.showBoxes(false);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << save.into().toStdString();
        EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
                         "ORDER BY k.Kayit_No"),
                  k.stored);
    }
}
