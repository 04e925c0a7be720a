#include "masterdata/codes/GUZERGAHLIST.h"

#include "core/context.h"
#include "platform/db/tablechanges.h"
#include "masterdata/codes/store_routes.h"
#include "platform/forms/picktargets.h"
#include "session/rights.h"

namespace {

QList<ui::GridColumn> routeListColumns()
{
    const int centred = ui::align::CenterTop, left = ui::align::LeftCenter;
    return {{QStringLiteral("ID"), 0, centred},           {QStringLiteral("Taşıma Türü"), 0, left},
            {QStringLiteral("Çıkış Ülke"), 2000, left},   {QStringLiteral("Çıkış İl"), 1500, left},
            {QStringLiteral("Varış Ülke"), 2000, left},   {QStringLiteral("Varış İl"), 1500, left},
            {QStringLiteral("Mesafe"), 1000, centred}};
}

// The tables the list is read from: routes and the places that name them.
QList<quint64> routeListWrites()
{
    QList<quint64> writes;
    for (const char* table : {"Guzergah", "Plk_Kod", "Plk_Kod_Yi"}) writes << db::tableChanges(QString::fromLatin1(table));
    return writes;
}

}  // namespace

GUZERGAHLIST::GUZERGAHLIST() : Form(QStringLiteral("GUZERGAHLIST"))
{
    setCaption(QStringLiteral("Güzergah Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(9165, 4740);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 8775, 3615},
        {TxtAra, "TxtAra", QString(), 120, 3780, 7455, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Güzergahlar"), 7680, 3780, 1335, 375},
    });
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    StyleButon1->setFont(sans);
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    picker_ = std::make_unique<ui::Picker>(
        GRID1, TxtAra, routeListColumns(),
        ui::Picker::byKey([](const QString& search, db::KeyPage& page, const ui::Picker::AddRow& add) {
            return codes::store::eachRouteLinePage(
                core::companyDb(), search, page, [&](const codes::store::RouteLine& r) {
                    add({QString::number(r.ID), r.Tasima_Tur, r.Yuk_Ulke, r.Yuk_Yeri, r.Bos_Ulke, r.Bos_Yeri,
                         codes::store::routeDistanceText(r.MESAFE)});
                });
        }),
        [this](int row, ui::Picker::By) { return pick(row); });
    StyleButon1->onClick = [this] { StyleButon1Click(); };
}

void GUZERGAHLIST::onLoad()
{
    readAt_ = routeListWrites();
    picker_->load();
    // The current cell in the first shown column: the arrow keys move no
    // further from a cell in a hidden one.
    GRID1->setCol(2);
}

void GUZERGAHLIST::onActivate()
{
    // A return lists again only when a route or place was written meanwhile (a
    // route added in the finder); the activation that follows the load, and a
    // mere return, read nothing.
    if (routeListWrites() != readAt_) FILTRELE();
}

void GUZERGAHLIST::FILTRELE()
{
    readAt_ = routeListWrites();
    picker_->requery();
}

void GUZERGAHLIST::GRD1DZN()
{
    GRID1->setColumns(routeListColumns());
}

bool GUZERGAHLIST::pick(int row)
{
    // Opened by the shipment window without a tag: cells {number, transport type,
    // loading country, city, unloading country, city, distance}.
    return ui::deliverPick(codeName(), QString(), ui::gridRowCells(GRID1, row)) == ui::Delivery::Delivered;
}

void GUZERGAHLIST::StyleButon1Click()
{
    const QString code = QStringLiteral("GUZERGAHTANIM");
    rights::Opening o;
    o.windowCode = code;
    o.moduleCode = code;
    o.treatment = rights::Treatment::LockEnter;
    o.switched = {QStringLiteral("BtnKyt"), QStringLiteral("BtnDzn")};
    bool refused = false;
    o.beforeRefusal = [&refused] { refused = true; };
    const ui::Form* finder = OpenWithRights(o);
    if (refused) return;   // the message was shown; the picker stays in front
    if (!finder) {
        // Approval asked and granted a hearing: the approval window stands in front.
        const ui::Form* approval = ui::forms().findLoaded(QStringLiteral("ADMINONAYI"));
        const auto* module = approval ? approval->findChild<ui::TextBox*>(QStringLiteral("TxtFrm")) : nullptr;
        if (approval && approval->isVisible() && module && module->text() == code) return;
    }
    sendToBack();
}
