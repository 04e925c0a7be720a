// CARI's save (FTR), the opening of a saved invoice (FTRAC), "Sil" and "Fatura Aç".
#include "billing/invoicing/CARI.h"

#include <optional>
#include <tuple>

#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_open.h"
#include "billing/invoicing/store_save.h"
#include "core/context.h"
#include "core/dayrates.h"
#include "core/doorrefusal.h"
#include "core/money.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/apperror.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"

namespace {
namespace store = billing::invoicing::store;
namespace col = store::col;
}  // namespace

void CARI::connectSave() {
    BtnKyt->onClick = [this] { FTR(); };
    StyleButon1->onClick = [this] { deleteInvoice(); };
    // The invoice list writes the number it picks into TxtFtr; no rights asked.
    Command3->onClick = [] { ui::forms().open(QStringLiteral("FATURALIST")); };
    Command6->onClick = [this] { printInvoice(); };
    Command2->onClick = [this] { detailLetter(); };
}

void CARI::FTR() {
    if (readOnly()) return;
    store::InvoiceRecord r;
    r.account = CmbHsp->text();
    r.number = TxtFtr->text();
    r.date = DtFtr->value();
    r.dueDate = DtVade->value();
    r.service = Cmbİcr->text();
    r.vatRate = CmbKdv->text();
    r.currency = CmbPr->text();
    r.usdRate = TxtDvzKur->text();
    r.euroRate = TxtDvz2Kur->text();
    r.description = TxtAck->text();
    r.vatIncluded = OpKdvD->value();
    ui::TextBox *netBox = nullptr, *vatBox = nullptr;
    if (const auto currency = core::currencyOf(r.currency)) {
        const std::pair<ui::TextBox*, ui::TextBox*> boxes[] = {
            {TxtTplm, TxtKdv}, {TxtTplmUsd, TxtKdvUsd}, {TxtTplmEuro, TxtKdvEuro}};
        std::tie(netBox, vatBox) = boxes[int(*currency)];
        r.net = netBox->text();
        r.vat = vatBox->text();
    }
    for (int row = 1; row < GRID1->Rows(); ++row) {
        const QString key = GRID1->TextMatrix(row, col::KayitNo).trimmed();
        if (!key.isEmpty()) r.lines << store::ListedLine{key.toLongLong(), isMarked(row)};
    }
    r.saleEntry = TxtKytNo->text();
    r.vatEntry = TxtKdvKyt->text();
    r.openedNumber = openedNumber_;
    r.basis = basis_;
    Bar->setMaximum(std::max(1, GRID1->Rows()));
    Bar->setValue(0);
    r.progress = [this](int, int) { Bar->setValue(Bar->maximum()); };
    store::InvoiceSaveOutcome outcome;
    bool ran = false;
    try {
        // The door's refusals (the invoice changed at another workstation, a
        // card gone meanwhile) are said on their box, never as an error report.
        ran = core::saveShowingRefusals(this, [&] { outcome = store::saveInvoice(core::companyDb(), r); },
                                        {{core::field::Debit, CmbHsp}, {core::field::StockCode, Cmbİcr},
                                         {core::field::Rate, CmbPr}, {store::field::Number, TxtFtr}});
    } catch (...) {
        Bar->setValue(0);
        throw;
    }
    if (!ran) {
        Bar->setValue(0);
        return;
    }
    Bar->setValue(0);
    if (outcome.refusal) {
        ui::msgBox(outcome.refusal->message);
        // An empty name would match any child: only a named control takes the focus.
        if (const QString& field = outcome.refusal->field; !field.isEmpty())
            if (auto* control = findChild<QWidget*>(field)) control->setFocus();
        return;
    }
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
    resetInvoice();
}

void CARI::resetInvoice() {
    for (ui::TextBox* box : {TxtFtr, TxtAck, static_cast<ui::TextBox*>(TxtKytNo), static_cast<ui::TextBox*>(TxtKdvKyt)})
        box->setText(QString());
    Cmbİcr->setText(QString());
    CmbHsp->setText(QString());
    openedNumber_.clear();
    basis_.clear();
    FILTRELE();
}

void CARI::FTRAC(const QString& typed) {
    db::Connection& c = core::companyDb();
    // Read as the save and "Sil" read it: "0900" opens invoice 900.
    auto opened = store::openInvoice(c, typed);
    if (!opened) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    const store::InvoiceSale* sale = &opened->sale;
    const QString& number = opened->number;
    // The links of an invoice opened before go first: a save must never rewrite its postings.
    TxtKytNo->setText(QString());
    TxtKdvKyt->setText(QString());
    basis_ = std::move(opened->basis);
    TxtFtr->setText(number);
    CmbPr->setText(sale->islem_Dvz.isEmpty() ? QStringLiteral("YTL") : sale->islem_Dvz);
    if (sale->Vade) DtVade->setValue(*sale->Vade);
    DtFtr->setValue(sale->Tarih);
    TxtAck->setText(sale->Aciklama);
    const std::optional<core::DayRates> dayRates = core::dayRates();
    const QString storedRate = text::format(QVariant(sale->Doviz_Kuru), {});
    const auto saleCurrency = core::currencyOf(sale->islem_Dvz);
    TxtDvzKur->setText(saleCurrency == core::Currency::USD ? storedRate
                       : dayRates                          ? dayRates->usd
                                                           : TxtDvzKur->text());
    TxtDvz2Kur->setText(saleCurrency == core::Currency::EURO ? storedRate
                        : dayRates                           ? dayRates->euro
                                                             : TxtDvz2Kur->text());
    Cmbİcr->setText(sale->Stok_Adi);
    CmbKdv->setText(text::format(QVariant(sale->KDV), {}));
    TxtKytNo->setText(QString::number(sale->Kayit_No));
    openedNumber_ = number;
    Chkİsr->setValue(1);

    if (opened->vatEntry) {
        TxtKdvKyt->setText(QString::number(*opened->vatEntry));
    } else {
        ui::msgBox(QStringLiteral("Dikkat Seçilen Faturanın Kdv Kaydı işlenmemiş."));
    }

    if (!opened->title) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt yok."));
    CmbHsp->setText(*opened->title);   // the list stays: no leaving of the box runs

    if (opened->vatIncluded) (*opened->vatIncluded == 1 ? OpKdvD : OpKdvH)->setValue(true);

    int rows = 0;
    GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        for (QStringList& cells : opened->lines) {
            ++rows;
            add(cells);
        }
    });
    if (rows == 0) {
        GRID1->Clear();
        GRID1->setRows(2);
        TxtKytNo->setText(QString());
        setUnsavedEdits(false);
        return;
    }
    GRD1DZYN();
    for (int row = 1; row < GRID1->Rows(); ++row) setMark(row, true);
    HESAPLA();
    // An opened invoice is what is stored: nothing typed yet.
    setUnsavedEdits(false);
}

void CARI::deleteInvoice() {
    if (readOnly()) return;
    // A blank number would reach every posting without one.
    if (TxtFtr->text().trimmed().isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Belirtilen No.lu Fatura Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return;
    if (!store::deleteInvoice(core::companyDb(), TxtFtr->text(), core::session().UserCode)) {
        ui::msgBox(QStringLiteral("Belirtilen No.lu Fatura Bulunamadı. Silme İşlemi Yapılmadı."));
        TxtFtr->setFocus();
        return;
    }
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    resetInvoice();
}
