// The expense editor's number and document boxes: the gross amount with its
// VAT split, the VAT amount with the rate worked back, litres, kilometres, the
// document number, and "Yeni Masraf".
#include "core/money.h"
#include "core/formats.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"

using shipment::entry::ExpenseTab;

namespace shipment::expensefields {

struct NoNumber {};

double readNumber(const QString& text) {
    const auto n = core::shownNumberIfAny(text);
    if (!n) throw NoNumber{};
    return *n;
}

QString plain(double value) { return text::format(QVariant(value), {}); }

const QString kTwoDecimals = QStringLiteral("###,##0.00");

// Litres and kilometres: from 0 and within the one limit of quantities.
const QString kLitresRefused = QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.");
const QString kKmRefused = QStringLiteral("Km Geçersiz. Lütfen Kontrol Ediniz.");
bool countable(double n) { return !core::sizeRefusal(n); }

}  // namespace shipment::expensefields

namespace expensefields = shipment::expensefields;

void ExpenseTab::connectExpenseFields() {
    ctl.TxtEvrNo->setSuccessor(ctl.CmbEvrTur);
    ctl.TxtLt->setSuccessor(ctl.TxtMsrfTtr);
    ctl.TxtMsrfTtr->setSuccessor(ctl.CmbPrBrm);
    // The VAT amount hands on to the city and sends it an Enter of its own.
    ctl.TxtKdvTtr->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        ctl.CmbYer2->setFocus(Qt::OtherFocusReason);
        ui::postKey(nullptr, Qt::Key_Return);
    };
    ctl.TxtLt->onLostFocus = [this] { litresLeft(); };
    ctl.TxtMsrfTtr->onLostFocus = [this] { expenseAmountLeft(); };
    ctl.TxtKdvTtr->onLostFocus = [this] { vatAmountLeft(); };
    ctl.TxtKm->onLostFocus = [this] { kmLeft(); };
    ctl.StyleButon5->onClick = [this] { StyleButon5Click(); };
}

void ExpenseTab::expenseAmountLeft() {
    // The split runs while the VAT can be had (ticked, or its box open): the rate box decides.
    try {
        w.Lines.selectCurrencyFormat(ctl.CmbPrBrm->text());
        const QString& pattern = core::formats().CurrentFormat;
        const double amount = core::roundToPattern(expensefields::readNumber(ctl.TxtMsrfTtr->text()), pattern);
        ctl.TxtMsrfTtr->setText(text::formatNumber(amount, pattern));
        const double rate = core::roundToPattern(expensefields::readNumber(ctl.CmbKdv->text()), pattern);
        ctl.CmbKdv->setText(text::formatNumber(rate, pattern));
        // A VAT amount greyed beside an unticked "KDV" is posted as none: it
        // shows none, not the split the rate box would give once ticked.
        const bool noVat = ctl.Check2->value() != 1 && !ctl.TxtKdvTtr->isEnabled();
        const double vat = noVat ? 0 : amount - amount / (1 + rate / 100);
        ctl.TxtKdvTtr->setText(text::formatNumber(vat, pattern));
    } catch (const expensefields::NoNumber&) {
        if (!ctl.TxtMsrfTtr->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
        ctl.TxtMsrfTtr->setText(QStringLiteral("0"));
    }
}

void ExpenseTab::vatAmountLeft() {
    const auto vat = text::parseNumber(ctl.TxtKdvTtr->text().trimmed());
    if (!vat) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz."));
        ctl.TxtKdvTtr->setText(text::formatNumber(0, expensefields::kTwoDecimals));
        return;
    }
    const double shown = core::roundToPattern(*vat, expensefields::kTwoDecimals);
    ctl.TxtKdvTtr->setText(text::formatNumber(shown, expensefields::kTwoDecimals));
    // Without a readable amount, or with no net left, the rate stays as it is.
    const auto amount = text::parseNumber(ctl.TxtMsrfTtr->text().trimmed());
    if (!amount) return;
    const double net = *amount - shown;
    if (net == 0) return;
    ctl.CmbKdv->setText(text::formatNumber(shown * 100 / net, expensefields::kTwoDecimals));
}

void ExpenseTab::litresLeft() {
    if (const auto n = text::parseNumber(ctl.TxtLt->text().trimmed())) {
        // Out of bounds: said now and kept as typed; "Ekle" refuses it at the box.
        if (!expensefields::countable(*n)) {
            ui::msgBox(expensefields::kLitresRefused);
            return;
        }
        ctl.TxtLt->setText(expensefields::plain(*n));
        return;
    }
    if (!ctl.TxtLt->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    ctl.TxtLt->setText(QStringLiteral("0"));
}

void ExpenseTab::kmLeft() {
    if (const auto n = text::parseNumber(ctl.TxtKm->text().trimmed())) {
        if (!expensefields::countable(*n)) {
            ui::msgBox(expensefields::kKmRefused);
            return;
        }
        ctl.TxtKm->setText(expensefields::plain(*n));
        return;
    }
    ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
    ctl.TxtKm->setText(QStringLiteral("0"));
}

void ExpenseTab::StyleButon5Click() {
    for (ui::ComboBox* combo : {ctl.CmbMasraf, ctl.CmbAlFrm}) combo->setText(QString());
    for (ui::TextBox* box : {ctl.TxtEvrNo, ctl.TxtMsrfTtr, static_cast<ui::TextBox*>(ctl.TxtRow2), ctl.TxtLt}) box->setText(QString());
    ctl.TxtKdvTtr->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
    ctl.Check2->setValue(0);
}
