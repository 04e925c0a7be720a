#pragma once
// Routes (Guzergah): a transport type, a departure country and city, an arrival
// country and city and a distance. The four place columns hold codes (a
// country's Plk_Kod.Plaka_Kod, a city's Plk_Kod_Yi.Plaka_Kod), the form the
// shipment entry's load lines write; the route finder and the new-route entry
// show and take names, which are turned into codes here: a country by its
// Plk_Kod name, a city by its name within that country. Names and search texts
// are bound (an apostrophe is data; `%` and `_` stay wildcards in a search).
// Saves run in one transaction, joining the caller's, and throw AppError.
#include <QString>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
#include "platform/db/db.h"

namespace db { class Connection; }

namespace codes::store {

// The Tasima_Tur of a type text: the first two characters of the trimmed text,
// trimmed, as a whole number ("7 - Kombine Taşımalar" 7, "12..." 12; no range
// is tested). Text that does not begin so (empty, a letter) is AppError 13.
int routeTypeValue(const QString& typeText);

// The four places of a route by name, as the route windows show them.
struct RoutePlaces {
    QString Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri;
};
// Which name did not resolve, the first in the order departure country,
// departure city, arrival country, arrival city.
enum class RoutePlace { None, DepartureCountry, DepartureCity, ArrivalCountry, ArrivalCity, TransportType };
// The codes of the names (trimmed first), or the first place whose name no row
// holds (an empty name never resolves).
RoutePlace resolveRoutePlaces(db::Connection& c, const RoutePlaces& names, RoutePlaces& codes);

// A route as the new-route entry gathers it: the texts of its boxes.
struct RouteEntry {
    qint64 ID = 0;        // the route to change; 0 adds a new one
    QString typeText;     // "9 - Boş Taşıma"
    RoutePlaces names;
    QString distanceText; // a number in Turkish notation ("1250", "12,5")
    // A changed route as the entry showed it right after its load, with the
    // codes of its places as stored: a place whose names read as loaded stays
    // held by those codes, and only the columns that differ from the load are
    // written. nullopt: every column counts as changed.
    struct Loaded {
        QString typeText;
        RoutePlaces names;
        QString distanceText;
        RoutePlaces codes;   // Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri as stored
    };
    std::optional<Loaded> loaded;
};
struct RouteSaved {
    RoutePlace unresolved = RoutePlace::None;   // not None: nothing was stored
    qint64 ID = 0;                              // the row written
};
// Converts the type and the distance (AppError 13 when either is none, nothing
// stored), resolves the names (a name that does not resolve stores nothing and
// is answered), then writes one row: a new one for ID 0, else the row of that
// ID, standing on `basis` (what route() noted): a route another workstation
// deleted or changed since, or one the basis does not hold, is refused with
// core::PostingRefused before anything else, nothing stored.
RouteSaved saveRoute(db::Connection& c, const RouteEntry& entry, const core::Basis& basis = {});

// A stored route as the change of a route shows it (its type and distance;
// the places the finder shows by name) and what that change stands on, read
// in one snapshot; nullopt when no route has the ID.
struct StoredRoute {
    std::optional<int> Tasima_Tur;
    std::optional<double> MESAFE;
    core::Basis basis;
    RoutePlaces codes;   // the places' codes as stored
};
std::optional<StoredRoute> route(db::Connection& c, qint64 id);
// The route's row as the change stands on it (every column: the type, the four
// places and the distance are shown and written), by ID: noteRoute notes it,
// requireRoute is the save's check.
const core::RecordKind& routeKind();   // the record as its window shows it (core/recordkind.h)
extern const core::RowGroup RouteRow;
void noteRoute(db::Connection& c, core::Basis& basis, qint64 id);
void requireRoute(db::Connection& c, const core::Basis& basis, qint64 id,
                  core::Undone undone = core::Undone::Save);

// The route finder's look-up: the first route (lowest ID) of the four places by
// name; nullopt when a name does not resolve or no route has those places.
struct FoundRoute {
    qint64 ID = 0;
    std::optional<double> MESAFE;
};
std::optional<FoundRoute> findRoute(db::Connection& c, const RoutePlaces& names);

// The route finder's lists: every country or customs-area name of Plk_Kod once,
// in Turkish order; the names of the cities the routes' departure and arrival
// columns name, each once, in Turkish order.
void eachRouteCountryName(db::Connection& c, const std::function<void(const QString&)>& onName);
void eachRouteCityName(db::Connection& c, const std::function<void(const QString&)>& onName);

// A route as the route picker lists it: the names of its places ("" for a code
// no row holds) and its type and distance as stored.
struct RouteLine {
    qint64 ID = 0;
    QString Tasima_Tur;   // as stored ("" for Null)
    QString Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri;
    std::optional<double> MESAFE;
};
// The routes at least one of whose four place names holds the search text
// (trimmed) anywhere, letter case ignored; with an empty text every route with
// at least one name that resolves. Streamed in the table's order.
void eachRouteLine(db::Connection& c, const QString& search, const std::function<void(const RouteLine&)>& onLine);
// One page of that list (db::eachPage), for the picker that shows it a page at a time.
bool eachRouteLinePage(db::Connection& c, const QString& search, db::KeyPage& page,
                       const std::function<void(const RouteLine&)>& onLine);
// Its statement (one parameter, the search text), for the benchmark's raw floor.
extern const char* const RouteListSql;

// A distance as the route windows show it: plain number text, the decimals
// (if any) after a comma ("1250", "12,5"); "" for none.
QString routeDistanceText(const std::optional<double>& distance);

// The route of four place codes and a distance (compared as a number; the type
// is not part of it), added with the type when no route has them; whether it
// was added. Joins the caller's transaction.
bool addRouteIfMissing(db::Connection& c, const RoutePlaces& codes, double distance, int transportType);

}  // namespace codes::store
