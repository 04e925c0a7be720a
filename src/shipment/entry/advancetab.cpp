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
#include "platform/text/turkish.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/cardkeys.h"
#include "shipment/store_costs.h"

using shipment::entry::AdvanceTab;

using namespace shipment::columns;

namespace shipment::advancelines {

bool knownCurrency(const QString& t) { return core::currencyOf(t).has_value(); }

double boxValue(const QString& text, const QString&) { return core::shownNumber(text); }

}  // namespace shipment::advancelines

namespace advancelines = shipment::advancelines;

void AdvanceTab::connectAdvances() {
    ctl.CmbAv->onLostFocus = [this] { CmbAvCheck(); };
    ctl.CmbAvP->onLostFocus = [this] { CmbAvPCheck(); };
    ctl.TxtAv->onLostFocus = [this] { TxtAvCheck(); };
    ctl.CmbAvCr->setSorted(true);
    ctl.CmbAvCr->onGotFocus = [this] { fillAccountTitles(ctl.CmbAvCr); };
    ctl.CmbAvCr->setSuccessor(ctl.StyleButon7);
    ctl.CmbAvCr->onLostFocus = [this] { checkAccountTitle(ctl.CmbAvCr, QStringLiteral("SfrAVCr")); };
    ctl.GRID3->onClick = [this] { GRID3Click(); };
    ctl.GRID3->onMouseUp = [this](int, int, int, int) { ctl.GRID3->setFlexSelectionMode(1); };
    ctl.StyleButon7->onClick = [this] { StyleButon7Click(); };
    ctl.StyleButon12->onClick = [this] { StyleButon12Click(); };
    ctl.StyleButon8->onClick = [this] { StyleButon8Click(); };
}

// ---- field checks ---------------------------------------------------------------------------

void AdvanceTab::CmbAvCheck() {
    const QString t = ctl.CmbAv->text();
    if (t == u"AVANS" || t == u"İADE") return;
    ui::msgBox(QStringLiteral("Lütfen İşlem Bilgisi Hatalı"));
    ctl.CmbAv->setText(QStringLiteral("AVANS"));
    ctl.CmbAv->setFocus(Qt::OtherFocusReason);
}

void AdvanceTab::CmbAvPCheck() {
    if (!advancelines::knownCurrency(ctl.CmbAvP->text())) ctl.CmbAvP->setText(QStringLiteral("YTL"));
}

