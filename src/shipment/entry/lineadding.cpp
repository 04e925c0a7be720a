// "Ekle" of the load-line editor, step by step (lineadding.h).
#include "shipment/entry/lineadding.h"

#include <cmath>

#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/transport.h"
#include "masterdata/codes/store.h"
#include "masterdata/codes/store_routes.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "platform/text/input.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/lineplaces.h"
#include "shipment/save/save.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace shipment::lineadd {

// The runtime's number for a division by zero (a rate of 0).
constexpr int kDivisionByZero = 11;

QDate cellDate(const ui::FlexGrid* grid, int row, int col) {
    if (const auto d = text::parseDate(grid->TextMatrix(row, col).trimmed())) return *d;
    throw AppError(err::TypeMismatch,
                   QStringLiteral("Tarih olmayan hücre (%1, %2): %3").arg(row).arg(col).arg(grid->TextMatrix(row, col)));
}

qint64 wholeNumber(const QString& text, const char* what) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Sayı olmayan %1: %2").arg(QLatin1String(what), text));
    return n;
}

void LineAdding::run() {
    if (w.TxtBrmFyt->text().isEmpty()) w.TxtBrmFyt->setText(QStringLiteral("0"));
    if (refuseMissingLineField() || refuseLongLineText()) return;
    db::Connection& c = core::companyDb();
    shipment::lines::LinePlaces places = linePlaces();
    if (refuseUnknownCountryOrGoods(c, places)) return;

    // The row and every value are settled before anything is written.
    const int row = lineRow();
    places.distance = core::shownNumber(w.TxtMsf->text());
    places.transportType = codes::store::routeTypeValue(w.CmbTasTur->text());
    const LineFigures figures = lineFigures();
    if (refuseOversizedFigure(figures)) return;
    const std::vector<std::pair<int, QString>> cells = lineCells(figures);

    // The missing cities and the route, in one transaction; told after it.
    if (!resolveLinePlaces(c, places)) return;
    for (const auto& [col, value] : cells) w.GRID1->setTextMatrix(row, col, text::withoutControls(value));
    clearLineEditor();
}

// The line's texts as they will be stored: without control characters.
QString LineAdding::storedLineText(const QWidget* box) {
    const auto* combo = dynamic_cast<const ui::ComboBox*>(box);
    return text::withoutControls(combo ? combo->text() : dynamic_cast<const ui::TextBox*>(box)->text());
}

