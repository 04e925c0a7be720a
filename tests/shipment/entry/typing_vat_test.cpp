// The trip-expense editor typed at a person's pace: the VAT amount beside an
// unticked "KDV" shows the VAT the line will carry, none, not the split the
// greyed rate would give; ticked, the split shown is the one the save posts.
#include "platform/forms/forms.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/savefixture.h"

namespace vattyping {

class HumanTypingVat : public savefixture::SaveTest {
protected:
    ~HumanTypingVat() override {
        messages.showBoxes(false).agreeToAll();
        if (auto* w = ui::forms().find<SEFERTANIM>()) w->UnsavedChanges = 0;
    }
};

TEST_F(HumanTypingVat, AnUntickedVatShowsNoVatAmountAndTickingSplitsIt) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->TabKontrol1->setTab(1);
    keys::settle();
    ASSERT_NE(w->Check2->value(), 1);
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->TxtMsrfTtr).type("120").press(Qt::Key_Return).run();
    EXPECT_EQ(w->TxtMsrfTtr->text(), "120,00");
    EXPECT_FALSE(w->TxtKdvTtr->isEnabled());
    EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");

    // Ticked, the VAT at the rate 18 is split out of the amount.
    keys::Typist ticked;
    ticked.click(w->Check2).run();
    EXPECT_TRUE(w->TxtKdvTtr->isEnabled());
    EXPECT_EQ(w->TxtKdvTtr->text(), "18,31");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();

    // Its type and paper typed, added, and the shipment saved: the expense is
    // posted at 101,69 with 18,31 of VAT beside it.
    keys::Typist add;
    add.focus(w->CmbMasraf).type("OTOYOL").press(Qt::Key_Return).focus(w->TxtEvrNo).type("F-1");
    add.click(w->BtnEkleMsrf).run();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    ASSERT_FALSE(w->GRID2->TextMatrix(1, shipment::columns::grid2::Date).isEmpty());
    messages.showBoxes(false);
    header(w);
    w->TabKontrol1->setTab(0);
    keys::settle();
    addLine(w);
    save(w);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QVariant vatEntry = w->GRID2->TextMatrix(1, shipment::columns::grid2::VatEntry);
    const QVariant expenseEntry = w->GRID2->TextMatrix(1, shipment::columns::grid2::ExpenseEntry);
    const QString amount = QStringLiteral("SELECT printf('%.2f|%d', Tutar_Ytl, KDV) FROM Cari_H WHERE Kayit_No = ?");
    EXPECT_EQ(db().scalar(amount, {expenseEntry}).toString(), "101.69|0") << messages.texts().join('\n').toStdString();
    EXPECT_EQ(db().scalar(amount, {vatEntry}).toString(), "18.31|18");
}

}  // namespace vattyping
