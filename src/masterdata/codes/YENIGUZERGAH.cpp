/*
 * Shows a small entry form for one transport route and hands what was typed to the route store.
 * Whoever opens it fills the boxes first and then calls holdLoaded or holdBasis, so that the basis
 * and the loaded texts describe the route on screen. BtnKytClick gathers the boxes as raw text
 * with that basis; the store resolves the names, and its answer decides whether the window closes
 * or the focus goes to the box to correct.
 */
#include "masterdata/codes/YENIGUZERGAH.h"

#include "core/doorrefusal.h"

#include "core/context.h"
#include "core/transport.h"
#include "masterdata/codes/store_routes.h"
#include "platform/apperror.h"
#include "platform/forms/msgbox.h"

YENIGUZERGAH::YENIGUZERGAH() : Form(QStringLiteral("YENIGUZERGAH"))
{
    setCaption(QStringLiteral("Yeni Güzergah Tanımı"));
    setBackColor(ui::windowBackground());
    setFormSize(7245, 4125);
    // No field moves on with Enter.
    setEnterNavigation(false);
    ui::place(this, {
        {Label28, "Label28", QStringLiteral("Taşıma Türü"), 120, 360, 1335, 255},
        {CmbTasTur, "CmbTasTur", QString(), 1680, 240, 5175, 360},
        {Label1, "Label1", QStringLiteral("Çıkış"), 120, 840, 855, 255},
        {TxtUlke1, "TxtUlke1", QString(), 1680, 720, 5175, 375},
        {Txtİl1, "Txtİl1", QString(), 1680, 1200, 3135, 375},
        {Label2, "Label2", QStringLiteral("Varış"), 120, 1800, 975, 255},
        {TxtUlke2, "TxtUlke2", QString(), 1680, 1680, 5175, 375},
        {Txtİl2, "Txtİl2", QString(), 1680, 2160, 3135, 375},
        {Label3, "Label3", QStringLiteral("Mesafe"), 120, 2760, 1095, 255},
        {Msf, "Msf", QString(), 1680, 2640, 1695, 375},
        {TxtID, "TxtID", QString(), 600, 720, 375, 375},
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 3120, 1215, 375},
        {Command2, "Command2", QStringLiteral("İptal"), 1560, 3120, 1215, 375},
    });
    // The table takes names as Latin-1; these two carry a Turkish letter.
    Txtİl1->setObjectName(QStringLiteral("Txtİl1"));
    Txtİl2->setObjectName(QStringLiteral("Txtİl2"));
    QFont bold = font();
    bold.setBold(true);
    // The casts give the braced list one element type, since labels and buttons mixed would not
    // deduce. The entry boxes are left out and keep the normal font.
    for (QWidget* w : {static_cast<QWidget*>(Label28), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(BtnKyt), static_cast<QWidget*>(Command2)})
        w->setFont(bold);
    // "İptal" asks before it drops what the clerk typed.
    declare({.needs = core::companyOpen, .left = 60, .top = 345, .sendsBackdropBack = true, .writing = {BtnKyt},
             .edits = {CmbTasTur, TxtUlke1, Txtİl1, TxtUlke2, Txtİl2, Msf}});
    // The fixed list of the transport types, never refilled.
    for (const QString& type : core::transportTypes()) CmbTasTur->addItem(type);

    BtnKyt->onClick = [this] { BtnKytClick(); };
    // Kept open ("Hayır" to the close question), the clerk types on where they were.
    Command2->onClick = [this] {
        if (!unload()) typingSpot_.restore();
    };
}

// Call this only after the boxes are filled: it reads them here, so an earlier call would record
// the previous texts as the loaded ones.
void YENIGUZERGAH::holdLoaded(core::Basis basis, const codes::store::RoutePlaces& codes)
{
    basis_ = std::move(basis);
    setUnsavedEdits(false);
    // The texts are taken untrimmed, exactly as BtnKytClick reads them, so an untouched box
    // compares equal at the save.
    loaded_ = codes::store::RouteEntry::Loaded{
        CmbTasTur->text(), {TxtUlke1->text(), Txtİl1->text(), TxtUlke2->text(), Txtİl2->text()}, Msf->text(), codes};
}

void YENIGUZERGAH::BtnKytClick()
{
    codes::store::RouteEntry entry;
    const QString id = TxtID->text().trimmed();
    if (!id.isEmpty()) {
        // An ID of only blanks was trimmed to empty and counts as a new route. "12a" fails the
        // conversion, while "0" and "-3" convert but are stopped by the range test; the throw
        // comes before anything reaches the store.
        bool ok = false;
        entry.ID = id.toLongLong(&ok);
        if (!ok || entry.ID <= 0)
            throw AppError(err::TypeMismatch, QStringLiteral("Güzergah numarası geçersiz: '%1'").arg(id));
    }
    entry.typeText = CmbTasTur->text();
    entry.names = {TxtUlke1->text(), Txtİl1->text(), TxtUlke2->text(), Txtİl2->text()};
    entry.distanceText = Msf->text();
    entry.loaded = loaded_;
    // Filled inside the lambda, so it is read only once the call has reported that no refusal
    // occurred.
    codes::store::RouteSaved saved;
    if (!core::saveShowingRefusals(this, [&] { saved = codes::store::saveRoute(core::companyDb(), entry, basis_); }))
        return;
    using codes::store::RoutePlace;
    // One unresolved place is reported at a time. Departure and arrival share their message texts,
    // so the focus is what shows which box is meant.
    switch (saved.unresolved) {
    case RoutePlace::None:
        // The flag must drop before unload(), or the close question would be asked about a route
        // just stored.
        setUnsavedEdits(false);
        unload();
        return;
    case RoutePlace::TransportType:
        ui::msgBox(QStringLiteral("Lütfen Taşıma Türünü Seçiniz"));
        CmbTasTur->setFocus(Qt::OtherFocusReason);
        return;
    case RoutePlace::DepartureCountry:
        ui::msgBox(QStringLiteral("Ülke Tanımı Bulunamadı."));
        TxtUlke1->setFocus(Qt::OtherFocusReason);
        return;
    case RoutePlace::DepartureCity:
        ui::msgBox(QStringLiteral("Şehir Tanımı Bulunamadı."));
        Txtİl1->setFocus(Qt::OtherFocusReason);
        return;
    case RoutePlace::ArrivalCountry:
        ui::msgBox(QStringLiteral("Ülke Tanımı Bulunamadı."));
        TxtUlke2->setFocus(Qt::OtherFocusReason);
        return;
    case RoutePlace::ArrivalCity:
        ui::msgBox(QStringLiteral("Şehir Tanımı Bulunamadı."));
        Txtİl2->setFocus(Qt::OtherFocusReason);
        return;
    }
}
