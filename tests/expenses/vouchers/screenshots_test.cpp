// Pictures of the three voucher windows for the documentation, taken only when
// DRAVONIK_SCREENSHOT_DIR names a folder (under a virtual display).
#include "voucherwindows.h"

#include "expenses/vouchers/store.h"

namespace {

// Fills the company database with nine vouchers, three of each kind, through the store rather than
// by typing, then opens the three windows one after another, narrows the list by plate where it
// can, and saves a picture of each. The vouchers must be in before the first window opens.
class VoucherScreenshots : public VoucherWindows {};

TEST_F(VoucherScreenshots, Screenshots) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    // An unset variable and an empty one both read as an empty string, so either skips the test
    // before it logs in or stores anything.
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    logIn();
    const QDate today = ui::WorkDate();
    int day = 1;
    for (const auto kind : {expenses::store::VoucherKind::Fuel, expenses::store::VoucherKind::Vehicle,
                            expenses::store::VoucherKind::Other})
        for (const char* gross : {"1.180", "590", "2.360"}) {
            expenses::store::ExpenseVoucher v;
            v.kind = kind;
            v.plate = "34 ABC 01";
            v.expenseType = kind == expenses::store::VoucherKind::Fuel      ? "MAZOT"
                            : kind == expenses::store::VoucherKind::Vehicle ? "LASTİK"
                                                                            : "KIRTASİYE";
            v.supplier = "ADA PETROL";
            v.gross = gross;
            v.vatAmount = "0";
            v.vatRate = "0";
            v.currency = "YTL";
            v.usdRate = v.euroRate = "0";
            // Reads day before the date line below increments it, so odometer and date advance
            // together: the first voucher has 100900 km on the 1st, the ninth 108100 km on the
            // 9th.
            v.km = QString::number(100000 + 900 * day);
            v.litres = "400";
            v.date = v.dueDate = QDate(today.year(), today.month(), std::min(day++, today.daysInMonth()));
            ASSERT_FALSE(expenses::store::saveExpenseVoucher(core::companyDb(), v).refusal);
        }
    frame->showMaximized();
    keys::settle();
    const struct {
        const char* code;
        const char* file;
    } shots[] = {{"YAKITALIM", "expense-fuel.png"}, {"ARACGIDER", "expense-vehicle.png"}, {"GENELGIDER", "expense-other.png"}};
    for (const auto& shot : shots) {
        auto* f = dynamic_cast<expenses::ExpenseVoucherForm*>(ui::forms().open(QLatin1String(shot.code)));
        // The cast gives null for a form of another type as well as for none, so the test stops
        // here before f is used.
        ASSERT_NE(f, nullptr) << shot.code;
        keys::settle();
        // CmbPlk is null in a window without a plate box; the plate typed is the one the vouchers
        // were stored with.
        if (f->CmbPlk) {
            keys::typeAndLeave(f->CmbPlk, "34 ABC 01", f->TxtAck);
            f->FILTRELE();
        }
        keys::settle();
        f->subWindow()->grab().save(dir + u'/' + QLatin1String(shot.file));
        f->unload();
        keys::settle();
    }
}

}  // namespace
