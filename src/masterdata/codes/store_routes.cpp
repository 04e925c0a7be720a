/*
 * Turns the place names of a route into the codes that Guzergah stores, and reads, lists, finds
 * and saves routes. A change starts with route(), which returns the stored codes and a basis;
 * saveRoute checks that basis, resolves the names that were altered and writes the columns that
 * differ. Both saveRoute and findRoute go through resolveRoutePlaces, so they agree on what a name
 * means. addRouteIfMissing skips the names and takes codes directly. The picker's list is one
 * paged statement that joins the names back to the codes.
 */
#include "masterdata/codes/store_routes.h"

#include "core/recordkind.h"

#include "core/places.h"
#include "core/transport.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"

namespace codes::store {

// The four names joined to the route by code; a LEFT JOIN in place of a
// subquery per name (the codes are unique in both place tables, so each join
// finds at most one row).
const char* const RouteListSql =
    "SELECT Guzergah.ID, Guzergah.Tasima_Tur, Ulke1.il, Il1.il, Ulke2.il, Il2.il, Guzergah.MESAFE, Guzergah.rowid "
    "FROM Guzergah "
    "LEFT JOIN Plk_Kod Ulke1 ON Ulke1.Plaka_Kod = Guzergah.Yuk_Ulke "
    "LEFT JOIN Plk_Kod_Yi Il1 ON Il1.Plaka_Kod = Guzergah.Yuk_Yeri "
    "LEFT JOIN Plk_Kod Ulke2 ON Ulke2.Plaka_Kod = Guzergah.Bos_Ulke "
    "LEFT JOIN Plk_Kod_Yi Il2 ON Il2.Plaka_Kod = Guzergah.Bos_Yeri "
    "WHERE (Ulke1.il LIKE '%' || ?1 || '%' OR Il1.il LIKE '%' || ?1 || '%' "
    "OR Ulke2.il LIKE '%' || ?1 || '%' OR Il2.il LIKE '%' || ?1 || '%') "
    "AND Guzergah.rowid > ?2 ORDER BY Guzergah.rowid LIMIT ?3";

// toInt answers 0 on failure, the same as for a text of "0", so the ok flag and not the value
// decides. Unlike saveRoute, this does not ask whether the number is a type of the list.
int routeTypeValue(const QString& typeText) {
    const QString number = core::transportTypeNumber(typeText);
    bool ok = false;
    const int value = number.toInt(&ok);
    if (!ok)
        throw AppError(err::TypeMismatch, QStringLiteral("Taşıma türü bir sayı ile başlamıyor: '%1'").arg(typeText));
    return value;
}

// Stops at the first name that fails, so the answer names one place even when several are wrong.
// The country of a side has to come before its city, because the city is searched under the
// country's code. `codes` is assigned only after all four are found; on failure it keeps what the
// caller had in it.
RoutePlace resolveRoutePlaces(db::Connection& c, const RoutePlaces& names, RoutePlaces& codes) {
    const auto country = [&](const QString& name) -> std::optional<QString> {
        const QString n = name.trimmed();
        // A blank name is answered here without a query.
        if (n.isEmpty()) return std::nullopt;
        return core::countryCodeByName(c, n);
    };
    // The country code is part of the look-up, so cities of the same name in two countries stay
    // apart.
    const auto city = [&](const QString& countryCode, const QString& name) -> std::optional<QString> {
        const QString n = name.trimmed();
        if (n.isEmpty()) return std::nullopt;
        return core::findCity(c, countryCode, n);
    };
    const std::optional<QString> yukUlke = country(names.Yuk_Ulke);
    if (!yukUlke) return RoutePlace::DepartureCountry;
    const std::optional<QString> yukYeri = city(*yukUlke, names.Yuk_Yeri);
    if (!yukYeri) return RoutePlace::DepartureCity;
    const std::optional<QString> bosUlke = country(names.Bos_Ulke);
    if (!bosUlke) return RoutePlace::ArrivalCountry;
    const std::optional<QString> bosYeri = city(*bosUlke, names.Bos_Yeri);
    if (!bosYeri) return RoutePlace::ArrivalCity;
    codes = {*yukUlke, *yukYeri, *bosUlke, *bosYeri};
    return RoutePlace::None;
}

// The route as its change window shows and writes it: the type, the four
// places (named by their side) and the distance, each as stored.
const core::RecordKind& routeKind() {
    // These are the same six columns that saveRoute and addRouteIfMissing write; keep the lists in
    // step. ID is the key and therefore not among them.
    static const core::RecordKind kind{QStringLiteral("Guzergah"),
                                       QStringLiteral("ID"),
                                       {core::Column{QStringLiteral("Tasima_Tur"), core::Reads::AsStored, QStringLiteral("Taşıma Türü"), QStringLiteral("CmbTasTur")},
                                        core::Column{QStringLiteral("Yuk_Ulke"), core::Reads::AsStored, QStringLiteral("Çıkış"), QStringLiteral("TxtUlke1")},
                                        core::Column{QStringLiteral("Yuk_Yeri"), core::Reads::AsStored, QStringLiteral("Çıkış"), QStringLiteral("Txtİl1")},
                                        core::Column{QStringLiteral("Bos_Ulke"), core::Reads::AsStored, QStringLiteral("Varış"), QStringLiteral("TxtUlke2")},
                                        core::Column{QStringLiteral("Bos_Yeri"), core::Reads::AsStored, QStringLiteral("Varış"), QStringLiteral("Txtİl2")},
                                        core::Column{QStringLiteral("MESAFE"), core::Reads::AsStored, QStringLiteral("Mesafe"), QStringLiteral("Msf")}}};
    return kind;
}

// Going through the function builds its static kind first, whatever the order in which globals are
// initialised.
const core::RowGroup RouteRow = routeKind().group();

void noteRoute(db::Connection& c, core::Basis& basis, qint64 id) { core::noteRecord(c, basis, routeKind(), id); }

void requireRoute(db::Connection& c, const core::Basis& basis, qint64 id, core::Undone undone) {
    core::requireRecord(c, basis, routeKind(), id, undone);
}

std::optional<StoredRoute> route(db::Connection& c, qint64 id) {
    std::optional<StoredRoute> found;
    // Holds the row and the basis noted after it to one state of the database; a change committed
    // between the two reads would otherwise slip into the basis without being in the values shown.
    db::ReadTransaction snapshot(c);
    c.each(QStringLiteral("SELECT Tasima_Tur, MESAFE, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri FROM Guzergah WHERE ID = ?"),
           {id}, [&](const db::Row& r) {
        StoredRoute s;
        // Relies on the member order of RoutePlaces: departure country, departure city, arrival
        // country, arrival city, which is the order of columns 2 to 5.
        s.codes = {r.text(2), r.text(3), r.text(4), r.text(5)};
        bool ok = false;
        // The type is read as text and converted, so a Null, blank or non-numeric type leaves
        // Tasima_Tur empty and the route still loads.
        const int type = r.text(0).trimmed().toInt(&ok);
        if (!db::isNull(r[0]) && ok) s.Tasima_Tur = type;
        // A missing distance stays empty and is not turned into 0, which would read as a real
        // distance.
        if (!db::isNull(r[1])) s.MESAFE = r.number(1);
        found = std::move(s);
    });
    if (found) noteRoute(c, found->basis, id);
    return found;
}

// The two texts are converted before the transaction opens. Inside it the basis is checked first,
// then names are resolved, then the row is written. An unusable type or an unresolved name comes
// back in RouteSaved, while a distance that is no number, or a stale basis, throws. The early
// returns inside the transaction come before any write.
RouteSaved saveRoute(db::Connection& c, const RouteEntry& entry, const core::Basis& basis) {
    // A type of the list only (1 to 9): 0, 12 or -3 would be routes no list shows.
    bool typeOk = false;
    const int type = core::transportTypeNumber(entry.typeText).toInt(&typeOk);
    if (!typeOk || core::transportTypeItem(type).isEmpty()) return {RoutePlace::TransportType, 0};
    const std::optional<double> distance = text::parseNumber(entry.distanceText.trimmed());
    if (!distance)
        throw AppError(err::TypeMismatch, QStringLiteral("Mesafe bir sayı değil: '%1'").arg(entry.distanceText));
    db::Transaction t(c);
    if (entry.ID != 0) requireRoute(c, basis, entry.ID);
    RoutePlaces codes;
    // A new route ignores `loaded` and resolves all four names. The conditional makes a temporary
    // copy, which the const reference keeps alive to the end of the function.
    const std::optional<RouteEntry::Loaded>& loaded = entry.ID != 0 ? entry.loaded : std::nullopt;
    if (loaded) {
        // A place whose names read as loaded stays held by its stored codes.
        const auto same = [](const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); };
        // A side is held only when country and city both read as loaded, letter case included:
        // "Ankara" changed to "ankara" is looked up again. Holding matters for a stored code that
        // no place row has: its name shows as "", which would never resolve, and the route could
        // not be saved even to correct its distance.
        const bool departureHeld =
            same(entry.names.Yuk_Ulke, loaded->names.Yuk_Ulke) && same(entry.names.Yuk_Yeri, loaded->names.Yuk_Yeri);
        const bool arrivalHeld =
            same(entry.names.Bos_Ulke, loaded->names.Bos_Ulke) && same(entry.names.Bos_Yeri, loaded->names.Bos_Yeri);
        RoutePlaces looked;
        // Each changed side resolved as a whole route's side would be.
        const auto resolveSide = [&](const QString& countryName, const QString& cityName, QString& countryCode,
                                     QString& cityCode) -> int {
            // The one side is passed as departure and as arrival, so resolveRoutePlaces can be
            // reused. A name that fails does so at the departure already, which is checked first;
            // that is why only the two departure answers are handled and the codes are taken from
            // the Yuk fields.
            RoutePlaces one;
            const RoutePlace missing =
                resolveRoutePlaces(c, {countryName, cityName, countryName, cityName}, one);
            // 1 means the country is missing, 2 the city, 0 that both were found; the callers
            // translate this into the place of their own side.
            if (missing == RoutePlace::DepartureCountry) return 1;
            if (missing == RoutePlace::DepartureCity) return 2;
            countryCode = one.Yuk_Ulke;
            cityCode = one.Yuk_Yeri;
            return 0;
        };
        if (!departureHeld) {
            const int missing = resolveSide(entry.names.Yuk_Ulke, entry.names.Yuk_Yeri, looked.Yuk_Ulke, looked.Yuk_Yeri);
            if (missing) return {missing == 1 ? RoutePlace::DepartureCountry : RoutePlace::DepartureCity, 0};
        }
        if (!arrivalHeld) {
            const int missing = resolveSide(entry.names.Bos_Ulke, entry.names.Bos_Yeri, looked.Bos_Ulke, looked.Bos_Yeri);
            if (missing) return {missing == 1 ? RoutePlace::ArrivalCountry : RoutePlace::ArrivalCity, 0};
        }
        // Country and city of a side come from the same source, both stored or both looked up, so
        // a new city is not paired with a country code from the load.
        codes.Yuk_Ulke = departureHeld ? loaded->codes.Yuk_Ulke : looked.Yuk_Ulke;
        codes.Yuk_Yeri = departureHeld ? loaded->codes.Yuk_Yeri : looked.Yuk_Yeri;
        codes.Bos_Ulke = arrivalHeld ? loaded->codes.Bos_Ulke : looked.Bos_Ulke;
        codes.Bos_Yeri = arrivalHeld ? loaded->codes.Bos_Yeri : looked.Bos_Yeri;
    } else if (const RoutePlace missing = resolveRoutePlaces(c, entry.names, codes); missing != RoutePlace::None) {
        // Reached for a new route, or a change that brings no loaded state: all four names must
        // resolve.
        return {missing, 0};
    }
    const core::Values now{{QStringLiteral("Tasima_Tur"), type},          {QStringLiteral("Yuk_Ulke"), codes.Yuk_Ulke},
                           {QStringLiteral("Yuk_Yeri"), codes.Yuk_Yeri},  {QStringLiteral("Bos_Ulke"), codes.Bos_Ulke},
                           {QStringLiteral("Bos_Yeri"), codes.Bos_Yeri},  {QStringLiteral("MESAFE"), *distance}};
    qint64 id = entry.ID;
    if (id == 0) {
        // The ID is the database's: the key left to the table, read back.
        core::insertRecord(c, routeKind(), db::Null(), now);
        // Has to follow the insert directly, since another insert on this connection would replace
        // the answer.
        id = c.lastInsertRowid();
    } else {
        // Only what the clerk changed: the type and the distance as the entry
        // showed them at the load, the places by their stored codes.
        core::Values was;
        // Without a loaded state `was` stays empty, and every column is written.
        if (loaded) {
            bool ok = false;
            // Converted the same way as the typed text, so numbers are compared and not wording. A
            // loaded text without a number becomes an invalid QVariant, which differs from any
            // type saved now, so the column is written.
            const int loadedType = core::transportTypeNumber(loaded->typeText).toInt(&ok);
            was.insert(QStringLiteral("Tasima_Tur"), ok ? QVariant(loadedType) : QVariant());
            // For a held side these equal the codes in `now`, so its columns are not rewritten.
            was.insert(QStringLiteral("Yuk_Ulke"), loaded->codes.Yuk_Ulke);
            was.insert(QStringLiteral("Yuk_Yeri"), loaded->codes.Yuk_Yeri);
            was.insert(QStringLiteral("Bos_Ulke"), loaded->codes.Bos_Ulke);
            was.insert(QStringLiteral("Bos_Yeri"), loaded->codes.Bos_Yeri);
            // Parsed like the new distance, so a different spelling of the same number is no
            // change.
            const std::optional<double> loadedDistance = text::parseNumber(loaded->distanceText.trimmed());
            was.insert(QStringLiteral("MESAFE"), loadedDistance ? QVariant(*loadedDistance) : QVariant());
        }
        core::updateRecord(c, routeKind(), id, was, now);
    }
    t.commit();
    return {RoutePlace::None, id};
}

