#pragma once
// The rows a query gives, each as its cells' texts joined by '|': what the
// tests compare a save's stored rows with.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/db.h"

inline QStringList queryRows(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    c.each(sql, params, [&](const db::Row& r) {
        QStringList cells;
        for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
        out << cells.join(u'|');
    });
    return out;
}
