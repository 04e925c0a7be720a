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
#include "shipment/entry/cardkeys.h"
#include "shipment/store_costs.h"

using shipment::entry::FuelTab;

void FuelTab::connectFuelOptions() {
    ctl.Option1->onClick = [this] { Option1Click(); };
    ctl.Option2->onClick = [this] { Option2Click(); };
    ctl.Option3->onClick = [this] { Option3Click(); };
    ctl.Option4->onClick = [this] { Option4Click(); };
}

void FuelTab::Option1Click() {
    ctl.CmbPetCr->setEnabled(false);
    ctl.CmbPetCr->clearList();
    ctl.CmbPetCr->setText(QString());
}

void FuelTab::Option2Click() {
    ctl.CmbPet->setEnabled(false);
    ctl.CmbPet->clearList();
    ctl.CmbPet->setText(QString());
}

void FuelTab::Option3Click() { ctl.CmbPet->setEnabled(true); }

void FuelTab::Option4Click() { ctl.CmbPetCr->setEnabled(true); }

void FuelTab::StyleButon11Click() {
    for (ui::ComboBox* c : {ctl.CmbPetCr, ctl.CmbPet, ctl.CmbStk, ctl.CmbYktBrm}) c->setText(QString());
    ctl.TxtRow4->setText(QString());
    ctl.TxtPetAck->setText(QString());
    const core::NumberFormats& f = core::formats();
    ctl.TxtMktr1->setText(text::formatNumber(0, f.QuantityFormat));
    ctl.TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
    ctl.TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
    ctl.DtPet->setValue(w.shownShipmentDate().value_or(ui::WorkDate()));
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
    ctl.CmbStk->onGotFocus = [this] { fillFuelItems(); };
    ctl.CmbDp->setSelectOnFocus(false);
    ctl.CmbDp->onGotFocus = [this] { fillFuelWarehouses(); };
    ctl.CmbDp->onChange = [this] {
        if (!fillingDepot_) depotOfFuel_ = false;
    };
    ctl.CmbPet->onGotFocus = [this] { w.Advances.fillAccountTitles(ctl.CmbPet); };
    ctl.CmbPetCr->onGotFocus = [this] { w.Advances.fillAccountTitles(ctl.CmbPetCr); };

    // ---- Enter along the editor ----
    ctl.CmbPetCr->setSuccessor(ctl.CmbPet);
    ctl.CmbPet->setSuccessor(ctl.CmbStk);
    ctl.CmbStk->setSuccessor(ctl.TxtPetAck);
    ctl.TxtMktr1->setSuccessor(ctl.CmbYktBrm);
    ctl.CmbYktBrm->setSuccessor(ctl.TxtPetBf);
    ctl.TxtPetBf->setSuccessor(ctl.TxtPetTtr);
    // "Depo" stands below the fuel firm; the fuel is the next box on screen.
    // Enter keeps the depot completed and moves on, so that the fuel typed
    // next does not join it.
    ctl.CmbDp->setSuccessor(ctl.CmbStk);
    // The amount's own leave step runs first (the focus moves), then "Ekle".
    ctl.TxtPetTtr->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        ctl.StyleButon9->setFocus(Qt::OtherFocusReason);
        ui::postKey(ctl.StyleButon9, Qt::Key_Return);
    };

    // ---- checks on leaving ----
    ctl.CmbStk->onLostFocus = [this] { CmbStkCheck(); };
    ctl.CmbYktBrm->onLostFocus = [this] { CmbYktBrmCheck(); };
    ctl.TxtMktr1->onLostFocus = [this] { fuelQuantityLeft(); };
    ctl.TxtPetBf->onLostFocus = [this] { fuelPriceLeft(); };
    ctl.TxtPetTtr->onLostFocus = [this] { fuelAmountLeft(); };
    ctl.CmbPet->onLostFocus = [this] { w.Advances.checkAccountTitle(ctl.CmbPet, QStringLiteral("SfrPet")); };
    ctl.CmbPetCr->onLostFocus = [this] { w.Advances.checkAccountTitle(ctl.CmbPetCr, QStringLiteral("SfrPetCr")); };

    // ---- lines ----
    ctl.GRID4->onClick = [this] { GRID4Click(); };
    ctl.GRID4->onMouseUp = [this](int, int, int, int) { ctl.GRID4->setFlexSelectionMode(1); };
    ctl.StyleButon9->onClick = [this] { StyleButon9Click(); };
    ctl.StyleButon10->onClick = [this] { StyleButon10Click(); };
}

// ---- lists --------------------------------------------------------------------------------

