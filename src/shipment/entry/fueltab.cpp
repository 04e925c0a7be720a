// The fuel tab of the shipment entry window: the source and vehicle options,
// the editor's lists, checks and arithmetic, "Yeni", and the lines of GRID4.
#include <algorithm>

#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/money.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/apperror.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "platform/text/input.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_costs.h"

using shipment::entry::FuelTab;

void FuelTab::connectFuelOptions() {
    w.Option1->onClick = [this] { Option1Click(); };
    w.Option2->onClick = [this] { Option2Click(); };
    w.Option3->onClick = [this] { Option3Click(); };
    w.Option4->onClick = [this] { Option4Click(); };
}

void FuelTab::Option1Click() {
    w.CmbPetCr->setEnabled(false);
    w.CmbPetCr->clearList();
    w.CmbPetCr->setText(QString());
}

void FuelTab::Option2Click() {
    w.CmbPet->setEnabled(false);
    w.CmbPet->clearList();
    w.CmbPet->setText(QString());
}

void FuelTab::Option3Click() { w.CmbPet->setEnabled(true); }

void FuelTab::Option4Click() { w.CmbPetCr->setEnabled(true); }

void FuelTab::StyleButon11Click() {
    for (ui::ComboBox* c : {w.CmbPetCr, w.CmbPet, w.CmbStk, w.CmbYktBrm}) c->setText(QString());
    w.TxtRow4->setText(QString());
    w.TxtPetAck->setText(QString());
    const core::NumberFormats& f = core::formats();
    w.TxtMktr1->setText(text::formatNumber(0, f.QuantityFormat));
    w.TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
    w.TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
    w.DtPet->setValue(w.DtSefer->value());
}

// ---- the fuel editor's fields and lines ---------------------------------------------------
// Lists, the item and unit checks, quantity x price = amount, the account
// checks, and the lines of GRID4: picking, "Ekle", "Sil". Lines reach the
// ledger with the shipment's save; only deleting a saved line writes at once.


namespace shipment::fuellines {

// A posting number of a grid cell: empty or "0" names none.
std::optional<qint64> postingOf(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Kayıt numarası olmayan hücre: %1").arg(cell));
    if (n == 0) return std::nullopt;
    return n;
}

// A number box as the fuel editor reads it: an empty box is 0 where the step says so.
std::optional<double> fuelNumber(const QString& text, bool emptyIsZero) {
    if (text.trimmed().isEmpty() && emptyIsZero) return 0.0;
    return core::shownNumberIfAny(text);
}

QString shown(double v, const QString& pattern) { return text::formatNumber(core::roundToPattern(v, pattern), pattern); }

}  // namespace shipment::fuellines

namespace fuellines = shipment::fuellines;
using namespace shipment::columns;

void FuelTab::connectFuelLines() {
    // ---- lists, filled on focus while empty ----
    w.CmbStk->onGotFocus = [this] { fillFuelItems(); };
    w.CmbDp->setSelectOnFocus(false);
    w.CmbDp->onGotFocus = [this] { fillFuelWarehouses(); };
    w.CmbPet->onGotFocus = [this] { w.Advances.fillAccountTitles(w.CmbPet); };
    w.CmbPetCr->onGotFocus = [this] { w.Advances.fillAccountTitles(w.CmbPetCr); };

    // ---- Enter along the editor ----
    w.CmbPetCr->setSuccessor(w.CmbPet);
    w.CmbPet->setSuccessor(w.CmbStk);
    w.CmbStk->setSuccessor(w.TxtPetAck);
    w.TxtMktr1->setSuccessor(w.CmbYktBrm);
    w.CmbYktBrm->setSuccessor(w.TxtPetBf);
    w.TxtPetBf->setSuccessor(w.TxtPetTtr);
    // "Depo" stands below the fuel firm; the fuel is the next box on screen.
    // Enter keeps the depot completed and moves on, so that the fuel typed
    // next does not join it.
    w.CmbDp->setSuccessor(w.CmbStk);
    // The amount's own leave step runs first (the focus moves), then "Ekle".
    w.TxtPetTtr->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        w.StyleButon9->setFocus(Qt::OtherFocusReason);
        ui::postKey(w.StyleButon9, Qt::Key_Return);
    };

    // ---- checks on leaving ----
    w.CmbStk->onLostFocus = [this] { CmbStkCheck(); };
    w.CmbYktBrm->onLostFocus = [this] { CmbYktBrmCheck(); };
    w.TxtMktr1->onLostFocus = [this] { fuelQuantityLeft(); };
    w.TxtPetBf->onLostFocus = [this] { fuelPriceLeft(); };
    w.TxtPetTtr->onLostFocus = [this] { fuelAmountLeft(); };
    w.CmbPet->onLostFocus = [this] { w.Advances.checkAccountTitle(w.CmbPet, QStringLiteral("SfrPet")); };
    w.CmbPetCr->onLostFocus = [this] { w.Advances.checkAccountTitle(w.CmbPetCr, QStringLiteral("SfrPetCr")); };

    // ---- lines ----
    w.GRID4->onClick = [this] { GRID4Click(); };
    w.GRID4->onMouseUp = [this](int, int, int, int) { w.GRID4->setFlexSelectionMode(1); };
    w.StyleButon9->onClick = [this] { StyleButon9Click(); };
    w.StyleButon10->onClick = [this] { StyleButon10Click(); };
}

