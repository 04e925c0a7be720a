// "Kaydet", the reload of a voucher clicked in the list, "Yeni" and "Sil". The
// store does the work over a plain voucher; the window gathers it, shows the
// outcome and keeps the two keys (KytNo, TxtKdvKyt).
#include "core/context.h"
#include "core/dayrates.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/money.h"
#include "expenses/vouchers/voucherform.h"
#include "masterdata/accounts/store_titles.h"
#include "platform/text/format.h"

namespace expenses {

namespace vouchersave {

using Kind = store::VoucherKind;

// A key box as a number: empty is none, anything but a whole number is refused.
std::optional<qint64> keyOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 key = t.toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Kayıt numarası sayı değil: \"%1\"").arg(text));
    return key;
}

QString shown(double value, const QString& pattern) {
    return text::formatNumber(core::roundToPattern(value, pattern), pattern);
}

QString plainText(double value) { return text::format(QVariant(value), {}); }

}  // namespace vouchersave

namespace vs = vouchersave;

const QString ExpenseVoucherForm::NewQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");
const QString ExpenseVoucherForm::LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Kayıt Açıyorsunuz. Kayıt Açılsın mı?");

store::ExpenseVoucher ExpenseVoucherForm::gathered() const {
    store::ExpenseVoucher v;
    v.kind = kind();
    v.key = vs::keyOf(KytNo->text());
    v.vatKey = vs::keyOf(TxtKdvKyt->text());
    v.basis = basis_;
    v.loadedSupplier = loadedSupplier_;
    v.loadedExpenseType = loadedExpenseType_;
    v.loadedVehicle = loadedVehicle_;
    v.loadedRow = loadedRow_;
    if (CmbPlk) v.plate = CmbPlk->text();
    v.expenseType = CmbYkt->text();
    v.supplier = supplier()->text();
    v.description = TxtAck->text();
    v.documentNumber = TxtEvr->text();
    v.documentType = CmbEvrTur->text();
    if (SfrNo) v.shipmentNumber = SfrNo->text();
    if (TxtKm) v.km = TxtKm->text();
    if (TxtLt) v.litres = TxtLt->text();
    v.gross = TxtTtr->text();
    v.vatAmount = TxtKdvTtr->text();
    v.vatRate = CmbKdv->text();
    v.vatTicked = Check2->value() == 1;
    v.currency = CmbPrBrm->text();
    v.usdRate = TxtDvz1Kur->text();
    v.euroRate = TxtDvz2Kur->text();
    // The rate box shows a reloaded rate in four decimals; while it shows it
    // unchanged, the voucher keeps the rate it was stored with.
    if (keptRate_ && keptRate_->key == KytNo->text() && keptRate_->box->text() == keptRate_->shown)
        (keptRate_->box == TxtDvz1Kur ? v.usdRate : v.euroRate) = vs::plainText(keptRate_->rate);
    v.date = DTMsrf->value();
    v.dueDate = unstoredDue_ && DtVade->value() == *unstoredDue_ ? QDate() : DtVade->value();
    if (CmbYer1) v.country = CmbYer1->text();
    if (CmbYer2) v.city = CmbYer2->text();
    return v;
}

void ExpenseVoucherForm::BtnKytClick() {
    // The vehicle window fills an empty km box before its checks.
    if (kind() == vs::Kind::Vehicle && TxtKm->text().isEmpty()) TxtKm->setText(QStringLiteral("0"));
    store::SaveOutcome out;
    // A refusal of the ledger's door (another workstation deleted or changed
    // the voucher meanwhile) is shown as a message, never an error report.
    const core::RefusalBoxes boxes = refusalBoxes();
    bool elsewhere = false;
    const auto save = [&] {
        try {
            out = store::saveExpenseVoucher(core::companyDb(), gathered());
        } catch (const core::PostingChangedElsewhere&) {
            elsewhere = true;
            throw;
        } catch (core::PostingRefused& refused) {
            // The supplier's card gone meanwhile: named with its box.
            accounts::store::nameGoneCard(refused.refusal, supplierCaption(), supplier()->text());
            throw;
        }
    };
    if (!core::saveShowingRefusals(this, save, boxes)) {
        // The list shows the voucher as it was: it shows what stands now
        // (a deleted one is gone from it and from its total).
        if (elsewhere) refillList();
        return;
    }
    if (out.refusal) {
        // The focus goes to the box named, not back to "Kaydet".
        core::showRefusal(this, *out.refusal, boxes);
        return;
    }
    TxtEvr->setText(out.documentNumber);
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
    // The VAT tick goes with the voucher saved: the next one starts unticked,
    // as the window opens, not ticked beside an amount not yet typed.
    if (Check2->value() == 1) {
        Check2->setValue(0);
        Check2Click();
    }
    // The next voucher is often the same vehicle's: its plate, details and
    // list stay, with the voucher just saved in it.
    startNewVoucher(true);
    refillList();
}

