#pragma once
// Cities (Plk_Kod_Yi): a name, the country it lies in (Ulke_Kod, a Plk_Kod
// code) and a code (Plaka_Kod) that other tables store for the city. One city
// per code (a unique index); new cities take their code from the one allocator
// core::addCity, whichever window adds them. Saves run in one transaction,
// joining the caller's, and throw AppError; filters are bound.
#include <QString>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"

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
// that city with the code as given, standing on what the window loaded.
struct City {
    qint64 ID = 0;
    QString Ulke_Kod;
    QString il;
    QString Plaka_Kod;
};

// A stored city as the window shows it (its country by name, empty when
// Plk_Kod has none of its code) and what the window stands on, read in one
// snapshot; nullopt when there is no city of the ID.
struct StoredCity {
    City city;
    QString country;
    core::Basis basis;
};
std::optional<StoredCity> city(db::Connection& c, qint64 id);
// The city's row as the window stands on it (its four columns, all shown), by
// ID: noteCity notes it, requireCity is the save's check.
const core::RecordKind& cityKind();   // the record as its window shows it (core/recordkind.h)
extern const core::RowGroup CityRow;
void noteCity(db::Connection& c, core::Basis& basis, qint64 id);
void requireCity(db::Connection& c, const core::Basis& basis, qint64 id,
                 core::Undone undone = core::Undone::Save);
// A code made only of digits is the numbering's to count on from: one longer
// than kLongestDigitCode digits (a phone number, a pasted reference) is
// refused before the save, so that from any code typed the numbering runs on
// for as long as a company adds cities. Codes with other characters are free.
inline constexpr int kLongestDigitCode = 9;
bool digitCodeTooLong(const QString& code);   // the code as typed, trimmed here
// The city's columns as a save writes them.
core::Values cityValues(const City& city);
// Returns the code the city is stored under. Over a stored city only the
// columns that differ from `loaded` (cityValues of the window as picked;
// empty: every column) are written: a country held by the code it was loaded
// with, a name or code stored with blanks around keep their stored form. A code another city has is
// refused by the unique index (AppError 3022), nothing stored. A city (ID not
// 0) that another workstation deleted or changed since city() noted it in
// `basis`, or one the basis does not hold, is refused: core::PostingRefused,
// nothing stored.
QString saveCity(db::Connection& c, const City& city, const core::Basis& basis = {},
                 const core::Values& loaded = {});

// The list's statements, for the benchmark's raw floor: without filters, with
// the city filter, with the country filter, with both (one parameter each).
extern const char* const CityListSql[4];

}  // namespace codes::store
