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
#include "shipment/entry/cardkeys.h"
#include "shipment/entry/lineplaces.h"
#include "shipment/save/save.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace shipment::lineadd {

// The runtime's number for a division by zero (a rate of 0).
constexpr int kDivisionByZero = 11;

// Returns the cell's day only when its trimmed text parses as a date. Any other text raises a
// TypeMismatch naming the row, the column and the text as it stands in the cell, so a caller never
// has to test for an invalid date.
QDate cellDate(const ui::FlexGrid* grid, int row, int col) {
    if (const auto d = text::parseDate(grid->TextMatrix(row, col).trimmed())) return *d;
    throw AppError(err::TypeMismatch,
                   QStringLiteral("Tarih olmayan hücre (%1, %2): %3").arg(row).arg(col).arg(grid->TextMatrix(row, col)));
}

// Blanks around the number are dropped, so " 12 " reads as 12. Empty text, a decimal such as "3,5"
// or a value beyond 64 bits fails the conversion and raises, with what naming the value in the
// message.
qint64 wholeNumber(const QString& text, const char* what) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Sayı olmayan %1: %2").arg(QLatin1String(what), text));
    return n;
}

// Boxes of the load-line editor are reached through ctl, those of the shipment's header (transport
// type, waybill number, dispatch date, rates) through w.
LineAdding::LineAdding(SEFERTANIM& window) : w(window), ctl(window.Lines.controls()) {}

// Runs one click on "Ekle". The checks and calculations come first, then the places are resolved
// in the database, then the grid row is written, and the editor is emptied last. A refusal returns
// early and an exception from lineRow or lineFigures leaves the same way, in both cases with the
// grid untouched and the clerk's entries still in their boxes.
void LineAdding::run() {
    // The unit price is optional: refuseMissingLineField has no check for it, and an empty box
    // counts as 0. The amount is read from its own box, so a price of 0 does not make the amount
    // 0.
    if (ctl.TxtBrmFyt->text().isEmpty()) ctl.TxtBrmFyt->setText(QStringLiteral("0"));
    // The lengths are looked at only once no field is missing, so a click shows at most one of
    // these messages.
    if (refuseMissingLineField() || refuseLongLineText()) return;
    db::Connection& c = core::companyDb();
    shipment::lines::LinePlaces places = linePlaces();
    if (refuseUnknownCountryOrGoods(c, places)) return;

    // The row and every value are settled before anything is written.
    const int row = lineRow();
    // linePlaces fills in just the two countries and two cities, which is what the country check
    // above is given. The distance and transport type are added here because resolveLinePlaces
    // passes them on with the route.
    places.distance = core::shownNumber(ctl.TxtMsf->text());
    places.transportType = codes::store::routeTypeValue(w.CmbTasTur->text());
    const LineFigures figures = lineFigures();
    if (refuseOversizedFigure(figures)) return;
    // The cell texts are taken from the boxes now, before the transaction and the message boxes
    // that may follow it, so the row gets the same values that were just checked.
    const std::vector<std::pair<int, QString>> cells = lineCells(figures);

    // The missing cities and the route, in one transaction; told after it.
    if (!resolveLinePlaces(c, places)) return;
    // lineCells returns the box texts uncleaned. They get the same cleaning here that
    // storedLineText applied before measuring them, so the text that passed the length check is
    // the text written.
    for (const auto& [col, value] : cells) ctl.GRID1->setTextMatrix(row, col, text::withoutControls(value));
    // The line holds the cards its party boxes held.
    namespace cardkeys = shipment::entry::cardkeys;
    // These copies have to come before clearLineEditor, which empties the very boxes they read
    // from.
    cardkeys::boxToCell(w, ctl.GRID1, row, grid1::Sender, ctl.CmbGon);
    cardkeys::boxToCell(w, ctl.GRID1, row, grid1::Receiver, ctl.CmbAl);
    cardkeys::boxToCell(w, ctl.GRID1, row, grid1::Intermediary, ctl.CmbAraci);
    // And the country codes its place boxes held.
    cardkeys::boxToCell(w, ctl.GRID1, row, grid1::LoadPlace, ctl.CmbYuk);
    cardkeys::boxToCell(w, ctl.GRID1, row, grid1::UnloadPlace, ctl.CmbBos);
    // Reached only when the row is complete; on the refusals above the editor keeps its contents
    // for correction.
    clearLineEditor();
}