void FuelTab::fillFuelItems() {
    if (ctl.CmbStk->listCount() > 0) return;
    accounts::store::eachLiveStockItemName(core::companyDb(), [this](const QString& name) { ctl.CmbStk->addItem(name); });
}

void FuelTab::fillFuelWarehouses() {
    if (ctl.CmbDp->listCount() > 0) return;
    accounts::store::eachListedWarehouseToFirstNull(core::companyDb(), [this](const accounts::store::Warehouse& house) {
        ctl.CmbDp->addItem(house.Depo_Kodu + QStringLiteral("    ") + house.Depo_Adi);
    });
}

// ---- item and unit ------------------------------------------------------------------------

void FuelTab::fillDepotOfFuel(const QString& shown) {
    fillingDepot_ = true;
    ctl.CmbDp->clearList();
    ctl.CmbDp->setText(QString());
    ctl.CmbDp->setText(shown);
    fillingDepot_ = false;
    depotOfFuel_ = !shown.isEmpty();
}

// The item the box names: the one it holds (a row picked back), else the first
// live item of its name (the save refuses a name several items share).
std::optional<accounts::store::PostingItem> FuelTab::itemOfBox() const {
    db::Connection& c = core::companyDb();
    if (const auto held = shipment::entry::cardkeys::heldInBox(ctl.CmbStk)) return accounts::store::liveItemByCode(c, *held);
    return accounts::store::liveItemByName(c, ctl.CmbStk->text().trimmed());
}

void FuelTab::CmbStkCheck() {
    db::Connection& c = core::companyDb();
    const auto item = itemOfBox();
    if (!item) {
        if (!ctl.CmbStk->text().isEmpty()) ui::msgBox(QStringLiteral("Stok Tanımı Bulunamadı."));
        ctl.CmbStk->setText(QString());
        ctl.CmbYktBrm->setText(QString());
        // No fuel, no warehouse of a fuel.
        if (depotOfFuel_) fillDepotOfFuel(QString());
        return;
    }
    const QString unit = ctl.CmbYktBrm->text();
    const QString kept = unit == item->Birim1 || unit == item->Birim2 ? unit : QString();
    ctl.CmbYktBrm->clearList();
    ctl.CmbYktBrm->addItem(item->Birim1);
    ctl.CmbYktBrm->addItem(item->Birim2);
    // A depot the clerk chose stays: "Depo" comes before the fuel, whose check
    // runs after it. An empty box, or one this check filled for the fuel
    // before, takes the item's warehouse (a single blank when it names none
    // that exists, which "Ekle" refuses): the fuel corrected, its warehouse
    // follows.
    if (ctl.CmbDp->text().trimmed().isEmpty() || depotOfFuel_) {
        const auto warehouse =
            item->Depo_Kodu.isEmpty() ? std::nullopt : accounts::store::warehouseByCode(c, item->Depo_Kodu);
        fillDepotOfFuel(warehouse ? warehouse->Depo_Kodu + QLatin1Char(' ') + warehouse->Depo_Adi
                                  : QStringLiteral(" "));
    }
    ctl.CmbYktBrm->setText(kept.isEmpty() ? item->Birim1 : kept);
}

void FuelTab::CmbYktBrmCheck() {
    const auto item = itemOfBox();
    if (!item) {
        ui::msgBox(QStringLiteral("Lütfen Önce Stok Tanımı Seçiniz."));
        ctl.CmbStk->setFocus(Qt::OtherFocusReason);
        ctl.CmbYktBrm->setText(QString());
        return;
    }
    const QString unit = ctl.CmbYktBrm->text();
    if (unit == item->Birim1 || unit == item->Birim2) return;
    ui::msgBox(QStringLiteral("Geçersiz Birim."));
    ctl.CmbYktBrm->setText(item->Birim1);
}

// ---- quantity, price, amount --------------------------------------------------------------

void FuelTab::fuelQuantityLeft() {
    const QString& pattern = core::formats().QuantityFormat;
    const auto quantity = fuellines::fuelNumber(ctl.TxtMktr1->text(), true);
    if (!quantity) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
        ctl.TxtMktr1->setText(text::formatNumber(0, pattern));
        return;
    }
    ctl.TxtMktr1->setText(fuellines::shown(*quantity, pattern));
}

void FuelTab::fuelPriceLeft() {
    const core::NumberFormats& f = core::formats();
    const auto price = fuellines::fuelNumber(ctl.TxtPetBf->text(), true);
    const auto quantity = fuellines::fuelNumber(ctl.TxtMktr1->text(), false);
    if (!price || !quantity) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        ctl.TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
        return;
    }
    // The amount from the price as it is shown, with the company's price decimals.
    const double shownPrice = core::roundToPattern(*price, f.LocalPriceFormat);
    ctl.TxtPetBf->setText(text::formatNumber(shownPrice, f.LocalPriceFormat));
    ctl.TxtPetTtr->setText(fuellines::shown(shownPrice * *quantity, f.LocalAmountFormat));
    PETHESAPLA();
}

