#include "shipment/store_rows.h"

#include <QHash>

#include "platform/db/db.h"

namespace shipment::store::detail {

QVariant dateValue(const std::optional<QDate>& d) { return d ? QVariant(*d) : db::Null(); }
QVariant keyValue(const std::optional<qint64>& k) { return k ? QVariant(*k) : db::Null(); }

std::optional<qint64> optionalInteger(const db::Row& r, const char* field) {
    if (db::isNull(r[QString::fromLatin1(field)])) return std::nullopt;
    return r.integer(QString::fromLatin1(field));
}

void writeKeyed(db::Connection& c, const QString& table, const QString& keyColumn, const QStringList& columns,
                const QVariant& key, const QVariantList& values) {
    static QHash<QString, std::pair<QString, QString>> texts;
    const QString id = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
    auto known = texts.constFind(id);
    if (known == texts.cend()) {
        QStringList marks(columns.size() + 1, QStringLiteral("?"));
        known = texts.insert(id, {QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                      .arg(table, columns.join(QStringLiteral(" = ?, ")), keyColumn),
                                  QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                                      .arg(table, keyColumn, columns.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")))});
    }
    db::Transaction t(c);
    if (c.execute(known->first, QVariantList(values) << key) == 0) c.execute(known->second, QVariantList{key} + values);
    t.commit();
}

}  // namespace shipment::store::detail
