// The money boxes of a voucher: the gross amount (VAT included), the VAT tick,
// the rate, the VAT amount worked out of the gross or the rate worked back from
// a typed VAT amount, and the km and litre readings. Each step catches its own
// failure, shows its own message (wordings differ on purpose) and resets the box
// it names; none of them reaches the error reporter. A reset gross or rate takes
// the VAT amount with it to zero, so that no VAT stands beside a gross of 0.
#include "core/money.h"
#include "core/formats.h"
#include "expenses/vouchers/voucherform.h"
#include "platform/text/format.h"

namespace expenses {

namespace voucheramounts {

struct NotANumber {};

double read(const QString& text) {
    const auto n = core::shownNumberIfAny(text);
    if (!n) throw NotANumber{};
    return *n;
}

QString shown(double value, const QString& pattern) {
    return text::formatNumber(core::roundToPattern(value, pattern), pattern);
}

// The shortest decimal text of a number, without grouping (18 for 18,00; 1250 for 1.250).
QString plain(double value) { return text::format(QVariant(value), {}); }

const QString kTwoDecimals = QStringLiteral("###,##0.00");

// The VAT contained in a gross amount at a rate in percent.
double vatOf(double gross, double rate) {
    if (rate == -100) throw NotANumber{};
    return gross - gross / (rate / 100 + 1);
}

}  // namespace voucheramounts

namespace va = voucheramounts;

void ExpenseVoucherForm::connectAmounts() {
    Check2->onClick = [this] { Check2Click(); };
    TxtTtr->onLostFocus = [this] { grossLeft(); };
    CmbPrBrm->onLostFocus = [this] { currencyLeft(); };
    TxtKdvTtr->onLostFocus = [this] { vatAmountLeft(); };
    if (kind() != store::VoucherKind::Other) CmbKdv->onLostFocus = [this] { rateLeft(); };
    if (TxtKm) TxtKm->onLostFocus = [this] { readingLeft(TxtKm, kind() == store::VoucherKind::Vehicle); };
    if (TxtLt) TxtLt->onLostFocus = [this] { readingLeft(TxtLt, false); };
}

void ExpenseVoucherForm::SelectVoucherAmountFormat() {
    core::NumberFormats& f = core::formats();
    const auto currency = core::currencyOf(CmbPrBrm->text());
    if (currency == core::Currency::YTL) f.CurrentFormat = f.LocalAmountFormat;
    else if (currency == core::Currency::USD) f.CurrentFormat = f.Currency1AmountFormat;
    else if (currency == core::Currency::EURO) f.CurrentFormat = f.Currency2AmountFormat;
}

void ExpenseVoucherForm::Check2Click() {
    SelectVoucherAmountFormat();
    const QString pattern = core::formats().CurrentFormat;
    if (Check2->value() != 1) {
        CmbKdv->setEnabled(false);
        TxtKdvTtr->setEnabled(false);
        CmbKdv->setText(QStringLiteral("0"));
        TxtKdvTtr->setText(va::shown(0, pattern));
        return;
    }
    CmbKdv->setEnabled(true);
    TxtKdvTtr->setEnabled(true);
    // The vehicle window's Enter reaches "Kdv İşle" before "Tutar": there an
    // empty amount is the amount still to come, as in the other window.
    const bool amountToCome = kind() == store::VoucherKind::Vehicle && TxtTtr->text().trimmed().isEmpty();
    if (amountToCome || grossAskedFor()) {
        // Ticked before the amount: the tick holds, the VAT follows the amount
        // when it is typed and left.
        CmbKdv->setText(va::plain(18));
        TxtKdvTtr->setText(va::shown(0, pattern));
        return;
    }
    try {
        TxtTtr->setText(va::shown(va::read(TxtTtr->text()), pattern));
        CmbKdv->setText(va::plain(18));
        const double gross = va::read(TxtTtr->text());
        TxtKdvTtr->setText(va::shown(va::vatOf(gross, va::read(CmbKdv->text())), pattern));
    } catch (const va::NotANumber&) {
        ui::msgBox(QStringLiteral("Lütfen Sayısal Değer Giriniz"));
        TxtTtr->setText(va::shown(0, pattern));
        CmbKdv->setText(QStringLiteral("18"));
        TxtKdvTtr->setText(va::shown(0, pattern));
    }
}

// The other-expense window keeps what the clerk typed in "Tutar": an empty box
// is left empty, a text that is no number stays to be corrected, and the
// message names the box and puts the focus there. True when it was not a number.
bool ExpenseVoucherForm::grossAskedFor(bool emptyIsFine) {
    if (kind() != store::VoucherKind::Other || core::shownNumberIfAny(TxtTtr->text())) return false;
    const bool empty = TxtTtr->text().trimmed().isEmpty();
    TxtKdvTtr->setText(va::shown(0, core::formats().CurrentFormat));
    if (empty && emptyIsFine) return true;
    // Said once per text: leaving the box again for "Kaydet" leaves it to the save.
    if (emptyIsFine && TxtTtr->text() == grossQueried_) return true;
    grossQueried_ = TxtTtr->text();
    ui::msgBox(empty ? QStringLiteral("Lütfen Tutarı Giriniz") : *core::amountRefusal(std::nullopt));
    TxtTtr->setFocus(Qt::OtherFocusReason);
    return true;
}

void ExpenseVoucherForm::grossLeft() {
    SelectVoucherAmountFormat();
    const QString pattern = core::formats().CurrentFormat;
    if (grossAskedFor(true)) return;
    if (kind() == store::VoucherKind::Other && Check2->value() == 1 && !core::shownNumberIfAny(CmbKdv->text())) {
        // A rate that is no number does not take the amount typed with it.
        ui::msgBox(*core::vatRateRefusal(std::nullopt));
        TxtTtr->setText(va::shown(va::read(TxtTtr->text()), pattern));
        TxtKdvTtr->setText(va::shown(0, pattern));
        CmbKdv->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        TxtTtr->setText(va::shown(va::read(TxtTtr->text()), pattern));
        if (Check2->value() == 1) {
            const double gross = va::read(TxtTtr->text());
            TxtKdvTtr->setText(va::shown(va::vatOf(gross, va::read(CmbKdv->text())), pattern));
        } else {
            TxtKdvTtr->setText(va::shown(0, pattern));
        }
    } catch (const va::NotANumber&) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz"));
        TxtTtr->setText(QStringLiteral("0"));
        TxtKdvTtr->setText(va::shown(0, pattern));
    }
}

