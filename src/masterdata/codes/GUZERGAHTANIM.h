#pragma once
#include "core/basis.h"
// The route finder "Güzergah Tanımları": a departure and an arrival country and
// city chosen by name; leaving any of the four combos looks up the route of
// those places and shows its distance (TxtMsf) and keeps its ID (TxtID), both
// emptied when there is none. "Ekle" and "Değiştir" fill the new-route entry
// YENIGUZERGAH (a new route, or the found one with its type) and show it,
// asking first when the entry holds typing not saved. The finder holds no
// record of its own: its places are what it looks up, so its close asks nothing.
// The lists are filled at the first activation, and again at one that finds a
// place or route written meanwhile: the countries of Plk_Kod and the cities the
// routes use, each once. It writes no table itself.
#include <QList>
#include <optional>

#include "masterdata/codes/store_routes.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class YENIGUZERGAH;

class GUZERGAHTANIM : public ui::Form {
public:
    GUZERGAHTANIM();

    ui::Label* Label1;
    ui::ComboBox* CmbCik;     // departure country
    ui::ComboBox* CmbCikIl;   // departure city
    ui::Label* Label2;
    ui::ComboBox* CmbVar;     // arrival country
    ui::ComboBox* CmbVarIl;   // arrival city
    ui::Label* Label3;
    ui::TextBox* TxtMsf;      // distance of the route found
    ui::Label* Label4;
    ui::HiddenBox* TxtID;     // ID of the route found
    ui::Button* BtnKyt;       // "Ekle"
    ui::Button* BtnDzn;       // "Değiştir"
    ui::Button* CIK;          // "Çıkış"

protected:
    void onActivate() override;

private:
    // The route of the four fields' places into TxtMsf and TxtID.
    void lookUp();
    // What the clerk is told of a place box whose text names no country (or,
    // its country known, no city of it); nullopt when it names one or is empty.
    std::optional<QString> unknownPlace(ui::ComboBox* box) const;
    // Says so of the first such box and puts the caret there; false then.
    bool placesNameRecords();
    void BtnKytClick();
    void BtnDznClick();
    // The entry window, loaded, once the clerk agreed to drop what was typed
    // in it (`question`); nullptr when not.
    YENIGUZERGAH* entryToFill(const QString& question);
    // The entry window's place, distance and ID boxes from this window.
    void fillEntry(YENIGUZERGAH* entry, const QString& id, const core::Basis& basis = {},
                   const codes::store::RoutePlaces* codes = nullptr);

    std::optional<QList<quint64>> listsReadAt_;   // db::tableChanges of the lists' tables when read
};