core::RefusalBoxes ExpenseVoucherForm::refusalBoxes() const {
    namespace f = store::field;
    core::RefusalBoxes boxes{
        {f::Plate, CmbPlk},         {f::ExpenseType, CmbYkt},   {f::Supplier, supplier()},
        {f::Description, TxtAck},   {f::DocumentNumber, TxtEvr}, {f::DocumentType, CmbEvrTur},
        {f::ShipmentNumber, SfrNo}, {f::Km, TxtKm},             {f::Litres, TxtLt},
        {f::Gross, TxtTtr},         {f::VatAmount, TxtKdvTtr},  {f::VatRate, CmbKdv},
        {f::Currency, CmbPrBrm},    {f::UsdRate, TxtDvz1Kur},   {f::EuroRate, TxtDvz2Kur},
        {f::Country, CmbYer1},      {f::City, CmbYer2},         {f::Date, DTMsrf},
        {f::DueDate, DtVade},
        // The door's fields of the postings the voucher makes.
        {core::field::AmountLocal, TxtTtr}, {core::field::AmountCurrency1, TxtTtr},
        {core::field::AmountCurrency2, TxtTtr}, {core::field::Vat, CmbKdv}, {core::field::Credit, supplier()},
    };
    // A box the window does not have names nothing.
    boxes.removeIf([](const auto& it) { return it.value() == nullptr; });
    return boxes;
}

void ExpenseVoucherForm::refillList() {
    FILTRELE(false);
    // A list left empty for want of a vehicle keeps its titles.
    if (GRID1->TextMatrix(0, 0).isEmpty()) DZN();
}

QWidget* ExpenseVoucherForm::firstField() const {
    return CmbPlk ? static_cast<QWidget*>(CmbPlk) : CmbYkt;
}

void ExpenseVoucherForm::BtnYeniClick() { startNewVoucher(false); }

void ExpenseVoucherForm::startNewVoucher(bool keepVehicle) {
    if (kind() == vs::Kind::Vehicle) {
        SelectVoucherAmountFormat();
        TxtKdvTtr->setText(vs::shown(0, core::formats().CurrentFormat));
    } else {
        // An empty amount has no VAT beside it.
        TxtKdvTtr->setText(QString());
    }
    QList<QWidget*> emptied{CmbYkt, TxtTtr, TxtAck, TxtEvr, KytNo, TxtKdvKyt};
    if (kind() != vs::Kind::Other) emptied << supplier() << TxtKm;
    if (CmbPlk && !keepVehicle) emptied << CmbPlk;
    if (kind() == vs::Kind::Fuel) emptied << SfrNo << TxtLt;
    if (kind() == vs::Kind::Vehicle) {
        emptied << CmbEvrTur;
        if (!keepVehicle) emptied << TxtMrk << TxtMdl << TxtTon;
    }
    for (QWidget* w : emptied) {
        if (auto* box = dynamic_cast<ui::TextBox*>(w)) box->setText(QString());
        else if (auto* combo = dynamic_cast<ui::ComboBox*>(w)) combo->setText(QString());
    }
    // The plate is gone: the same plate typed again fills the vehicle's details anew.
    if (CmbPlk && !keepVehicle) listedPlate_.clear();
    keptRate_.reset();
    forgetLoaded();
    setUnsavedEdits(false);
    // The clerk types on in the first field, not on the button pressed.
    if (QWidget* first = firstField(); first->isVisible() && first->isEnabled()) first->setFocus(Qt::OtherFocusReason);
}

void ExpenseVoucherForm::forgetLoaded() {
    basis_.clear();
    loadedSupplier_.reset();
    loadedExpenseType_.reset();
    loadedVehicle_.reset();
    unstoredDue_.reset();
    loadedRow_.reset();
}

