// "Kaydet" of the shipment entry window: the window read into a snapshot, the
// save run on the company connection, and only a committed save written back
// into the number box and the grids.
#include <QTimer>

#include "core/catalogue.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/save/save.h"
#include "shipment/columns.h"
#include "shipment/store_kinds.h"

using namespace shipment::columns;

namespace {

using shipment::save::ShipmentSnapshot;

// The line rows of a grid, from row 1 to the first row whose column `endCol` is empty.
ShipmentSnapshot::Grid gridLines(const ui::FlexGrid* grid, int endCol) {
    ShipmentSnapshot::Grid rows;
    for (int r = 1; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, endCol).isEmpty()) break;
        QStringList cells;
        for (int col = 0; col < grid->Cols(); ++col) cells << grid->TextMatrix(r, col);
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Writes saved rows back, cell by cell where they changed.
void putLines(ui::FlexGrid* grid, const ShipmentSnapshot::Grid& rows) {
    for (std::size_t i = 0; i < rows.size() && int(i) + 1 < grid->Rows(); ++i)
        for (int col = 0; col < rows[i].size() && col < grid->Cols(); ++col)
            if (grid->TextMatrix(int(i) + 1, col) != rows[i][col]) grid->setTextMatrix(int(i) + 1, col, rows[i][col]);
}

}  // namespace

ShipmentSnapshot SEFERTANIM::saveSnapshot() const {
    ShipmentSnapshot s;
    s.transportType = CmbTasTur->text();
    s.plate = CmbPlk->text();
    s.trailerPlate = CmbPlk2->text();
    s.driver = CmbSfr->text();
    s.number = TxtSfrNo->text();
    s.knownNumber = TxtSfrNo->text().trimmed() == SfrNo->text().trimmed() ? SfrNo->text() : LastSavedNumber;
    s.carnet = TxtIrs->text();
    s.container = TxtKnt->text();
    s.containerSerial = TxtKSNo->text();
    s.containerType = CmbKBilg->text();
    s.position = TxtPozNo->text();
    s.shipmentDate = shownShipmentDate().value_or(QDate());
    s.dispatchDate = DtIrs->date();
    s.usdRate = TxtDvz1Kur->text();
    s.euroRate = TxtDvz2Kur->text();
    if (StoredRates && StoredRates->number == TxtSfrNo->text().trimmed()) {
        // A box the user left as shown keeps the stored rate.
        const auto unchanged = [](const ui::TextBox* box, const QString& shown) {
            const auto now = text::parseNumber(box->text().trimmed());
            return now && now == text::parseNumber(shown.trimmed());
        };
        if (unchanged(TxtDvz1Kur, StoredRates->usdShown)) s.usdRate = text::format(QVariant(StoredRates->usd), {});
        if (unchanged(TxtDvz2Kur, StoredRates->euroShown)) s.euroRate = text::format(QVariant(StoredRates->euro), {});
    }
    s.totalWeight = TxtTpKg->text();
    s.lines = gridLines(GRID1, grid1::Sender);
    s.expenses = gridLines(GRID2, grid2::Date);
    s.advances = gridLines(GRID3, grid3::Date);
    s.fuel = gridLines(GRID4, grid4::Date);
    s.basis = ShownBasis;
    s.shown = ShownNames;
    return s;
}

