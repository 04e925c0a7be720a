/*
 * Turns a load line's place names into codes and adds what is missing: countries are checked
 * first, then cities, then the route, as each step needs the codes before it.
 */
#include "shipment/entry/lineplaces.h"

#include "core/places.h"
#include "masterdata/codes/store_addresses.h"
#include "masterdata/codes/store_routes.h"
#include "platform/db/db.h"

namespace shipment::lines {

UnknownCountry unknownCountry(db::Connection& c, const LinePlaces& places) {
    if (!core::placeCode(c, places.loadingCountry)) return UnknownCountry::Loading;
    if (!core::placeCode(c, places.unloadingCountry)) return UnknownCountry::Unloading;
    return UnknownCountry::None;
}

namespace {

QString cityCode(db::Connection& c, const QString& countryCode, const QString& name, QStringList& added) {
    if (auto code = core::cityCodeByName(c, name)) return *code;
    added << name;
    return core::addCity(c, countryCode, name);
}

}  // namespace

Resolution resolve(db::Connection& c, const LinePlaces& places) {
    Resolution r;
    r.unknown = unknownCountry(c, places);
    // Leaves before the transaction opens, so an unknown country writes nothing; the dereferences
    // below rely on this check.
    if (r.unknown != UnknownCountry::None) return r;
    db::Transaction t(c);
    r.loadingCountry = *core::placeCode(c, places.loadingCountry);
    r.unloadingCountry = *core::placeCode(c, places.unloadingCountry);
    r.loadingCity = cityCode(c, r.loadingCountry, places.loadingCity, r.addedCities);
    // Runs after the loading side, so a new city named on both sides is added once, under the
    // loading country.
    r.unloadingCity = cityCode(c, r.unloadingCountry, places.unloadingCity, r.addedCities);
    r.routeAdded = codes::store::addRouteIfMissing(
        c, {r.loadingCountry, r.loadingCity, r.unloadingCountry, r.unloadingCity}, places.distance,
        places.transportType);
    t.commit();
    return r;
}

std::optional<codes::store::AddressShown> addressById(db::Connection& c, const QString& idText) {
    bool ok = false;
    const qint64 id = idText.trimmed().toLongLong(&ok);
    // Empty text or "12a" ends here without a query; " 12 " is looked up as 12.
    if (!ok) return std::nullopt;
    return codes::store::addressById(c, id);
}

}  // namespace shipment::lines
