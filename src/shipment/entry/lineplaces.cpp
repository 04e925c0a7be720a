#include "shipment/entry/lineplaces.h"

#include "core/places.h"
#include "platform/db/db.h"

namespace shipment::lines {

UnknownCountry unknownCountry(db::Connection& c, const LinePlaces& places) {
    if (!core::placeCode(c, places.loadingCountry)) return UnknownCountry::Loading;
    if (!core::placeCode(c, places.unloadingCountry)) return UnknownCountry::Unloading;
    return UnknownCountry::None;
}

std::optional<QString> cityCodeByName(db::Connection& c, const QString& name) {
    std::optional<QString> code;
    c.each(QStringLiteral("SELECT Plaka_Kod FROM Plk_Kod_Yi WHERE il = ? ORDER BY ID LIMIT 1"), {name},
           [&](const db::Row& r) { code = r.text(0); });
    return code;
}

namespace {

QString cityCode(db::Connection& c, const QString& countryCode, const QString& name, QStringList& added) {
    if (auto code = cityCodeByName(c, name)) return *code;
    added << name;
    return core::addCity(c, countryCode, name);
}

}  // namespace

Resolution resolve(db::Connection& c, const LinePlaces& places) {
    Resolution r;
    r.unknown = unknownCountry(c, places);
    if (r.unknown != UnknownCountry::None) return r;
    db::Transaction t(c);
    r.loadingCountry = *core::placeCode(c, places.loadingCountry);
    r.unloadingCountry = *core::placeCode(c, places.unloadingCountry);
    r.loadingCity = cityCode(c, r.loadingCountry, places.loadingCity, r.addedCities);
    r.unloadingCity = cityCode(c, r.unloadingCountry, places.unloadingCity, r.addedCities);
    const QVariantList key{r.loadingCountry, r.unloadingCountry, r.loadingCity, r.unloadingCity, places.distance};
    const bool known = !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Guzergah WHERE Yuk_Ulke = ? AND "
                                                            "Bos_Ulke = ? AND Yuk_Yeri = ? AND Bos_Yeri = ? AND "
                                                            "MESAFE = ? LIMIT 1"),
                                             key));
    if (!known) {
        c.execute(QStringLiteral("INSERT INTO Guzergah (Yuk_Ulke, Bos_Ulke, Yuk_Yeri, Bos_Yeri, MESAFE, Tasima_Tur) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  QVariantList(key) << places.transportType);
        r.routeAdded = true;
    }
    t.commit();
    return r;
}

std::optional<AddressShown> addressById(db::Connection& c, const QString& idText) {
    bool ok = false;
    const qint64 id = idText.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    std::optional<AddressShown> out;
    c.each(QStringLiteral("SELECT Adr_Kd, Adres FROM Adr WHERE ID = ?"), {id},
           [&](const db::Row& r) { out = AddressShown{r.text(0), r.text(1)}; });
    return out;
}

}  // namespace shipment::lines