// ---- lists --------------------------------------------------------------------------------

void FuelTab::fillFuelItems() {
    if (w.CmbStk->listCount() > 0) return;
    accounts::store::eachLiveStockItemName(core::companyDb(), [this](const QString& name) { w.CmbStk->addItem(name); });
}

void FuelTab::fillFuelWarehouses() {
    if (w.CmbDp->listCount() > 0) return;
    accounts::store::eachListedWarehouseToFirstNull(core::companyDb(), [this](const accounts::store::Warehouse& house) {
        w.CmbDp->addItem(house.Depo_Kodu + QStringLiteral("    ") + house.Depo_Adi);
    });
}

// ---- item and unit ------------------------------------------------------------------------

void FuelTab::CmbStkCheck() {
    db::Connection& c = core::companyDb();
    const auto item = accounts::store::liveItemByName(c, w.CmbStk->text().trimmed());
    if (!item) {
        if (!w.CmbStk->text().isEmpty()) ui::msgBox(QStringLiteral("Stok Tanımı Bulunamadı."));
        w.CmbStk->setText(QString());
        w.CmbYktBrm->setText(QString());
        return;
    }
    const QString unit = w.CmbYktBrm->text();
    const QString kept = unit == item->Birim1 || unit == item->Birim2 ? unit : QString();
    w.CmbYktBrm->clearList();
    w.CmbYktBrm->addItem(item->Birim1);
    w.CmbYktBrm->addItem(item->Birim2);
    // The item's warehouse replaces the box (a single blank when it names none that exists).
    w.CmbDp->clearList();
    w.CmbDp->setText(QString());
    const auto warehouse =
        item->Depo_Kodu.isEmpty() ? std::nullopt : accounts::store::warehouseByCode(c, item->Depo_Kodu);
    w.CmbDp->setText(warehouse ? warehouse->Depo_Kodu + QLatin1Char(' ') + warehouse->Depo_Adi : QStringLiteral(" "));
    w.CmbYktBrm->setText(kept.isEmpty() ? item->Birim1 : kept);
}

void FuelTab::CmbYktBrmCheck() {
    const auto item = accounts::store::liveItemByName(core::companyDb(), w.CmbStk->text().trimmed());
    if (!item) {
        ui::msgBox(QStringLiteral("Lütfen Önce Stok Tanımı Seçiniz."));
        w.CmbStk->setFocus(Qt::OtherFocusReason);
        w.CmbYktBrm->setText(QString());
        return;
    }
    const QString unit = w.CmbYktBrm->text();
    if (unit == item->Birim1 || unit == item->Birim2) return;
    ui::msgBox(QStringLiteral("Geçersiz Birim."));
    w.CmbYktBrm->setText(item->Birim1);
}

// ---- quantity, price, amount --------------------------------------------------------------

void FuelTab::fuelQuantityLeft() {
    const QString& pattern = core::formats().QuantityFormat;
    const auto quantity = fuellines::fuelNumber(w.TxtMktr1->text(), true);
    if (!quantity) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
        w.TxtMktr1->setText(text::formatNumber(0, pattern));
        return;
    }
    w.TxtMktr1->setText(fuellines::shown(*quantity, pattern));
}

