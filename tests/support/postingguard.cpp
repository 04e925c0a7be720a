/*
 * Joins two streams of notices: application events open and close a user action, and the database
 * layer's write notices are counted in between. A written ledger row only sets a flag; the commit
 * that follows turns it into one count, and a rollback drops it.
 */
#include "postingguard.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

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

}  // namespace

PostingGuard::PostingGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
    db::addWriteObserver(this);
}

PostingGuard::~PostingGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
    db::removeWriteObserver(this);
}

void PostingGuard::rowWritten(const QString&, const char* table)
{
    if (qstricmp(table, "Kayit") == 0)
        ledgerTouched_ = true;
}

void PostingGuard::committed(const QString&)
{
    if (!ledgerTouched_)
        return;
    // Cleared before the action check, so a posting committed outside an action is not counted at
    // a later commit.
    ledgerTouched_ = false;
    if (!inAction_)
        return;
    ++commits_;
    // With three commits in one action the failure appears at the second; the third only raises
    // the count.
    if (commits_ > 1 && !allowed_ && !reported_) {
        reported_ = true;
        ADD_FAILURE() << "one user action (" << firstInput_.toStdString() << ") committed " << commits_
                      << " posting transactions: the window posts without a transaction of its own, so a failure "
                         "half-way leaves the document half written (allowSeparatePostings() if meant)";
    }
}

bool PostingGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Input arriving while an action is open joins it, keeping the count and the first input's
    // name.
    if (isUserInput(event->type()) && !inAction_) {
        inAction_ = true;
        commits_ = 0;
        reported_ = false;
        firstInput_ = QStringLiteral("%1 on %2").arg(int(event->type())).arg(watched->objectName());
    }
    // ActionEnd passes through this filter too, with endQueued_ still set, so it queues no
    // successor.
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
