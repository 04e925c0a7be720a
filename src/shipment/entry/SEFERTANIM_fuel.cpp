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

void SEFERTANIM::connectFuelOptions() {
    Option1->onClick = [this] { Option1Click(); };
    Option2->onClick = [this] { Option2Click(); };
    Option3->onClick = [this] { Option3Click(); };
    Option4->onClick = [this] { Option4Click(); };
}

void SEFERTANIM::Option1Click() {
    CmbPetCr->setEnabled(false);
    CmbPetCr->clearList();
    CmbPetCr->setText(QString());
}

void SEFERTANIM::Option2Click() {
    CmbPet->setEnabled(false);
    CmbPet->clearList();
    CmbPet->setText(QString());
}

void SEFERTANIM::Option3Click() { CmbPet->setEnabled(true); }

void SEFERTANIM::Option4Click() { CmbPetCr->setEnabled(true); }

void SEFERTANIM::StyleButon11Click() {
    for (ui::ComboBox* c : {CmbPetCr, CmbPet, CmbStk, CmbYktBrm}) c->setText(QString());
    TxtRow4->setText(QString());
    TxtPetAck->setText(QString());
    const core::NumberFormats& f = core::formats();
    TxtMktr1->setText(text::formatNumber(0, f.QuantityFormat));
    TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
    TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
    DtPet->setValue(DtSefer->value());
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

void SEFERTANIM::connectFuelLines() {
    // ---- lists, filled on focus while empty ----
    CmbStk->onGotFocus = [this] { fillFuelItems(); };
    CmbDp->setSelectOnFocus(false);
    CmbDp->onGotFocus = [this] { fillFuelWarehouses(); };
    CmbPet->onGotFocus = [this] { fillAccountTitles(CmbPet); };
    CmbPetCr->onGotFocus = [this] { fillAccountTitles(CmbPetCr); };

    // ---- Enter along the editor ----
    CmbPetCr->setSuccessor(CmbPet);
    CmbPet->setSuccessor(CmbStk);
    CmbStk->setSuccessor(TxtPetAck);
    TxtMktr1->setSuccessor(CmbYktBrm);
    CmbYktBrm->setSuccessor(TxtPetBf);
    TxtPetBf->setSuccessor(TxtPetTtr);
    // The description has no order of its own: Enter moves on in tab order, so
    // that the next value typed does not join it.
    CmbDp->setEnterMoves(false);
    // The amount's own leave step runs first (the focus moves), then "Ekle".
    TxtPetTtr->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        StyleButon9->setFocus(Qt::OtherFocusReason);
        ui::postKey(StyleButon9, Qt::Key_Return);
    };

    // ---- checks on leaving ----
    CmbStk->onLostFocus = [this] { CmbStkCheck(); };
    CmbYktBrm->onLostFocus = [this] { CmbYktBrmCheck(); };
    TxtMktr1->onLostFocus = [this] { fuelQuantityLeft(); };
    TxtPetBf->onLostFocus = [this] { fuelPriceLeft(); };
    TxtPetTtr->onLostFocus = [this] { fuelAmountLeft(); };
    CmbPet->onLostFocus = [this] { checkAccountTitle(CmbPet, QStringLiteral("SfrPet")); };
    CmbPetCr->onLostFocus = [this] { checkAccountTitle(CmbPetCr, QStringLiteral("SfrPetCr")); };

    // ---- lines ----
    GRID4->onClick = [this] { GRID4Click(); };
    GRID4->onMouseUp = [this](int, int, int, int) { GRID4->setFlexSelectionMode(1); };
    StyleButon9->onClick = [this] { StyleButon9Click(); };
    StyleButon10->onClick = [this] { StyleButon10Click(); };
}

// ---- lists --------------------------------------------------------------------------------

void SEFERTANIM::fillFuelItems() {
    if (CmbStk->listCount() > 0) return;
    accounts::store::eachLiveStockItemName(core::companyDb(), [this](const QString& name) { CmbStk->addItem(name); });
}

void SEFERTANIM::fillFuelWarehouses() {
    if (CmbDp->listCount() > 0) return;
    accounts::store::eachListedWarehouseToFirstNull(core::companyDb(), [this](const accounts::store::Warehouse& w) {
        CmbDp->addItem(w.Depo_Kodu + QStringLiteral("    ") + w.Depo_Adi);
    });
}

// ---- item and unit ------------------------------------------------------------------------

