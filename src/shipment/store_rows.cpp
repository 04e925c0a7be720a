/*
 * Carries unset values between std::optional and Null columns, two functions for binding and one
 * for reading.
 */
#include "shipment/store_rows.h"

#include "platform/db/db.h"

namespace shipment::store::detail {

QVariant dateValue(const std::optional<QDate>& d) { return d ? QVariant(*d) : db::Null(); }
QVariant keyValue(const std::optional<qint64>& k) { return k ? QVariant(*k) : db::Null(); }

std::optional<qint64> optionalInteger(const db::Row& r, const char* field) {
    // Null is tested before the read, so a stored 0 stays distinct from unset.
    if (db::isNull(r[QString::fromLatin1(field)])) return std::nullopt;
    return r.integer(QString::fromLatin1(field));
}

}  // namespace shipment::store::detail