// Type and distance take no part in the search: of several routes between the same places, the
// lowest ID wins. An unresolved name and an unknown route give the same empty answer.
std::optional<FoundRoute> findRoute(db::Connection& c, const RoutePlaces& names) {
    RoutePlaces codes;
    if (resolveRoutePlaces(c, names, codes) != RoutePlace::None) return std::nullopt;
    std::optional<FoundRoute> found;
    c.each(QStringLiteral("SELECT ID, MESAFE FROM Guzergah WHERE Yuk_Ulke = ? AND Bos_Ulke = ? AND Yuk_Yeri = ? "
                          "AND Bos_Yeri = ? ORDER BY ID LIMIT 1"),
           {codes.Yuk_Ulke, codes.Bos_Ulke, codes.Yuk_Yeri, codes.Bos_Yeri}, [&](const db::Row& r) {
               // An empty MESAFE inside a result means the route exists but has no distance; only
               // the outer nullopt means that no route was found.
               FoundRoute route{r.integer(0), std::nullopt};
               if (!db::isNull(r[1])) route.MESAFE = r.number(1);
               found = route;
           });
    return found;
}

// GROUP BY merges equal names, so a name held under two codes is given once.
void eachRouteCountryName(db::Connection& c, const std::function<void(const QString&)>& onName) {
    c.each(QStringLiteral("SELECT il FROM Plk_Kod WHERE il IS NOT NULL GROUP BY il ORDER BY il"), {},
           [&](const db::Row& r) { onName(r.text(0)); });
}

