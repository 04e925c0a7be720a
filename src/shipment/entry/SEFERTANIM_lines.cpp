// Adding a load line to GRID1 ("Ekle"), picking a line back into the editor
// (a click on the grid) and removing one ("Sil").
#include <QSignalBlocker>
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
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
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

}  // namespace shipment::lineadd

namespace lineadd = shipment::lineadd;

void SEFERTANIM::connectLoadLines() {
    BtnEkle->onClick = [this] { BtnEkleClick(); };
    Command1->onClick = [this] { Command1Click(); };
    GRID1->onClick = [this] { GRID1Click(); };
    GRID1->onMouseUp = [this](int, int, int, int) { GRID1->setFlexSelectionMode(1); };
}


// ---- "Ekle" ---------------------------------------------------------------------------------

void SEFERTANIM::BtnEkleClick() {
    if (!fullRights()) return;
    if (TxtBrmFyt->text().isEmpty()) TxtBrmFyt->setText(QStringLiteral("0"));
    if (refuseMissingLineField() || refuseLongLineText()) return;
    db::Connection& c = core::companyDb();
    shipment::lines::LinePlaces places = linePlaces();
    if (refuseUnknownCountryOrGoods(c, places)) return;

    // The row and every value are settled before anything is written.
    const int row = lineRow();
    places.distance = core::shownNumber(TxtMsf->text());
    places.transportType = codes::store::routeTypeValue(CmbTasTur->text());
    const LineFigures figures = lineFigures();
    if (refuseOversizedFigure(figures)) return;
    const std::vector<std::pair<int, QString>> cells = lineCells(figures);

    // The missing cities and the route, in one transaction; told after it.
    if (!resolveLinePlaces(c, places)) return;
    for (const auto& [col, value] : cells) GRID1->setTextMatrix(row, col, text::withoutControls(value));
    clearLineEditor();
}

// The line's texts as they will be stored: without control characters.
QString SEFERTANIM::storedLineText(const QWidget* box) {
    const auto* combo = dynamic_cast<const ui::ComboBox*>(box);
    return text::withoutControls(combo ? combo->text() : dynamic_cast<const ui::TextBox*>(box)->text());
}

