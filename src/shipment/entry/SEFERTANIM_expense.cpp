// The expense editor's number and document boxes: the gross amount with its
// VAT split, the VAT amount with the rate worked back, litres, kilometres, the
// document number, and "Yeni Masraf".
#include "core/money.h"
#include "core/formats.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"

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

void SEFERTANIM::connectExpenseFields() {
    TxtEvrNo->setSuccessor(CmbEvrTur);
    TxtLt->setSuccessor(TxtMsrfTtr);
    TxtMsrfTtr->setSuccessor(CmbPrBrm);
    // The VAT amount hands on to the city and sends it an Enter of its own.
    TxtKdvTtr->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        CmbYer2->setFocus(Qt::OtherFocusReason);
        ui::postKey(nullptr, Qt::Key_Return);
    };
    TxtLt->onLostFocus = [this] { litresLeft(); };
    TxtMsrfTtr->onLostFocus = [this] { expenseAmountLeft(); };
    TxtKdvTtr->onLostFocus = [this] { vatAmountLeft(); };
    TxtKm->onLostFocus = [this] { kmLeft(); };
    StyleButon5->onClick = [this] { StyleButon5Click(); };
}

void SEFERTANIM::expenseAmountLeft() {
    // The split runs whatever the VAT switch says: the rate box decides.
    try {
        selectCurrencyFormat(CmbPrBrm->text());
        const QString& pattern = core::formats().CurrentFormat;
        const double amount = core::roundToPattern(expensefields::readNumber(TxtMsrfTtr->text()), pattern);
        TxtMsrfTtr->setText(text::formatNumber(amount, pattern));
        const double rate = core::roundToPattern(expensefields::readNumber(CmbKdv->text()), pattern);
        CmbKdv->setText(text::formatNumber(rate, pattern));
        TxtKdvTtr->setText(text::formatNumber(amount - amount / (1 + rate / 100), pattern));
    } catch (const expensefields::NoNumber&) {
        if (!TxtMsrfTtr->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
        TxtMsrfTtr->setText(QStringLiteral("0"));
    }
}

void SEFERTANIM::vatAmountLeft() {
    const auto vat = text::parseNumber(TxtKdvTtr->text().trimmed());
    if (!vat) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz."));
        TxtKdvTtr->setText(text::formatNumber(0, expensefields::kTwoDecimals));
        return;
    }
    const double shown = core::roundToPattern(*vat, expensefields::kTwoDecimals);
    TxtKdvTtr->setText(text::formatNumber(shown, expensefields::kTwoDecimals));
    // Without a readable amount, or with no net left, the rate stays as it is.
    const auto amount = text::parseNumber(TxtMsrfTtr->text().trimmed());
    if (!amount) return;
    const double net = *amount - shown;
    if (net == 0) return;
    CmbKdv->setText(text::formatNumber(shown * 100 / net, expensefields::kTwoDecimals));
}

void SEFERTANIM::litresLeft() {
    if (const auto n = text::parseNumber(TxtLt->text().trimmed())) {
        // Out of bounds: said now and kept as typed; "Ekle" refuses it at the box.
        if (!expensefields::countable(*n)) {
            ui::msgBox(expensefields::kLitresRefused);
            return;
        }
        TxtLt->setText(expensefields::plain(*n));
        return;
    }
    if (!TxtLt->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    TxtLt->setText(QStringLiteral("0"));
}

void SEFERTANIM::kmLeft() {
    if (const auto n = text::parseNumber(TxtKm->text().trimmed())) {
        if (!expensefields::countable(*n)) {
            ui::msgBox(expensefields::kKmRefused);
            return;
        }
        TxtKm->setText(expensefields::plain(*n));
        return;
    }
    ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
    TxtKm->setText(QStringLiteral("0"));
}

void SEFERTANIM::StyleButon5Click() {
    for (ui::ComboBox* combo : {CmbMasraf, CmbAlFrm}) combo->setText(QString());
    for (ui::TextBox* box : {TxtEvrNo, TxtMsrfTtr, static_cast<ui::TextBox*>(TxtRow2), TxtLt}) box->setText(QString());
    TxtKdvTtr->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
    Check2->setValue(0);
}
