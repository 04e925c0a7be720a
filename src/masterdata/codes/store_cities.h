#pragma once
// Cities (Plk_Kod_Yi): a name, the country it lies in (Ulke_Kod, a Plk_Kod
// code) and a code (Plaka_Kod) that other tables store for the city. One city
// per code (a unique index); new cities take their code from the one allocator
// core::addCity, whichever window adds them. Saves run in one transaction,
// joining the caller's, and throw AppError; filters are bound.
#include <QString>
#include <functional>

namespace db { class Connection; }

namespace codes::store {

// A city as the list shows it: the country by name (empty when Plk_Kod has no
// row of its code).
struct CityLine {
    qint64 ID = 0;
    QString Plaka_Kod;
    QString il;
    QString country;
};

// The city list: every city with a non-empty name, narrowed by the name and the
// country's name holding the filter texts anywhere (an empty filter narrows
// nothing; `%` and `_` are wildcards, letter case is ignored; with a country
// filter, a city whose country is not on file is left out). Streamed in the
// table's order.
void eachCity(db::Connection& c, const QString& cityFilter, const QString& countryFilter,
              const std::function<void(const CityLine&)>& onCity);

// A city to store. ID 0 adds a new city under the code typed (trimmed), or
// under the next code of the numbering when none was typed; another ID rewrites
// that city with the code as given, or adds it under that code when another
// workstation has deleted it.
struct City {
    qint64 ID = 0;
    QString Ulke_Kod;
    QString il;
    QString Plaka_Kod;
};
// A code made only of digits is the numbering's to count on from: one longer
// than kLongestDigitCode digits (a phone number, a pasted reference) is
// refused before the save, so that from any code typed the numbering runs on
// for as long as a company adds cities. Codes with other characters are free.
inline constexpr int kLongestDigitCode = 9;
bool digitCodeTooLong(const QString& code);   // the code as typed, trimmed here
// Returns the code the city is stored under. A code another city has is
// refused by the unique index (AppError 3022), nothing stored.
QString saveCity(db::Connection& c, const City& city);

// The list's statements, for the benchmark's raw floor: without filters, with
// the city filter, with the country filter, with both (one parameter each).
extern const char* const CityListSql[4];

}  // namespace codes::store
