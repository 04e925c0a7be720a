#pragma once
// The new-route entry "Yeni Güzergah Tanımı": a transport type, the departure
// and arrival countries and cities by name and the distance, saved as a new
// route (TxtID empty) or over the route of TxtID. The route finder fills its
// boxes and shows it. The save turns the names into codes (store_routes.h);
// a name that does not resolve is said and nothing is stored; a saved route
// closes the window without a message. A change stands on the route as the
// finder's "Değiştir" read it. "İptal" (and any close) asks before it drops
// what the clerk typed; the finder asks before its boxes replace it.
#include <optional>

#include "core/basis.h"
#include "masterdata/codes/definition.h"
#include "masterdata/codes/store_routes.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class YENIGUZERGAH : public ui::Form {
public:
    YENIGUZERGAH();

    ui::Label* Label28;
    ui::ComboBox* CmbTasTur;
    ui::Label* Label1;
    ui::TextBox* TxtUlke1;   // departure country
    ui::TextBox* Txtİl1;     // departure city
    ui::Label* Label2;
    ui::TextBox* TxtUlke2;   // arrival country
    ui::TextBox* Txtİl2;     // arrival city
    ui::Label* Label3;
    ui::TextBox* Msf;        // distance (km)
    ui::HiddenBox* TxtID;    // the route being changed; empty for a new route
    ui::Button* BtnKyt;
    ui::Button* Command2;

    // "Kaydet". A route another workstation deleted or changed since the
    // finder read it is refused with the message, nothing stored, the boxes kept.
    void BtnKytClick();
    // What the route of TxtID stands on, handed over by the finder with it
    // (empty for a new route); the boxes the finder filled hold nothing typed.
    void holdBasis(core::Basis basis)
    {
        basis_ = std::move(basis);
        setUnsavedEdits(false);
    }
    // A stored route the boxes now show: what it stands on and its places'
    // codes as stored; the boxes as they read now are what a save compares
    // against (it writes only what the clerk changed), and hold nothing typed.
    void holdLoaded(core::Basis basis, const codes::store::RoutePlaces& codes);

private:
    ui::TypingSpot typingSpot_{this};
    core::Basis basis_;
    std::optional<codes::store::RouteEntry::Loaded> loaded_;   // nullopt for a new route
};
