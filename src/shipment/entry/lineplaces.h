#pragma once
// The places of a load line turned into codes when "Ekle" takes the line: both
// countries must be on file; a city missing from the city table is added under
// its country, and the route of the four places and the distance is added to
// the route table when it is missing, so the route table learns every
// combination the load lines use. Callable without widgets; names are bound.
#include <QString>
#include <QStringList>
#include <optional>

#include "masterdata/codes/store_addresses.h"

namespace db { class Connection; }

namespace shipment::lines {

// The line's places by name (trimmed by the caller), its distance and its
// transport type's number.
struct LinePlaces {
    QString loadingCountry, loadingCity, unloadingCountry, unloadingCity;
    double distance = 0;
    int transportType = 0;
};

enum class UnknownCountry { None, Loading, Unloading };

// The first of the two countries no Plk_Kod row names (loading first); reads only.
UnknownCountry unknownCountry(db::Connection& c, const LinePlaces& places);

struct Resolution {
    UnknownCountry unknown = UnknownCountry::None;   // not None: nothing was written
    QString loadingCountry, loadingCity, unloadingCountry, unloadingCity;   // the codes
    QStringList addedCities;   // the names of the cities added, loading side first
    bool routeAdded = false;
};

// The codes of the four places. A city is found by its name in any country (the
// first row); a missing one is added under its side's country through
// core::addCity. The route of the four codes and the distance (compared as a
// number; the transport type is not part of it) is added with the type when no
// route has them. All in one transaction joining the caller's; a failure adds
// nothing.
Resolution resolve(db::Connection& c, const LinePlaces& places);

// The address of an ID given as text; nullopt when the text is no number or no
// address has it.
std::optional<codes::store::AddressShown> addressById(db::Connection& c, const QString& idText);

}  // namespace shipment::lines