void FuelTab::fuelAmountLeft() {
    const core::NumberFormats& f = core::formats();
    const auto amount = fuellines::fuelNumber(ctl.TxtPetTtr->text(), true);
    const auto quantity = fuellines::fuelNumber(ctl.TxtMktr1->text(), false);
    if (!amount || !quantity || *quantity == 0) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        ctl.TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
        return;
    }
    const double shownAmount = core::roundToPattern(*amount, f.LocalAmountFormat);
    ctl.TxtPetTtr->setText(text::formatNumber(shownAmount, f.LocalAmountFormat));
    ctl.TxtPetBf->setText(fuellines::shown(shownAmount / *quantity, f.LocalPriceFormat));
}

void FuelTab::PETHESAPLA() {
    const auto quantity = text::parseNumber(ctl.TxtMktr1->text().trimmed());
    const auto price = text::parseNumber(ctl.TxtPetBf->text().trimmed());
    if (!quantity || !price) return;
    ctl.TxtPetTtr->setText(fuellines::shown(*quantity * *price, core::formats().LocalAmountFormat));
}

// ---- lines --------------------------------------------------------------------------------

void FuelTab::GRID4Click() {
    const int r = ctl.GRID4->Row();
    if (r < 1 || r >= ctl.GRID4->Rows()) return;
    const auto cell = [&](int col) { return ctl.GRID4->TextMatrix(r, col); };
    if (cell(grid4::Date).isEmpty()) return;
    const auto day = text::parseDate(cell(grid4::Date).trimmed());
    if (!day) throw AppError(err::TypeMismatch, QStringLiteral("Tarih olmayan hücre: %1").arg(cell(grid4::Date)));
    ctl.TxtRow4->setText(QString::number(r));
    w.setDateByProgram(ctl.DtPet, *day);
    if (cell(grid4::Charged) != u"ŞİRKET ARACI" && !w.CompanyVehicle) ctl.CmbPetCr->setText(cell(grid4::Charged));
    // As the line stands: no field check runs.
    ctl.TxtPetAck->setText(cell(grid4::Text));
    ctl.CmbStk->setText(cell(grid4::Item));
    ctl.TxtMktr1->setText(cell(grid4::Quantity));
    ctl.CmbYktBrm->setText(cell(grid4::Unit));
    ctl.TxtPetBf->setText(cell(grid4::UnitPrice));
    ctl.TxtPetTtr->setText(cell(grid4::Amount));
    ctl.CmbDp->setText(cell(grid4::Warehouse));
    ctl.CmbPet->setText(cell(grid4::Firm));
    shipment::entry::cardkeys::cellToBox(w, ctl.GRID4, r, grid4::Firm, ctl.CmbPet);
    shipment::entry::cardkeys::cellToBox(w, ctl.GRID4, r, grid4::Item, ctl.CmbStk);
    if (ctl.CmbPetCr->text() == cell(grid4::Charged))
        shipment::entry::cardkeys::cellToBox(w, ctl.GRID4, r, grid4::Charged, ctl.CmbPetCr);
    ui::OptionButton* source = cell(grid4::Firm).isEmpty() ? ctl.Option2 : ctl.Option3;
    source->setValue(true);
    (source == ctl.Option2) ? Option2Click() : Option3Click();
}

