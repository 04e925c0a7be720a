#include "platform/db/tablechanges.h"

#include <QHash>
#include <QSet>

#include "platform/db/db.h"
#include "platform/db/observers.h"
#include "platform/db/sqlite_glue.h"

namespace db {

namespace {

// Tables written inside a transaction count once it commits; a rollback drops them.
class TableChangeCounter : public WriteObserver {
public:
    void rowWritten(const QString& path, const char* table) override {
        pending_[path].insert(QString::fromUtf8(table).toLower());
    }
    void committed(const QString& path) override {
        const auto it = pending_.find(path);
        if (it == pending_.end()) return;
        for (const QString& t : *it) ++counts_[t];
        pending_.erase(it);
    }
    void rolledBack(const QString& path) override { pending_.remove(path); }

    quint64 count(const QString& table) const { return counts_.value(table); }

private:
    QHash<QString, QSet<QString>> pending_;
    QHash<QString, quint64> counts_;
};

TableChangeCounter& counter() {
    static TableChangeCounter* c = [] {
        auto* made = new TableChangeCounter;
        addWriteObserver(made);
        return made;
    }();
    return *c;
}

// What the kept connections of the files holding a table last said of it
// (Connection::tableVersion: another connection's commit to the file, ours, a
// reopen), and how often that moved since the first look.
struct SeenVersion {
    TableVersion version;
    quint64 moves = 0;
};
QHash<QString, QHash<QString, SeenVersion>>& seen() {
    static auto* s = new QHash<QString, QHash<QString, SeenVersion>>;
    return *s;
}

// The moves of the table in the files the process has open that hold it. Other
// processes' commits are seen only here: SQLite tells a connection of them by
// PRAGMA data_version, for the whole file, not by table.
quint64 movesInOpenFiles(const QString& table) {
    // While a read's first step runs off this thread (an event handled during
    // a long fill), asking the connection would wait for it: the last moves stand.
    const bool asking = !detail::stepAsideRunning();
    quint64 moves = 0;
    for (Connection* c : Connection::openKept()) {
        QHash<QString, SeenVersion>& files = seen()[table];
        const auto known = files.find(c->path());
        if (!asking) {
            if (known != files.end()) moves += known->moves;
            continue;
        }
        try {
            if (detail::tableColumns(*c, table).names.isEmpty()) continue;
            const TableVersion version = c->tableVersion(table);
            if (known == files.end()) {
                files.insert(c->path(), SeenVersion{version, 0});
                continue;
            }
            if (known->version != version) {
                known->version = version;
                ++known->moves;
            }
            moves += known->moves;
        } catch (const AppError&) {
            // A file that cannot be asked now (busy, gone) counts as changed.
            if (known != files.end()) moves += ++known->moves;
        }
    }
    return moves;
}

}  // namespace

quint64 tableChanges(const QString& table) {
    const QString name = table.toLower();
    return counter().count(name) + movesInOpenFiles(name);
}

}  // namespace db