void FuelTab::fuelPriceLeft() {
    const core::NumberFormats& f = core::formats();
    const auto price = fuellines::fuelNumber(w.TxtPetBf->text(), true);
    const auto quantity = fuellines::fuelNumber(w.TxtMktr1->text(), false);
    if (!price || !quantity) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        w.TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
        return;
    }
    // The amount from the price as it is shown, with the company's price decimals.
    const double shownPrice = core::roundToPattern(*price, f.LocalPriceFormat);
    w.TxtPetBf->setText(text::formatNumber(shownPrice, f.LocalPriceFormat));
    w.TxtPetTtr->setText(fuellines::shown(shownPrice * *quantity, f.LocalAmountFormat));
    PETHESAPLA();
}

void FuelTab::fuelAmountLeft() {
    const core::NumberFormats& f = core::formats();
    const auto amount = fuellines::fuelNumber(w.TxtPetTtr->text(), true);
    const auto quantity = fuellines::fuelNumber(w.TxtMktr1->text(), false);
    if (!amount || !quantity || *quantity == 0) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        w.TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
        return;
    }
    const double shownAmount = core::roundToPattern(*amount, f.LocalAmountFormat);
    w.TxtPetTtr->setText(text::formatNumber(shownAmount, f.LocalAmountFormat));
    w.TxtPetBf->setText(fuellines::shown(shownAmount / *quantity, f.LocalPriceFormat));
}

void FuelTab::PETHESAPLA() {
    const auto quantity = text::parseNumber(w.TxtMktr1->text().trimmed());
    const auto price = text::parseNumber(w.TxtPetBf->text().trimmed());
    if (!quantity || !price) return;
    w.TxtPetTtr->setText(fuellines::shown(*quantity * *price, core::formats().LocalAmountFormat));
}

// ---- lines --------------------------------------------------------------------------------

void FuelTab::GRID4Click() {
    const int r = w.GRID4->Row();
    if (r < 1 || r >= w.GRID4->Rows()) return;
    const auto cell = [&](int col) { return w.GRID4->TextMatrix(r, col); };
    if (cell(grid4::Date).isEmpty()) return;
    const auto day = text::parseDate(cell(grid4::Date).trimmed());
    if (!day) throw AppError(err::TypeMismatch, QStringLiteral("Tarih olmayan hücre: %1").arg(cell(grid4::Date)));
    w.TxtRow4->setText(QString::number(r));
    w.setDateByProgram(w.DtPet, *day);
    if (cell(grid4::Charged) != u"ŞİRKET ARACI" && !w.CompanyVehicle) w.CmbPetCr->setText(cell(grid4::Charged));
    // As the line stands: no field check runs.
    w.TxtPetAck->setText(cell(grid4::Text));
    w.CmbStk->setText(cell(grid4::Item));
    w.TxtMktr1->setText(cell(grid4::Quantity));
    w.CmbYktBrm->setText(cell(grid4::Unit));
    w.TxtPetBf->setText(cell(grid4::UnitPrice));
    w.TxtPetTtr->setText(cell(grid4::Amount));
    w.CmbDp->setText(cell(grid4::Warehouse));
    w.CmbPet->setText(cell(grid4::Firm));
    ui::OptionButton* source = cell(grid4::Firm).isEmpty() ? w.Option2 : w.Option3;
    source->setValue(true);
    (source == w.Option2) ? Option2Click() : Option3Click();
}