// UNION gathers the codes used on either side of a route, so a city no route uses is left out.
// Cities of the same name in different countries become one entry; the name alone does not tell
// which is meant.
void eachRouteCityName(db::Connection& c, const std::function<void(const QString&)>& onName) {
    c.each(QStringLiteral("SELECT il FROM Plk_Kod_Yi WHERE il IS NOT NULL AND Plaka_Kod IN "
                          "(SELECT Yuk_Yeri FROM Guzergah UNION SELECT Bos_Yeri FROM Guzergah) "
                          "GROUP BY il ORDER BY il"),
           {}, [&](const db::Row& r) { onName(r.text(0)); });
}

// A default page stands for the whole list, so the full and the paged list share one statement and
// one row conversion.
void eachRouteLine(db::Connection& c, const QString& search, const std::function<void(const RouteLine&)>& onLine) {
    db::KeyPage all;
    eachRouteLinePage(c, search, all, onLine);
}

bool eachRouteLinePage(db::Connection& c, const QString& search, db::KeyPage& page,
                       const std::function<void(const RouteLine&)>& onLine) {
    // The search text is ?1; ?2 and ?3 are the paging's. Each page resumes after a rowid, which is
    // why the statement sorts by rowid and selects it as column 7, not read below. With an empty
    // search the pattern '%%' matches any name that is not Null, so a route whose four joins all
    // found nothing is left out.
    return db::eachPage(c, QString::fromLatin1(RouteListSql), {search.trimmed()}, page, [&](const db::Row& r) {
        RouteLine line;
        line.ID = r.integer(0);
        line.Tasima_Tur = r.text(1);
        line.Yuk_Ulke = r.text(2);
        line.Yuk_Yeri = r.text(3);
        line.Bos_Ulke = r.text(4);
        line.Bos_Yeri = r.text(5);
        if (!db::isNull(r[6])) line.MESAFE = r.number(6);
        onLine(line);
    });
}

