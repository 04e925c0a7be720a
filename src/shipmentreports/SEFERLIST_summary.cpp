// "İcmal Grupları": one row per trip of the list in the summary window's grid,
// the figures read again from all lines of each trip. The summary window is
// reached by its code and its grid by name; without it nothing happens.
#include "shipmentreports/SEFERLIST.h"

#include "core/context.h"
#include "platform/forms/trap.h"
#include "shipmentreports/store_list.h"

namespace {

using ui::align::CenterTop;
using ui::align::LeftCenter;

struct ShipmentSummaryColumn {
    const char* caption;
    int width;
    int cell, header;
};
constexpr ShipmentSummaryColumn kShipmentSummaryColumns[] = {
    {"Sfr.No.", 800, CenterTop, CenterTop},          {"Yk.Kd.", 800, CenterTop, CenterTop},
    {"Yük Bilgisi", 2500, LeftCenter, LeftCenter},   {"Ülke Kd.", 1200, CenterTop, CenterTop},
    {"Çıkış Şehir", 1500, LeftCenter, CenterTop},    {"Ülke Kd.", 1200, CenterTop, CenterTop},
    {"Varış Şehir", 1500, LeftCenter, CenterTop},    {"Mesafe(Km.)", 1200, CenterTop, CenterTop},
    {"Miktar(Ton)", 1200, ui::align::Numbers, CenterTop}, {"Tutar YTL", 1200, ui::align::Numbers, CenterTop},
    {"Tutar USD", 1200, ui::align::Numbers, CenterTop},
};

}  // namespace

void SEFERLIST::showSummary()
{
    ui::trap([&] {
        if (GRID1->Rows() < 2 || GRID1->TextMatrix(1, 0).isEmpty()) return;
        ui::Form* summary = ui::forms().load(QStringLiteral("ICMALGRUPLARI"));
        if (!summary) return;
        auto* grid = summary->findChild<ui::FlexGrid*>(QStringLiteral("GRID1"));
        if (!grid) return;
        QStringList trips;
        for (int r = 1; r < GRID1->Rows(); ++r) trips << GRID1->TextMatrix(r, 1);
        const shipmentreports::store::Summary s = shipmentreports::store::tripSummary(core::companyDb(), trips);

        grid->Clear();
        grid->setCols(shipmentreports::store::SummaryColumns);
        grid->setRows(2);
        grid->fill([&](const ui::FlexGrid::RowSink& add) {
            for (const QStringList& row : s.rows) add(row);
            add(QStringList(shipmentreports::store::SummaryColumns));   // one empty row below the trips
        });
        // A trip that could not be built ends the run: the rows before it
        // stay, without captions, and the window is not shown.
        if (s.failure) throw *s.failure;
        QList<ui::GridColumn> columns;
        for (const ShipmentSummaryColumn& c : kShipmentSummaryColumns)
            columns << ui::GridColumn{QString::fromUtf8(c.caption), c.width, c.cell};
        grid->setColumns(columns);
        for (int i = 0; i < shipmentreports::store::SummaryColumns; ++i)
            grid->setColAlignmentFixed(i, kShipmentSummaryColumns[i].header);
        summary->showWindow();
    });
}
