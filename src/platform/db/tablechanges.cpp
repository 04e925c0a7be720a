#include "platform/db/tablechanges.h"

#include <QHash>
#include <QSet>

#include "platform/db/observers.h"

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

    quint64 count(const QString& table) const { return counts_.value(table.toLower()); }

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

}  // namespace

quint64 tableChanges(const QString& table) { return counter().count(table); }

}  // namespace db
