#pragma once
// What earlier load lines suggest to the load-line editor.
#include <QString>
#include <functional>
#include <optional>

namespace db { class Connection; class Row; }

namespace shipment::store {

// ---- suggestions of the load-line editor -------------------------------------------------
// What earlier load lines offer the editor: a distance, customs offices, their
// addresses and container types. Every text is bound, so an apostrophe is only
// data; compared by the columns' collation (Turkish letter rules).

// The largest MESAFE of the lines between these place codes and city names
// (all four compared as given); nullopt when no line matches or all hold Null.
std::optional<double> longestDistance(db::Connection& c, const QString& loadCode, const QString& unloadCode,
                                      const QString& loadCity, const QString& unloadCity);
// The same by place names, as the editor holds them: each name is taken to the
// code of its first Plk_Kod row, or to the empty code when no place has it.
std::optional<double> suggestedDistance(db::Connection& c, const QString& loadPlace, const QString& unloadPlace,
                                        const QString& loadCity, const QString& unloadCity);

// The customs offices earlier lines used at a place (by its name): the exit
// office (Gmrk1) of lines loaded there and the arrival office (GMRK2) of lines
// unloaded there, each non-Null office once, in text order.
void eachCustomsOfPlace(db::Connection& c, const QString& placeName,
                        const std::function<void(const QString&)>& onOffice);

// The address an office had on earlier lines, as exit (Gmrk1Adr) or as arrival
// office (Gmrk2Adr): the first one in text order that is neither Null nor
// empty; nullopt when none.
std::optional<QString> customsAddress(db::Connection& c, const QString& office);

// The container types of earlier lines (K_Bilgisi), trimmed, each non-empty one
// once, in text order.
void eachContainerType(db::Connection& c, const std::function<void(const QString&)>& onType);

// The statements themselves, for the benchmark's raw floor and the plan test.
extern const char* const LongestDistanceSql;     // load code, unload code, load city, unload city
extern const char* const CustomsOfPlaceSql;      // the place name, twice
extern const char* const CustomsAddressSql;      // the office, twice
extern const char* const ContainerTypesSql;

}  // namespace shipment::store