bool LineAdding::refuseMissingLineField() {
    // The checks: the first that fails is shown and ends the click.
    const bool knownCurrency = core::currencyOf(w.CmbPr->text().trimmed()).has_value();
    const struct {
        bool fails;
        const char* message;
    } checks[] = {
        {w.CmbPr->text().isEmpty() || !knownCurrency, "Lütfen Para Birimini Belirtiniz"},
        {w.CmbGon->text().isEmpty(), "Lütfen Gönderen Bilgilerini giriniz"},
        {w.CmbAl->text().isEmpty(), "Lütfen Alıcı Bilgilerini giriniz"},
        {w.CmbYuk->text().isEmpty(), "Lütfen Yükleme Yeri Bilgilerini giriniz"},
        {w.CmbBos->text().isEmpty(), "Lütfen Boşaltma Yeri Bilgilerini giriniz"},
        {w.TxtMsf->text().isEmpty(), "Lütfen Mesafe Bilgisini giriniz"},
        {w.CmbMl->text().isEmpty(), "Lütfen Yük Bilgisini giriniz"},
        {w.TxtMktrKg->text().isEmpty(), "Lütfen Miktar Bilgisini giriniz"},
        // An amount the amount step has just refused (set to 0) is none.
        {w.TxtTutar->text().isEmpty() || w.Lines.amountRefused_, "Lütfen Tutar Bilgisini giriniz"},
        {w.CmbYukIlce->text().trimmed().isEmpty() || w.CmbBosIlce->text().trimmed().isEmpty(),
         "Lütfen Şehir Bilgilerini giriniz"},
        {w.CmbBrm->text().trimmed().isEmpty(), "Lütfen Yük Birimini giriniz."},
        // Only an item of the list: the route takes its number.
        {!core::transportTypes().contains(text::withoutControls(w.CmbTasTur->text()).trimmed()),
         "Lütfen Taşıma Türünü giriniz."},
    };
    for (const auto& check : checks) {
        if (!check.fails) continue;
        ui::msgBox(QString::fromUtf8(check.message));
        if (&check == &checks[std::size(checks) - 1]) w.CmbTasTur->setFocus(Qt::OtherFocusReason);
        if (w.Lines.amountRefused_ && &check == &checks[8]) w.TxtTutar->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool LineAdding::refuseLongLineText() {
    // Within their columns; a longer one names its box and takes the focus.
    const std::pair<QWidget*, const char*> sized[] = {
        {w.CmbGon, "Gönderen Ünvanı"},   {w.CmbAl, "Alıcı Ünvanı"},          {w.CmbAraci, "Aracı Firma"},
        {w.CmbYuk, "Çıkış Ülke"},        {w.CmbYukIlce, "Çıkış Şehir"},      {w.CmbBos, "Varış Ülke"},
        {w.CmbBosIlce, "Varış Şehir"},   {w.CmbMl, "Yük Cinsi"},             {w.CmbBrm, "Birim"},
        {w.TxtIrs, "Karne No."},         {w.CmbGmrk1, "Çıkış Gümrüğü"},      {w.CmbGmrkAdr1, "Çıkış Gümrüğü Adresi"},
        {w.CmbGmrk2, "Varış Gümrüğü"},   {w.CmbGmrkAdr2, "Varış Gümrüğü Adresi"},
    };
    for (const auto& [box, label] : sized) {
        if (storedLineText(box).size() <= shipment::save::TextColumnSize) continue;
        ui::msgBox(QString::fromUtf8(label) +
                   QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(shipment::save::TextColumnSize));
        box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

shipment::lines::LinePlaces LineAdding::linePlaces() const {
    return {storedLineText(w.CmbYuk).trimmed(), storedLineText(w.CmbYukIlce).trimmed(), storedLineText(w.CmbBos).trimmed(),
            storedLineText(w.CmbBosIlce).trimmed()};
}

bool LineAdding::refuseUnknownCountryOrGoods(db::Connection& c, const shipment::lines::LinePlaces& places) {
    switch (shipment::lines::unknownCountry(c, places)) {
    case shipment::lines::UnknownCountry::Loading: ui::msgBox(QStringLiteral("Çıkış Ülkesi Tanımsız.")); return true;
    case shipment::lines::UnknownCountry::Unloading: ui::msgBox(QStringLiteral("Varış Ülkesi Tanımsız.")); return true;
    case shipment::lines::UnknownCountry::None: break;
    }
    const QString goodsCode = storedLineText(w.CmbMl).trimmed().left(5).trimmed();
    if (!codes::store::goods(c, goodsCode)) {
        ui::msgBox(QStringLiteral("Yük Bilgisi Bulunamadı."));
        return true;
    }
    return false;
}

int LineAdding::lineRow() const {
    // The row picked back into the editor, else the first free one.
    if (w.TxtRow->text().isEmpty()) return w.freeRow(w.GRID1, grid1::Sender);
    const int row = int(lineadd::wholeNumber(w.TxtRow->text(), "satır"));
    if (row < 1 || row >= w.GRID1->Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID1 tablosunda %1. satır yok").arg(row));
    return row;
}

LineAdding::LineFigures LineAdding::lineFigures() const {
    LineFigures l;
    l.currency = w.CmbPr->text().trimmed();
    l.quantity = core::shownNumber(w.TxtMktr->text());
    l.weight = core::shownNumber(w.TxtMktrKg->text());
    l.price = core::shownNumber(w.TxtBrmFyt->text());
    l.amount = core::shownNumber(w.TxtTutar->text());
    l.usd = core::shownNumber(w.TxtDvz1Kur->text());
    l.euro = core::shownNumber(w.TxtDvz2Kur->text());
    if (l.usd == 0 || l.euro == 0)
        throw AppError(lineadd::kDivisionByZero,
                       QStringLiteral("Döviz kuru sıfır: USD %1, EURO %2").arg(l.usd).arg(l.euro));
    const core::NumberFormats& f = core::formats();
    // Price and amount in YTL; the foreign lines keep their currency's decimals.
    l.pricePattern = f.LocalPriceFormat;
    l.amountPattern = f.LocalAmountFormat;
    const auto cur = core::currencyOf(l.currency);
    if (cur == core::Currency::USD) {
        l.rate = l.usd;
        l.pricePattern = f.Currency1PriceFormat;
        l.amountPattern = f.Currency1AmountFormat;
    } else if (cur == core::Currency::EURO) {
        l.rate = l.euro;
        l.pricePattern = f.Currency2PriceFormat;
        l.amountPattern = f.Currency2AmountFormat;
    }
    // The USD and EURO amounts come from the YTL amount as it is shown.
    l.ytl = core::roundToPattern(l.amount * l.rate, l.amountPattern);
    return l;
}

bool LineAdding::refuseOversizedFigure(const LineFigures& l) {
    // Every figure of the line within the one limit of amounts, refused at its
    // box: the revenue summaries' sums of them must stay exact.
    const struct {
        double value;
        QWidget* box;
        bool isQuantity;
    } sizes[] = {{l.quantity, w.TxtMktr, true},        {l.weight, w.TxtMktrKg, true}, {l.price, w.TxtBrmFyt, false},
                 {l.price * l.rate, w.TxtBrmFyt, false}, {l.amount, w.TxtTutar, false}, {l.ytl, w.TxtTutar, false}};
    for (const auto& size : sizes) {
        if (std::isfinite(size.value) && std::fabs(size.value) < core::HighestAmount) continue;
        ui::msgBox(size.isQuantity ? QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.")
                                   : QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz."));
        size.box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

std::vector<std::pair<int, QString>> LineAdding::lineCells(const LineFigures& l) const {
    const core::NumberFormats& f = core::formats();
    const QString debtor = w.OpGon->value() ? QStringLiteral("G") : w.OpAl->value() ? QStringLiteral("A") : QStringLiteral("R");
    return {
        {grid1::Goods, w.CmbMl->text()},
        {grid1::Sender, w.CmbGon->text()},
        {grid1::Receiver, w.CmbAl->text()},
        {grid1::LoadPlace, w.CmbYuk->text()},
        {grid1::LoadCity, w.CmbYukIlce->text()},
        {grid1::UnloadPlace, w.CmbBos->text()},
        {grid1::UnloadCity, w.CmbBosIlce->text()},
        {grid1::Distance, w.TxtMsf->text()},
        {grid1::Quantity, text::format(QVariant(l.quantity), QString())},
        {grid1::Unit, w.CmbBrm->text()},
        {grid1::Weight, text::format(QVariant(l.weight), QString())},
        {grid1::UnitPrice, text::formatNumber(l.price * l.rate, l.pricePattern)},
        {grid1::AmountYtl, text::formatNumber(l.ytl, l.amountPattern)},
        {grid1::AmountUsd, text::formatNumber(l.ytl / l.usd, f.Currency1AmountFormat)},
        {grid1::AmountEuro, text::formatNumber(l.ytl / l.euro, f.Currency2AmountFormat)},
        {grid1::WaybillNo, w.TxtIrs->text()},
        {grid1::DispatchDate, text::displayDate(w.DtIrs->value())},
        {grid1::PriceCurrency, l.currency},
        {grid1::DeliveryDate, w.ChkBos->value() == 1 ? text::displayDate(w.DtBos->value()) : QString()},
        {grid1::ExitCustoms, w.CmbGmrk1->text()},
        {grid1::ExitCustomsAddress, w.CmbGmrkAdr1->text()},
        {grid1::ExitCustomsDate, text::displayDate(w.DTC->value())},
        {grid1::ArrivalCustoms, w.CmbGmrk2->text()},
        {grid1::ArrivalCustomsAddress, w.CmbGmrkAdr2->text()},
        {grid1::ArrivalCustomsDate, text::displayDate(w.DTV->value())},
        {grid1::LoadAddress, w.TxtAdr1->text()},
        {grid1::UnloadAddress, w.TxtAdr2->text()},
        {grid1::Intermediary, w.CmbAraci->text().trimmed()},
        {grid1::Debtor, debtor},
    };
}

bool LineAdding::resolveLinePlaces(db::Connection& c, const shipment::lines::LinePlaces& places) {
    const shipment::lines::Resolution resolved = shipment::lines::resolve(c, places);
    if (resolved.unknown != shipment::lines::UnknownCountry::None) {
        ui::msgBox(resolved.unknown == shipment::lines::UnknownCountry::Loading
                       ? QStringLiteral("Çıkış Ülkesi Tanımsız.")
                       : QStringLiteral("Varış Ülkesi Tanımsız."));
        return false;
    }
    for (const QString& city : resolved.addedCities) ui::msgBox(city + QStringLiteral(" Şehir Tanımı Kaydedildi."));
    return true;
}

void LineAdding::clearLineEditor() {
    // The editor emptied for the next line; the header, the debtor option and
    // the delivery date carry over.
    w.UnsavedChanges = 1;
    for (ui::ComboBox* box : {w.CmbAraci, w.CmbGon, w.CmbAl, w.CmbYuk, w.CmbBos}) box->setText(QString());
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{w.TxtAdr1, w.TxtAdr2, w.TxtYukAdr, w.TxtBosAdr}) box->setText(QString());
    w.TxtYukAdr->setToolTip(QString());
    w.TxtBosAdr->setToolTip(QString());
    w.TxtMsf->setText(QString());
    w.CmbMl->setText(QString());
    w.TxtMktr->setText(QString());
    w.CmbBrm->setText(QString());
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{w.TxtMktrKg, w.TxtTutar, w.TxtRow, w.TxtBrmFyt}) box->setText(QString());
    w.TxtIrs->setFocus(Qt::OtherFocusReason);
    w.CmbBosIlce->setText(QString());
    w.CmbYukIlce->setText(QString());
    w.CmbPr->setText(QStringLiteral("YTL"));
    w.CmbGmrk1->setText(QString());
    w.CmbGmrkAdr1->setText(QString());
    w.setWorkDate(w.DTC);
    w.CmbGmrk2->setText(QString());
    w.CmbGmrkAdr2->setText(QString());
    w.setWorkDate(w.DTV);
    w.DOLDUR();
    w.TPLMHSP();
}

}  // namespace shipment::lineadd
