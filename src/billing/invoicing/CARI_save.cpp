// CARI's save (FTR), the opening of a saved invoice (FTRAC), "Sil" and "Fatura Aç".
#include "billing/invoicing/CARI.h"

#include <optional>
#include <tuple>

#include "billing/invoicing/refusals.h"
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

// Ties each field name a refusal can carry to the box that is to show it. Save and delete both use
// this map, so a field missing here has no box in either. An unknown currency and a refused rate
// both lead to the currency box.
core::RefusalBoxes CARI::refusalBoxes() const {
    namespace field = billing::field;
    core::RefusalBoxes boxes{{field::Account, CmbHsp},        {field::Number, TxtFtr},
                             {field::Currency, CmbPr},        {core::field::Rate, CmbPr},
                             {field::UsdRate, TxtDvzKur},     {field::EuroRate, TxtDvz2Kur},
                             {field::VatRate, CmbKdv},        {field::Description, TxtAck},
                             {field::Service, Cmbİcr}};
    // The pairs are indexed by the currency's integer value, here and in FTR, so their order must
    // follow the enum: with USD as 1, net(USD) leads to TxtTplmUsd and vat(USD) to TxtKdvUsd.
    const std::pair<ui::TextBox*, ui::TextBox*> money[] = {
        {TxtTplm, TxtKdv}, {TxtTplmUsd, TxtKdvUsd}, {TxtTplmEuro, TxtKdvEuro}};
    for (const core::Currency c : {core::Currency::YTL, core::Currency::USD, core::Currency::EURO}) {
        boxes.insert(field::net(c), money[int(c)].first);
        boxes.insert(field::vat(c), money[int(c)].second);
    }
    return boxes;
}

// Gathers the window into one record, with the boxes' texts passed as typed, and hands it to the
// store. Only a completed save empties the window; after a refusal of either kind everything typed
// and marked stays for the clerk to correct.
void CARI::FTR() {
    // A list still being read is not yet what the save stands on.
    if (readOnly() || GRID1->reading()) return;
    store::InvoiceRecord r;
    r.account = CmbHsp->text();
    r.number = TxtFtr->text();
    r.date = DtFtr->value();
    r.dueDate = DtVade->value();
    r.service = Cmbİcr->text();
    r.shownService = service_;
    r.vatRate = CmbKdv->text();
    r.currency = CmbPr->text();
    r.usdRate = TxtDvzKur->text();
    r.euroRate = TxtDvz2Kur->text();
    r.description = TxtAck->text();
    r.vatIncluded = OpKdvD->value();
    ui::TextBox *netBox = nullptr, *vatBox = nullptr;
    // Only the net and VAT of the invoice's own currency are sent. When the currency text is not
    // recognised, both stay empty in the record.
    if (const auto currency = core::currencyOf(r.currency)) {
        const std::pair<ui::TextBox*, ui::TextBox*> boxes[] = {
            {TxtTplm, TxtKdv}, {TxtTplmUsd, TxtKdvUsd}, {TxtTplmEuro, TxtKdvEuro}};
        std::tie(netBox, vatBox) = boxes[int(*currency)];
        r.net = netBox->text();
        r.vat = vatBox->text();
    }
    // Row 0 holds the captions. Unmarked lines go along with their mark as false, since the save
    // also takes lines off an invoice. A row without a key, such as the blank one left by an
    // invoice with no lines, is skipped.
    for (int row = 1; row < GRID1->Rows(); ++row) {
        const QString key = GRID1->TextMatrix(row, col::KayitNo).trimmed();
        if (!key.isEmpty()) r.lines << store::ListedLine{key.toLongLong(), isMarked(row)};
    }
    r.saleEntry = TxtKytNo->text();
    r.vatEntry = TxtKdvKyt->text();
    r.openedNumber = openedNumber_;
    r.shownAs = openedAs_;
    r.basis = basis_;
    r.shown = shown_;
    r.shownCardId = shownCardId_;
    r.shownTitle = shownTitle_;
    // The row count includes the caption row; the lower bound of 1 keeps the bar's range from
    // being empty when the grid has no rows.
    Bar->setMaximum(std::max(1, GRID1->Rows()));
    Bar->setValue(0);
    r.progress = [this](int, int) { Bar->setValue(Bar->maximum()); };
    // The result comes out through the lambda's capture, because saveShowingRefusals itself only
    // tells whether the save ran to its end.
    store::InvoiceSaveOutcome outcome;
    bool ran = false;
    const core::RefusalBoxes boxes = refusalBoxes();
    try {
        // The door's refusals (the invoice changed at another workstation, a
        // card gone meanwhile) are said on their box, never as an error report.
        ran = core::saveShowingRefusals(this, [&] { outcome = store::saveInvoice(core::companyDb(), r); }, boxes);
    } catch (...) {
        Bar->setValue(0);
        throw;
    }
    Bar->setValue(0);
    // The refusal has already been shown on its box by then, and outcome was never filled.
    if (!ran) return;
    // The store's own refusals come back as a value instead of ending the call, so they are shown
    // here, on the same boxes.
    if (outcome.refusal) {
        billing::showRefusal(*outcome.refusal, boxes);
        // A title several cards have: the list to choose from.
        if (outcome.refusal->field == billing::field::Account && titleNeedsChoice(CmbHsp->text())) chooseCard();
        return;
    }
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
    resetInvoice();
}

