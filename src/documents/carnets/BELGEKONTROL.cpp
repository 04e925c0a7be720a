/*
 * Fills a grid once from the store, then colours it row by row. Each document becomes four visible
 * cells and a fifth, hidden one holding the own-vehicle flag. GRD1DZN reads that flag back from
 * the grid as text, so it has to run after the fill and relies on the same cell order.
 */
#include "documents/carnets/BELGEKONTROL.h"

#include "core/context.h"
#include "documents/carnets/store.h"
#include "platform/forms/basics.h"
#include "core/clock.h"

namespace {

// Counted from zero, this is the fifth cell added in onLoad. It also ends the painting loop, so
// columns 0 to 3 are coloured.
constexpr int HiredFlagColumn = 4;
const QColor HiredGrey = ui::color(12632256);

}  // namespace

BELGEKONTROL::BELGEKONTROL() : Form(QStringLiteral("BELGEKONTROL"))
{
    setCaption(QStringLiteral("Süresi Biten Evraklar"));
    setBackColor(ui::windowBackground());
    setFormSize(8175, 4455);
    ui::place(this, {{GRID1, "GRID1", QString(), 120, 120, 7815, 3615}});
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    GRID1->onKeyPress = [this](int& ascii) {
        if (ascii == ui::key::Escape) unload();
    };
}

void BELGEKONTROL::onLoad()
{
    namespace cs = documents::carnets::store;
    GRID1->setCols(5);   // the fill keeps as many cells as the grid has columns
    GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        cs::eachExpiringDocument(core::companyDb(), cs::watchWindow(core::today()), [&](const cs::ExpiringDocument& d) {
            add({d.kind, d.holder, d.number, d.expires, d.ownVehicle});
        });
    });
    // The blank row of an empty list has no flag, which is not "0", so it keeps the window's
    // background.
    if (GRID1->Rows() < 2) GRID1->setRows(2);
    GRD1DZN();
}

void BELGEKONTROL::GRD1DZN()
{
    using ui::align::LeftCenter;
    GRID1->setColumns({{QStringLiteral("Belge Türü"), 2000, LeftCenter},
                       {QStringLiteral("Araç Plaka No/Şoför Adı"), 2500, LeftCenter},
                       {QStringLiteral("Belge No"), 1200, LeftCenter},
                       {QStringLiteral("Bitiş Tarihi"), 1200, ui::align::CenterTop},
                       {QString(), 0}});
    // Painting works through the grid's current cell, so the selected row and column are
    // remembered here and put back after the loop.
    const int row = GRID1->Row(), col = GRID1->Col();
    for (int r = 1; r < GRID1->Rows(); ++r) {
        const QColor back = GRID1->TextMatrix(r, HiredFlagColumn) == QLatin1String("0") ? HiredGrey
                                                                                        : ui::windowBackground();
        GRID1->setRow(r);
        for (int c = 0; c < HiredFlagColumn; ++c) {
            GRID1->setCol(c);
            GRID1->setCellBackColor(back);
        }
    }
    GRID1->setRow(std::min(row, GRID1->Rows() - 1));
    GRID1->setCol(col);
}
