#pragma once
// Countries and customs areas added from the shipment entry (Plk_Kod), coded
// from "9001" upward in one numbering.
#include <QString>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace core {

struct RecordKind;

// Each adds one row with the name unchanged (Gumruk 0 a country, 1 a customs
// area) and returns its code: one above the highest numeric code from 9001 on,
// taken inside the write transaction so two workstations never share a code.
// Failures throw AppError and add nothing.
QString AddForeignPlace(const QString& name);
QString AddCustomsPlace(const QString& name);
QString addPlace(db::Connection& c, const QString& name, int customs);

// The names of the countries (customs false) or of the customs areas, in the
// order the table holds them.
void eachPlaceName(db::Connection& c, bool customs, const std::function<void(const QString&)>& onName);


// ---- look-ups of the account card: countries (Plk_Kod) and their cities (Plk_Kod_Yi).
// Names are bound and compared by the column's Turkish letter rules, so any
// character (an apostrophe too) is only data: a name no row holds is not found.

// Every non-Null name of Plk_Kod, countries and customs areas alike, in the
// table's order.
void eachCountryOrAreaName(db::Connection& c, const std::function<void(const QString&)>& onName);
// The code of the first Plk_Kod row with that name; nullopt when none (placeCode).
std::optional<QString> countryCodeByName(db::Connection& c, const QString& name);
// The name of the Plk_Kod row of a code ("" when its name is Null); nullopt when none.
std::optional<QString> countryNameByCode(db::Connection& c, const QString& code);
// The non-Null names of the cities of one country (Ulke_Kod), in the table's order.
void eachCityNameOf(db::Connection& c, const QString& countryCode, const std::function<void(const QString&)>& onName);
// The non-Null names of the cities of every country row with that name (the
// name bound, compared as the column compares), in the table's order.
void eachCityNameOfCountryName(db::Connection& c, const QString& countryName,
                               const std::function<void(const QString&)>& onName);
// The code of the first city of that name within one country ("" when its code
// is Null); nullopt when the country has no such city.
std::optional<QString> findCity(db::Connection& c, const QString& countryCode, const QString& name);
// The code of the first city of that name in any country ("" when its code is
// Null); nullopt when none.
std::optional<QString> cityCodeByName(db::Connection& c, const QString& name);
// The name of the city of a code ("" when its name is Null); nullopt when none.
std::optional<QString> cityNameByCode(db::Connection& c, const QString& code);

// The code (Plaka_Kod) of the country or customs area of a name (letter case
// ignored, Turkish rules), the first row the table holds; nullopt when none.
std::optional<QString> placeCode(db::Connection& c, const QString& name);

// Cities (Plk_Kod_Yi), one numbering for every country and every writer: each
// adds one city with the name as given under the country code and returns its
// code, one above the highest code made only of digits ("081" counts as 81;
// codes with other characters, and codes of more than 18 digits leading zeros
// aside, are passed over), 1 on a table without one.
// The code is taken inside the write transaction (joining the caller's), so two
// workstations never receive the same; the unique index on Plaka_Kod stands
// behind it. Failures throw AppError and add nothing.
QString AddCity(const QString& countryCode, const QString& name);
// The city as the cities' window shows and writes it: the code, the name and
// the country, a Null read as "" (an empty box, written back as ""). Every
// writer of a city, the numbering above too, writes through its door.
const RecordKind& cityKind();
QString addCity(db::Connection& c, const QString& countryCode, const QString& name);

}  // namespace core