bool SEFERTANIM::refuseMissingLineField() {
    // The checks: the first that fails is shown and ends the click.
    const bool knownCurrency = core::currencyOf(CmbPr->text().trimmed()).has_value();
    const struct {
        bool fails;
        const char* message;
    } checks[] = {
        {CmbPr->text().isEmpty() || !knownCurrency, "Lütfen Para Birimini Belirtiniz"},
        {CmbGon->text().isEmpty(), "Lütfen Gönderen Bilgilerini giriniz"},
        {CmbAl->text().isEmpty(), "Lütfen Alıcı Bilgilerini giriniz"},
        {CmbYuk->text().isEmpty(), "Lütfen Yükleme Yeri Bilgilerini giriniz"},
        {CmbBos->text().isEmpty(), "Lütfen Boşaltma Yeri Bilgilerini giriniz"},
        {TxtMsf->text().isEmpty(), "Lütfen Mesafe Bilgisini giriniz"},
        {CmbMl->text().isEmpty(), "Lütfen Yük Bilgisini giriniz"},
        {TxtMktrKg->text().isEmpty(), "Lütfen Miktar Bilgisini giriniz"},
        // An amount the amount step has just refused (set to 0) is none.
        {TxtTutar->text().isEmpty() || amountRefused_, "Lütfen Tutar Bilgisini giriniz"},
        {CmbYukIlce->text().trimmed().isEmpty() || CmbBosIlce->text().trimmed().isEmpty(),
         "Lütfen Şehir Bilgilerini giriniz"},
        {CmbBrm->text().trimmed().isEmpty(), "Lütfen Yük Birimini giriniz."},
        // Only an item of the list: the route takes its number.
        {!core::transportTypes().contains(text::withoutControls(CmbTasTur->text()).trimmed()),
         "Lütfen Taşıma Türünü giriniz."},
    };
    for (const auto& check : checks) {
        if (!check.fails) continue;
        ui::msgBox(QString::fromUtf8(check.message));
        if (&check == &checks[std::size(checks) - 1]) CmbTasTur->setFocus(Qt::OtherFocusReason);
        if (amountRefused_ && &check == &checks[8]) TxtTutar->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool SEFERTANIM::refuseLongLineText() {
    // Within their columns; a longer one names its box and takes the focus.
    const std::pair<QWidget*, const char*> sized[] = {
        {CmbGon, "Gönderen Ünvanı"},   {CmbAl, "Alıcı Ünvanı"},          {CmbAraci, "Aracı Firma"},
        {CmbYuk, "Çıkış Ülke"},        {CmbYukIlce, "Çıkış Şehir"},      {CmbBos, "Varış Ülke"},
        {CmbBosIlce, "Varış Şehir"},   {CmbMl, "Yük Cinsi"},             {CmbBrm, "Birim"},
        {TxtIrs, "Karne No."},         {CmbGmrk1, "Çıkış Gümrüğü"},      {CmbGmrkAdr1, "Çıkış Gümrüğü Adresi"},
        {CmbGmrk2, "Varış Gümrüğü"},   {CmbGmrkAdr2, "Varış Gümrüğü Adresi"},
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

shipment::lines::LinePlaces SEFERTANIM::linePlaces() const {
    return {storedLineText(CmbYuk).trimmed(), storedLineText(CmbYukIlce).trimmed(), storedLineText(CmbBos).trimmed(),
            storedLineText(CmbBosIlce).trimmed()};
}

bool SEFERTANIM::refuseUnknownCountryOrGoods(db::Connection& c, const shipment::lines::LinePlaces& places) {
    switch (shipment::lines::unknownCountry(c, places)) {
    case shipment::lines::UnknownCountry::Loading: ui::msgBox(QStringLiteral("Çıkış Ülkesi Tanımsız.")); return true;
    case shipment::lines::UnknownCountry::Unloading: ui::msgBox(QStringLiteral("Varış Ülkesi Tanımsız.")); return true;
    case shipment::lines::UnknownCountry::None: break;
    }
    const QString goodsCode = storedLineText(CmbMl).trimmed().left(5).trimmed();
    if (!codes::store::goods(c, goodsCode)) {
        ui::msgBox(QStringLiteral("Yük Bilgisi Bulunamadı."));
        return true;
    }
    return false;
}

int SEFERTANIM::lineRow() const {
    // The row picked back into the editor, else the first free one.
    if (TxtRow->text().isEmpty()) return freeRow(GRID1, grid1::Sender);
    const int row = int(lineadd::wholeNumber(TxtRow->text(), "satır"));
    if (row < 1 || row >= GRID1->Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID1 tablosunda %1. satır yok").arg(row));
    return row;
}

SEFERTANIM::LineFigures SEFERTANIM::lineFigures() const {
    LineFigures l;
    l.currency = CmbPr->text().trimmed();
    l.quantity = core::shownNumber(TxtMktr->text());
    l.weight = core::shownNumber(TxtMktrKg->text());
    l.price = core::shownNumber(TxtBrmFyt->text());
    l.amount = core::shownNumber(TxtTutar->text());
    l.usd = core::shownNumber(TxtDvz1Kur->text());
    l.euro = core::shownNumber(TxtDvz2Kur->text());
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

bool SEFERTANIM::refuseOversizedFigure(const LineFigures& l) {
    // Every figure of the line within the one limit of amounts, refused at its
    // box: the revenue summaries' sums of them must stay exact.
    const struct {
        double value;
        QWidget* box;
        bool isQuantity;
    } sizes[] = {{l.quantity, TxtMktr, true},        {l.weight, TxtMktrKg, true}, {l.price, TxtBrmFyt, false},
                 {l.price * l.rate, TxtBrmFyt, false}, {l.amount, TxtTutar, false}, {l.ytl, TxtTutar, false}};
    for (const auto& size : sizes) {
        if (std::isfinite(size.value) && std::fabs(size.value) < core::HighestAmount) continue;
        ui::msgBox(size.isQuantity ? QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz.")
                                   : QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz."));
        size.box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

std::vector<std::pair<int, QString>> SEFERTANIM::lineCells(const LineFigures& l) const {
    const core::NumberFormats& f = core::formats();
    const QString debtor = OpGon->value() ? QStringLiteral("G") : OpAl->value() ? QStringLiteral("A") : QStringLiteral("R");
    return {
        {grid1::Goods, CmbMl->text()},
        {grid1::Sender, CmbGon->text()},
        {grid1::Receiver, CmbAl->text()},
        {grid1::LoadPlace, CmbYuk->text()},
        {grid1::LoadCity, CmbYukIlce->text()},
        {grid1::UnloadPlace, CmbBos->text()},
        {grid1::UnloadCity, CmbBosIlce->text()},
        {grid1::Distance, TxtMsf->text()},
        {grid1::Quantity, text::format(QVariant(l.quantity), QString())},
        {grid1::Unit, CmbBrm->text()},
        {grid1::Weight, text::format(QVariant(l.weight), QString())},
        {grid1::UnitPrice, text::formatNumber(l.price * l.rate, l.pricePattern)},
        {grid1::AmountYtl, text::formatNumber(l.ytl, l.amountPattern)},
        {grid1::AmountUsd, text::formatNumber(l.ytl / l.usd, f.Currency1AmountFormat)},
        {grid1::AmountEuro, text::formatNumber(l.ytl / l.euro, f.Currency2AmountFormat)},
        {grid1::WaybillNo, TxtIrs->text()},
        {grid1::DispatchDate, text::displayDate(DtIrs->value())},
        {grid1::PriceCurrency, l.currency},
        {grid1::DeliveryDate, ChkBos->value() == 1 ? text::displayDate(DtBos->value()) : QString()},
        {grid1::ExitCustoms, CmbGmrk1->text()},
        {grid1::ExitCustomsAddress, CmbGmrkAdr1->text()},
        {grid1::ExitCustomsDate, text::displayDate(DTC->value())},
        {grid1::ArrivalCustoms, CmbGmrk2->text()},
        {grid1::ArrivalCustomsAddress, CmbGmrkAdr2->text()},
        {grid1::ArrivalCustomsDate, text::displayDate(DTV->value())},
        {grid1::LoadAddress, TxtAdr1->text()},
        {grid1::UnloadAddress, TxtAdr2->text()},
        {grid1::Intermediary, CmbAraci->text().trimmed()},
        {grid1::Debtor, debtor},
    };
}

bool SEFERTANIM::resolveLinePlaces(db::Connection& c, const shipment::lines::LinePlaces& places) {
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

void SEFERTANIM::clearLineEditor() {
    // The editor emptied for the next line; the header, the debtor option and
    // the delivery date carry over.
    UnsavedChanges = 1;
    for (ui::ComboBox* box : {CmbAraci, CmbGon, CmbAl, CmbYuk, CmbBos}) box->setText(QString());
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{TxtAdr1, TxtAdr2, TxtYukAdr, TxtBosAdr}) box->setText(QString());
    TxtYukAdr->setToolTip(QString());
    TxtBosAdr->setToolTip(QString());
    TxtMsf->setText(QString());
    CmbMl->setText(QString());
    TxtMktr->setText(QString());
    CmbBrm->setText(QString());
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{TxtMktrKg, TxtTutar, TxtRow, TxtBrmFyt}) box->setText(QString());
    TxtIrs->setFocus(Qt::OtherFocusReason);
    CmbBosIlce->setText(QString());
    CmbYukIlce->setText(QString());
    CmbPr->setText(QStringLiteral("YTL"));
    CmbGmrk1->setText(QString());
    CmbGmrkAdr1->setText(QString());
    setWorkDate(DTC);
    CmbGmrk2->setText(QString());
    CmbGmrkAdr2->setText(QString());
    setWorkDate(DTV);
    DOLDUR();
    TPLMHSP();
}

// ---- picking a line ---------------------------------------------------------------------------

void SEFERTANIM::GRID1Click() {
    const int r = GRID1->Row();
    db::Connection& c = core::companyDb();
    const QString kayit = GRID1->TextMatrix(r, grid1::EntryNo);
    if (!kayit.isEmpty()) {
        // An invoiced line can be looked at, neither changed nor removed; a
        // line not yet saved leaves the buttons as they are.
        const auto flag = shipment::store::invoiceFlag(c, lineadd::wholeNumber(kayit, "kayıt numarası"));
        if (flag == 1) {
            BtnEkle->setEnabled(false);
            Command1->setEnabled(false);
        } else if (!readOnly()) {
            BtnEkle->setEnabled(true);
            Command1->setEnabled(true);
        }
    }
    if (GRID1->TextMatrix(r, grid1::Sender).isEmpty()) return;

    const auto cell = [&](int col) { return GRID1->TextMatrix(r, col); };
    CmbMl->setText(cell(grid1::Goods));
    CmbGon->setText(cell(grid1::Sender));
    CmbAl->setText(cell(grid1::Receiver));
    CmbYuk->setText(cell(grid1::LoadPlace));
    CmbYukIlce->setText(cell(grid1::LoadCity));
    CmbBos->setText(cell(grid1::UnloadPlace));
    CmbBosIlce->setText(cell(grid1::UnloadCity));
    TxtMsf->setText(cell(grid1::Distance));
    TxtMktr->setText(cell(grid1::Quantity));
    CmbBrm->setText(cell(grid1::Unit));
    TxtMktrKg->setText(cell(grid1::Weight));
    TxtBrmFyt->setText(cell(grid1::UnitPrice));
    TxtTutar->setText(cell(grid1::AmountYtl));
    setDateByProgram(DtIrs, lineadd::cellDate(GRID1, r, grid1::DispatchDate));
    // The line's own delivery date, set after the dispatch date.
    if (!cell(grid1::DeliveryDate).isEmpty()) {
        DtBos->setVisible(true);
        setDateByProgram(DtBos, lineadd::cellDate(GRID1, r, grid1::DeliveryDate));
        ChkBos->setValue(1);
    } else {
        DtBos->setVisible(false);
        ChkBos->setValue(0);
    }
    CmbGmrk1->setText(cell(grid1::ExitCustoms));
    CmbGmrkAdr1->setText(cell(grid1::ExitCustomsAddress));
    if (!cell(grid1::ExitCustomsDate).isEmpty()) setDateByProgram(DTC, lineadd::cellDate(GRID1, r, grid1::ExitCustomsDate));
    CmbGmrk2->setText(cell(grid1::ArrivalCustoms));
    CmbGmrkAdr2->setText(cell(grid1::ArrivalCustomsAddress));
    if (!cell(grid1::ArrivalCustomsDate).isEmpty()) setDateByProgram(DTV, lineadd::cellDate(GRID1, r, grid1::ArrivalCustomsDate));
    // The line comes back in its own currency: the grid's price stands in YTL
    // and goes back at the header's rate, the amount is the currency's column.
    const auto lineCurrency = core::currencyOf(cell(grid1::PriceCurrency).trimmed());
    const double lineRate =
        core::shownNumberIfAny((lineCurrency == core::Currency::USD ? TxtDvz1Kur : TxtDvz2Kur)->text()).value_or(0);
    if (lineCurrency && *lineCurrency != core::Currency::YTL && lineRate != 0) {
        const bool usd = *lineCurrency == core::Currency::USD;
        const core::NumberFormats& f = core::formats();
        if (const auto ytlPrice = text::parseNumber(cell(grid1::UnitPrice).trimmed()))
            TxtBrmFyt->setText(text::formatNumber(*ytlPrice / lineRate, usd ? f.Currency1PriceFormat
                                                                             : f.Currency2PriceFormat));
        TxtTutar->setText(cell(usd ? grid1::AmountUsd : grid1::AmountEuro));
        CmbPr->setText(core::currencyText(*lineCurrency));
    } else {
        CmbPr->setText(QStringLiteral("YTL"));
    }

    // The debtor; the option's own click step decides the intermediary box.
    ui::OptionButton* option = OpAr;
    if (cell(grid1::Debtor) == u"G")
        option = OpGon;
    else if (cell(grid1::Debtor) == u"A")
        option = OpAl;
    option->setValue(true);
    if (option == OpAr) CmbAraci->setText(cell(grid1::Intermediary));
    if (option->onClick) option->onClick();

    TxtRow->setText(QString::number(r));
    showLineAddress(cell(grid1::LoadAddress), TxtAdr1, TxtYukAdr);
    showLineAddress(cell(grid1::UnloadAddress), TxtAdr2, TxtBosAdr);
}

void SEFERTANIM::showLineAddress(const QString& idText, ui::TextBox* idBox, ui::TextBox* shown) {
    // A line without an address shows none, so the line picked before does
    // not lend it its own.
    const auto address =
        idText.isEmpty() ? std::nullopt : shipment::lines::addressById(core::companyDb(), idText);
    idBox->setText(address ? idText : QStringLiteral("0"));
    shown->setText(address ? address->Adr_Kd : QString());
    shown->setToolTip(address ? address->Adres : QString());
}

// ---- "Sil" ------------------------------------------------------------------------------------

void SEFERTANIM::Command1Click() {
    if (!fullRights()) return;
    const int r = GRID1->Row();
    // A row without a line has nothing to remove: nothing asked, nothing said.
    if (r < 1 || r >= GRID1->Rows() || GRID1->TextMatrix(r, grid1::Sender).isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Seçili Yük Sefer Hareketinden Silinecek. Devam Edilsin mi?"), ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    db::Connection& c = core::companyDb();
    std::optional<qint64> kayitNo, seferNo;
    if (!GRID1->TextMatrix(r, grid1::EntryNo).isEmpty())
        kayitNo = lineadd::wholeNumber(GRID1->TextMatrix(r, grid1::EntryNo), "kayıt numarası");
    // The groupage reset goes to the shipment the stored line belongs to, not
    // to whatever number the box holds; a line never saved changes no stored flag.
    if (kayitNo)
        if (const auto stored = shipment::store::loadLine(c, *kayitNo)) seferNo = stored->Sefer_No;
    // The goods of the lines that remain, in grid order.
    QStringList goods;
    for (int row = 1; row < GRID1->Rows(); ++row)
        if (row != r) goods << GRID1->TextMatrix(row, grid1::Goods);
    // A line another workstation removed meanwhile says it was gone; one it
    // changed is refused with the message; nothing is removed either way.
    // The basis changes only with a committed removal.
    auto removal = shipment::store::LineDeletion::Removed;
    core::Basis after = ShownBasis;
    if (!core::saveShowingRefusals(this, [&] {
            removal = shipment::store::deleteLoadLine(c, kayitNo, seferNo, shipment::store::isGroupage(goods),
                                                      &ShownBasis, &after);
        }))
        return;
    ShownBasis = after;
    if (removal == shipment::store::LineDeletion::Invoiced) {
        ui::msgBox(QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez"));
        return;
    }
    if (removal == shipment::store::LineDeletion::Gone) {
        ui::msgBox(shipment::store::kLoadLineAlreadyDeleted);
        return;
    }
    GRID1->RemoveItem(r);
    TxtRow->setText(QString());
    TPLMHSP();
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
}