void AdvanceTab::TxtAvCheck() {
    // In the local pattern whatever the currency: the row's own columns carry the currency's.
    const QString& pattern = core::formats().LocalAmountFormat;
    if (const auto n = text::parseNumber(ctl.TxtAv->text().trimmed())) {
        ctl.TxtAv->setText(text::formatNumber(core::roundToPattern(*n, pattern), pattern));
        return;
    }
    if (!ctl.TxtAv->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    ctl.TxtAv->setText(QStringLiteral("0"));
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
    // The title as typed, bound: an apostrophe is only a character. A title
    // several live cards have is not taken for one of them: the clerk chooses.
    if (accounts::store::liveAccountWithTitle(core::companyDb(), typed)) {
        if (shipment::entry::cardkeys::needsChoice(box)) shipment::entry::cardkeys::chooseCard(box, tag);
        return;
    }
    w.Head.handTitleOver(box, tag);
}

// ---- rows ---------------------------------------------------------------------------------

void AdvanceTab::GRID3Click() {
    const int r = ctl.GRID3->Row();
    if (r < 1 || r >= ctl.GRID3->Rows()) return;
    const auto cell = [&](int col) { return ctl.GRID3->TextMatrix(r, col); };
    if (cell(grid3::Date).isEmpty()) return;
    const auto day = text::parseDate(cell(grid3::Date).trimmed());
    if (!day) throw AppError(err::TypeMismatch, QStringLiteral("Tarih olmayan hücre: %1").arg(cell(grid3::Date)));
    ctl.TxtRow3->setText(QString::number(r));
    w.setDateByProgram(ctl.DTAv, *day);
    ctl.CmbAv->setText(cell(grid3::Kind));
    const QString currency = cell(grid3::Currency);
    // A stored "usd" is USD.
    const auto cur = core::currencyOf(text::upper(currency.trimmed()));
    if (cur == core::Currency::YTL)
        ctl.TxtAv->setText(cell(grid3::AmountYtl));
    else if (cur == core::Currency::USD)
        ctl.TxtAv->setText(cell(grid3::AmountUsd));
    else if (cur == core::Currency::EURO)
        ctl.TxtAv->setText(cell(grid3::AmountEuro));
    ctl.CmbAvP->setText(currency);
    // A company vehicle's advances are not charged to an account: the box keeps its text.
    if (!w.CompanyVehicle) {
        ctl.CmbAvCr->setText(cell(grid3::Account));
        shipment::entry::cardkeys::cellToBox(w, ctl.GRID3, r, grid3::Account, ctl.CmbAvCr);
    }
}

void AdvanceTab::StyleButon7Click() {
    if (!w.fullRights()) return;
    if (ctl.CmbAv->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen İşlem Türünü Giriniz"));
        ctl.CmbAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ctl.TxtAv->text().isEmpty() || advancelines::boxValue(ctl.TxtAv->text(), QStringLiteral("tutar")) == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Bilgisini Giriniz"));
        ctl.TxtAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const auto no = core::amountRefusal(text::parseNumber(ctl.TxtAv->text().trimmed()))) {
        ui::msgBox(*no);
        ctl.TxtAv->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The currency as its own check leaves it, so every row has its amounts.
    CmbAvPCheck();
    const QString currency = ctl.CmbAvP->text();

    // The row and every value settled before a cell is written.
    int row = 0;
    const bool rewrite = !ctl.TxtRow3->text().isEmpty();
    if (rewrite) {
        bool ok = false;
        row = ctl.TxtRow3->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= ctl.GRID3->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID3 tablosunda %1. satır yok").arg(ctl.TxtRow3->text()));
    } else {
        row = w.freeRow(ctl.GRID3, grid3::Date);
    }
    const double a = advancelines::boxValue(ctl.TxtAv->text(), QStringLiteral("tutar"));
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

    if (!rewrite) ctl.GRID3->setTextMatrix(row, grid3::Entry, QString());
    ctl.GRID3->setTextMatrix(row, grid3::Date, text::displayDate(ctl.DTAv->value()));
    ctl.GRID3->setTextMatrix(row, grid3::Kind, ctl.CmbAv->text());
    ctl.GRID3->setTextMatrix(row, grid3::AmountYtl, amount(ytl, f.LocalAmountFormat));
    ctl.GRID3->setTextMatrix(row, grid3::AmountUsd, amount(usd, f.Currency1AmountFormat));
    ctl.GRID3->setTextMatrix(row, grid3::AmountEuro, amount(euro, f.Currency2AmountFormat));
    ctl.GRID3->setTextMatrix(row, grid3::Currency, currency);
    ctl.GRID3->setTextMatrix(row, grid3::Account, ctl.CmbAvCr->text());
    shipment::entry::cardkeys::boxToCell(w, ctl.GRID3, row, grid3::Account, ctl.CmbAvCr);
    w.UnsavedChanges = 1;

    StyleButon12Click();
    w.MSRFHSP();
}

void AdvanceTab::StyleButon12Click() {
    ctl.TxtRow3->setText(QString());
    w.setWorkDate(ctl.DTAv);
    ctl.CmbAv->setText(QStringLiteral("AVANS"));
    ctl.TxtAv->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
    ctl.CmbAvP->setText(QStringLiteral("YTL"));
}

void AdvanceTab::StyleButon8Click() {
    if (!w.fullRights()) return;
    if (ctl.TxtRow3->text().isEmpty()) return;
    bool ok = false;
    const int r = ctl.TxtRow3->text().trimmed().toInt(&ok);
    if (!ok || r < 1 || r >= ctl.GRID3->Rows() || ctl.GRID3->TextMatrix(r, grid3::Date).isEmpty()) return;
    // A saved row's posting is cancelled first; a refusal is reported and the row stays.
    const QString entry = ctl.GRID3->TextMatrix(r, grid3::Entry).trimmed();
    if (!entry.isEmpty()) {
        bool isNumber = false;
        const qint64 n = entry.toLongLong(&isNumber);
        if (!isNumber) throw AppError(err::TypeMismatch, QStringLiteral("Kayıt numarası olmayan hücre: %1").arg(entry));
        // The basis changes only with a committed removal.
        if (!core::saveShowingRefusals(
                &w, [&] { w.ShownBasis = shipment::store::cancelAdvance(core::companyDb(), n, &w.ShownBasis); }))
            return;
    }
    if (ctl.GRID3->Rows() > 2) {
        ctl.GRID3->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        ctl.GRID3->setRow(std::min(r, ctl.GRID3->Rows() - 1));
    } else {
        // The last slot is kept, emptied and laid out again.
        for (int col = 0; col < ctl.GRID3->Cols(); ++col) ctl.GRID3->setTextMatrix(r, col, QString());
        w.GRD3DZN();
    }
    ctl.TxtRow3->setText(QString());
    w.MSRFHSP();
}
