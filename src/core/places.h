#pragma once
// Countries and customs areas added from the shipment entry (Plk_Kod), coded
// from "9001" upward in one numbering.
#include <QString>
#include <functional>

namespace db { class Connection; }

namespace core {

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

}  // namespace core
