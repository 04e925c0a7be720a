// The money boxes as a person types: the VAT tick splitting the gross amount,
// the gross, currency, VAT amount and rate boxes left, and the readings.
#include "voucherwindows.h"

namespace {

// Adds two helpers to the shared window fixture: a click on the VAT box and a reading of the
// messages that also empties them, so a check can cover just the steps since the last one.
class VoucherAmounts : public VoucherWindows {
public:
    // Each window opened afresh with full rights.
    static void tick(expenses::ExpenseVoucherForm* w) {
        // A click toggles the box, so successive calls on one window alternate between ticked and
        // unticked; tests must count them.
        keys::click(w->Check2);
        keys::settle();
    }
    QStringList said() {
        const QStringList t = messages.texts();
        // Cleared after copying, otherwise a message from an earlier step would turn up in a later
        // comparison.
        messages.clear();
        return t;
    }
};

// The position is the window number passed to openKind, so the order must stay fuel, vehicle,
// other.
const char* const kNames[] = {"fuel", "vehicle", "other"};

TEST_F(VoucherAmounts, TheTickSplitsTheVatOutOfTheGrossAmountAndSetsTheRateTo18Again) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kNames[k]);
        auto* w = openKind(k);
        ASSERT_NE(w, nullptr);
        keys::typeAndLeave(w->TxtTtr, "118", w->TxtAck);
        EXPECT_EQ(w->TxtTtr->text(), "118,00");
        EXPECT_EQ(w->TxtKdvTtr->text(), "0,00") << "the tick unset: leaving the gross zeroes the VAT";
        tick(w);
        EXPECT_EQ(w->TxtTtr->text(), "118,00");
        EXPECT_EQ(w->CmbKdv->text(), "18");
        // The gross includes the VAT: 118 * 18 / 118 = 18, leaving a net of 100.
        EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
        EXPECT_TRUE(w->CmbKdv->isEnabled());
        EXPECT_TRUE(w->TxtKdvTtr->isEnabled());
        // A rate other than 18 is put in before unticking, so the 18 found after the next tick
        // proves a reset rather than a remembered value.
        w->CmbKdv->setText("8");
        tick(w);
        EXPECT_EQ(w->CmbKdv->text(), "0");
        EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");
        EXPECT_FALSE(w->CmbKdv->isEnabled());
        tick(w);
        EXPECT_EQ(w->CmbKdv->text(), "18");
        EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
        // A gross with three decimals is rounded first and the VAT worked from that.
        tick(w);
        // Set directly instead of typed and left, so the rounding seen below comes from the tick
        // and not from leaving the box.
        w->TxtTtr->setText("118,456");
        tick(w);
        EXPECT_EQ(w->TxtTtr->text(), "118,46");
        // 118.46 * 18 / 118 = 18.0702, shown as 18,07.
        EXPECT_EQ(w->TxtKdvTtr->text(), "18,07");
        EXPECT_TRUE(said().isEmpty());
    }
}

TEST_F(VoucherAmounts, BoxesThatHoldNoNumberAreResetWithTheirOwnMessages) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kNames[k]);
        auto* w = openKind(k);
        ASSERT_NE(w, nullptr);
        // Ticking with an empty gross. The other window asks for the amount
        // by its box and leaves it empty (HumanTypingOtherExpenses); the
        // vehicle window, whose Enter reaches the tick before the amount,
        // takes the tick and leaves the amount to come.
        const bool other = k == 2, vehicle = k == 1;
        // A leftover amount, so that the 0,00 expected after the tick shows a real reset.
        w->TxtKdvTtr->setText("5,00");
        tick(w);
        EXPECT_EQ(said(), vehicle ? QStringList()
                                  : QStringList({other ? "Lütfen Tutarı Giriniz" : "Lütfen Sayısal Değer Giriniz"}));
        EXPECT_EQ(w->TxtTtr->text(), other || vehicle ? "" : "0,00");
        EXPECT_EQ(w->CmbKdv->text(), "18");
        EXPECT_EQ(w->TxtKdvTtr->text(), "0,00") << "no VAT beside a gross of 0";
        // Leaving an empty gross, and the currency while the gross is empty.
        keys::typeAndLeave(w->TxtTtr, "", w->TxtAck);
        EXPECT_EQ(said(), other ? QStringList() : QStringList({"Lütfen Geçerli Kayıt Giriniz"}));
        EXPECT_EQ(w->TxtTtr->text(), other ? "" : "0");
        // Emptied without entering the box, so the visit to the currency box is what brings the
        // second message.
        w->TxtTtr->setText("");
        keys::focus(w->CmbPrBrm);
        keys::focus(w->TxtAck);
        keys::settle();
        EXPECT_EQ(said(), other ? QStringList() : QStringList({"Lütfen Geçerli Kayıt Giriniz"}));
        EXPECT_EQ(w->TxtTtr->text(), other ? "" : "0");
        // The VAT amount: equal to the gross keeps the rate, larger gives a negative one, text is reset.
        keys::typeAndLeave(w->TxtTtr, "118", w->TxtAck);
        keys::typeAndLeave(w->TxtKdvTtr, "18", w->TxtAck);
        EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
        // The rate is worked back from the amounts: 18 over a net of 118 - 18 = 100 gives 18, now
        // written with two decimals.
        EXPECT_EQ(w->CmbKdv->text(), "18,00");
        keys::typeAndLeave(w->TxtKdvTtr, "118", w->TxtAck);
        EXPECT_EQ(w->CmbKdv->text(), "18,00") << "no net left: the rate stays";
        keys::typeAndLeave(w->TxtKdvTtr, "236", w->TxtAck);
        // The net is 118 - 236 = -118, and 236 / -118 * 100 = -200.
        EXPECT_EQ(w->CmbKdv->text(), "-200,00");
        keys::typeAndLeave(w->TxtKdvTtr, "abc", w->TxtAck);
        // This text ends in a full stop, unlike the one for the gross; the comparison is exact.
        EXPECT_EQ(said(), QStringList({"Lütfen Geçerli Kayıt Giriniz."}));
        EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");
    }
}

