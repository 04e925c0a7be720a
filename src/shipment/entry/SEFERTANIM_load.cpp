// Loading a saved shipment into the entry window by its number: Enter in
// TxtSfrNo, typed or posted by another window. Everything is read first
// (shipment/save/load.h); only a shipment that was found clears the window and
// is written in, so a failed read leaves the window as it was.
#include <algorithm>

#include "core/context.h"
#include "core/dayrates.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/save/load.h"

namespace {

// A grid's rows from row 1: the rows it was made with, more when the shipment
// has more lines than those hold.
void putLoadedRows(ui::FlexGrid* grid, const shipment::save::ShipmentSnapshot::Grid& rows, int madeRows) {
    grid->setRows(std::max(madeRows, int(rows.size()) + 1));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int col = 0; col < std::min(grid->Cols(), int(rows[r].size())); ++col)
            grid->setTextMatrix(r + 1, col, rows[r][col]);
}

}  // namespace

void SEFERTANIM::connectLoad() {
    TxtSfrNo->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        if (!TxtSfrNo->text().trimmed().isEmpty()) LoadByNumber();
    };
}

void SEFERTANIM::LoadByNumber() {
    db::Connection& c = core::companyDb();
    const std::optional<qint64> number = shipment::save::shipmentNumber(TxtSfrNo->text());
    const std::optional<shipment::save::StoredShipment> stored =
        number ? shipment::save::readShipment(c, *number) : std::nullopt;
    if (!stored) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        // Back to the number, ready to be typed over.
        TxtSfrNo->setFocus(Qt::OtherFocusReason);
        TxtSfrNo->selectAll();
        return;
    }
    const shipment::save::StoredShipment& s = *stored;
    if (!mayDropUnsaved(LoadQuestion)) {
        // The lines stay, and so does the number they belong to.
        TxtSfrNo->setText(SfrNo->text().trimmed().isEmpty() ? LastSavedNumber : SfrNo->text());
        return;
    }
    temizle();

    // ---- the header ----
    SfrNo->setText(QString::number(s.number));
    CompanyVehicle = s.companyVehicle;
    // The fuel options of the vehicle kind; Option1's enabled state stays.
    Head.switchFuelOptions();
    TxtPozNo->setText(s.position);
    // No shipment date stored: the box shows none rather than the working day,
    // which an unchanged save would then have written into every line.
    setDateByProgram(DtSefer, s.shipmentDate.value_or(DtSefer->minimumDate()));
    if (s.dispatchDate) setDateByProgram(DtIrs, *s.dispatchDate);
    TxtKnt->setText(s.container);
    TxtKSNo->setText(s.containerSerial);
    CmbKBilg->setText(s.containerType);
    if (s.transportType) CmbTasTur->setText(*s.transportType);
    CmbPlk->setText(s.plate);
    CmbSfr->setText(s.driver);
    TxtIrs->setText(s.carnet);
    if (s.deliveryDate) {
        setDateByProgram(DtBos, *s.deliveryDate);
        ChkBos->setValue(1);
    } else {
        ChkBos->setValue(0);
    }
    DtBos->setVisible(ChkBos->value() == 1);

    // ---- the lines, the trailer, the costs ----
    for (const QString& currency : s.lineCurrencies) Lines.selectCurrencyFormat(currency);
    putLoadedRows(GRID1, s.lines, Grid1Rows);
    CmbPlk2->setText(s.trailerPlate);
    putLoadedRows(GRID2, s.expenses, Grid2Rows);
    putLoadedRows(GRID3, s.advances, Grid3Rows);
    if (s.fuel.empty()) {
        GRID4->Clear();
        GRID4->setRows(2);
        CmbPetCr->setText(QString());
    } else {
        putLoadedRows(GRID4, s.fuel, Grid4Rows);
    }

    // ---- layouts, totals, the shipment's rates ----
    GRD1DZN();
    GRD2DZN();
    GRD3DZN();
    GRD4DZN();
    TPLMHSP();
    MSRFHSP();
    GRD4HSP();
    if (s.usdRate && s.euroRate) {
        TxtDvz1Kur->setText(text::formatNumber(*s.usdRate, core::RatePattern));
        TxtDvz2Kur->setText(text::formatNumber(*s.euroRate, core::RatePattern));
        // The boxes round to four decimals; an unchanged re-save keeps the stored rates.
        StoredRates = KeptRates{SfrNo->text(), *s.usdRate, *s.euroRate, TxtDvz1Kur->text(), TxtDvz2Kur->text()};
    } else {
        StoredRates.reset();
    }
    // What stands in the window now is what is stored, and what it stands on.
    ShownBasis = s.basis;
    ShownNames = s.shown;
    nothingUnsaved();
}
