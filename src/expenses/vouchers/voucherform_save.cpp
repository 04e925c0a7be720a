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

void ExpenseVoucherForm::showVoucher(const store::LoadedVoucher& v) {
    const core::NumberFormats& f = core::formats();
    const QString rateFormat = core::RatePattern;
    const QString twoDecimals = QStringLiteral("###,##0.00");
    // ---- everything worked out before a box changes ----
    QString pattern;   // the amount's pattern by currency; empty: no amount set
    double amount = 0, vatAmount = 0;
    QString usdRate = TxtDvz1Kur->text(), euroRate = TxtDvz2Kur->text();
    std::optional<KeptRate> kept;
    const auto loadedCurrency = core::currencyOf(v.currency);
    if (loadedCurrency == core::Currency::YTL) {
        pattern = f.LocalAmountFormat;
        amount = v.local;
        if (v.vat) vatAmount = v.vat->local;
    } else if (loadedCurrency == core::Currency::USD) {
        pattern = f.Currency1AmountFormat;
        amount = v.usd;
        if (v.vat) vatAmount = v.vat->usd;
        usdRate = vs::shown(v.rate, rateFormat);
        kept = KeptRate{QString::number(v.key), TxtDvz1Kur, v.rate, usdRate};
    } else if (loadedCurrency == core::Currency::EURO) {
        pattern = f.Currency2AmountFormat;
        amount = v.euro;
        if (v.vat) vatAmount = v.vat->euro;
        euroRate = vs::shown(v.rate, rateFormat);
        kept = KeptRate{QString::number(v.key), TxtDvz2Kur, v.rate, euroRate};
    }
    const QString netText = pattern.isEmpty() ? TxtTtr->text() : vs::shown(amount, pattern);
    QString grossText = netText, vatText = TxtKdvTtr->text(), rateText = CmbKdv->text();
    if (v.vat && !pattern.isEmpty()) {
        // Foreign vouchers with VAT show both amounts with two decimals.
        const QString shownPattern = v.currency == QLatin1String("YTL") ? f.LocalAmountFormat : twoDecimals;
        const double gross = vatAmount + core::shownNumber(netText);
        grossText = vs::shown(gross, shownPattern);
        vatText = vs::shown(vatAmount, shownPattern);
        const double net = core::shownNumber(grossText) - core::shownNumber(vatText);
        if (net == 0) throw AppError(err::DivisionByZero, QStringLiteral("Kdv oranı hesaplanamadı: net tutar sıfır."));
        rateText = vs::shown(core::shownNumber(vatText) * 100 / net, twoDecimals);
    } else if (!v.vat) {
        vatText = vs::shown(0, f.LocalAmountFormat);
        rateText = kind() == vs::Kind::Vehicle ? QStringLiteral("0") : vs::shown(0, f.LocalAmountFormat);
    }

    // ---- the boxes ----
    keptRate_ = kept;
    KytNo->setText(QString::number(v.key));
    if (CmbPlk) CmbPlk->setText(v.plate);
    if (v.date) DTMsrf->setValue(*v.date);
    supplier()->setText(v.supplier);
    TxtEvr->setText(v.documentNumber);
    if (SfrNo) SfrNo->setText(QString::number(v.shipmentNumber));
    if (TxtKm) TxtKm->setText(vs::plainText(v.km));
    if (TxtLt) TxtLt->setText(vs::plainText(v.litres));
    if (kind() == vs::Kind::Vehicle) SelectVoucherAmountFormat();
    TxtTtr->setText(netText);
    TxtDvz1Kur->setText(usdRate);
    TxtDvz2Kur->setText(euroRate);
    CmbEvrTur->setText(v.documentType);
    CmbPrBrm->setText(v.currency);
    CmbYkt->setText(v.expenseType);
    if (CmbYer1) CmbYer1->setText(v.country);
    if (CmbYer2) CmbYer2->setText(v.city);
    TxtAck->setText(v.description);
    // Every window shows the due date it read: a re-save keeps it, not the
    // working day. A voucher stored without one shows its own date there and
    // keeps the due date not stored until the clerk sets one.
    unstoredDue_.reset();
    if (v.dueDate) {
        DtVade->setValue(*v.dueDate);
    } else {
        unstoredDue_ = v.date.value_or(DTMsrf->value());
        DtVade->setValue(*unstoredDue_);
    }
    if (kind() == vs::Kind::Vehicle) {
        // The vehicle window chooses the voucher currency's pattern itself.
        core::NumberFormats& fm = core::formats();
        const auto currency = core::currencyOf(v.currency);
        if (currency == core::Currency::YTL) fm.CurrentFormat = fm.LocalAmountFormat;
        else if (currency == core::Currency::USD) fm.CurrentFormat = fm.Currency1AmountFormat;
        else if (currency == core::Currency::EURO) fm.CurrentFormat = fm.Currency2AmountFormat;
    }
    // The tick's own step runs only when the tick changes; the amounts follow it.
    Check2->setValue(v.vat ? 1 : 0);
    TxtKdvKyt->setText(v.vat ? QString::number(v.vat->entry) : QString());
    // What the voucher stands on, as read with it: the save checks nobody changed it meanwhile.
    basis_ = v.basis;
    loadedSupplier_ = store::LoadedSupplier{v.supplier, v.credit};
    loadedExpenseType_ = store::LoadedName{v.expenseType, v.expenseCode};
    if (CmbPlk) loadedVehicle_ = store::LoadedName{v.plate, v.vehicleId};
    TxtTtr->setText(grossText);
    TxtKdvTtr->setText(vatText);
    CmbKdv->setText(rateText);
    if (kind() == vs::Kind::Vehicle) {
        if (TxtKdvTtr->text().isEmpty()) TxtKdvTtr->setText(QStringLiteral("0"));
        const auto vat = text::parseNumber(TxtKdvTtr->text().trimmed());
        if (vat && *vat == 0) Check2->setValue(0);
    }
    // The row as a save would write it now, from the boxes as filled.
    loadedRow_ = store::voucherRowAsShown(gathered());
    setUnsavedEdits(false);
}

}  // namespace expenses
