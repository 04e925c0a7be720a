#include "documents/carnets/store.h"

#include "platform/db/db.h"

namespace documents::carnets::store {

bool handOut(db::Connection& c, const QString& carnetNo, const QString& plate, const QDate& dispatchDate,
             const QString& driver) {
    db::Transaction t(c);
    const bool found = c.execute(QStringLiteral("UPDATE Karne_Tanim SET Plaka = ?, Ver_Trh = ?, SOFOR = ? WHERE ID = "
                                                "(SELECT ID FROM Karne_Tanim WHERE Karne_No = ? ORDER BY ID LIMIT 1)"),
                                 {plate, dispatchDate, driver, carnetNo}) > 0;
    t.commit();
    return found;
}

}  // namespace documents::carnets::store
