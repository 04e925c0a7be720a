/*
 * Takes the table names from SQLite's catalogue, then reads each table whole into lines led by its
 * name.
 */
#include "support/windows/contents.h"

#include "platform/db/db.h"

QStringList contentsOf(db::Connection& c) {
    QStringList out;
    db::Recordset tables(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    for (; !tables.Eof(); tables.MoveNext()) names << tables[0].toString();
    for (const QString& t : names) {
        db::Recordset rs(c, QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << rs[i].toString();
            // Cells 1 and A of table T give "T: 1|A"; an empty table adds nothing.
            out << t + QStringLiteral(": ") + row.join(u'|');
        }
    }
    // The row SELECT has no ORDER BY, so only this sort makes two dumps comparable.
    out.sort();
    return out;
}