// Whether the transaction types the save posts with are at hand. A missing one
// is fetched from the update server; after a fetch the user saves again. When
// the fetch fails and the user agrees, it is tried once more and, on success,
// the save starts anew after this click has ended.
bool SEFERTANIM::transactionTypesReady(const ShipmentSnapshot& s) {
    db::Connection& c = core::companyDb();
    const QList<int> missing = shipment::save::missingTransactionTypes(c, s);
    if (missing.isEmpty()) return true;
    const auto fetch = [&] { return core::LoadTransactionTypes(missing.value(0), missing.value(1), missing.value(2)); };
    if (fetch()) {
        ui::msgBox(QStringLiteral("İşlem Tanımı Bulunamadı ve internetten güncellendi.\nLütfen Kayıt İşlemini Tekrar "
                                  "Deneyin."));
        return false;
    }
    if (ui::msgBox(QStringLiteral("Eksik İşlem Tanımı Bulundu.\nSistem eksikliği internet üzerinden "
                                  "giderebilir.\nDevam Edilsin mi?"),
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    if (fetch()) QTimer::singleShot(0, this, [this] { BtnKytClick(); });
    return false;
}

void SEFERTANIM::BtnKytClick() {
    if (!fullRights()) return;
    const ShipmentSnapshot s = saveSnapshot();
    if (const auto refused = shipment::save::checkShipmentTexts(s)) {
        showRefusalPlace(*refused);
        ui::msgBox(refused->message);
        focusRefusedField(*refused);
        return;
    }
    if (!transactionTypesReady(s)) return;

    // A failure throws after the rollback: the trap reports it once and the
    // window stays as it was before the click.
    shipment::save::SaveOutcome out;
    // The save names the refusals of the ledger's door at their row itself;
    // one that escapes it is still shown as a message, never an error report.
    if (!core::saveShowingRefusals(this, [&] { out = shipment::save::saveShipment(core::companyDb(), s); })) return;
    if (out.refusal) {
        showRefusalPlace(*out.refusal);
        if (out.refusal->message.isEmpty())
            throw AppError(out.refusal->error, QStringLiteral("Sevkiyat kaydedilemedi."));
        ui::msgBox(out.refusal->message);
        focusRefusedField(*out.refusal);
        return;
    }
    const QString number = QString::number(out.shipmentNumber);
    TxtSfrNo->setText(number);
    LastSavedNumber = number;
    StoredRates = KeptRates{number, text::parseNumber(s.usdRate.trimmed()).value_or(0),
                            text::parseNumber(s.euroRate.trimmed()).value_or(0), TxtDvz1Kur->text(),
                            TxtDvz2Kur->text()};
    putLines(GRID1, out.lines);
    putLines(GRID2, out.expenses);
    putLines(GRID3, out.advances);
    putLines(GRID4, out.fuel);
    ShownBasis = out.basis;
    ShownNames = out.shown;
    nothingUnsaved();
    // The expense editor's empty amount and quantity boxes read 0 after a save.
    if (TxtMsrfTtr->text().trimmed().isEmpty()) TxtMsrfTtr->setText(QStringLiteral("0"));
    if (TxtLt->text().trimmed().isEmpty()) TxtLt->setText(QStringLiteral("0"));
    if (out.closingMessage.isEmpty())
        throw AppError(err::NoCurrentRecord, QStringLiteral("Kaydedilen seferin yük tanımı bulunamadı."));
    ui::msgBox(out.closingMessage);
}

void SEFERTANIM::focusRefusedField(const shipment::save::Refusal& r) {
    // A header refusal names its box; the focus goes there, not to "Kaydet".
    using Box = shipment::save::HeaderBox;
    const std::pair<Box, QWidget*> boxes[] = {
        {Box::UsdRate, TxtDvz1Kur},   {Box::EuroRate, TxtDvz2Kur},      {Box::TransportType, CmbTasTur},
        {Box::Plate, CmbPlk},         {Box::TrailerPlate, CmbPlk2},     {Box::Driver, CmbSfr},
        {Box::Carnet, TxtIrs},        {Box::Container, TxtKnt},         {Box::ContainerSerial, TxtKSNo},
        {Box::ContainerType, CmbKBilg}, {Box::Position, TxtPozNo},
    };
    for (const auto& [box, field] : boxes)
        if (r.box == box && field->isVisible() && field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (r.box != Box::None) return;
    // A head field changed at another workstation is named by its label
    // ("Sefer ... Değiştirilmiş (Poz.No.)"): the focus goes to its box too.
    for (const core::RecordKind* kind : {&shipment::store::kinds::loadLine(), &shipment::store::kinds::rates()})
        for (const core::Column& column : kind->columns) {
            if (column.label.isEmpty() || column.box.isEmpty()) continue;
            const QString named =
                core::changedElsewhere(QStringLiteral("Sefer"), column.label, core::Undone::Save, QString()).trimmed();
            if (!r.message.startsWith(named)) continue;
            if (QWidget* field = findChild<QWidget*>(column.box); field && field->isVisible() && field->isEnabled())
                field->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void SEFERTANIM::showRefusalPlace(const shipment::save::Refusal& r) {
    if (r.row <= 0) return;
    const int tab = int(r.tab);
    TabKontrol1->setTab(tab);
    ui::FlexGrid* grids[] = {GRID1, GRID2, GRID3, GRID4};
    ui::FlexGrid* grid = grids[tab];
    if (r.row < grid->Rows()) grid->setRow(r.row);
    if (r.column >= 0 && r.column < grid->Cols()) grid->setCol(r.column);
}

void SEFERTANIM::connectSave() {
    BtnKyt->onClick = [this] { BtnKytClick(); };
}
