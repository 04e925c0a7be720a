// The voucher windows typed at a person's pace: each key sent when the one
// before it has been handled, messages shown as real boxes that the next keys
// meet (support/platform/typist.h).
#include "support/platform/typist.h"
#include "voucherwindows.h"

namespace vouchertyping {

class HumanTyping : public VoucherWindows {
protected:
    ~HumanTyping() override { messages.showBoxes(false); }
    // A fuel voucher of the plate already in the books, for the list.
    void fuelVoucherOf(const QString& plate, const QString& doc) {
        auto v = voucher(expenses::store::VoucherKind::Fuel, "59", "9", "18", "YTL", doc);
        v.plate = plate;
        v.date = v.dueDate = ui::WorkDate();
        v.litres = "50";
        ASSERT_FALSE(expenses::store::saveExpenseVoucher(c(), v).refusal);
    }
};

// Each window opens (menu, full rights: "Yeni" pressed for the clerk) on the
// field a voucher starts with, so the first keys typed land there.
TEST_F(HumanTyping, TheVoucherWindowsOpenOnTheirFirstField) {
    const struct {
        int window;
        QString typed, into;
    } cases[] = {
        {0, "34 ABC 01", "CmbPlk=34 ABC 01"},
        {1, "34 ABC 01", "CmbPlk=34 ABC 01"},
        {2, "MAZOT", "CmbYkt=MAZOT"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.window);
        expenses::ExpenseVoucherForm* w = openKind(k.window);
        ASSERT_NE(w, nullptr);
        messages.showBoxes();
        keys::Typist t;
        t.type(k.typed).run();
        messages.showBoxes(false);
        EXPECT_EQ(t.into(), k.into);
        EXPECT_EQ(messages.count(), 0);
    }
}

// A plate typed and Enter lists the vehicle's vouchers as a pick from the
// list does. After "Kaydet" the plate, its list and the grid's titles stay,
// nothing asks for a vehicle, and no VAT stands beside the emptied amount.
TEST_F(HumanTyping, TheFuelWindowKeepsItsVehicleAndListAfterKaydet) {
    YAKITALIM* w = static_cast<YAKITALIM*>(openKind(0));
    ASSERT_NE(w, nullptr);
    fuelVoucherOf("34 ABC 01", "A1");
    const QStringList titles = headers(w->GRID1);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbPlk).type("34 ABC 01").press(Qt::Key_Return).run();
    EXPECT_EQ(column(w->GRID1, 0), QStringList{"A1"});
    EXPECT_EQ(t.into(), "CmbPlk=[focus CmbPlk]34 ABC 01[Enter]");
    EXPECT_EQ(keys::focusedName(), "CmbYkt");

    keys::Typist voucher;
    voucher.type("MAZOT").press(Qt::Key_Return).type("100").press(Qt::Key_Return).type("118").press(Qt::Key_Return);
    voucher.then([&] { EXPECT_FALSE(w->TxtKdvTtr->text().isEmpty()); });
    voucher.press(Qt::Key_Return).type("ikmal").press(Qt::Key_Return).type("B2").press(Qt::Key_Return);
    // "Evrak Türü" as it stands, "Kdv İşle" ticked, "Sefer No." as it stands,
    // then "Km.", whose Enter saves.
    voucher.press(Qt::Key_Return).press(Qt::Key_Space).press(Qt::Key_Return).press(Qt::Key_Return);
    voucher.type("1000").press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(w->CmbPlk->text(), "34 ABC 01");
    EXPECT_EQ(headers(w->GRID1), titles);
    EXPECT_EQ(column(w->GRID1, 0).size(), 2);
    EXPECT_TRUE(column(w->GRID1, 0).contains("B2"));
    EXPECT_EQ(w->TxtTtr->text(), "");
    EXPECT_EQ(w->TxtKdvTtr->text(), "");
    EXPECT_EQ(w->Check2->value(), 0) << "the VAT tick went with the voucher saved";
    EXPECT_EQ(keys::focusedName(), "CmbPlk");
    // Stored as typed, beside the vehicle's earlier voucher: 118,00 ticked
    // for VAT is 100,00 of cost and 18,00 of VAT.
    EXPECT_EQ(rowsOf("SELECT k.Evrak_No, m.Miktar, m.Km, m.Aciklama, ch.Tutar_Ytl FROM Masraf_H_Yd m "
                     "JOIN Kayit k ON k.Kayit_No = m.Kayit_No JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No "
                     "WHERE k.Evrak_No = 'B2'"),
              QStringList{"B2|100|1000|ikmal|100"});
    EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl FROM Masraf_H_Yd m JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No "
                     "JOIN Kayit k ON k.Kayit_No = m.Kayit_No WHERE k.Evrak_No = 'B2'"),
              QStringList{"18"});

    // Another plate typed over it lists that vehicle's vouchers: none.
    messages.clear();
    keys::Typist other;
    other.focus(w->CmbPlk).type("34 DRS 02").press(Qt::Key_Return).run();
    EXPECT_EQ(column(w->GRID1, 0), QStringList{""});
    EXPECT_EQ(headers(w->GRID1), titles);
    EXPECT_EQ(messages.count(), 0);
}

