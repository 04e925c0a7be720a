#include "masterdata/codes/GUZERGAHTANIM.h"

#include "core/context.h"
#include "core/places.h"
#include "core/transport.h"
#include "masterdata/codes/YENIGUZERGAH.h"
#include "masterdata/codes/definition.h"
#include "masterdata/codes/store_routes.h"
#include "platform/apperror.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/msgbox.h"

GUZERGAHTANIM::GUZERGAHTANIM() : Form(QStringLiteral("GUZERGAHTANIM"))
{
    setCaption(QStringLiteral("Güzergah Tanımları"));
    setBackColor(ui::windowBackground());
    setFormSize(7485, 3180);
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Çıkış"), 120, 240, 855, 255},
        {CmbCik, "CmbCik", QString(), 1080, 120, 6255, 360},
        {CmbCikIl, "CmbCikIl", QString(), 1080, 600, 3135, 360},
        {Label2, "Label2", QStringLiteral("Varış"), 120, 1200, 615, 255},
        {CmbVar, "CmbVar", QString(), 1080, 1080, 6255, 360},
        {CmbVarIl, "CmbVarIl", QString(), 1080, 1560, 3135, 360},
        {Label3, "Label3", QStringLiteral("Mesafe"), 120, 2160, 1095, 255},
        {TxtMsf, "TxtMsf", QString(), 1080, 2040, 1815, 375},
        {Label4, "Label4", QStringLiteral("Km"), 3600, 2160, 495, 255},
        {TxtID, "TxtID", QString(), 5280, 1800, 375, 375},
        {BtnKyt, "BtnKyt", QStringLiteral("Ekle"), 120, 2640, 1335, 375},
        {BtnDzn, "BtnDzn", QStringLiteral("Değiştir"), 1680, 2640, 1335, 375},
        {CIK, "CIK", QStringLiteral("Çıkış"), 3240, 2640, 1335, 375},
    });
    QFont bold = font();
    bold.setBold(true);
    for (ui::Label* l : {Label1, Label2, Label3, Label4}) l->setFont(bold);
    QFont buttons = bold;
    buttons.setPointSizeF(8.25);
    for (ui::Button* b : {BtnKyt, BtnDzn, CIK}) b->setFont(buttons);
    // "Ekle" and "Değiştir" lead to the entry window's save.
    declare({.needs = core::companyOpen, .left = 45, .top = 330, .sendsBackdropBack = true,
             .writing = {BtnKyt, BtnDzn}});
    TxtMsf->setLocked(true);
    TxtMsf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CmbCik->setSorted(true);
    CmbVar->setSorted(true);
    // Enter ends a place and moves on to the next, as in the other windows, and
    // Backspace takes back what the completion added in every place box (the
    // departure country's Right arrow keeps moving on as before).
    for (ui::ComboBox* combo : {CmbCikIl, CmbVar, CmbVarIl}) combo->setKeys(ui::ComboKeys::BackspaceOnly);
    for (ui::ComboBox* combo : {CmbCik, CmbCikIl, CmbVar, CmbVarIl}) combo->onLostFocus = [this] { lookUp(); };
    // The Enter the menu sends at the opening finds the departure country
    // empty: it moves nothing, so the clerk's first keys land there.
    CmbCik->onKeyPress = [this](int& ascii) {
        if (ascii == ui::key::Return && CmbCik->text().trimmed().isEmpty()) ascii = 0;
    };
    // The boxes complete only places of stored routes: a fragment ("ESK",
    // "İZ") that names no place is said at Enter, the caret kept in its box
    // where it can be mended, never carried on to the entry window.
    for (ui::ComboBox* combo : {CmbCik, CmbCikIl, CmbVar, CmbVarIl})
        combo->onKeyPress = [this, combo, before = combo->onKeyPress](int& ascii) {
            if (before) before(ascii);
            if (ascii != ui::key::Return) return;
            if (const std::optional<QString> unknown = unknownPlace(combo)) {
                ascii = 0;
                ui::msgBox(*unknown);
                combo->setFocus(Qt::OtherFocusReason);
            }
        };

    // The distance is locked: Enter from the last place goes on to the button
    // that takes it into the entry window, "Değiştir" for the route found,
    // "Ekle" for a new one, never into the box where a typed figure is lost.
    CmbVarIl->onKeyPress = [this, before = CmbVarIl->onKeyPress](int& ascii) {
        if (before) before(ascii);
        if (ascii != ui::key::Return) return;
        lookUp();
        for (ui::Button* next : {TxtID->text().trimmed().isEmpty() ? BtnKyt : BtnDzn, BtnKyt, CIK})
            if (next->isVisible() && next->isEnabled()) {
                ascii = 0;
                next->setFocus(Qt::OtherFocusReason);
                return;
            }
    };

    BtnKyt->onClick = [this] { BtnKytClick(); };
    BtnDzn->onClick = [this] { BtnDznClick(); };
    CIK->onClick = [this] { unload(); };
}

namespace {

// The tables the finder's lists come from: countries, cities, routes.
QList<quint64> routeFinderListWrites()
{
    QList<quint64> writes;
    for (const char* table : {"Plk_Kod", "Plk_Kod_Yi", "Guzergah"})
        writes << db::tableChanges(QString::fromLatin1(table));
    return writes;
}

}  // namespace