void SEFERTANIM::CmbStkCheck() {
    db::Connection& c = core::companyDb();
    const auto item = accounts::store::liveItemByName(c, CmbStk->text().trimmed());
    if (!item) {
        if (!CmbStk->text().isEmpty()) ui::msgBox(QStringLiteral("Stok Tanımı Bulunamadı."));
        CmbStk->setText(QString());
        CmbYktBrm->setText(QString());
        return;
    }
    const QString unit = CmbYktBrm->text();
    const QString kept = unit == item->Birim1 || unit == item->Birim2 ? unit : QString();
    CmbYktBrm->clearList();
    CmbYktBrm->addItem(item->Birim1);
    CmbYktBrm->addItem(item->Birim2);
    // The item's warehouse replaces the box (a single blank when it names none that exists).
    CmbDp->clearList();
    CmbDp->setText(QString());
    const auto warehouse =
        item->Depo_Kodu.isEmpty() ? std::nullopt : accounts::store::warehouseByCode(c, item->Depo_Kodu);
    CmbDp->setText(warehouse ? warehouse->Depo_Kodu + QLatin1Char(' ') + warehouse->Depo_Adi : QStringLiteral(" "));
    CmbYktBrm->setText(kept.isEmpty() ? item->Birim1 : kept);
}

void SEFERTANIM::CmbYktBrmCheck() {
    const auto item = accounts::store::liveItemByName(core::companyDb(), CmbStk->text().trimmed());
    if (!item) {
        ui::msgBox(QStringLiteral("Lütfen Önce Stok Tanımı Seçiniz."));
        CmbStk->setFocus(Qt::OtherFocusReason);
        CmbYktBrm->setText(QString());
        return;
    }
    const QString unit = CmbYktBrm->text();
    if (unit == item->Birim1 || unit == item->Birim2) return;
    ui::msgBox(QStringLiteral("Geçersiz Birim."));
    CmbYktBrm->setText(item->Birim1);
}

// ---- quantity, price, amount --------------------------------------------------------------

void SEFERTANIM::fuelQuantityLeft() {
    const QString& pattern = core::formats().QuantityFormat;
    const auto quantity = fuellines::fuelNumber(TxtMktr1->text(), true);
    if (!quantity) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
        TxtMktr1->setText(text::formatNumber(0, pattern));
        return;
    }
    TxtMktr1->setText(fuellines::shown(*quantity, pattern));
}

void SEFERTANIM::fuelPriceLeft() {
    const core::NumberFormats& f = core::formats();
    const auto price = fuellines::fuelNumber(TxtPetBf->text(), true);
    const auto quantity = fuellines::fuelNumber(TxtMktr1->text(), false);
    if (!price || !quantity) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
        return;
    }
    // The amount from the price as it is shown, with the company's price decimals.
    const double shownPrice = core::roundToPattern(*price, f.LocalPriceFormat);
    TxtPetBf->setText(text::formatNumber(shownPrice, f.LocalPriceFormat));
    TxtPetTtr->setText(fuellines::shown(shownPrice * *quantity, f.LocalAmountFormat));
    PETHESAPLA();
}

void SEFERTANIM::fuelAmountLeft() {
    const core::NumberFormats& f = core::formats();
    const auto amount = fuellines::fuelNumber(TxtPetTtr->text(), true);
    const auto quantity = fuellines::fuelNumber(TxtMktr1->text(), false);
    if (!amount || !quantity || *quantity == 0) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
        TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
        return;
    }
    const double shownAmount = core::roundToPattern(*amount, f.LocalAmountFormat);
    TxtPetTtr->setText(text::formatNumber(shownAmount, f.LocalAmountFormat));
    TxtPetBf->setText(fuellines::shown(shownAmount / *quantity, f.LocalPriceFormat));
}

void SEFERTANIM::PETHESAPLA() {
    const auto quantity = text::parseNumber(TxtMktr1->text().trimmed());
    const auto price = text::parseNumber(TxtPetBf->text().trimmed());
    if (!quantity || !price) return;
    TxtPetTtr->setText(fuellines::shown(*quantity * *price, core::formats().LocalAmountFormat));
}

// ---- lines --------------------------------------------------------------------------------

void SEFERTANIM::GRID4Click() {
    const int r = GRID4->Row();
    if (r < 1 || r >= GRID4->Rows()) return;
    const auto cell = [&](int col) { return GRID4->TextMatrix(r, col); };
    if (cell(grid4::Date).isEmpty()) return;
    const auto day = text::parseDate(cell(grid4::Date).trimmed());
    if (!day) throw AppError(err::TypeMismatch, QStringLiteral("Tarih olmayan hücre: %1").arg(cell(grid4::Date)));
    TxtRow4->setText(QString::number(r));
    setDateByProgram(DtPet, *day);
    if (cell(grid4::Charged) != u"ŞİRKET ARACI" && !CompanyVehicle) CmbPetCr->setText(cell(grid4::Charged));
    // As the line stands: no field check runs.
    TxtPetAck->setText(cell(grid4::Text));
    CmbStk->setText(cell(grid4::Item));
    TxtMktr1->setText(cell(grid4::Quantity));
    CmbYktBrm->setText(cell(grid4::Unit));
    TxtPetBf->setText(cell(grid4::UnitPrice));
    TxtPetTtr->setText(cell(grid4::Amount));
    CmbDp->setText(cell(grid4::Warehouse));
    CmbPet->setText(cell(grid4::Firm));
    ui::OptionButton* source = cell(grid4::Firm).isEmpty() ? Option2 : Option3;
    source->setValue(true);
    (source == Option2) ? Option2Click() : Option3Click();
}

