#include "shipmentreports/SEFERLIST.h"

#include <algorithm>

#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/pagecache.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widestcells.h"
#include "platform/text/format.h"
#include "session/rights.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipmentreports/listfit.h"
#include "shipmentreports/store_list.h"

namespace {

using ui::align::CenterTop;
using ui::align::LeftCenter;

// The list's columns: caption, width, cell and caption alignment. The last
// one keeps the grid's defaults.
struct ShipmentListColumn {
    const char* caption;
    int width;
    int cell, header;
};
constexpr ShipmentListColumn kShipmentListColumns[] = {
    {"Tarih", 1000, CenterTop, CenterTop},          {"Sefer No.", 800, CenterTop, CenterTop},
    {"Poz.No.", 1000, LeftCenter, LeftCenter},      {"Gönderen", 1500, LeftCenter, LeftCenter},
    {"Alıcı", 1200, LeftCenter, LeftCenter},        {"Yükleme Yeri", 1200, LeftCenter, LeftCenter},
    {"Boşaltma Yeri", 2000, LeftCenter, LeftCenter}, {"Yükün Cinsi", 2000, LeftCenter, CenterTop},
    {"Birim Fiyat", 1000, CenterTop, CenterTop},    {"Miktar", 1000, CenterTop, CenterTop},
    {"Birim", 1000, ui::align::Numbers, CenterTop}, {"Tutar YTL", 1000, ui::align::Numbers, CenterTop},
    {"Tutar USD", 1000, ui::align::Numbers, CenterTop}, {"Tutar EURO", 1000, CenterTop, CenterTop},
    {"Pr.Brm.", 1000, CenterTop, CenterTop},        {"Mesafe", 1000, CenterTop, CenterTop},
    {"Plaka", 1000, LeftCenter, CenterTop},         {"Şoför", 1000, LeftCenter, CenterTop},
    {"Konteyner No.", 1000, LeftCenter, CenterTop}, {"Konteyner Bilgisi", -1, -2, -2},
};

// The entry window's buttons the list's rights switch, in this order.
QList<QWidget*> shipmentListSwitchedButtons(SEFERTANIM* w) {
    return {w->BtnKyt, w->BtnSil, w->BtnYeni, w->Command1, w->Command2, w->BtnEkle, w->BtnEkleMsrf};
}

}  // namespace

SEFERLIST::SEFERLIST() : Form(QStringLiteral("SEFERLIST"))
{
    setCaption(QStringLiteral("Sevkiyat Listesi"));
    setBackColor(ui::color(QStringLiteral("&H00C5E8EB&")));
    setFormSize(14265, 9705);
    // The filter fields come first in tab order: the Enter the opener sends
    // lands in the sender field, not on "Göster".
    ui::place(this, {{Frame1, "Frame1", QStringLiteral("Filtreleme Kıstasları"), 120, 600, 13815, 2775}});
    placeFilterFields();
    ui::place(this, {
        {BtnFltr, "BtnFltr", QStringLiteral("Göster"), 120, 120, 1455, 375},
        {Command2, "Command2", QStringLiteral("İcmal Grupları"), 1680, 120, 1455, 375},
        {Command3, "Command3", QStringLiteral("Excel"), 3240, 120, 1455, 375},
        {Command1, "Command1", QStringLiteral("Çıkış"), 4800, 120, 1455, 375},
        {GRID1, "GRID1", QString(), 120, 3480, 13815, 4935},
        {Label1, "Label1", QStringLiteral("TUTAR (YTL)"), 8760, 8500, 1575, 255},
        {Label2, "Label2", QStringLiteral("TUTAR (USD)"), 10440, 8500, 1575, 255},
        {Label3, "Label3", QStringLiteral("TUTAR (EURO)"), 12120, 8500, 1575, 255},
        {TxtMsYtl, "TxtMsYtl", QStringLiteral("0,00"), 8760, 8760, 1575, 360},
        {TxtMsUsd, "TxtMsUsd", QStringLiteral("0,00"), 10440, 8760, 1575, 360},
        {TxtMsEuro, "TxtMsEuro", QStringLiteral("0,00"), 12120, 8760, 1575, 360},
    });
    for (ui::TextBox* total : {TxtMsYtl, TxtMsUsd, TxtMsEuro}) {
        total->setLocked(true);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = total->font();
        bold.setBold(true);
        total->setFont(bold);
        QPalette p = total->palette();
        p.setColor(QPalette::Base, ui::color(QStringLiteral("&H8000000F&")));
        total->setPalette(p);
    }
    GRID1->setRows(2);
    GRID1->setCols(2);
    GRID1->setWheelStepRow(1);
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});

    BtnFltr->onClick = [this] { FILTRELE(); };
    Command1->onClick = [this] { unload(); };
    Command2->onClick = [this] { showSummary(); };
    Command3->onClick = [this] { exportToExcel(); };
    Command4->onClick = [] {
        // The goods picker writes its pick into CmbMl by this tag.
        ui::Form* picker = ui::forms().open(QStringLiteral("MALLIST"));
        if (!picker) return;
        if (auto* tag = picker->findChild<ui::TextBox*>(QStringLiteral("TxtFrm")))
            tag->setText(QStringLiteral("SFLST"));
    };
    GRID1->onDblClick = [this] { openShipment(); };
    GRID1->onMouseUp = [this](int, int, int, int) { GRID1->setFlexSelectionMode(1); };
    connectFilterFields();
}

