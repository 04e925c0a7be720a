/*
 * Fetches the whole first SIRKET row and tests each requested column by name, so the SQL need not
 * be built from the caller's list.
 */
#include "company/store_nulls.h"

#include "platform/db/db.h"

namespace company::store {

QSet<QString> nullCompanyColumns(db::Connection& c, const QStringList& columns)
{
    QSet<QString> out;
    bool first = true;
    c.each(QStringLiteral("SELECT * FROM SIRKET LIMIT 1"), {}, [&](const db::Row& r) {
        if (!first) return;
        first = false;
        for (const QString& name : columns)
            if (db::isNull(r[name])) out.insert(name);
    });
    return out;
}

}  // namespace company::store
