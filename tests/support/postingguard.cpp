#include "postingguard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QEvent::Type ActionEnd = static_cast<QEvent::Type>(QEvent::User + 1207);

bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

void onUpdate(void* guard, int, const char*, const char* table, sqlite3_int64)
{
    static_cast<PostingGuard*>(guard)->rowChanged(table);
}

int onCommit(void* guard)
{
    static_cast<PostingGuard*>(guard)->committed();
    return 0;   // the commit goes on
}

void onRollback(void* guard) { static_cast<PostingGuard*>(guard)->rolledBack(); }

sqlite3* handleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.data());
    return nullptr;
}

}  // namespace

PostingGuard::PostingGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
    watchOpenConnections();
}

PostingGuard::~PostingGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (sqlite3* h = handleOf(QSqlDatabase::database(name, false))) {
            sqlite3_update_hook(h, nullptr, nullptr);
            sqlite3_commit_hook(h, nullptr, nullptr);
            sqlite3_rollback_hook(h, nullptr, nullptr);
        }
    }
}

void PostingGuard::watchOpenConnections()
{
    // Connections are opened, closed and opened again by the program; whatever
    // is open when an action starts is watched (setting a hook again replaces it).
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (sqlite3* h = handleOf(QSqlDatabase::database(name, false))) {
            sqlite3_update_hook(h, onUpdate, this);
            sqlite3_commit_hook(h, onCommit, this);
            sqlite3_rollback_hook(h, onRollback, this);
        }
    }
}

void PostingGuard::rowChanged(const char* table)
{
    if (qstricmp(table, "Kayit") == 0)
        ledgerTouched_ = true;
}

void PostingGuard::committed()
{
    if (!ledgerTouched_)
        return;
    ledgerTouched_ = false;
    if (!inAction_)
        return;
    ++commits_;
    if (commits_ > 1 && !allowed_ && !reported_) {
        reported_ = true;
        ADD_FAILURE() << "one user action (" << firstInput_.toStdString() << ") committed " << commits_
                      << " posting transactions: the window posts without a transaction of its own, so a failure "
                         "half-way leaves the document half written (allowSeparatePostings() if meant)";
    }
}

bool PostingGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserInput(event->type()) && !inAction_) {
        inAction_ = true;
        commits_ = 0;
        reported_ = false;
        firstInput_ = QStringLiteral("%1 on %2").arg(int(event->type())).arg(watched->objectName());
        watchOpenConnections();
    }
    if (inAction_ && !endQueued_) {
        // The action ends when the event loop next handles posted events,
        // after the input and everything it triggered synchronously.
        endQueued_ = true;
        QCoreApplication::postEvent(this, new QEvent(ActionEnd));
    }
    return false;
}

void PostingGuard::customEvent(QEvent* event)
{
    if (event->type() != ActionEnd)
        return;
    endQueued_ = false;
    inAction_ = false;
}
