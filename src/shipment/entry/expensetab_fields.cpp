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
    w.TxtEvrNo->setSuccessor(w.CmbEvrTur);
    w.TxtLt->setSuccessor(w.TxtMsrfTtr);
    w.TxtMsrfTtr->setSuccessor(w.CmbPrBrm);
    // The VAT amount hands on to the city and sends it an Enter of its own.
    w.TxtKdvTtr->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        w.CmbYer2->setFocus(Qt::OtherFocusReason);
        ui::postKey(nullptr, Qt::Key_Return);
    };
    w.TxtLt->onLostFocus = [this] { litresLeft(); };
    w.TxtMsrfTtr->onLostFocus = [this] { expenseAmountLeft(); };
    w.TxtKdvTtr->onLostFocus = [this] { vatAmountLeft(); };
    w.TxtKm->onLostFocus = [this] { kmLeft(); };
    w.StyleButon5->onClick = [this] { StyleButon5Click(); };
}

void ExpenseTab::expenseAmountLeft() {
    // The split runs whatever the VAT switch says: the rate box decides.
    try {
        w.Lines.selectCurrencyFormat(w.CmbPrBrm->text());
        const QString& pattern = core::formats().CurrentFormat;
        const double amount = core::roundToPattern(expensefields::readNumber(w.TxtMsrfTtr->text()), pattern);
        w.TxtMsrfTtr->setText(text::formatNumber(amount, pattern));
        const double rate = core::roundToPattern(expensefields::readNumber(w.CmbKdv->text()), pattern);
        w.CmbKdv->setText(text::formatNumber(rate, pattern));
        w.TxtKdvTtr->setText(text::formatNumber(amount - amount / (1 + rate / 100), pattern));
    } catch (const expensefields::NoNumber&) {
        if (!w.TxtMsrfTtr->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
        w.TxtMsrfTtr->setText(QStringLiteral("0"));
    }
}

void ExpenseTab::vatAmountLeft() {
    const auto vat = text::parseNumber(w.TxtKdvTtr->text().trimmed());
    if (!vat) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz."));
        w.TxtKdvTtr->setText(text::formatNumber(0, expensefields::kTwoDecimals));
        return;
    }
    const double shown = core::roundToPattern(*vat, expensefields::kTwoDecimals);
    w.TxtKdvTtr->setText(text::formatNumber(shown, expensefields::kTwoDecimals));
    // Without a readable amount, or with no net left, the rate stays as it is.
    const auto amount = text::parseNumber(w.TxtMsrfTtr->text().trimmed());
    if (!amount) return;
    const double net = *amount - shown;
    if (net == 0) return;
    w.CmbKdv->setText(text::formatNumber(shown * 100 / net, expensefields::kTwoDecimals));
}

void ExpenseTab::litresLeft() {
    if (const auto n = text::parseNumber(w.TxtLt->text().trimmed())) {
        // Out of bounds: said now and kept as typed; "Ekle" refuses it at the box.
        if (!expensefields::countable(*n)) {
            ui::msgBox(expensefields::kLitresRefused);
            return;
        }
        w.TxtLt->setText(expensefields::plain(*n));
        return;
    }
    if (!w.TxtLt->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    w.TxtLt->setText(QStringLiteral("0"));
}

void ExpenseTab::kmLeft() {
    if (const auto n = text::parseNumber(w.TxtKm->text().trimmed())) {
        if (!expensefields::countable(*n)) {
            ui::msgBox(expensefields::kKmRefused);
            return;
        }
        w.TxtKm->setText(expensefields::plain(*n));
        return;
    }
    ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
    w.TxtKm->setText(QStringLiteral("0"));
}

void ExpenseTab::StyleButon5Click() {
    for (ui::ComboBox* combo : {w.CmbMasraf, w.CmbAlFrm}) combo->setText(QString());
    for (ui::TextBox* box : {w.TxtEvrNo, w.TxtMsrfTtr, static_cast<ui::TextBox*>(w.TxtRow2), w.TxtLt}) box->setText(QString());
    w.TxtKdvTtr->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
    w.Check2->setValue(0);
}