void FuelTab::StyleButon9Click() {
    if (!w.fullRights()) return;
    if (ctl.CmbStk->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Yakıt Türünü Seçiniz"));
        ctl.CmbStk->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ctl.Option3->value() && ctl.CmbPet->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Petrol Firmasını Seçiniz."));
        ctl.CmbPet->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ctl.Option4->value() && ctl.CmbPetCr->text().trimmed().isEmpty() &&
        ui::msgBox(QStringLiteral("Dış araç için Cari hesap seçmediniz.\n"
                                  "Genel Gider Hesabı kullanılarak devam edilsin mi?"),
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // A Yes accepts the line without an account, not without warehouse or amount.
    if (ctl.CmbDp->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Depo Giriniz."));
        ctl.CmbDp->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto amount = text::parseNumber(ctl.TxtPetTtr->text().trimmed());
    if (!amount)
        throw AppError(err::TypeMismatch, QStringLiteral("Sayı olmayan tutar: %1").arg(ctl.TxtPetTtr->text()));
    if (*amount == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Giriniz"));
        ctl.TxtPetTtr->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Fuel that could stand on paper: a quantity above 0, a price and an amount from 0.
    const std::pair<std::optional<QString>, ui::TextBox*> checks[] = {
        {core::quantityRefusal(text::parseNumber(ctl.TxtMktr1->text().trimmed())), ctl.TxtMktr1},
        {core::sizeRefusal(text::parseNumber(ctl.TxtPetBf->text().trimmed())), ctl.TxtPetBf},
        {core::sizeRefusal(*amount), ctl.TxtPetTtr}};
    for (const auto& [no, box] : checks)
        if (no) {
            ui::msgBox(*no);
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    // The description is the goods line's text: kept within its column.
    if (!text::forColumn(ctl.TxtPetAck->text(), text::UndeclaredColumnSize)) {
        ui::msgBox(QStringLiteral("Açıklama En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize));
        ctl.TxtPetAck->setFocus(Qt::OtherFocusReason);
        return;
    }
    int row = 0;
    if (!ctl.TxtRow4->text().isEmpty()) {
        bool ok = false;
        row = ctl.TxtRow4->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= ctl.GRID4->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID4 tablosunda %1. satır yok").arg(ctl.TxtRow4->text()));
    } else {
        row = w.freeRow(ctl.GRID4, grid4::Date);
    }
    // The posting numbers and the document number (columns 0, 1, 10) stay.
    const std::pair<int, QString> cells[] = {
        {grid4::Date, text::displayDate(ctl.DtPet->value())},
        {grid4::Charged, ctl.CmbPetCr->text()},
        {grid4::Text, ctl.TxtPetAck->text()},
        {grid4::Item, ctl.CmbStk->text()},
        {grid4::Quantity, ctl.TxtMktr1->text()},
        {grid4::Unit, ctl.CmbYktBrm->text()},
        {grid4::UnitPrice, ctl.TxtPetBf->text()},
        {grid4::Amount, ctl.TxtPetTtr->text()},
        {grid4::Warehouse, ctl.CmbDp->text().trimmed()},
        {grid4::Firm, ctl.CmbPet->text()},
    };
    for (const auto& [col, value] : cells) ctl.GRID4->setTextMatrix(row, col, value);
    shipment::entry::cardkeys::boxToCell(w, ctl.GRID4, row, grid4::Charged, ctl.CmbPetCr);
    shipment::entry::cardkeys::boxToCell(w, ctl.GRID4, row, grid4::Firm, ctl.CmbPet);
    shipment::entry::cardkeys::boxToCell(w, ctl.GRID4, row, grid4::Item, ctl.CmbStk);
    w.UnsavedChanges = 1;

    // The account and the options carry over to the next line.
    ctl.TxtRow4->setText(QString());
    for (ui::ComboBox* c : {ctl.CmbDp, ctl.CmbPet, ctl.CmbStk, ctl.CmbYktBrm}) c->setText(QString());
    ctl.TxtPetAck->setText(QString());
    const core::NumberFormats& f = core::formats();
    ctl.TxtMktr1->setText(text::formatNumber(0, f.QuantityFormat));
    ctl.TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
    ctl.TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
    w.setWorkDate(ctl.DtPet);
    w.GRD4HSP();
}

void FuelTab::StyleButon10Click() {
    if (!w.fullRights()) return;
    if (ui::msgBox(QStringLiteral("Seçilen Kayıt silinecektir. Devam edilsin mi?"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    if (ctl.TxtRow4->text().isEmpty()) return;
    bool ok = false;
    const int r = ctl.TxtRow4->text().trimmed().toInt(&ok);
    if (!ok || r < 1 || r >= ctl.GRID4->Rows() || ctl.GRID4->TextMatrix(r, grid4::Date).isEmpty()) return;
    // Both postings of a saved line are cancelled together, before the grid changes.
    const auto purchase = fuellines::postingOf(ctl.GRID4->TextMatrix(r, grid4::Purchase));
    const auto issue = fuellines::postingOf(ctl.GRID4->TextMatrix(r, grid4::Issue));
    // The basis changes only with a committed removal.
    if ((purchase || issue) && !core::saveShowingRefusals(&w, [&] {
            w.ShownBasis = shipment::store::cancelFuelLine(core::companyDb(), purchase, issue, &w.ShownBasis);
        }))
        return;
    if (ctl.GRID4->Rows() > 2) {
        ctl.GRID4->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        ctl.GRID4->setRow(std::min(r, ctl.GRID4->Rows() - 1));
    } else {
        // The only line of a shrunk grid: cleared and laid out with its rows back.
        for (int col = 0; col < ctl.GRID4->Cols(); ++col) ctl.GRID4->setTextMatrix(r, col, QString());
        w.GRD4DZN();
    }
    ctl.TxtRow4->setText(QString());
    w.GRD4HSP();
}