std::pair<QDate, QDate> SEFERLIST::defaultRange(const QDate& workDate)
{
    QDate from = workDate.addDays(-1), to = workDate.addDays(1);
    while (from.dayOfWeek() != Qt::Monday && from.dayOfWeek() != Qt::Saturday) from = from.addDays(-1);
    while (to.dayOfWeek() != Qt::Saturday && to.dayOfWeek() != Qt::Monday) to = to.addDays(1);
    return {from, to};
}

void SEFERLIST::onLoad()
{
    FitShipmentListToWindow(*this);
    keepTotalsBelowGrid();
    fillGoods();
    const auto [from, to] = defaultRange(ui::WorkDate());
    DTBit->setValue(to);
    DTBas->setValue(from);
    fillPlates();
    fillCards();
    fillPlaces();
    // On screen before it reads: the first rows show while the rest come. The
    // activation that showing brings leaves the read to the load.
    showingInLoad_ = true;
    showWindow();
    showingInLoad_ = false;
    FILTRELE();
}

void SEFERLIST::onActivate()
{
    // A return to the window lists again only what changed: criteria typed
    // since, or rows another window wrote. The activation that follows the
    // load, and a mere return, read nothing (the year's list is a long read).
    if (showingInLoad_) return;
    std::optional<shipmentreports::store::ListCriteria> k;
    try {
        k = criteria();
    } catch (const AppError&) {
        FILTRELE();   // reports the field that is no number
        return;
    }
    if (listed_ && *listed_ == listingNow(*k)) return;
    FILTRELE();
}

SEFERLIST::ListedFor SEFERLIST::listingNow(const shipmentreports::store::ListCriteria& k) const
{
    ListedFor l{k, {}};
    for (const QString& table : shipmentreports::store::listedTables()) l.writes << db::tableChanges(table);
    return l;
}

void SEFERLIST::keepTotalsBelowGrid()
{
    // The fitting sizes the grid to the main window but leaves the totals at
    // their designed places: on a short screen the grid would run under them.
    // They keep their designed distances below the grid and from its right
    // edge, and the grid gives up what the window's height lacks.
    const QRect grid = GRID1->geometry();
    const int labelGap = ui::tw(85), boxGap = ui::tw(260), foot = ui::tw(60);
    const int boxHeight = TxtMsYtl->height();
    const int overflow = grid.bottom() + 1 + labelGap + boxGap + boxHeight + foot - height();
    if (overflow > 0) GRID1->resize(GRID1->width(), std::max(ui::tw(600), GRID1->height() - overflow));
    const int labelTop = GRID1->geometry().bottom() + 1 + labelGap;
    const int shift = GRID1->geometry().right() + 1 - ui::tw(240) - TxtMsEuro->geometry().right() - 1;
    for (QWidget* label : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3)})
        label->move(label->x() + shift, labelTop);
    for (ui::TextBox* total : {TxtMsYtl, TxtMsUsd, TxtMsEuro}) total->move(total->x() + shift, labelTop + boxGap);
}

void SEFERLIST::FILTRELE()
{
    ui::trap([&] {
        const shipmentreports::store::ListCriteria k = criteria();
        ++queryRuns_;
        const ListedFor listing = listingNow(k);
        db::Connection& c = core::companyDb();
        if (GRID1->Cols() != shipmentreports::store::ListColumns) GRID1->setCols(shipmentreports::store::ListColumns);
        // The totals are summed as the rows come, while the read lets the
        // events through: a pass over a year's rows after it would freeze the
        // window. A read ended early (Esc, a newer one) leaves the layout and
        // the totals alone.
        Totals totals;
        // The widest cells too: measuring them after the read held the
        // window for most of a second on a year's list.
        ui::WidestCellsAsRead widest(GRID1);
        // A year's lines are read once: the page cache keeps none of them.
        const db::PageCacheCap streamed(c);
        if (!GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
                shipmentreports::store::eachListedLine(c, k, [&](QStringList& cells) {
                    totals.add(cells);
                    widest.take(cells);
                    add(cells);
                });
            }))
            return;
        if (GRID1->Rows() <= 1) {
            GRID1->Clear();
            GRID1->setRows(2);
            GRID1->setCols(11);
        }
        DZN(widest);
        HESAPLA(totals);
        listed_ = listing;
    });
}

