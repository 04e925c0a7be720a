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
    const QVariant stored = c.scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki=?"), {series});
    qint64 current = 1;
    if (db::isEmpty(stored))
        c.execute(QStringLiteral("INSERT INTO Evr (On_Taki, Evr_No) VALUES (?, 1)"), {series});
    else if (!db::isNull(stored))
        current = stored.toLongLong();
    if (advance)
        c.execute(QStringLiteral("UPDATE Evr SET Evr_No=? WHERE On_Taki=?"), {current + 1, series});
    t.commit();
    return current;
}

}  // namespace core
