// The trip-expense editor typed at a person's pace: the VAT amount beside an
// unticked "KDV" shows the VAT the line will carry, none, not the split the
// greyed rate would give.
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace vattyping {

class HumanTypingVat : public WindowTest {
protected:
    HumanTypingVat() { logIn(); }
    ~HumanTypingVat() override {
        messages.showBoxes(false).agreeToAll();
        if (auto* w = ui::forms().find<SEFERTANIM>()) w->UnsavedChanges = 0;
    }
};

TEST_F(HumanTypingVat, AnUntickedVatShowsNoVatAmountAndTickingSplitsIt) {
    SEFERTANIM* w = testshipments::openFromDashboard();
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
}

}  // namespace vattyping
