#include "platform/db/readtransaction.h"

#include <sqlite3.h>

#include <QHash>

#include "platform/db/db.h"
#include "platform/db/sqlite_glue.h"

namespace db {

namespace {
// The connections with a ReadTransaction of their own open, and how many.
thread_local QHash<const Connection*, int> openSnapshots;

bool snapshotOpen(Connection& c) {
    sqlite3* h = detail::handleOf(c.sql());
    return h && !sqlite3_get_autocommit(h);
}
}  // namespace

ReadTransaction::ReadTransaction(Connection& c) : c_(c) {
    if (c_.inTransaction() || snapshotOpen(c_)) return;
    c_.execute(QStringLiteral("BEGIN"));
    own_ = true;
    ++openSnapshots[&c_];
}

ReadTransaction::~ReadTransaction() {
    if (!own_) return;
    if (--openSnapshots[&c_] <= 0) openSnapshots.remove(&c_);
    if (c_.inTransaction() || !snapshotOpen(c_)) return;
    try {
        c_.execute(QStringLiteral("COMMIT"));
    } catch (const AppError&) {
        // A read-only snapshot holds nothing to keep; SQLite lets it go when
        // the next statement begins its own.
    }
}

bool detail::readSnapshotOpen(const Connection& c) { return openSnapshots.value(&c) > 0; }

quint64 writeTransactionSerial(Connection& c) {
    return c.inTransaction() ? detail::statementsOf(c).transactions : 0;
}

}  // namespace db
