#pragma once
// The texts of the statements a save starts: which of its checks it asks, and how often.
#include <QByteArray>
#include <QList>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <sqlite3.h>

#include "platform/db/db.h"

namespace accountstest {

// The texts of the statements a connection starts while it lives.
class StatementTexts {
public:
    explicit StatementTexts(db::Connection& c) {
        const QVariant handle = c.sql().driver()->handle();
        h_ = *static_cast<sqlite3* const*>(handle.data());
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &StatementTexts::traced, this);
    }
    ~StatementTexts() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    StatementTexts(const StatementTexts&) = delete;
    StatementTexts& operator=(const StatementTexts&) = delete;
    int startingWith(const char* prefix) const {
        return int(std::count_if(texts_.cbegin(), texts_.cend(), [&](const QByteArray& t) { return t.startsWith(prefix); }));
    }
    // The statements naming every part.
    int naming(std::initializer_list<const char*> parts) const {
        return int(std::count_if(texts_.cbegin(), texts_.cend(), [&](const QByteArray& t) {
            return std::all_of(parts.begin(), parts.end(), [&](const char* p) { return t.contains(p); });
        }));
    }

private:
    static int traced(unsigned, void* self, void* stmt, void*) {
        static_cast<StatementTexts*>(self)->texts_.append(QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
        return 0;
    }
    sqlite3* h_ = nullptr;
    QList<QByteArray> texts_;
};

}  // namespace accountstest