// Everything that ties the window to an opened invoice must go together: a leftover posting link,
// number or basis would be passed on with the next save. The dates, currency and rates are not
// touched. The list is read last, when the account box is already empty.
void CARI::resetInvoice() {
    // The casts give the braced list a single element type; without them the loop would not
    // compile, as the hidden boxes have a type of their own.
    for (ui::TextBox* box : {TxtFtr, TxtAck, static_cast<ui::TextBox*>(TxtKytNo), static_cast<ui::TextBox*>(TxtKdvKyt)})
        box->setText(QString());
    Cmbİcr->setText(QString());
    service_ = {};
    CmbHsp->setText(QString());
    openedNumber_.clear();
    openedAs_.reset();
    basis_.clear();
    shown_.clear();
    FILTRELE();
}

// The invoice is read whole before any box changes, so an unknown number leaves the window as it
// was. The links and the state the save depends on are replaced next, then the header, and the
// lines, marks and totals last.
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
    // Only these two members are moved out; sale and number still point into opened, which has to
    // live until the end of the method.
    basis_ = std::move(opened->basis);
    shown_ = std::move(opened->shown);
    shownCardId_ = sale->B_MID;
    // Kept trimmed because leaveAccount compares it with the trimmed text of the account box.
    shownTitle_ = opened->title.value_or(QString()).trimmed();
    TxtFtr->setText(number);
    CmbPr->setText(sale->islem_Dvz.isEmpty() ? QStringLiteral("YTL") : sale->islem_Dvz);
    if (sale->Vade) DtVade->setValue(*sale->Vade);
    DtFtr->setValue(sale->Tarih);
    TxtAck->setText(sale->Aciklama);
    const std::optional<core::DayRates> dayRates = core::dayRates();
    const QString storedRate = text::format(QVariant(sale->Doviz_Kuru), {});
    const auto saleCurrency = core::currencyOf(sale->islem_Dvz);
    // The stored rate belongs to the invoice's own currency; the other box takes the day's rate,
    // or keeps its text when there is none. A USD invoice thus shows its stored rate here and the
    // day's euro rate below, while a YTL invoice shows the day's rates in both.
    TxtDvzKur->setText(saleCurrency == core::Currency::USD ? storedRate
                       : dayRates                          ? dayRates->usd
                                                           : TxtDvzKur->text());
    TxtDvz2Kur->setText(saleCurrency == core::Currency::EURO ? storedRate
                        : dayRates                           ? dayRates->euro
                                                             : TxtDvz2Kur->text());
    Cmbİcr->setText(sale->Stok_Adi);
    // Holds the stored item code under the name just shown, as leaveService does for a chosen one,
    // so a save can keep the item without the clerk choosing it again.
    service_ = {sale->Stok_Kodu, sale->Stok_Adi};
    CmbKdv->setText(text::format(QVariant(sale->KDV), {}));
    TxtKytNo->setText(QString::number(sale->Kayit_No));
    openedNumber_ = number;
    openedAs_ = store::InvoiceShownAs{*sale, opened->vatEntry, opened->vatIncluded};
    Chkİsr->setValue(1);

    // A missing VAT posting does not stop the opening: its link stays empty, as cleared above, and
    // the clerk is told.
    if (opened->vatEntry) {
        TxtKdvKyt->setText(QString::number(*opened->vatEntry));
    } else {
        ui::msgBox(QStringLiteral("Dikkat Seçilen Faturanın Kdv Kaydı işlenmemiş."));
    }

    if (!opened->title) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt yok."));
    CmbHsp->setText(*opened->title);   // the list stays: no leaving of the box runs

    // Without a stored option the buttons stay as they were. Selecting one raises its click, which
    // computes totals while the grid still holds the former rows; the HESAPLA after the marks
    // replaces them.
    if (opened->vatIncluded) (*opened->vatIncluded == 1 ? OpKdvD : OpKdvH)->setValue(true);

    int rows = 0;
    listedWidest_.reset();   // the grid shows the invoice's lines now
    GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        for (QStringList& cells : opened->lines) {
            ++rows;
            add(cells);
        }
    });
    // The grid goes back to its caption row and one blank row, and the link to the sale posting is
    // dropped. Layout, marks and the final totals are passed over.
    if (rows == 0) {
        GRID1->Clear();
        GRID1->setRows(2);
        TxtKytNo->setText(QString());
        setUnsavedEdits(false);
        return;
    }
    GRD1DZYN();
    // Each line read belongs to this invoice, so all start marked; one the clerk unmarks reaches
    // the save as a line to take off. The marks come before HESAPLA, which adds up marked lines
    // only.
    for (int row = 1; row < GRID1->Rows(); ++row) setMark(row, true);
    HESAPLA();
    // An opened invoice is what is stored: nothing typed yet.
    setUnsavedEdits(false);
}

