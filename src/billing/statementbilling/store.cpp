#include "billing/statementbilling/store.h"

#include "platform/db/db.h"

namespace billing::statementbilling::store {

int uninvoiceDomesticLines(db::Connection& c, const QString& number) {
    return c.execute(QStringLiteral("UPDATE Sefer_H_Yi SET Ftr = 0 WHERE Ftr = 1 AND Ftr_No = ?"), {number});
}

}  // namespace billing::statementbilling::store