TEST_F(VoucherAmounts, TheRateBoxStepsOfTheFuelAndVehicleWindows) {
    auto* y = openKind(0);
    ASSERT_NE(y, nullptr);
    keys::typeAndLeave(y->TxtTtr, "100", y->TxtAck);
    tick(y);
    keys::typeAndLeave(y->CmbKdv, "8", y->TxtAck);
    // 100 is the gross, so the VAT is 100 * 8 / 108 = 7.407, rounded to 7,41.
    EXPECT_EQ(y->TxtKdvTtr->text(), "7,41");
    EXPECT_TRUE(said().isEmpty());
    keys::typeAndLeave(y->CmbKdv, "", y->TxtAck);
    EXPECT_TRUE(said().isEmpty()) << "an emptied rate box is reset silently";
    EXPECT_EQ(y->CmbKdv->text(), "0");
    y->TxtTtr->setText("");
    // The rate itself is a valid number here; it is refused because the gross is empty.
    keys::typeAndLeave(y->CmbKdv, "18", y->TxtAck);
    EXPECT_EQ(said(), QStringList({"Lütfen Geçerli Değer Giriniz"}));
    EXPECT_EQ(y->CmbKdv->text(), "0");

    auto* a = openKind(1);
    ASSERT_NE(a, nullptr);
    keys::typeAndLeave(a->TxtTtr, "118", a->TxtAck);
    tick(a);
    keys::typeAndLeave(a->CmbKdv, "x", a->TxtAck);
    EXPECT_EQ(said(), QStringList({"Lütfen Sayısal Değer Giriniz"}));
    EXPECT_EQ(a->TxtTtr->text(), "0,00") << "a rate that is no number clears the gross too";
    // Bad text brings the rate back to 18, whereas the emptied box of the fuel window went to 0.
    EXPECT_EQ(a->CmbKdv->text(), "18");
}

TEST_F(VoucherAmounts, ReadingsBecomePlainNumbers) {
    // One typed reading: the window number, the object name of the box, the text before and after
    // leaving it, and the messages expected, an empty list meaning silence.
    struct Case {
        int window;
        const char* box;
        QString typed, shown;
        QStringList message;
    };
    // The dot groups thousands and the comma marks decimals, so 1.250 becomes 1250 and 45,50 loses
    // only its trailing zero. An empty km box becomes 0 in both windows, but only the vehicle
    // window reports it.
    const QList<Case> cases = {
        {0, "TxtKm", "1.250", "1250", {}},
        {0, "TxtKm", "", "0", {}},
        {0, "TxtKm", "abc", "0", {"Lütfen Geçerli Kayıt Giriniz"}},
        {0, "TxtLt", "", "0", {}},
        {0, "TxtLt", "45,50", "45,5", {}},
        {1, "TxtKm", "", "0", {"Lütfen Geçerli Kayıt Giriniz"}},
        {1, "TxtKm", "1.250", "1250", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(kNames[k.window]) + " " + k.box + " '" + k.typed.toStdString() + "'");
        auto* w = openKind(k.window);
        ASSERT_NE(w, nullptr);
        auto* box = w->findChild<ui::TextBox*>(k.box);
        // Stops the test if no text box has that name, before the pointer is used.
        ASSERT_NE(box, nullptr);
        keys::typeAndLeave(box, k.typed, w->TxtAck);
        EXPECT_EQ(box->text(), k.shown);
        EXPECT_EQ(said(), k.message);
    }
}

TEST_F(VoucherAmounts, AUsdGrossIsShownInTheUsdPattern) {
    c().execute("UPDATE PARATANIM SET DVZ1TUTARKURUS = 0");
    auto* w = openKind(0);
    ASSERT_NE(w, nullptr);
    // Loaded again after the update and before any amount is typed, so that the boxes format with
    // the changed setting.
    core::LoadNumberFormats(c());
    // The currency is set before the gross, since leaving the gross already formats it.
    w->CmbPrBrm->setText("USD");
    keys::typeAndLeave(w->TxtTtr, "1180", w->TxtAck);
    tick(w);
    EXPECT_EQ(w->TxtTtr->text(), "1.180");
    // 1180 * 18 / 118 = 180, without decimals like the gross.
    EXPECT_EQ(w->TxtKdvTtr->text(), "180");
    keys::typeAndLeave(w->TxtKdvTtr, "180", w->TxtAck);
    // Leaving the VAT box by hand writes two decimals even for USD, unlike the amount filled in by
    // the tick.
    EXPECT_EQ(w->TxtKdvTtr->text(), "180,00");
}

}  // namespace