// Writes six decimals, then strips the padding: 12.5 goes "12.500000", "12.5", "12,5", and 1250
// goes "1250.000000", "1250.", "1250". The 'f' format avoids an exponent for large values;
// anything beyond six decimals is rounded, so 0.0000004 shows as "0".
QString routeDistanceText(const std::optional<double>& distance) {
    if (!distance) return {};
    QString s = QString::number(*distance, 'f', 6);
    // Zeros may be stripped only behind a decimal point; without this test a text such as "1250"
    // would shrink to "125".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s.replace(u'.', u',');
}

// Look-up and insert share one transaction. The codes are stored as given, without checking that a
// place row has them.
bool addRouteIfMissing(db::Connection& c, const RoutePlaces& codes, double distance, int transportType)
{
    db::Transaction t(c);
    // Bound by position: both countries, then both cities, then the distance. This is the order of
    // the WHERE clause, not the member order of RoutePlaces.
    const QVariantList key{codes.Yuk_Ulke, codes.Bos_Ulke, codes.Yuk_Yeri, codes.Bos_Yeri, distance};
    // The same places with 450 and with 460 are two routes. A stored Null distance equals nothing,
    // so such a row does not count as known.
    const bool known = !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Guzergah WHERE Yuk_Ulke = ? AND "
                                                            "Bos_Ulke = ? AND Yuk_Yeri = ? AND Bos_Yeri = ? AND "
                                                            "MESAFE = ? LIMIT 1"),
                                             key));
    // A known route is left as it is, its type included, even when transportType differs.
    if (!known)
        core::insertRecord(c, routeKind(), db::Null(),
                           {{QStringLiteral("Yuk_Ulke"), codes.Yuk_Ulke}, {QStringLiteral("Bos_Ulke"), codes.Bos_Ulke},
                            {QStringLiteral("Yuk_Yeri"), codes.Yuk_Yeri}, {QStringLiteral("Bos_Yeri"), codes.Bos_Yeri},
                            {QStringLiteral("MESAFE"), distance}, {QStringLiteral("Tasima_Tur"), transportType}});
    t.commit();
    return !known;
}

}  // namespace codes::store
