// The driver-advance tab: the editor's field checks, its account list and the
// account-title check the fuel tab shares, picking a row of GRID3, "Ekle",
// "Yeni" and "Sil". Rows reach the ledger with the shipment's save; only
// deleting a saved row writes at once (its posting cancelled).
#include <algorithm>

#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/money.h"
#include "masterdata/accounts/store.h"
#include "platform/apperror.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_costs.h"

using namespace shipment::columns;

namespace shipment::advancelines {

bool knownCurrency(const QString& t) { return core::currencyOf(t).has_value(); }

double boxValue(const QString& text, const QString&) { return core::shownNumber(text); }

}  // namespace shipment::advancelines

namespace advancelines = shipment::advancelines;

void SEFERTANIM::connectAdvances() {
    CmbAv->onLostFocus = [this] { CmbAvCheck(); };
    CmbAvP->onLostFocus = [this] { CmbAvPCheck(); };
    TxtAv->onLostFocus = [this] { TxtAvCheck(); };
    CmbAvCr->setSorted(true);
    CmbAvCr->onGotFocus = [this] { fillAccountTitles(CmbAvCr); };
    CmbAvCr->setSuccessor(StyleButon7);
    CmbAvCr->onLostFocus = [this] { checkAccountTitle(CmbAvCr, QStringLiteral("SfrAVCr")); };
    GRID3->onClick = [this] { GRID3Click(); };
    GRID3->onMouseUp = [this](int, int, int, int) { GRID3->setFlexSelectionMode(1); };
    StyleButon7->onClick = [this] { StyleButon7Click(); };
    StyleButon12->onClick = [this] { StyleButon12Click(); };
    StyleButon8->onClick = [this] { StyleButon8Click(); };
}

// ---- field checks ---------------------------------------------------------------------------

void SEFERTANIM::CmbAvCheck() {
    const QString t = CmbAv->text();
    if (t == u"AVANS" || t == u"İADE") return;
    ui::msgBox(QStringLiteral("Lütfen İşlem Bilgisi Hatalı"));
    CmbAv->setText(QStringLiteral("AVANS"));
    CmbAv->setFocus(Qt::OtherFocusReason);
}

void SEFERTANIM::CmbAvPCheck() {
    if (!advancelines::knownCurrency(CmbAvP->text())) CmbAvP->setText(QStringLiteral("YTL"));
}

