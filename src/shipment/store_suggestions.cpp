/*
 * Draws the editor's suggestions from Sefer_H_Yd, one constant statement per kind of suggestion.
 * Parameters are bound by position, so a value used in both halves of a UNION is passed twice.
 * suggestedDistance only turns names into codes and hands over to longestDistance. No statement
 * looks at Kayit, so lines under a deleted header count too.
 */
#include "shipment/store_suggestions.h"

#include "core/places.h"

#include "platform/apperror.h"
#include "platform/db/db.h"

namespace shipment::store {

// ---- suggestions of the load-line editor -------------------------------------------------

const char* const LongestDistanceSql =
    "SELECT MAX(MESAFE) FROM Sefer_H_Yd WHERE Yuk_Yeri = ? AND Bos_Yeri = ? AND Yuk_ilce = ? AND Bos_ilce = ?";
// UNION also drops repeats between the halves: an office that is Gmrk1 on one line and GMRK2 on
// another comes once.
const char* const CustomsOfPlaceSql =
    "SELECT s.Gmrk1 FROM Plk_Kod p JOIN Sefer_H_Yd s ON s.Yuk_Yeri = p.Plaka_Kod "
    "WHERE p.il = ? AND s.Gmrk1 IS NOT NULL "
    "UNION "
    "SELECT s.GMRK2 FROM Plk_Kod p JOIN Sefer_H_Yd s ON s.Bos_Yeri = p.Plaka_Kod "
    "WHERE p.il = ? AND s.GMRK2 IS NOT NULL "
    "ORDER BY 1";
// The <> '' test drops Null as well, since comparing with Null is never true. ORDER BY and LIMIT
// apply to the whole union, not to its second half.
const char* const CustomsAddressSql =
    "SELECT Gmrk1Adr FROM Sefer_H_Yd WHERE Gmrk1 = ? AND Gmrk1Adr <> '' "
    "UNION "
    "SELECT Gmrk2Adr FROM Sefer_H_Yd WHERE GMRK2 = ? AND Gmrk2Adr <> '' "
    "ORDER BY 1 LIMIT 1";
// NOCASE governs DISTINCT too, so "20DC" and " 20dc" give one entry.
const char* const ContainerTypesSql =
    "SELECT DISTINCT TRIM(K_Bilgisi) COLLATE NOCASE FROM Sefer_H_Yd WHERE TRIM(K_Bilgisi) <> '' ORDER BY 1";

std::optional<double> longestDistance(db::Connection& c, const QString& loadCode, const QString& unloadCode,
                                      const QString& loadCity, const QString& unloadCity) {
    const QVariant v =
        c.scalar(QString::fromLatin1(LongestDistanceSql), {loadCode, unloadCode, loadCity, unloadCity});
    // MAX without GROUP BY returns a row even when no line matches, holding Null; without this
    // test that would read as a distance of 0.
    if (db::isEmpty(v) || db::isNull(v)) return std::nullopt;
    return v.toDouble();
}

std::optional<double> suggestedDistance(db::Connection& c, const QString& loadPlace, const QString& unloadPlace,
                                        const QString& loadCity, const QString& unloadCity) {
    // An unknown name does not end the call; the query still runs, with the empty code.
    const QString loadCode = core::placeCode(c, loadPlace).value_or(QString());
    const QString unloadCode = core::placeCode(c, unloadPlace).value_or(QString());
    return longestDistance(c, loadCode, unloadCode, loadCity, unloadCity);
}

void eachCustomsOfPlace(db::Connection& c, const QString& placeName,
                        const std::function<void(const QString&)>& onOffice) {
    c.each(QString::fromLatin1(CustomsOfPlaceSql), {placeName, placeName},
           [&](const db::Row& r) { onOffice(r.text(0)); });
}

std::optional<QString> customsAddress(db::Connection& c, const QString& office) {
    std::optional<QString> out;
    c.each(QString::fromLatin1(CustomsAddressSql), {office, office}, [&](const db::Row& r) { out = r.text(0); });
    return out;
}

void eachContainerType(db::Connection& c, const std::function<void(const QString&)>& onType) {
    c.each(QString::fromLatin1(ContainerTypesSql), {}, [&](const db::Row& r) { onType(r.text(0)); });
}

}  // namespace shipment::store
