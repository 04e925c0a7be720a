#pragma once
// Reads of other subsystems' tables that the shipment entry window needs and
// their stores do not offer yet: an account card by its short title and a
// unit's kilogram factor. Texts are bound, so an apostrophe is only data.
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace shipment::lookups {

// MID1 of the first live account card (Hesaplar, Sil 0) with that short title,
// compared by the column's collation; nullopt when none.
std::optional<QString> liveAccountIdByTitle(db::Connection& c, const QString& unvan);

// CARPAN of the first unit (BRM, in the table's order) named exactly so (ASCII
// letter case ignored, as the column compares); nullopt when there is no such
// unit or its factor is empty.
std::optional<double> unitFactor(db::Connection& c, const QString& unit);

}  // namespace shipment::lookups
