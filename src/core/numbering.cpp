#include "core/numbering.h"

#include "core/context.h"
#include "platform/db/db.h"

namespace core {

qint64 NextDocumentNumber(const QString& series, bool advance)
{
    return NextDocumentNumber(companyDb(), series, advance);
}

qint64 NextDocumentNumber(db::Connection& c, const QString& series, bool advance)
{
    db::Transaction t(c);
    // No row, or a row without a number, starts the series at 1.
    bool stored = false;
    qint64 current = 1;
    const auto read = [&](const db::Row& r) {
        if (stored)
            return;
        stored = true;
        if (!db::isNull(r[0]))
            current = r.integer(0);
    };
    // One statement moves a series stored as a whole number (or none) on and
    // gives the number it stood at; any other row is read and written as below.
    if (advance)
        c.each(QStringLiteral("UPDATE Evr SET Evr_No = COALESCE(Evr_No, 1) + 1 WHERE On_Taki=? "
                              "AND (Evr_No IS NULL OR typeof(Evr_No) = 'integer') RETURNING Evr_No - 1"),
               {series}, read);
    if (stored) {
        t.commit();
        return current;
    }
    c.each(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki=?"), {series}, read);
    if (advance || !stored)
        db::upsert(c, QStringLiteral("Evr"), {QStringLiteral("On_Taki")},
                   {{QStringLiteral("On_Taki"), series}, {QStringLiteral("Evr_No"), advance ? current + 1 : current}});
    t.commit();
    return current;
}

QVariant StoredDocumentNumber(db::Connection& c, const QString& series)
{
    return c.scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki=?"), {series});
}

bool SetDocumentNumber(db::Connection& c, const QString& series, const QVariant& expected, qint64 number)
{
    db::Transaction t(c);
    bool written = false;
    if (db::isEmpty(expected)) {
        // Loaded without a row: only while there is still none.
        if (db::isEmpty(StoredDocumentNumber(c, series))) {
            c.execute(QStringLiteral("INSERT INTO Evr (On_Taki, Evr_No) VALUES (?, ?)"), {series, number});
            written = true;
        }
    } else {
        // IS compares Null with Null as equal, and a number with a number.
        written = c.execute(QStringLiteral("UPDATE Evr SET Evr_No=? WHERE On_Taki=? AND Evr_No IS ?"),
                            {number, series, expected}) > 0;
    }
    t.commit();
    return written;
}

bool RaiseDocumentNumber(db::Connection& c, const QString& series, qint64 number)
{
    db::Transaction t(c);
    const bool written = c.execute(QStringLiteral("UPDATE Evr SET Evr_No=? WHERE On_Taki=? AND (Evr_No IS NULL OR Evr_No < ?)"),
                                   {number, series, number}) > 0;
    t.commit();
    return written;
}

}  // namespace core