// The line's texts as they will be stored: without control characters.
QString LineAdding::storedLineText(const QWidget* box) {
    // The widget must be a ui::ComboBox or a ui::TextBox, since the second cast is used without a
    // test. A new box in the sized list of refuseLongLineText has to be one of the two.
    const auto* combo = dynamic_cast<const ui::ComboBox*>(box);
    return text::withoutControls(combo ? combo->text() : dynamic_cast<const ui::TextBox*>(box)->text());
}

bool LineAdding::refuseMissingLineField() {
    // The checks: the first that fails is shown and ends the click.
    const bool knownCurrency = core::currencyOf(ctl.CmbPr->text().trimmed()).has_value();
    // The order of this table is the order in which messages win, and the loop below also finds
    // three entries by position: 5 is the distance, 8 the amount and the last one the transport
    // type. Inserting or moving a check means adjusting those positions.
    const struct {
        bool fails;
        const char* message;
    } checks[] = {
        {ctl.CmbPr->text().isEmpty() || !knownCurrency, "Lütfen Para Birimini Belirtiniz"},
        {ctl.CmbGon->text().isEmpty(), "Lütfen Gönderen Bilgilerini giriniz"},
        {ctl.CmbAl->text().isEmpty(), "Lütfen Alıcı Bilgilerini giriniz"},
        {ctl.CmbYuk->text().isEmpty(), "Lütfen Yükleme Yeri Bilgilerini giriniz"},
        {ctl.CmbBos->text().isEmpty(), "Lütfen Boşaltma Yeri Bilgilerini giriniz"},
        {ctl.TxtMsf->text().isEmpty(), "Lütfen Mesafe Bilgisini giriniz"},
        {ctl.CmbMl->text().isEmpty(), "Lütfen Yük Bilgisini giriniz"},
        {ctl.TxtMktrKg->text().isEmpty(), "Lütfen Miktar Bilgisini giriniz"},
        // An amount the amount step has just refused (set to 0) is none.
        {ctl.TxtTutar->text().isEmpty() || w.Lines.amountRefused_, "Lütfen Tutar Bilgisini giriniz"},
        {ctl.CmbYukIlce->text().trimmed().isEmpty() || ctl.CmbBosIlce->text().trimmed().isEmpty(),
         "Lütfen Şehir Bilgilerini giriniz"},
        {ctl.CmbBrm->text().trimmed().isEmpty(), "Lütfen Yük Birimini giriniz."},
        // Only an item of the list: the route takes its number.
        {!core::transportTypes().contains(text::withoutControls(w.CmbTasTur->text()).trimmed()),
         "Lütfen Taşıma Türünü giriniz."},
    };
    // Bound by reference on purpose: the address comparisons below work on the array's own
    // elements, and a copy would match none of them.
    for (const auto& check : checks) {
        if (!check.fails) continue;
        ui::msgBox(QString::fromUtf8(check.message));
        // The transport type has to stay the last entry, or this focus would go with another
        // check's message.
        if (&check == &checks[std::size(checks) - 1]) w.CmbTasTur->setFocus(Qt::OtherFocusReason);
        // The caret goes to the amount only when the amount step refused it; an amount box that is
        // merely empty gets the message alone.
        if (w.Lines.amountRefused_ && &check == &checks[8]) ctl.TxtTutar->setFocus(Qt::OtherFocusReason);
        // The distance is typed here, not picked: the caret waits in its box.
        if (&check == &checks[5]) ctl.TxtMsf->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Compares the stored form of each listed text with the column size. Control characters are not
// counted, because they are removed before the text reaches the grid.
bool LineAdding::refuseLongLineText() {
    // Within their columns; a longer one names its box and takes the focus.
    const std::pair<QWidget*, const char*> sized[] = {
        {ctl.CmbGon, "Gönderen Ünvanı"},   {ctl.CmbAl, "Alıcı Ünvanı"},          {ctl.CmbAraci, "Aracı Firma"},
        {ctl.CmbYuk, "Çıkış Ülke"},        {ctl.CmbYukIlce, "Çıkış Şehir"},      {ctl.CmbBos, "Varış Ülke"},
        {ctl.CmbBosIlce, "Varış Şehir"},   {ctl.CmbMl, "Yük Cinsi"},             {ctl.CmbBrm, "Birim"},
        {w.TxtIrs, "Karne No."},         {ctl.CmbGmrk1, "Çıkış Gümrüğü"},      {ctl.CmbGmrkAdr1, "Çıkış Gümrüğü Adresi"},
        {ctl.CmbGmrk2, "Varış Gümrüğü"},   {ctl.CmbGmrkAdr2, "Varış Gümrüğü Adresi"},
    };
    for (const auto& [box, label] : sized) {
        // A text of exactly TextColumnSize characters still fits; one more is refused.
        if (storedLineText(box).size() <= shipment::save::TextColumnSize) continue;
        ui::msgBox(QString::fromUtf8(label) +
                   QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(shipment::save::TextColumnSize));
        box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// The values are positional: loading country, loading city, unloading country, unloading city.
// Swapping two of them would compile and send the route the wrong way.
shipment::lines::LinePlaces LineAdding::linePlaces() const {
    return {storedLineText(ctl.CmbYuk).trimmed(), storedLineText(ctl.CmbYukIlce).trimmed(), storedLineText(ctl.CmbBos).trimmed(),
            storedLineText(ctl.CmbBosIlce).trimmed()};
}

// Asks about the countries and the goods before any figure is worked out. True means that a
// message was shown and the click ends.
bool LineAdding::refuseUnknownCountryOrGoods(db::Connection& c, const shipment::lines::LinePlaces& places) {
    switch (shipment::lines::unknownCountry(c, places)) {
    case shipment::lines::UnknownCountry::Loading: ui::msgBox(QStringLiteral("Çıkış Ülkesi Tanımsız.")); return true;
    case shipment::lines::UnknownCountry::Unloading: ui::msgBox(QStringLiteral("Varış Ülkesi Tanımsız.")); return true;
    case shipment::lines::UnknownCountry::None: break;
    }
    // The goods code is the first five characters of the box text, trimmed again for shorter
    // codes: "12345 Elma" gives "12345", and "123  Elma" gives "123" because the cut leaves two
    // blanks behind it.
    const QString goodsCode = storedLineText(ctl.CmbMl).trimmed().left(5).trimmed();
    if (!codes::store::goods(c, goodsCode)) {
        ui::msgBox(QStringLiteral("Yük Bilgisi Bulunamadı."));
        return true;
    }
    return false;
}

// Gives the grid row the line goes to. An empty TxtRow means a new line, placed by the Sender
// column; a number there means that the existing row is overwritten.
int LineAdding::lineRow() const {
    // The row picked back into the editor, else the first free one.
    if (ctl.TxtRow->text().isEmpty()) return w.freeRow(ctl.GRID1, grid1::Sender);
    const int row = int(lineadd::wholeNumber(ctl.TxtRow->text(), "satır"));
    // Row 0 is never a target, and the last valid row is Rows() - 1: a grid of 4 rows accepts 1 to
    // 3.
    if (row < 1 || row >= ctl.GRID1->Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID1 tablosunda %1. satır yok").arg(row));
    return row;
}

// Reads the numbers of the line and derives its YTL amount, along with the patterns that lineCells
// later formats with. Nothing is written here, so raising an error leaves the window as it was.
LineAdding::LineFigures LineAdding::lineFigures() const {
    LineFigures l;
    l.currency = ctl.CmbPr->text().trimmed();
    l.quantity = core::shownNumber(ctl.TxtMktr->text());
    l.weight = core::shownNumber(ctl.TxtMktrKg->text());
    l.price = core::shownNumber(ctl.TxtBrmFyt->text());
    l.amount = core::shownNumber(ctl.TxtTutar->text());
    l.usd = core::shownNumber(w.TxtDvz1Kur->text());
    l.euro = core::shownNumber(w.TxtDvz2Kur->text());
    // Both rates must be non-zero even for a line in YTL, because lineCells divides the YTL amount
    // by each of them.
    if (l.usd == 0 || l.euro == 0)
        throw AppError(lineadd::kDivisionByZero,
                       QStringLiteral("Döviz kuru sıfır: USD %1, EURO %2").arg(l.usd).arg(l.euro));
    const core::NumberFormats& f = core::formats();
    // Price and amount in YTL; the foreign lines keep their currency's decimals.
    l.pricePattern = f.LocalPriceFormat;
    l.amountPattern = f.LocalAmountFormat;
    const auto cur = core::currencyOf(l.currency);
    // The rate turns the line's own currency into YTL: an amount of 1000 in USD at a rate of 1.5
    // becomes 1500. For a currency other than USD and EURO, rate keeps the value LineFigures
    // starts with.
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

// The price is tested twice, as typed and converted to YTL, and so is the amount, because a
// foreign figure within the limit can pass it once multiplied by the rate.
bool LineAdding::refuseOversizedFigure(const LineFigures& l) {
    // Every figure of the line within the one limit of amounts, refused at its
    // box: the revenue summaries' sums of them must stay exact.
    const struct {
        double value;
        QWidget* box;
        bool isQuantity;
    } sizes[] = {{l.quantity, ctl.TxtMktr, true},        {l.weight, ctl.TxtMktrKg, true}, {l.price, ctl.TxtBrmFyt, false},
                 {l.price * l.rate, ctl.TxtBrmFyt, false}, {l.amount, ctl.TxtTutar, false}, {l.ytl, ctl.TxtTutar, false}};
    for (const auto& size : sizes) {
        // The limit itself is already too high, and a negative figure is measured by its absolute
        // value. The isfinite test also stops infinity and NaN.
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
    // "R", the intermediary as debtor, is what remains when neither the sender's nor the
    // receiver's option is set.
    const QString debtor = ctl.OpGon->value() ? QStringLiteral("G") : ctl.OpAl->value() ? QStringLiteral("A") : QStringLiteral("R");
    // The USD and EURO cells are both divided out of the rounded YTL amount, whatever currency was
    // typed: 1500 YTL at rates of 1.5 and 2 gives 1000 USD and 750 EURO. The delivery date stays
    // empty unless ChkBos is ticked, while the two customs dates are written in any case.
    return {
        {grid1::Goods, ctl.CmbMl->text()},
        {grid1::Sender, ctl.CmbGon->text()},
        {grid1::Receiver, ctl.CmbAl->text()},
        {grid1::LoadPlace, ctl.CmbYuk->text()},
        {grid1::LoadCity, ctl.CmbYukIlce->text()},
        {grid1::UnloadPlace, ctl.CmbBos->text()},
        {grid1::UnloadCity, ctl.CmbBosIlce->text()},
        {grid1::Distance, ctl.TxtMsf->text()},
        {grid1::Quantity, text::format(QVariant(l.quantity), QString())},
        {grid1::Unit, ctl.CmbBrm->text()},
        {grid1::Weight, text::format(QVariant(l.weight), QString())},
        {grid1::UnitPrice, text::formatNumber(l.price * l.rate, l.pricePattern)},
        {grid1::AmountYtl, text::formatNumber(l.ytl, l.amountPattern)},
        {grid1::AmountUsd, text::formatNumber(l.ytl / l.usd, f.Currency1AmountFormat)},
        {grid1::AmountEuro, text::formatNumber(l.ytl / l.euro, f.Currency2AmountFormat)},
        {grid1::WaybillNo, w.TxtIrs->text()},
        {grid1::DispatchDate, text::displayDate(w.DtIrs->value())},
        {grid1::PriceCurrency, l.currency},
        {grid1::DeliveryDate, ctl.ChkBos->value() == 1 ? text::displayDate(ctl.DtBos->value()) : QString()},
        {grid1::ExitCustoms, ctl.CmbGmrk1->text()},
        {grid1::ExitCustomsAddress, ctl.CmbGmrkAdr1->text()},
        {grid1::ExitCustomsDate, text::displayDate(ctl.DTC->value())},
        {grid1::ArrivalCustoms, ctl.CmbGmrk2->text()},
        {grid1::ArrivalCustomsAddress, ctl.CmbGmrkAdr2->text()},
        {grid1::ArrivalCustomsDate, text::displayDate(ctl.DTV->value())},
        {grid1::LoadAddress, ctl.TxtAdr1->text()},
        {grid1::UnloadAddress, ctl.TxtAdr2->text()},
        {grid1::Intermediary, ctl.CmbAraci->text().trimmed()},
        {grid1::Debtor, debtor},
    };
}

// Returns false when resolve reports an unknown country, and run then stops before the first cell
// is set. The earlier country check does not replace this one: the answer given here decides
// whether the row is written.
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
    // Emptying the party boxes also makes their leave checks harmless, since lookUpParty returns
    // at once on an empty text.
    for (ui::ComboBox* box : {ctl.CmbAraci, ctl.CmbGon, ctl.CmbAl, ctl.CmbYuk, ctl.CmbBos}) box->setText(QString());
    // The addresses must go too: lookUpParty leaves country and city alone while an address other
    // than "0" is held, so a leftover one would keep the next party's places from being filled in.
    // The element type is spelled out because a bare braced list needs pointers of one single
    // type.
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{ctl.TxtAdr1, ctl.TxtAdr2, ctl.TxtYukAdr, ctl.TxtBosAdr}) box->setText(QString());
    // Setting the text does not touch a widget's tooltip, so the old address would still show on
    // hover.
    ctl.TxtYukAdr->setToolTip(QString());
    ctl.TxtBosAdr->setToolTip(QString());
    ctl.TxtMsf->setText(QString());
    ctl.CmbMl->setText(QString());
    ctl.TxtMktr->setText(QString());
    ctl.CmbBrm->setText(QString());
    // Emptying TxtRow ends the editing of a picked row; otherwise the next "Ekle" would overwrite
    // the same line.
    for (ui::TextBox* box : std::initializer_list<ui::TextBox*>{ctl.TxtMktrKg, ctl.TxtTutar, ctl.TxtRow, ctl.TxtBrmFyt}) box->setText(QString());
    w.TxtIrs->setFocus(Qt::OtherFocusReason);
    ctl.CmbBosIlce->setText(QString());
    ctl.CmbYukIlce->setText(QString());
    // The currency gets a default instead of being emptied, as an empty one is the first thing
    // refuseMissingLineField rejects.
    ctl.CmbPr->setText(QStringLiteral("YTL"));
    ctl.CmbGmrk1->setText(QString());
    ctl.CmbGmrkAdr1->setText(QString());
    w.setWorkDate(ctl.DTC);
    ctl.CmbGmrk2->setText(QString());
    ctl.CmbGmrkAdr2->setText(QString());
    w.setWorkDate(ctl.DTV);
    // The same call is made when the transport type box loses the focus; here it follows once the
    // boxes have been reset.
    w.DOLDUR();
    w.TPLMHSP();
    w.Lines.noteEditorShown();
}

}  // namespace shipment::lineadd