void FuelTab::StyleButon9Click() {
    if (!w.fullRights()) return;
    if (w.CmbStk->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Yakıt Türünü Seçiniz"));
        w.CmbStk->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (w.Option3->value() && w.CmbPet->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Petrol Firmasını Seçiniz."));
        w.CmbPet->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (w.Option4->value() && w.CmbPetCr->text().trimmed().isEmpty() &&
        ui::msgBox(QStringLiteral("Dış araç için Cari hesap seçmediniz.\n"
                                  "Genel Gider Hesabı kullanılarak devam edilsin mi?"),
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // A Yes accepts the line without an account, not without warehouse or amount.
    if (w.CmbDp->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Depo Giriniz."));
        w.CmbDp->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto amount = text::parseNumber(w.TxtPetTtr->text().trimmed());
    if (!amount)
        throw AppError(err::TypeMismatch, QStringLiteral("Sayı olmayan tutar: %1").arg(w.TxtPetTtr->text()));
    if (*amount == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Giriniz"));
        w.TxtPetTtr->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Fuel that could stand on paper: a quantity above 0, a price and an amount from 0.
    const std::pair<std::optional<QString>, ui::TextBox*> checks[] = {
        {core::quantityRefusal(text::parseNumber(w.TxtMktr1->text().trimmed())), w.TxtMktr1},
        {core::sizeRefusal(text::parseNumber(w.TxtPetBf->text().trimmed())), w.TxtPetBf},
        {core::sizeRefusal(*amount), w.TxtPetTtr}};
    for (const auto& [no, box] : checks)
        if (no) {
            ui::msgBox(*no);
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    // The description is the goods line's text: kept within its column.
    if (!text::forColumn(w.TxtPetAck->text(), text::UndeclaredColumnSize)) {
        ui::msgBox(QStringLiteral("Açıklama En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize));
        w.TxtPetAck->setFocus(Qt::OtherFocusReason);
        return;
    }
    int row = 0;
    if (!w.TxtRow4->text().isEmpty()) {
        bool ok = false;
        row = w.TxtRow4->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= w.GRID4->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID4 tablosunda %1. satır yok").arg(w.TxtRow4->text()));
    } else {
        row = w.freeRow(w.GRID4, grid4::Date);
    }
    // The posting numbers and the document number (columns 0, 1, 10) stay.
    const std::pair<int, QString> cells[] = {
        {grid4::Date, text::displayDate(w.DtPet->value())},
        {grid4::Charged, w.CmbPetCr->text()},
        {grid4::Text, w.TxtPetAck->text()},
        {grid4::Item, w.CmbStk->text()},
        {grid4::Quantity, w.TxtMktr1->text()},
        {grid4::Unit, w.CmbYktBrm->text()},
        {grid4::UnitPrice, w.TxtPetBf->text()},
        {grid4::Amount, w.TxtPetTtr->text()},
        {grid4::Warehouse, w.CmbDp->text().trimmed()},
        {grid4::Firm, w.CmbPet->text()},
    };
    for (const auto& [col, value] : cells) w.GRID4->setTextMatrix(row, col, value);
    w.UnsavedChanges = 1;

    // The account and the options carry over to the next line.
    w.TxtRow4->setText(QString());
    for (ui::ComboBox* c : {w.CmbDp, w.CmbPet, w.CmbStk, w.CmbYktBrm}) c->setText(QString());
    w.TxtPetAck->setText(QString());
    const core::NumberFormats& f = core::formats();
    w.TxtMktr1->setText(text::formatNumber(0, f.QuantityFormat));
    w.TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
    w.TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
    w.setWorkDate(w.DtPet);
    w.GRD4HSP();
}

void FuelTab::StyleButon10Click() {
    if (!w.fullRights()) return;
    if (ui::msgBox(QStringLiteral("Seçilen Kayıt silinecektir. Devam edilsin mi?"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    if (w.TxtRow4->text().isEmpty()) return;
    bool ok = false;
    const int r = w.TxtRow4->text().trimmed().toInt(&ok);
    if (!ok || r < 1 || r >= w.GRID4->Rows() || w.GRID4->TextMatrix(r, grid4::Date).isEmpty()) return;
    // Both postings of a saved line are cancelled together, before the grid changes.
    const auto purchase = fuellines::postingOf(w.GRID4->TextMatrix(r, grid4::Purchase));
    const auto issue = fuellines::postingOf(w.GRID4->TextMatrix(r, grid4::Issue));
    // The basis changes only with a committed removal.
    if ((purchase || issue) && !core::saveShowingRefusals(&w, [&] {
            w.ShownBasis = shipment::store::cancelFuelLine(core::companyDb(), purchase, issue, &w.ShownBasis);
        }))
        return;
    if (w.GRID4->Rows() > 2) {
        w.GRID4->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        w.GRID4->setRow(std::min(r, w.GRID4->Rows() - 1));
    } else {
        // The only line of a shrunk grid: cleared and laid out with its rows back.
        for (int col = 0; col < w.GRID4->Cols(); ++col) w.GRID4->setTextMatrix(r, col, QString());
        w.GRD4DZN();
    }
    w.TxtRow4->setText(QString());
    w.GRD4HSP();
}
