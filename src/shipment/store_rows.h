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

// Rewrites the row of a key in place, or adds it: the update sets `columns`
// (in their order) where `keyColumn` equals the key, the insert writes the key
// and the same columns. Fixed texts, so each is prepared once per connection.
void writeKeyed(db::Connection& c, const QString& table, const QString& keyColumn, const QStringList& columns,
                const QVariant& key, const QVariantList& values);

}  // namespace shipment::store::detail
