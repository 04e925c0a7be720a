#pragma once
// A write that fails on purpose, to show that a save writes all or nothing:
// from the n-th write into the given tables on (counted together, in the
// order the writes come), every write is refused by SQLite with "injected",
// as a full disk or a lock would refuse it. TEMP triggers of the connection do
// it, so the company file itself never changes; they go when the object goes
// (or at heal()).
//
//   {
//       FailingWrites failing(db, {"Kayit", "Cari_H"}, 3);
//       keys::click(w->BtnKyt);
//   }
//   EXPECT_EQ(everything(), before);
//
// A write refused rolls its own statement back, the count of the trigger
// included, so the count never passes n: a failure ends the unit of work or
// the next write fails again.
#include <QString>
#include <QStringList>

#include "platform/db/db.h"

class FailingWrites {
public:
    enum Op { Insert = 1, Update = 2, Delete = 4, AnyWrite = Insert | Update | Delete };
    static constexpr const char* Message = "injected";

    FailingWrites(db::Connection& c, const QStringList& tables, int nth, int kinds = AnyWrite)
        : c_(c), tables_(tables), ops_(kinds) {
        c_.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS injected_writes (n INTEGER)"));
        c_.execute(QStringLiteral("DELETE FROM temp.injected_writes"));
        c_.execute(QStringLiteral("INSERT INTO temp.injected_writes VALUES (0)"));
        for (const QString& table : tables_)
            for (const QString& op : ops())
                c_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3 BEGIN "
                                          "UPDATE injected_writes SET n = n + 1; "
                                          "SELECT RAISE(ABORT, '%4') WHERE (SELECT n FROM temp.injected_writes) >= %5; "
                                          "END")
                               .arg(triggerName(table, op), op, table, QLatin1String(Message))
                               .arg(nth));
    }
    ~FailingWrites() { heal(); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    // Writes succeed again.
    void heal() {
        if (healed_) return;
        healed_ = true;
        for (const QString& table : tables_)
            for (const QString& op : ops())
                c_.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(table, op)));
    }

private:
    QStringList ops() const {
        QStringList out;
        if (ops_ & Insert) out << QStringLiteral("INSERT");
        if (ops_ & Update) out << QStringLiteral("UPDATE");
        if (ops_ & Delete) out << QStringLiteral("DELETE");
        return out;
    }
    static QString triggerName(const QString& table, const QString& op) {
        return QStringLiteral("injected_%1_%2").arg(table, op);
    }

    db::Connection& c_;
    QStringList tables_;
    int ops_;
    bool healed_ = false;
};
