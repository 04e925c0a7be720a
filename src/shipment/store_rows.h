#pragma once
// Row helpers the shipment store's files share; not for callers outside them.
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db { class Connection; class Row; }

namespace shipment::store::detail {

// A date or key that may be unset, as the value bound for its column (Null when unset).
QVariant dateValue(const std::optional<QDate>& d);
QVariant keyValue(const std::optional<qint64>& k);
// An integer column that may hold Null.
std::optional<qint64> optionalInteger(const db::Row& r, const char* field);

}  // namespace shipment::store::detail
