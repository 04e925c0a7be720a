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

using shipment::entry::AdvanceTab;

using namespace shipment::columns;

namespace shipment::advancelines {

bool knownCurrency(const QString& t) { return core::currencyOf(t).has_value(); }

double boxValue(const QString& text, const QString&) { return core::shownNumber(text); }

}  // namespace shipment::advancelines

namespace advancelines = shipment::advancelines;

void AdvanceTab::connectAdvances() {
    w.CmbAv->onLostFocus = [this] { CmbAvCheck(); };
    w.CmbAvP->onLostFocus = [this] { CmbAvPCheck(); };
    w.TxtAv->onLostFocus = [this] { TxtAvCheck(); };
    w.CmbAvCr->setSorted(true);
    w.CmbAvCr->onGotFocus = [this] { fillAccountTitles(w.CmbAvCr); };
    w.CmbAvCr->setSuccessor(w.StyleButon7);
    w.CmbAvCr->onLostFocus = [this] { checkAccountTitle(w.CmbAvCr, QStringLiteral("SfrAVCr")); };
    w.GRID3->onClick = [this] { GRID3Click(); };
    w.GRID3->onMouseUp = [this](int, int, int, int) { w.GRID3->setFlexSelectionMode(1); };
    w.StyleButon7->onClick = [this] { StyleButon7Click(); };
    w.StyleButon12->onClick = [this] { StyleButon12Click(); };
    w.StyleButon8->onClick = [this] { StyleButon8Click(); };
}

// ---- field checks ---------------------------------------------------------------------------

void AdvanceTab::CmbAvCheck() {
    const QString t = w.CmbAv->text();
    if (t == u"AVANS" || t == u"İADE") return;
    ui::msgBox(QStringLiteral("Lütfen İşlem Bilgisi Hatalı"));
    w.CmbAv->setText(QStringLiteral("AVANS"));
    w.CmbAv->setFocus(Qt::OtherFocusReason);
}

void AdvanceTab::CmbAvPCheck() {
    if (!advancelines::knownCurrency(w.CmbAvP->text())) w.CmbAvP->setText(QStringLiteral("YTL"));
}