void SEFERTANIM::StyleButon9Click() {
    if (!fullRights()) return;
    if (CmbStk->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Yakıt Türünü Seçiniz"));
        CmbStk->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Option3->value() && CmbPet->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Petrol Firmasını Seçiniz."));
        CmbPet->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Option4->value() && CmbPetCr->text().trimmed().isEmpty() &&
        ui::msgBox(QStringLiteral("Dış araç için Cari hesap seçmediniz.\n"
                                  "Genel Gider Hesabı kullanılarak devam edilsin mi?"),
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // A Yes accepts the line without an account, not without warehouse or amount.
    if (CmbDp->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Depo Giriniz."));
        CmbDp->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto amount = text::parseNumber(TxtPetTtr->text().trimmed());
    if (!amount)
        throw AppError(err::TypeMismatch, QStringLiteral("Sayı olmayan tutar: %1").arg(TxtPetTtr->text()));
    if (*amount == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Giriniz"));
        TxtPetTtr->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Fuel that could stand on paper: a quantity above 0, a price and an amount from 0.
    const std::pair<std::optional<QString>, ui::TextBox*> checks[] = {
        {core::quantityRefusal(text::parseNumber(TxtMktr1->text().trimmed())), TxtMktr1},
        {core::sizeRefusal(text::parseNumber(TxtPetBf->text().trimmed())), TxtPetBf},
        {core::sizeRefusal(*amount), TxtPetTtr}};
    for (const auto& [no, box] : checks)
        if (no) {
            ui::msgBox(*no);
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    // The description is the goods line's text: kept within its column.
    if (!text::forColumn(TxtPetAck->text(), text::UndeclaredColumnSize)) {
        ui::msgBox(QStringLiteral("Açıklama En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize));
        TxtPetAck->setFocus(Qt::OtherFocusReason);
        return;
    }
    int row = 0;
    if (!TxtRow4->text().isEmpty()) {
        bool ok = false;
        row = TxtRow4->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= GRID4->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID4 tablosunda %1. satır yok").arg(TxtRow4->text()));
    } else {
        row = freeRow(GRID4, grid4::Date);
    }
    // The posting numbers and the document number (columns 0, 1, 10) stay.
    const std::pair<int, QString> cells[] = {
        {grid4::Date, text::displayDate(DtPet->value())},
        {grid4::Charged, CmbPetCr->text()},
        {grid4::Text, TxtPetAck->text()},
        {grid4::Item, CmbStk->text()},
        {grid4::Quantity, TxtMktr1->text()},
        {grid4::Unit, CmbYktBrm->text()},
        {grid4::UnitPrice, TxtPetBf->text()},
        {grid4::Amount, TxtPetTtr->text()},
        {grid4::Warehouse, CmbDp->text().trimmed()},
        {grid4::Firm, CmbPet->text()},
    };
    for (const auto& [col, value] : cells) GRID4->setTextMatrix(row, col, value);
    UnsavedChanges = 1;

    // The account and the options carry over to the next line.
    TxtRow4->setText(QString());
    for (ui::ComboBox* c : {CmbDp, CmbPet, CmbStk, CmbYktBrm}) c->setText(QString());
    TxtPetAck->setText(QString());
    const core::NumberFormats& f = core::formats();
    TxtMktr1->setText(text::formatNumber(0, f.QuantityFormat));
    TxtPetBf->setText(text::formatNumber(0, f.LocalPriceFormat));
    TxtPetTtr->setText(text::formatNumber(0, f.LocalAmountFormat));
    setWorkDate(DtPet);
    GRD4HSP();
}

void SEFERTANIM::StyleButon10Click() {
    if (!fullRights()) return;
    if (ui::msgBox(QStringLiteral("Seçilen Kayıt silinecektir. Devam edilsin mi?"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    if (TxtRow4->text().isEmpty()) return;
    bool ok = false;
    const int r = TxtRow4->text().trimmed().toInt(&ok);
    if (!ok || r < 1 || r >= GRID4->Rows() || GRID4->TextMatrix(r, grid4::Date).isEmpty()) return;
    // Both postings of a saved line are cancelled together, before the grid changes.
    const auto purchase = fuellines::postingOf(GRID4->TextMatrix(r, grid4::Purchase));
    const auto issue = fuellines::postingOf(GRID4->TextMatrix(r, grid4::Issue));
    // The basis changes only with a committed removal.
    if ((purchase || issue) && !core::saveShowingRefusals(this, [&] {
            ShownBasis = shipment::store::cancelFuelLine(core::companyDb(), purchase, issue, &ShownBasis);
        }))
        return;
    if (GRID4->Rows() > 2) {
        GRID4->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        GRID4->setRow(std::min(r, GRID4->Rows() - 1));
    } else {
        // The only line of a shrunk grid: cleared and laid out with its rows back.
        for (int col = 0; col < GRID4->Cols(); ++col) GRID4->setTextMatrix(r, col, QString());
        GRD4DZN();
    }
    TxtRow4->setText(QString());
    GRD4HSP();
}