void ExpenseVoucherForm::BtnSilClick() {
    if (ui::msgBox(QStringLiteral("Seçilen Kayıt Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    db::Connection& c = core::companyDb();
    const auto key = vs::keyOf(KytNo->text());
    if (!key) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    // The voucher stands on what the window loaded: one another workstation
    // changed since is refused with the message, nothing deleted, and the
    // list shows what stands now; one it deleted is not found.
    bool deleted = false;
    if (!core::saveShowingRefusals(this, [&] {
            deleted = store::deleteExpenseVoucher(c, kind(), *key, vs::keyOf(TxtKdvKyt->text()),
                                                  basis_.holdsPosting(*key) ? &basis_ : nullptr);
        })) {
        refillList();
        return;
    }
    if (!deleted) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    ui::msgBox(kind() == vs::Kind::Fuel ? QStringLiteral("Silme İşlemi Tamamlandı.") : QStringLiteral("İşlem Tamamlandı."));
    FILTRELE();
    KytNo->setText(QString());
    forgetLoaded();
    if (kind() == vs::Kind::Vehicle) {
        BtnYeni->setFocus(Qt::OtherFocusReason);
        BtnYeniClick();
    } else {
        TxtKdvKyt->setText(QString());
    }
    // What the boxes still show is gone from the books: nothing left to save.
    setUnsavedEdits(false);
}

void ExpenseVoucherForm::GRID1Click() {
    const int row = GRID1->Row();
    // A click on the titles never reads a row, whichever row is current.
    if (GRID1->MouseRow() < GRID1->FixedRows()) return;
    if (row < GRID1->FixedRows() || row >= GRID1->Rows() || GRID1->TextMatrix(row, 0).isEmpty()) return;
    const auto key = vs::keyOf(GRID1->TextMatrix(row, d_.keyColumn));
    if (!key) return;
    if (!mayDropUnsavedEdits(LoadQuestion)) return;
    std::optional<store::LoadedVoucher> v;
    try {
        v = store::readExpenseVoucher(core::companyDb(), kind(), *key);
    } catch (const store::TripExpenseKey& e) {
        ui::msgBox(e.text);
        return;
    }
    if (!v) {
        if (kind() == vs::Kind::Vehicle) return;
        // Deleted at another workstation since the list was read.
        ui::msgBox(store::kListedGone);
        refillList();
        return;
    }
    showVoucher(*v);
}

namespace vouchersave {

// The voucher's amount and VAT in its own currency, with the pattern its box
// shows them in; no pattern for a currency the window does not know.
struct AmountInCurrency {
    QString pattern;
    double amount = 0, vat = 0;
};

AmountInCurrency amountInCurrency(const store::LoadedVoucher& v) {
    const core::NumberFormats& f = core::formats();
    const auto currency = core::storedCurrency(v.currency);
    if (currency == core::Currency::YTL) return {f.LocalAmountFormat, v.local, v.vat ? v.vat->local : 0};
    if (currency == core::Currency::USD) return {f.Currency1AmountFormat, v.usd, v.vat ? v.vat->usd : 0};
    if (currency == core::Currency::EURO) return {f.Currency2AmountFormat, v.euro, v.vat ? v.vat->euro : 0};
    return {};
}

// The texts the amount boxes show for a voucher read back, worked out before
// a box changes: a voucher whose VAT rate cannot be shown throws with the
// boxes as they were. What the voucher does not set stays as the box shows it.
struct ShownAmounts {
    QString net, gross, vat, rate;
    QString usdRate, euroRate;
    ui::TextBox* rateBox = nullptr;   // the rate box of a foreign voucher, whose rate is kept as shown
    QString rateShown;                // the text that box shows
};

ShownAmounts shownAmounts(const ExpenseVoucherForm& w, const store::LoadedVoucher& v) {
    const core::NumberFormats& f = core::formats();
    const QString twoDecimals = QStringLiteral("###,##0.00");
    const AmountInCurrency in = amountInCurrency(v);
    ShownAmounts a{{}, {}, w.TxtKdvTtr->text(), w.CmbKdv->text(), w.TxtDvz1Kur->text(), w.TxtDvz2Kur->text()};
    const auto currency = core::storedCurrency(v.currency);
    if (currency == core::Currency::USD) {
        a.usdRate = a.rateShown = shown(v.rate, core::RatePattern);
        a.rateBox = w.TxtDvz1Kur;
    } else if (currency == core::Currency::EURO) {
        a.euroRate = a.rateShown = shown(v.rate, core::RatePattern);
        a.rateBox = w.TxtDvz2Kur;
    }
    a.net = in.pattern.isEmpty() ? w.TxtTtr->text() : shown(in.amount, in.pattern);
    a.gross = a.net;
    if (v.vat && !in.pattern.isEmpty()) {
        // Foreign vouchers with VAT show both amounts with two decimals.
        const QString shownPattern = currency == core::Currency::YTL ? f.LocalAmountFormat : twoDecimals;
        a.gross = shown(in.vat + core::shownNumber(a.net), shownPattern);
        a.vat = shown(in.vat, shownPattern);
        const double net = core::shownNumber(a.gross) - core::shownNumber(a.vat);
        if (net == 0) throw AppError(err::DivisionByZero, QStringLiteral("Kdv oranı hesaplanamadı: net tutar sıfır."));
        a.rate = shown(core::shownNumber(a.vat) * 100 / net, twoDecimals);
    } else if (!v.vat) {
        a.vat = shown(0, f.LocalAmountFormat);
        a.rate = w.kind() == Kind::Vehicle ? QStringLiteral("0") : shown(0, f.LocalAmountFormat);
    }
    return a;
}

// The voucher's own boxes, the net amount and the rates, in the order the
// window always filled them.
void showRecordBoxes(ExpenseVoucherForm& w, const store::LoadedVoucher& v, const ShownAmounts& a) {
    w.KytNo->setText(QString::number(v.key));
    if (w.CmbPlk) w.CmbPlk->setText(v.plate);
    if (v.date) w.DTMsrf->setValue(*v.date);
    w.supplier()->setText(v.supplier);
    w.TxtEvr->setText(v.documentNumber);
    if (w.SfrNo) w.SfrNo->setText(QString::number(v.shipmentNumber));
    if (w.TxtKm) w.TxtKm->setText(plainText(v.km));
    if (w.TxtLt) w.TxtLt->setText(plainText(v.litres));
    if (w.kind() == Kind::Vehicle) w.SelectVoucherAmountFormat();
    w.TxtTtr->setText(a.net);
    w.TxtDvz1Kur->setText(a.usdRate);
    w.TxtDvz2Kur->setText(a.euroRate);
    w.CmbEvrTur->setText(v.documentType);
    // A currency stored in another spelling ("ytl") is shown as the program writes it.
    const auto currency = core::storedCurrency(v.currency);
    w.CmbPrBrm->setText(currency ? core::currencyText(*currency) : v.currency);
    w.CmbYkt->setText(v.expenseType);
    if (w.CmbYer1) w.CmbYer1->setText(v.country);
    if (w.CmbYer2) w.CmbYer2->setText(v.city);
    w.TxtAck->setText(v.description);
}

// Every window shows the due date it read: a re-save keeps it, not the
// working day. A voucher stored without one shows its own date there and
// keeps the due date not stored until the clerk sets one: that date is given
// back (nullopt when the voucher has its due date).
std::optional<QDate> showDueDate(ExpenseVoucherForm& w, const store::LoadedVoucher& v) {
    if (v.dueDate) {
        w.DtVade->setValue(*v.dueDate);
        return std::nullopt;
    }
    const QDate shownDue = v.date.value_or(w.DTMsrf->value());
    w.DtVade->setValue(shownDue);
    return shownDue;
}

// The vehicle window chooses the voucher currency's pattern itself.
void chooseCurrencyPattern(const QString& currencyText) {
    core::NumberFormats& fm = core::formats();
    const auto currency = core::storedCurrency(currencyText);
    if (currency == core::Currency::YTL) fm.CurrentFormat = fm.LocalAmountFormat;
    else if (currency == core::Currency::USD) fm.CurrentFormat = fm.Currency1AmountFormat;
    else if (currency == core::Currency::EURO) fm.CurrentFormat = fm.Currency2AmountFormat;
}

// The amounts once the VAT tick's own step has run; the vehicle window
// unticks a VAT of 0.
void showVatAmounts(ExpenseVoucherForm& w, const ShownAmounts& a) {
    w.TxtTtr->setText(a.gross);
    w.TxtKdvTtr->setText(a.vat);
    w.CmbKdv->setText(a.rate);
    if (w.kind() != Kind::Vehicle) return;
    if (w.TxtKdvTtr->text().isEmpty()) w.TxtKdvTtr->setText(QStringLiteral("0"));
    const auto vat = text::parseNumber(w.TxtKdvTtr->text().trimmed());
    if (vat && *vat == 0) w.Check2->setValue(0);
}

}  // namespace vouchersave

void ExpenseVoucherForm::showVoucher(const store::LoadedVoucher& v) {
    const vs::ShownAmounts amounts = vs::shownAmounts(*this, v);
    keptRate_.reset();
    if (amounts.rateBox) keptRate_ = KeptRate{QString::number(v.key), amounts.rateBox, v.rate, amounts.rateShown};
    vs::showRecordBoxes(*this, v, amounts);
    unstoredDue_ = vs::showDueDate(*this, v);
    if (kind() == vs::Kind::Vehicle) vs::chooseCurrencyPattern(v.currency);
    // The tick's own step runs only when the tick changes; the amounts follow it.
    Check2->setValue(v.vat ? 1 : 0);
    TxtKdvKyt->setText(v.vat ? QString::number(v.vat->entry) : QString());
    // What the voucher stands on, as read with it: the save checks nobody changed it meanwhile.
    basis_ = v.basis;
    loadedSupplier_ = store::LoadedSupplier{v.supplier, v.credit};
    loadedExpenseType_ = store::LoadedName{v.expenseType, v.expenseCode};
    if (CmbPlk) loadedVehicle_ = store::LoadedName{v.plate, v.vehicleId};
    vs::showVatAmounts(*this, amounts);
    // The row as a save would write it now, from the boxes as filled.
    loadedRow_ = store::voucherRowAsShown(gathered());
    setUnsavedEdits(false);
}

}  // namespace expenses