void ExpenseVoucherForm::currencyLeft() {
    SelectVoucherAmountFormat();
    if (grossAskedFor(true)) return;
    try {
        TxtTtr->setText(va::shown(va::read(TxtTtr->text()), core::formats().CurrentFormat));
    } catch (const va::NotANumber&) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz"));
        TxtTtr->setText(QStringLiteral("0"));
        TxtKdvTtr->setText(va::shown(0, core::formats().CurrentFormat));
    }
}

void ExpenseVoucherForm::vatAmountLeft() {
    const auto vat = text::parseNumber(TxtKdvTtr->text().trimmed());
    if (!vat) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz."));
        TxtKdvTtr->setText(va::shown(0, va::kTwoDecimals));
        return;
    }
    TxtKdvTtr->setText(va::shown(*vat, va::kTwoDecimals));
    // Without a readable gross amount, or with no net left, the rate stays as it is.
    const auto gross = text::parseNumber(TxtTtr->text().trimmed());
    const auto v = text::parseNumber(TxtKdvTtr->text().trimmed());
    if (!gross || !v) return;
    const double net = *gross - *v;
    if (net == 0) return;
    CmbKdv->setText(va::shown(*v * 100 / net, va::kTwoDecimals));
}

void ExpenseVoucherForm::rateLeft() {
    SelectVoucherAmountFormat();
    const QString pattern = core::formats().CurrentFormat;
    if (kind() == store::VoucherKind::Vehicle) {
        // The tick's step for its present state, the rate kept.
        if (Check2->value() != 1) {
            Check2Click();
            return;
        }
        CmbKdv->setEnabled(true);
        TxtKdvTtr->setEnabled(true);
        try {
            const double rate = va::read(CmbKdv->text());
            CmbKdv->setText(va::plain(rate));
            TxtTtr->setText(va::shown(va::read(TxtTtr->text()), pattern));
            const double gross = va::read(TxtTtr->text());
            TxtKdvTtr->setText(va::shown(va::vatOf(gross, rate), pattern));
        } catch (const va::NotANumber&) {
            ui::msgBox(QStringLiteral("Lütfen Sayısal Değer Giriniz"));
            TxtTtr->setText(va::shown(0, pattern));
            CmbKdv->setText(QStringLiteral("18"));
            TxtKdvTtr->setText(va::shown(0, pattern));
        }
        return;
    }
    try {
        const double rate = va::read(CmbKdv->text());
        CmbKdv->setText(va::plain(rate));
        const double gross = va::read(TxtTtr->text());
        TxtKdvTtr->setText(va::shown(va::vatOf(gross, rate), pattern));
    } catch (const va::NotANumber&) {
        if (!CmbKdv->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
        CmbKdv->setText(QStringLiteral("0"));
        TxtKdvTtr->setText(va::shown(0, pattern));
    }
}

void ExpenseVoucherForm::readingLeft(ui::TextBox* box, bool messageWhenEmpty) {
    if (const auto n = text::parseNumber(box->text().trimmed())) {
        box->setText(va::plain(*n));
        return;
    }
    if (!box->text().isEmpty() || messageWhenEmpty) ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz"));
    box->setText(QStringLiteral("0"));
}

}  // namespace expenses