void GUZERGAHTANIM::onActivate()
{
    // The lists are read on the first activation, and on a later one only when
    // a place or a route was written meanwhile (a route saved from here).
    const QList<quint64> writes = routeFinderListWrites();
    if (listsReadAt_ && *listsReadAt_ == writes) return;
    db::Connection& c = core::companyDb();
    ui::ComboBox* const combos[] = {CmbCik, CmbVar, CmbCikIl, CmbVarIl};
    QStringList kept;
    for (ui::ComboBox* combo : combos) kept << combo->text();
    for (ui::ComboBox* combo : combos) combo->clearList();
    codes::store::eachRouteCountryName(c, [this](const QString& name) {
        CmbCik->addItem(name);
        CmbVar->addItem(name);
    });
    codes::store::eachRouteCityName(c, [this](const QString& name) {
        CmbCikIl->addItem(name);
        CmbVarIl->addItem(name);
    });
    for (int i = 0; i < 4; ++i) combos[i]->setText(kept[i]);
    listsReadAt_ = writes;
}

void GUZERGAHTANIM::lookUp()
{
    const std::optional<codes::store::FoundRoute> route = codes::store::findRoute(
        core::companyDb(), {CmbCik->text(), CmbCikIl->text(), CmbVar->text(), CmbVarIl->text()});
    // No route: nothing found is kept, so "Değiştir" never rewrites an earlier
    // route with the places now on screen.
    TxtID->setText(route ? QString::number(route->ID) : QString());
    TxtMsf->setText(route ? codes::store::routeDistanceText(route->MESAFE) : QString());
}

YENIGUZERGAH* GUZERGAHTANIM::entryToFill(const QString& question)
{
    auto* entry = ui::forms().get<YENIGUZERGAH>();
    if (!entry) return nullptr;
    // An entry left open with typing is not written over unasked; "Hayır"
    // brings it forward as typed.
    if (!entry->mayDropUnsavedEdits(question)) {
        entry->showWindow();
        return nullptr;
    }
    return entry;
}

void GUZERGAHTANIM::fillEntry(YENIGUZERGAH* entry, const QString& id, const core::Basis& basis,
                              const codes::store::RoutePlaces* codes)
{
    entry->TxtUlke1->setText(CmbCik->text());
    entry->Txtİl1->setText(CmbCikIl->text());
    entry->TxtUlke2->setText(CmbVar->text());
    entry->Txtİl2->setText(CmbVarIl->text());
    entry->Msf->setText(TxtMsf->text());
    entry->TxtID->setText(id);
    if (codes)
        entry->holdLoaded(basis, *codes);
    else
        entry->holdBasis(basis);
    entry->showWindow();
}

std::optional<QString> GUZERGAHTANIM::unknownPlace(ui::ComboBox* box) const
{
    const QString name = box->text().trimmed();
    if (name.isEmpty()) return std::nullopt;
    db::Connection& c = core::companyDb();
    const bool city = box == CmbCikIl || box == CmbVarIl;
    if (!city) {
        if (core::countryCodeByName(c, name)) return std::nullopt;
        return QStringLiteral("\"%1\" Adında Bir Ülke Tanımı Bulunamadı. Lütfen Ülke Adını Düzeltiniz.").arg(name);
    }
    const QString countryName = (box == CmbCikIl ? CmbCik : CmbVar)->text().trimmed();
    const std::optional<QString> country = countryName.isEmpty() ? std::nullopt : core::countryCodeByName(c, countryName);
    // A city of an unknown country is said once the country is mended.
    if (!country || core::findCity(c, *country, name)) return std::nullopt;
    return QStringLiteral("\"%1\" Adında Bir Şehir Tanımı Bulunamadı. Lütfen Şehir Adını Düzeltiniz.").arg(name);
}

bool GUZERGAHTANIM::placesNameRecords()
{
    for (ui::ComboBox* combo : {CmbCik, CmbCikIl, CmbVar, CmbVarIl})
        if (const std::optional<QString> unknown = unknownPlace(combo)) {
            ui::msgBox(*unknown);
            combo->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

void GUZERGAHTANIM::BtnKytClick()
{
    // A place the entry could not store is mended here, where it was typed.
    if (!placesNameRecords()) return;
    if (YENIGUZERGAH* entry = entryToFill(NewRecordQuestion)) fillEntry(entry, QString());
}

void GUZERGAHTANIM::BtnDznClick()
{
    const QString id = TxtID->text().trimmed();
    if (id.isEmpty()) {
        ui::msgBox(QStringLiteral("Tanımlanmamış Güzergah."));
        return;
    }
    // The route as it stands now, with what its change stands on.
    const std::optional<codes::store::StoredRoute> route = codes::store::route(core::companyDb(), id.toLongLong());
    core::afterLoad();
    if (!route) {
        // Nothing was being saved: the clerk is told the route is gone and what to do.
        ui::msgBox(codes::pickedGoneText(codes::store::routeKind()));
        TxtID->setText(QString());
        return;
    }
    YENIGUZERGAH* entry = entryToFill(codes::LoadQuestion);
    if (!entry) return;
    const std::optional<int> type = route->Tasima_Tur;
    if (type && !core::transportTypeItem(*type).isEmpty()) entry->CmbTasTur->setText(core::transportTypeItem(*type));
    TxtMsf->setText(codes::store::routeDistanceText(route->MESAFE));
    fillEntry(entry, id, route->basis, &route->codes);
}