// "Diğer Masraflar": the account's title completes as typed, and an account
// that names no card is refused naming its box, the focus back in it; after
// a save no VAT stays beside the emptied amount, and the voucher is stored on
// the account completed.
TEST_F(HumanTyping, TheOtherExpensesAccountCompletesAndIsRefusedByName) {
    card("320-01-004", "TRANSİT LOJİSTİK", 320, 0);
    GENELGIDER* w = static_cast<GENELGIDER*>(openKind(2));
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->CmbAlFrm).type("Transit").press(Qt::Key_Tab).run();
    EXPECT_EQ(w->CmbAlFrm->text(), "TRANSİT LOJİSTİK");

    keys::Typist refused;
    // Type, description, number, paper's type and account as they stand, then the amount.
    refused.focus(w->CmbYkt).type("HARCIRAH").press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return);
    refused.press(Qt::Key_Return).press(Qt::Key_Return).type("100").press(Qt::Key_Return).press(Qt::Key_Return);
    refused.focus(w->CmbAlFrm).type("YOKSUL").click(w->BtnKyt).press(Qt::Key_Return).type("TRA").run();
    EXPECT_EQ(messages.texts(), QStringList{"Cari Adı Kutusundaki Hesap Bulunamadı."});
    EXPECT_EQ(keys::focusedName(), "CmbAlFrm");
    EXPECT_EQ(w->CmbAlFrm->text(), "TRANSİT LOJİSTİK");

    // With VAT at 18 the save leaves neither the amount nor its VAT.
    messages.clear();
    keys::Typist saved;
    saved.click(w->Check2).focus(w->CmbKdv).press(Qt::Key_A, Qt::ControlModifier).type("18");
    saved.focus(w->TxtTtr).press(Qt::Key_A, Qt::ControlModifier).type("118").focus(w->TxtAck);
    saved.then([&] { EXPECT_EQ(w->TxtKdvTtr->text(), "18,00"); });
    saved.click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(w->TxtTtr->text(), "");
    EXPECT_EQ(w->TxtKdvTtr->text(), "");
    EXPECT_EQ(keys::focusedName(), "CmbYkt");
    // Stored on the account completed, never on the one refused: 100,00 of
    // cost and 18,00 of VAT.
    EXPECT_EQ(rowsOf("SELECT k.A_Hs || '-' || k.A_MID, ch.Tutar_Ytl FROM Masraf_H_Yd m "
                     "JOIN Kayit k ON k.Kayit_No = m.Kayit_No JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No"),
              QStringList{"320-320-01-004|100"});
    EXPECT_EQ(rowsOf("SELECT ch.Tutar_Ytl, ch.KDV FROM Masraf_H_Yd m JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No"),
              QStringList{"18|18"});
}

// A type that names nothing in the window's list ("MOT" beside MAZOT and
// MADENİ YAĞ, "Tra" among the other expenses) is said when the box is left,
// the focus kept there; one that begins an item (its completion cut by
// Backspace) is completed to it; and none is saved as typed, not even a type
// of another window's list.
TEST_F(HumanTyping, AnExpenseTypeThatNamesNothingIsSaidWhenTheBoxIsLeft) {
    const struct {
        int window;
        const char* typed;
        int backspaces;
        QStringList said;
        const char* left;   // the box's text once left
    } cases[] = {
        {0, "MOT", 0, {"Masraf Tanımı Bulunamadı."}, "MOT"},
        {2, "Tra", 0, {"Masraf Tanımı Bulunamadı."}, "Tra"},
        {0, "LASTİK", 0, {"Masraf Tanımı Bulunamadı."}, "LASTİK"},   // a vehicle expense in the fuel window
        {2, "kı", 1, {}, "KIRTASİYE"},                                // "KIRTASİY" left
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.window) + " " + k.typed);
        expenses::ExpenseVoucherForm* w = openKind(k.window);
        ASSERT_NE(w, nullptr);
        messages.showBoxes();
        keys::Typist t;
        t.focus(w->CmbYkt).type(QString::fromUtf8(k.typed));
        for (int i = 0; i < k.backspaces; ++i) t.press(Qt::Key_Backspace);
        t.press(Qt::Key_Return);
        if (!k.said.isEmpty()) t.press(Qt::Key_Return);   // the message's OK
        t.run();
        messages.showBoxes(false);
        EXPECT_EQ(messages.texts(), k.said) << t.into().toStdString();
        EXPECT_EQ(w->CmbYkt->text(), QString::fromUtf8(k.left));
        if (!k.said.isEmpty()) { EXPECT_EQ(keys::focusedName(), "CmbYkt"); }
        if (k.said.isEmpty()) continue;
        // "Kaydet" pressed all the same: refused, nothing written.
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->TxtTtr->setText("100");
        w->TxtKdvTtr->setText("0,00");
        const QStringList before = ledger();
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"Masraf Tanımı Bulunamadı."});
        EXPECT_EQ(ledger(), before);
    }
}

}  // namespace vouchertyping