void SEFERTANIM::TxtAvCheck() {
    // In the local pattern whatever the currency: the row's own columns carry the currency's.
    const QString& pattern = core::formats().LocalAmountFormat;
    if (const auto n = text::parseNumber(TxtAv->text().trimmed())) {
        TxtAv->setText(text::formatNumber(core::roundToPattern(*n, pattern), pattern));
        return;
    }
    if (!TxtAv->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    TxtAv->setText(QStringLiteral("0"));
}

// ---- account titles -------------------------------------------------------------------------

void SEFERTANIM::fillAccountTitles(ui::ComboBox* box) {
    if (box->listCount() > 0) return;
    ui::Hourglass busy;
    QStringList titles;
    accounts::store::eachLiveCardTitle(core::companyDb(), [&titles](const QString& t) { titles << t; });
    // A sorted box (the advance's) sorts the batch once; the others keep the table's order.
    box->addItems(titles);
}

void SEFERTANIM::checkAccountTitle(ui::ComboBox* box, const QString& tag) {
    const QString typed = box->text();
    if (typed.trimmed().isEmpty()) return;
    // The title as typed, bound: an apostrophe is only a character.
    if (accounts::store::liveAccountWithTitle(core::companyDb(), typed)) return;
    handTitleOver(box, tag);
}

// ---- rows ---------------------------------------------------------------------------------

void SEFERTANIM::GRID3Click() {
    const int r = GRID3->Row();
    if (r < 1 || r >= GRID3->Rows()) return;
    const auto cell = [&](int col) { return GRID3->TextMatrix(r, col); };
    if (cell(grid3::Date).isEmpty()) return;
    const auto day = text::parseDate(cell(grid3::Date).trimmed());
    if (!day) throw AppError(err::TypeMismatch, QStringLiteral("Tarih olmayan hücre: %1").arg(cell(grid3::Date)));
    TxtRow3->setText(QString::number(r));
    setDateByProgram(DTAv, *day);
    CmbAv->setText(cell(grid3::Kind));
    const QString currency = cell(grid3::Currency);
    const auto cur = core::currencyOf(currency);
    if (cur == core::Currency::YTL)
        TxtAv->setText(cell(grid3::AmountYtl));
    else if (cur == core::Currency::USD)
        TxtAv->setText(cell(grid3::AmountUsd));
    else if (cur == core::Currency::EURO)
        TxtAv->setText(cell(grid3::AmountEuro));
    CmbAvP->setText(currency);
    // A company vehicle's advances are not charged to an account: the box keeps its text.
    if (!CompanyVehicle) CmbAvCr->setText(cell(grid3::Account));
}

void SEFERTANIM::StyleButon7Click() {
    if (!fullRights()) return;
    if (CmbAv->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen İşlem Türünü Giriniz"));
        CmbAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (TxtAv->text().isEmpty() || advancelines::boxValue(TxtAv->text(), QStringLiteral("tutar")) == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Bilgisini Giriniz"));
        TxtAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const auto no = core::amountRefusal(text::parseNumber(TxtAv->text().trimmed()))) {
        ui::msgBox(*no);
        TxtAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The currency as its own check leaves it, so every row has its amounts.
    CmbAvPCheck();
    const QString currency = CmbAvP->text();

    // The row and every value settled before a cell is written.
    int row = 0;
    const bool rewrite = !TxtRow3->text().isEmpty();
    if (rewrite) {
        bool ok = false;
        row = TxtRow3->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= GRID3->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID3 tablosunda %1. satır yok").arg(TxtRow3->text()));
    } else {
        row = freeRow(GRID3, grid3::Date);
    }
    const double a = advancelines::boxValue(TxtAv->text(), QStringLiteral("tutar"));
    const core::NumberFormats& f = core::formats();
    double ytl = a, usd = 0, euro = 0;
    const auto cur = core::currencyOf(currency);
    if (cur == core::Currency::USD) {
        ytl = a * advancelines::boxValue(TxtDvz1Kur->text(), QStringLiteral("USD kuru"));
        usd = a;
    } else if (cur == core::Currency::EURO) {
        ytl = a * advancelines::boxValue(TxtDvz2Kur->text(), QStringLiteral("EURO kuru"));
        euro = a;
    }
    const auto amount = [](double v, const QString& pattern) {
        return text::formatNumber(core::roundToPattern(v, pattern), pattern);
    };

    if (!rewrite) GRID3->setTextMatrix(row, grid3::Entry, QString());
    GRID3->setTextMatrix(row, grid3::Date, text::displayDate(DTAv->value()));
    GRID3->setTextMatrix(row, grid3::Kind, CmbAv->text());
    GRID3->setTextMatrix(row, grid3::AmountYtl, amount(ytl, f.LocalAmountFormat));
    GRID3->setTextMatrix(row, grid3::AmountUsd, amount(usd, f.Currency1AmountFormat));
    GRID3->setTextMatrix(row, grid3::AmountEuro, amount(euro, f.Currency2AmountFormat));
    GRID3->setTextMatrix(row, grid3::Currency, currency);
    GRID3->setTextMatrix(row, grid3::Account, CmbAvCr->text());
    UnsavedChanges = 1;

    StyleButon12Click();
    MSRFHSP();
}

void SEFERTANIM::StyleButon12Click() {
    TxtRow3->setText(QString());
    setWorkDate(DTAv);
    CmbAv->setText(QStringLiteral("AVANS"));
    TxtAv->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
    CmbAvP->setText(QStringLiteral("YTL"));
}

void SEFERTANIM::StyleButon8Click() {
    if (!fullRights()) return;
    if (TxtRow3->text().isEmpty()) return;
    bool ok = false;
    const int r = TxtRow3->text().trimmed().toInt(&ok);
    if (!ok || r < 1 || r >= GRID3->Rows() || GRID3->TextMatrix(r, grid3::Date).isEmpty()) return;
    // A saved row's posting is cancelled first; a refusal is reported and the row stays.
    const QString entry = GRID3->TextMatrix(r, grid3::Entry).trimmed();
    if (!entry.isEmpty()) {
        bool isNumber = false;
        const qint64 n = entry.toLongLong(&isNumber);
        if (!isNumber) throw AppError(err::TypeMismatch, QStringLiteral("Kayıt numarası olmayan hücre: %1").arg(entry));
        // The basis changes only with a committed removal.
        if (!core::saveShowingRefusals(
                this, [&] { ShownBasis = shipment::store::cancelAdvance(core::companyDb(), n, &ShownBasis); }))
            return;
    }
    if (GRID3->Rows() > 2) {
        GRID3->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        GRID3->setRow(std::min(r, GRID3->Rows() - 1));
    } else {
        // The last slot is kept, emptied and laid out again.
        for (int col = 0; col < GRID3->Cols(); ++col) GRID3->setTextMatrix(r, col, QString());
        GRD3DZN();
    }
    TxtRow3->setText(QString());
    MSRFHSP();
}
