#include "masterdata/codes/store_cities.h"

#include <algorithm>

#include "core/places.h"
#include "platform/db/db.h"

namespace codes::store {

#define CITY_LIST                                                                                        \
    "SELECT Plk_Kod_Yi.ID, Plk_Kod_Yi.Plaka_Kod, Plk_Kod_Yi.il, Plk_Kod.il "                             \
    "FROM Plk_Kod_Yi LEFT JOIN Plk_Kod ON Plk_Kod_Yi.Ulke_Kod = Plk_Kod.Plaka_Kod WHERE Plk_Kod_Yi.il <> ''"
#define CITY_FILTER " AND Plk_Kod_Yi.il LIKE '%' || ? || '%'"
#define COUNTRY_FILTER " AND Plk_Kod.il LIKE '%' || ? || '%'"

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
    return std::all_of(t.begin(), t.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

QString saveCity(db::Connection& c, const City& city) {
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
        c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"),
                  {city.Ulke_Kod, city.il, typedCode});
        t.commit();
        return typedCode;
    }
    const QVariantList values{city.Ulke_Kod, city.il, city.Plaka_Kod};
    if (c.execute(QStringLiteral("UPDATE Plk_Kod_Yi SET Ulke_Kod = ?, il = ?, Plaka_Kod = ? WHERE ID = ?"),
                  values + QVariantList{city.ID})
        == 0)
        c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"), values);
    t.commit();
    return city.Plaka_Kod;
}

}  // namespace codes::store
