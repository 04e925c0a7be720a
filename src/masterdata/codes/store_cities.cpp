/*
 * Lists, loads and saves the cities of Plk_Kod_Yi, taking the country's name from Plk_Kod by its
 * code. The list picks one of four fixed statements according to which filters are filled in. A
 * single city is loaded with its basis noted in the same snapshot, and saveCity checks a changed
 * city against the basis it is given before writing. New cities skip that check: they are numbered
 * by core::addCity or inserted under the typed code.
 */
#include "masterdata/codes/store_cities.h"

#include "core/recordkind.h"

#include <algorithm>

#include "core/places.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

namespace codes::store {

// The text ends inside the WHERE clause so that filters can be appended with AND. The test il <>
// '' also drops cities whose name is Null.
#define CITY_LIST                                                                                        \
    "SELECT Plk_Kod_Yi.ID, Plk_Kod_Yi.Plaka_Kod, Plk_Kod_Yi.il, Plk_Kod.il "                             \
    "FROM Plk_Kod_Yi LEFT JOIN Plk_Kod ON Plk_Kod_Yi.Ulke_Kod = Plk_Kod.Plaka_Kod WHERE Plk_Kod_Yi.il <> ''"
#define CITY_FILTER " AND Plk_Kod_Yi.il LIKE '%' || ? || '%'"
#define COUNTRY_FILTER " AND Plk_Kod.il LIKE '%' || ? || '%'"

// The index is a bit mask, 1 for the city filter and 2 for the country filter, so 3 selects both.
// There the city's placeholder comes first, the order in which eachCity adds the parameters. A
// country filter also drops cities without a matching country row, as LIKE on Null is not true.
const char* const CityListSql[4] = {CITY_LIST, CITY_LIST CITY_FILTER, CITY_LIST COUNTRY_FILTER,
                                    CITY_LIST CITY_FILTER COUNTRY_FILTER};

#undef CITY_LIST
#undef CITY_FILTER
#undef COUNTRY_FILTER

void eachCity(db::Connection& c, const QString& cityFilter, const QString& countryFilter,
              const std::function<void(const CityLine&)>& onCity) {
    QVariantList params;
    int which = 0;
    if (!cityFilter.isEmpty()) {
        which |= 1;
        params << cityFilter;
    }
    if (!countryFilter.isEmpty()) {
        which |= 2;
        params << countryFilter;
    }
    c.each(QString::fromUtf8(CityListSql[which]), params, [&](const db::Row& r) {
        onCity(CityLine{r.integer(0), r.text(1), r.text(2), r.text(3)});
    });
}

bool digitCodeTooLong(const QString& code) {
    const QString t = code.trimmed();
    if (t.size() <= kLongestDigitCode) return false;
    // Only ASCII digits count, so a single letter or inner blank makes the answer false at any
    // length.
    return std::all_of(t.begin(), t.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

// The city is core's kind: the numbering of core::addCity writes it too.
const core::RecordKind& cityKind() { return core::cityKind(); }

const core::RowGroup CityRow = cityKind().group();

void noteCity(db::Connection& c, core::Basis& basis, qint64 id) { core::noteRecord(c, basis, cityKind(), id); }

void requireCity(db::Connection& c, const core::Basis& basis, qint64 id, core::Undone undone) {
    core::requireRecord(c, basis, cityKind(), id, undone);
}

std::optional<StoredCity> city(db::Connection& c, qint64 id) {
    std::optional<StoredCity> found;
    db::ReadTransaction snapshot(c);
    // The country's name comes from a subquery with LIMIT 1 rather than a join, so a country code
    // held by two rows still yields the city once.
    c.each(QStringLiteral("SELECT Plk_Kod_Yi.ID, Plk_Kod_Yi.Ulke_Kod, Plk_Kod_Yi.il, Plk_Kod_Yi.Plaka_Kod, "
                          "(SELECT P.il FROM Plk_Kod P WHERE P.Plaka_Kod = Plk_Kod_Yi.Ulke_Kod ORDER BY P.rowid LIMIT 1) "
                          "FROM Plk_Kod_Yi WHERE Plk_Kod_Yi.ID = ?"),
           {id}, [&](const db::Row& r) {
               found = StoredCity{City{r.integer(0), r.text(1), r.text(2), r.text(3)}, r.text(4), {}};
           });
    if (found) noteCity(c, found->basis, id);
    return found;
}

core::Values cityValues(const City& city) {
    core::Values v;
    v.insert(QStringLiteral("Ulke_Kod"), city.Ulke_Kod);
    v.insert(QStringLiteral("il"), city.il);
    v.insert(QStringLiteral("Plaka_Kod"), city.Plaka_Kod);
    return v;
}

QString saveCity(db::Connection& c, const City& city, const core::Basis& basis, const core::Values& loaded) {
    db::Transaction t(c);
    const QString typedCode = city.Plaka_Kod.trimmed();
    if (city.ID == 0 && typedCode.isEmpty()) {
        const QString code = core::addCity(c, city.Ulke_Kod, city.il);
        t.commit();
        return code;
    }
    if (city.ID == 0) {
        // The clerk's own code (a plate code, a postcode): the unique index
        // refuses one another city has.
        core::insertRecord(c, cityKind(), db::Null(),
                           {{QStringLiteral("Ulke_Kod"), city.Ulke_Kod}, {QStringLiteral("il"), city.il},
                            {QStringLiteral("Plaka_Kod"), typedCode}});
        t.commit();
        return typedCode;
    }
    requireCity(c, basis, city.ID);
    // Only what the clerk changed; the rest keeps its stored form.
    core::updateRecord(c, cityKind(), city.ID, loaded, cityValues(city));
    // Read back because updateRecord may have left this column alone, so the stored code can
    // differ from the one in city.
    const QString code = c.scalar(QStringLiteral("SELECT Plaka_Kod FROM Plk_Kod_Yi WHERE ID = ?"), {city.ID}).toString();
    t.commit();
    return code;
}

}  // namespace codes::store