// Works on the number in the box, whether the invoice was opened or the number just typed. The
// window is emptied only after a deletion that took place.
void CARI::deleteInvoice() {
    if (readOnly()) return;
    // A blank number would reach every posting without one.
    if (TxtFtr->text().trimmed().isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Belirtilen No.lu Fatura Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return;
    // The invoice the window opened stands on what it read: one another
    // workstation changed since is refused with the message, nothing deleted.
    const bool opened = !openedNumber_.trimmed().isEmpty() && openedNumber_.trimmed() == TxtFtr->text().trimmed();
    // Tells two outcomes apart: a false return below means refused and already said, while a true
    // return with this still false means that no invoice has the number.
    bool deleted = false;
    // A number that was only typed has nothing read to compare with, so null pointers are passed
    // in place of the basis and the shown invoice.
    if (!core::saveShowingRefusals(this, [&] {
            deleted = store::deleteInvoice(core::companyDb(), TxtFtr->text(), core::session().UserCode,
                                           opened ? &basis_ : nullptr,
                                           opened && openedAs_ ? &*openedAs_ : nullptr);
        }, refusalBoxes()))
        return;
    if (!deleted) {
        ui::msgBox(QStringLiteral("Belirtilen No.lu Fatura Bulunamadı. Silme İşlemi Yapılmadı."));
        TxtFtr->setFocus();
        return;
    }
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    resetInvoice();
}
