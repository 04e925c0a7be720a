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
//
// Options narrow what counts as a write, e.g. only the updates of one row:
//
//   FailingWrites failing(db, {"Kayit"}, 1, {.kinds = FailingWrites::Update, .when = "NEW.Kayit_No = 7"});
#include <QString>
#include <QStringList>

#include "platform/db/db.h"

class FailingWrites {
public:
    enum Op { Insert = 1, Update = 2, Delete = 4, AnyWrite = Insert | Update | Delete };
    static constexpr const char* Message = "injected";

    struct Options {
        int kinds = AnyWrite;
        // An update counts only when it sets one of these columns ("A, B").
        QString columns;
        // A write counts only when this condition on its NEW or OLD row holds.
        QString when;
        // The text SQLite reports for a refused write.
        QString message = QString::fromLatin1(Message);
        // Counts a row once it is written rather than before: a write that an
        // OR IGNORE skips or a constraint refuses does not count.
        bool afterTheWrite = false;
    };

    FailingWrites(db::Connection& c, const QStringList& tables, int nth, int kinds = AnyWrite)
        : FailingWrites(c, tables, nth, Options{.kinds = kinds}) {}

    FailingWrites(db::Connection& c, const QStringList& tables, int nth, const Options& options)
        : c_(c), tables_(tables), ops_(options.kinds) {
        c_.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS injected_writes (n INTEGER)"));
        restart();
        QString message = options.message;
        message.replace(u'\'', QStringLiteral("''"));
        const QString timing = options.afterTheWrite ? QStringLiteral("AFTER") : QStringLiteral("BEFORE");
        const QString when = options.when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + options.when;
        for (const QString& table : tables_)
            for (const QString& op : ops()) {
                const QString event = op == QLatin1String("UPDATE") && !options.columns.isEmpty()
                                          ? op + QStringLiteral(" OF ") + options.columns
                                          : op;
                c_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 %2 %3 ON main.%4%5 BEGIN "
                                          "UPDATE injected_writes SET n = n + 1; "
                                          "SELECT RAISE(ABORT, '%6') WHERE (SELECT n FROM temp.injected_writes) >= %7; "
                                          "END")
                               .arg(triggerName(table, op), timing, event, table, when, message,
                                    QString::number(nth)));
            }
    }
    ~FailingWrites() { heal(); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    // Counting starts again: the n-th write from now on is the first refused.
    void restart() {
        c_.execute(QStringLiteral("DELETE FROM temp.injected_writes"));
        c_.execute(QStringLiteral("INSERT INTO temp.injected_writes VALUES (0)"));
    }

    // The statements of the kinds, as a trigger names them.
    static QStringList statements(int kinds) {
        QStringList out;
        if (kinds & Insert) out << QStringLiteral("INSERT");
        if (kinds & Update) out << QStringLiteral("UPDATE");
        if (kinds & Delete) out << QStringLiteral("DELETE");
        return out;
    }

    // Writes succeed again.
    void heal() {
        if (healed_) return;
        healed_ = true;
        for (const QString& table : tables_)
            for (const QString& op : ops())
                c_.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(table, op)));
    }

private:
    QStringList ops() const { return statements(ops_); }
    static QString triggerName(const QString& table, const QString& op) {
        return QStringLiteral("injected_%1_%2").arg(table, op);
    }

    db::Connection& c_;
    QStringList tables_;
    int ops_;
    bool healed_ = false;
};

// A commit that fails on purpose, after every statement of the unit ran: a
// write into the given tables breaks a deferred foreign key (of TEMP tables of
// the connection), so SQLite refuses the COMMIT that would keep it, as it
// refuses one when the disk fills at the end. Commits succeed again when the
// object goes.
class FailingCommits {
public:
    FailingCommits(db::Connection& c, const QStringList& tables, int kinds = FailingWrites::AnyWrite)
        : c_(c), tables_(tables), ops_(kinds) {
        c_.execute(QStringLiteral("CREATE TEMP TABLE injected_parent (id INTEGER PRIMARY KEY)"));
        c_.execute(QStringLiteral("CREATE TEMP TABLE injected_child (pid INTEGER REFERENCES injected_parent(id) "
                                  "DEFERRABLE INITIALLY DEFERRED)"));
        for (const QString& table : tables_)
            for (const QString& op : ops())
                c_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON main.%3 BEGIN "
                                          "INSERT INTO injected_child VALUES (999); END")
                               .arg(triggerName(table, op), op, table));
    }
    ~FailingCommits() {
        for (const QString& table : tables_)
            for (const QString& op : ops())
                c_.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(table, op)));
        c_.execute(QStringLiteral("DROP TABLE IF EXISTS temp.injected_child"));
        c_.execute(QStringLiteral("DROP TABLE IF EXISTS temp.injected_parent"));
    }
    FailingCommits(const FailingCommits&) = delete;
    FailingCommits& operator=(const FailingCommits&) = delete;

private:
    QStringList ops() const { return FailingWrites::statements(ops_); }
    static QString triggerName(const QString& table, const QString& op) {
        return QStringLiteral("failed_commit_%1_%2").arg(table, op);
    }

    db::Connection& c_;
    QStringList tables_;
    int ops_;
};