void SEFERLIST::DZN(const ui::WidestCellsAsRead& widest)
{
    ui::trap([&] {
        // The last column keeps the width the grid gives it.
        GRID1->setCols(shipmentreports::store::ListColumns);
        const int lastWidth = GRID1->ColWidth(shipmentreports::store::ListColumns - 1);
        QList<ui::GridColumn> columns;
        for (const ShipmentListColumn& col : kShipmentListColumns) {
            if (col.width < 0) columns << ui::GridColumn{QString::fromUtf8(col.caption), lastWidth};
            else columns << ui::GridColumn{QString::fromUtf8(col.caption), col.width, col.cell};
        }
        GRID1->setColumns(columns);
        for (int i = 0; i < 19; ++i) GRID1->setColAlignmentFixed(i, kShipmentListColumns[i].header);
        // A date shows whole in the grid's font ("14.12.2…" at the designed width).
        const int dateWidth = ui::toTwips(ui::figureWidth(GRID1, QStringLiteral("00.00.0000")));
        if (GRID1->ColWidth(0) < dateWidth) GRID1->setColWidth(0, dateWidth);
        showCellsWhole(widest.widest(GRID1));
    });
}

void SEFERLIST::showCellsWhole(const QList<int>& widest)
{
    // The listed places, goods and names show whole ("TÜRKİYE …", "ALMANYA
    // HAMBU…" at the designed widths). The grid's free width and what columns
    // have beyond their caption and cells go first; a column still cut then
    // takes what it needs and the grid scrolls sideways, as its twenty columns
    // already make it do on a small screen. No column grows past the view.
    ui::fitColumnsToCells(GRID1, widest);
    const QList<int> shortfalls = ui::cellShortfalls(GRID1, widest);
    const int view = GRID1->viewport()->width();
    for (int col = 0; col < shortfalls.size(); ++col)
        if (shortfalls[col] > 0)
            GRID1->setColWidth(col, ui::toTwips(std::min(view, GRID1->columnWidth(col) + shortfalls[col])));
}

SEFERLIST::Totals::Totals()
{
    const core::NumberFormats& n = core::formats();
    ytl.emplace(std::max(0, core::decimalsOfPattern(n.LocalAmountFormat)));
    usd.emplace(std::max(0, core::decimalsOfPattern(n.Currency1AmountFormat)));
    euro.emplace(std::max(0, core::decimalsOfPattern(n.Currency2AmountFormat)));
}

void SEFERLIST::Totals::add(const QStringList& cells)
{
    if (ended || cells.at(0).isEmpty()) {
        ended = true;
        return;
    }
    ytl->add(core::shownNumberOr(cells.at(11), 0));
    const auto currency = core::currencyOf(cells.at(14));
    if (currency == core::Currency::USD) usd->add(core::shownNumberOr(cells.at(12), 0));
    else if (currency == core::Currency::EURO) euro->add(core::shownNumberOr(cells.at(13), 0));
}

void SEFERLIST::HESAPLA(const Totals& t)
{
    const core::NumberFormats& n = core::formats();
    TxtMsYtl->setText(text::format(t.ytl->value(), n.LocalAmountFormat));
    TxtMsUsd->setText(text::format(t.usd->value(), n.Currency1AmountFormat));
    TxtMsEuro->setText(text::format(t.euro->value(), n.Currency2AmountFormat));
}

void SEFERLIST::openShipment()
{
    ui::trap([&] {
        const int row = GRID1->Row();
        if (row < 1 || row >= GRID1->Rows() || GRID1->TextMatrix(row, 0).isEmpty()) return;
        const QString number = GRID1->TextMatrix(row, 1);
        const QString module = QStringLiteral("IRSALIYELIST");
        const int answer = GetModuleRights(module);
        if (answer == rights::SessionEnded) return;
        if (answer == rights::NeedsApproval) {
            if (ui::msgBox(QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"), ui::Buttons::YesNo,
                           ui::Icon::Question)
                == ui::Answer::Yes)
                ModuleApproval(module);
            return;
        }
        if (answer != rights::Full && answer != rights::ReadOnly) {
            ui::msgBox(QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur."));
            return;
        }
        SEFERTANIM* w = ui::forms().get<SEFERTANIM>();
        if (!w) return;
        const bool full = answer == rights::Full;
        // Read-only closes every writing control the entry window declares
        // (its advance and fuel "Sil" too), not only the seven switched here.
        w->setReadOnly(!full);
        for (QWidget* b : shipmentListSwitchedButtons(w)) b->setEnabled(full);
        w->showWindow();
        // Only the number field: the loader writes SfrNo once the load goes
        // ahead, so a window whose unsaved lines are kept keeps its own number
        // and saves them under it.
        w->TxtSfrNo->setText(number);
        w->TxtSfrNo->setFocus(Qt::OtherFocusReason);
        ui::postKey(w->TxtSfrNo, Qt::Key_Return);
    });
}
