#pragma once
// Counts the statements a connection starts whose text begins with a given
// prefix, while the counter lives: how often a window read a list.
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

#include "platform/db/db.h"

namespace testsupport {

class StatementCount {
public:
    StatementCount(db::Connection& c, const QString& prefix) : prefix_(prefix.toUtf8()) {
        const QVariant handle = c.sql().driver()->handle();
        h_ = *static_cast<sqlite3* const*>(handle.data());
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &StatementCount::traced, this);
    }
    ~StatementCount() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;

    int count() const { return count_; }

private:
    static int traced(unsigned, void* self, void* stmt, void*) {
        auto* me = static_cast<StatementCount*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql && QByteArray::fromRawData(sql, int(qstrlen(sql))).startsWith(me->prefix_)) ++me->count_;
        return 0;
    }

    sqlite3* h_ = nullptr;
    QByteArray prefix_;
    int count_ = 0;
};

}  // namespace testsupport