void AdvanceTab::TxtAvCheck() {
    // In the local pattern whatever the currency: the row's own columns carry the currency's.
    const QString& pattern = core::formats().LocalAmountFormat;
    if (const auto n = text::parseNumber(w.TxtAv->text().trimmed())) {
        w.TxtAv->setText(text::formatNumber(core::roundToPattern(*n, pattern), pattern));
        return;
    }
    if (!w.TxtAv->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    w.TxtAv->setText(QStringLiteral("0"));
}

// ---- account titles -------------------------------------------------------------------------

void AdvanceTab::fillAccountTitles(ui::ComboBox* box) {
    if (box->listCount() > 0) return;
    ui::Hourglass busy;
    QStringList titles;
    accounts::store::eachLiveCardTitle(core::companyDb(), [&titles](const QString& t) { titles << t; });
    // A sorted box (the advance's) sorts the batch once; the others keep the table's order.
    box->addItems(titles);
}

void AdvanceTab::checkAccountTitle(ui::ComboBox* box, const QString& tag) {
    const QString typed = box->text();
    if (typed.trimmed().isEmpty()) return;
    // The title as typed, bound: an apostrophe is only a character.
    if (accounts::store::liveAccountWithTitle(core::companyDb(), typed)) return;
    w.Head.handTitleOver(box, tag);
}

// ---- rows ---------------------------------------------------------------------------------

void AdvanceTab::GRID3Click() {
    const int r = w.GRID3->Row();
    if (r < 1 || r >= w.GRID3->Rows()) return;
    const auto cell = [&](int col) { return w.GRID3->TextMatrix(r, col); };
    if (cell(grid3::Date).isEmpty()) return;
    const auto day = text::parseDate(cell(grid3::Date).trimmed());
    if (!day) throw AppError(err::TypeMismatch, QStringLiteral("Tarih olmayan hücre: %1").arg(cell(grid3::Date)));
    w.TxtRow3->setText(QString::number(r));
    w.setDateByProgram(w.DTAv, *day);
    w.CmbAv->setText(cell(grid3::Kind));
    const QString currency = cell(grid3::Currency);
    const auto cur = core::currencyOf(currency);
    if (cur == core::Currency::YTL)
        w.TxtAv->setText(cell(grid3::AmountYtl));
    else if (cur == core::Currency::USD)
        w.TxtAv->setText(cell(grid3::AmountUsd));
    else if (cur == core::Currency::EURO)
        w.TxtAv->setText(cell(grid3::AmountEuro));
    w.CmbAvP->setText(currency);
    // A company vehicle's advances are not charged to an account: the box keeps its text.
    if (!w.CompanyVehicle) w.CmbAvCr->setText(cell(grid3::Account));
}

void AdvanceTab::StyleButon7Click() {
    if (!w.fullRights()) return;
    if (w.CmbAv->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen İşlem Türünü Giriniz"));
        w.CmbAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (w.TxtAv->text().isEmpty() || advancelines::boxValue(w.TxtAv->text(), QStringLiteral("tutar")) == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Bilgisini Giriniz"));
        w.TxtAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const auto no = core::amountRefusal(text::parseNumber(w.TxtAv->text().trimmed()))) {
        ui::msgBox(*no);
        w.TxtAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The currency as its own check leaves it, so every row has its amounts.
    CmbAvPCheck();
    const QString currency = w.CmbAvP->text();

    // The row and every value settled before a cell is written.
    int row = 0;
    const bool rewrite = !w.TxtRow3->text().isEmpty();
    if (rewrite) {
        bool ok = false;
        row = w.TxtRow3->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= w.GRID3->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID3 tablosunda %1. satır yok").arg(w.TxtRow3->text()));
    } else {
        row = w.freeRow(w.GRID3, grid3::Date);
    }
    const double a = advancelines::boxValue(w.TxtAv->text(), QStringLiteral("tutar"));
    const core::NumberFormats& f = core::formats();
    double ytl = a, usd = 0, euro = 0;
    const auto cur = core::currencyOf(currency);
    if (cur == core::Currency::USD) {
        ytl = a * advancelines::boxValue(w.TxtDvz1Kur->text(), QStringLiteral("USD kuru"));
        usd = a;
    } else if (cur == core::Currency::EURO) {
        ytl = a * advancelines::boxValue(w.TxtDvz2Kur->text(), QStringLiteral("EURO kuru"));
        euro = a;
    }
    const auto amount = [](double v, const QString& pattern) {
        return text::formatNumber(core::roundToPattern(v, pattern), pattern);
    };

    if (!rewrite) w.GRID3->setTextMatrix(row, grid3::Entry, QString());
    w.GRID3->setTextMatrix(row, grid3::Date, text::displayDate(w.DTAv->value()));
    w.GRID3->setTextMatrix(row, grid3::Kind, w.CmbAv->text());
    w.GRID3->setTextMatrix(row, grid3::AmountYtl, amount(ytl, f.LocalAmountFormat));
    w.GRID3->setTextMatrix(row, grid3::AmountUsd, amount(usd, f.Currency1AmountFormat));
    w.GRID3->setTextMatrix(row, grid3::AmountEuro, amount(euro, f.Currency2AmountFormat));
    w.GRID3->setTextMatrix(row, grid3::Currency, currency);
    w.GRID3->setTextMatrix(row, grid3::Account, w.CmbAvCr->text());
    w.UnsavedChanges = 1;

    StyleButon12Click();
    w.MSRFHSP();
}

void AdvanceTab::StyleButon12Click() {
    w.TxtRow3->setText(QString());
    w.setWorkDate(w.DTAv);
    w.CmbAv->setText(QStringLiteral("AVANS"));
    w.TxtAv->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
    w.CmbAvP->setText(QStringLiteral("YTL"));
}

void AdvanceTab::StyleButon8Click() {
    if (!w.fullRights()) return;
    if (w.TxtRow3->text().isEmpty()) return;
    bool ok = false;
    const int r = w.TxtRow3->text().trimmed().toInt(&ok);
    if (!ok || r < 1 || r >= w.GRID3->Rows() || w.GRID3->TextMatrix(r, grid3::Date).isEmpty()) return;
    // A saved row's posting is cancelled first; a refusal is reported and the row stays.
    const QString entry = w.GRID3->TextMatrix(r, grid3::Entry).trimmed();
    if (!entry.isEmpty()) {
        bool isNumber = false;
        const qint64 n = entry.toLongLong(&isNumber);
        if (!isNumber) throw AppError(err::TypeMismatch, QStringLiteral("Kayıt numarası olmayan hücre: %1").arg(entry));
        // The basis changes only with a committed removal.
        if (!core::saveShowingRefusals(
                &w, [&] { w.ShownBasis = shipment::store::cancelAdvance(core::companyDb(), n, &w.ShownBasis); }))
            return;
    }
    if (w.GRID3->Rows() > 2) {
        w.GRID3->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        w.GRID3->setRow(std::min(r, w.GRID3->Rows() - 1));
    } else {
        // The last slot is kept, emptied and laid out again.
        for (int col = 0; col < w.GRID3->Cols(); ++col) w.GRID3->setTextMatrix(r, col, QString());
        w.GRD3DZN();
    }
    w.TxtRow3->setText(QString());
    w.MSRFHSP();
}
