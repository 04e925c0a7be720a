#pragma once
// Watching what every connection of this process writes, for checks that sit
// outside the program (test support, diagnostics). SQLite keeps one hook of each
// kind per connection and the database layer uses them itself; observers are
// told from those hooks, so nothing else may set them.
#include <QString>

namespace db {

class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    // A row of table was inserted, updated or deleted through the connection to path.
    virtual void rowWritten(const QString& path, const char* table) { (void)path, (void)table; }
    // A write transaction (explicit, or one statement's own) was committed / rolled back.
    virtual void committed(const QString& path) { (void)path; }
    virtual void rolledBack(const QString& path) { (void)path; }
};

// Observers are told in the order they were added; an observer is added once.
// They run inside SQLite's hooks: they must not use the connection, nor add or
// remove observers while they are told.
void addWriteObserver(WriteObserver* observer);
void removeWriteObserver(WriteObserver* observer);

}  // namespace db
