#pragma once
// Catches a window that posts a document in several calls without its own
// transaction: each posting procedure then commits on its own, and the first
// failure leaves the document half written. While a guard lives, every user
// action (a key or mouse event delivered, until the event loop is back) counts
// the commits that wrote ledger rows (Kayit, the header every posting writes);
// a second one in one action fails the test. A test whose action posts
// separately on purpose says so with allowSeparatePostings().
#include <QObject>
#include <QString>

#include "platform/db/observers.h"

class PostingGuard : public QObject, private db::WriteObserver {
public:
    PostingGuard();
    ~PostingGuard() override;
    PostingGuard(const PostingGuard&) = delete;
    PostingGuard& operator=(const PostingGuard&) = delete;

    // The actions of this test may commit several postings each.
    void allowSeparatePostings(bool allowed = true) { allowed_ = allowed; }
    // Posting commits counted in the action under way (or the last one).
    int commitsInAction() const { return commits_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // Told by the database layer, for every connection of the process.
    void rowWritten(const QString& path, const char* table) override;
    void committed(const QString& path) override;
    void rolledBack(const QString&) override { ledgerTouched_ = false; }
    bool inAction_ = false;
    bool endQueued_ = false;
    bool ledgerTouched_ = false;
    bool allowed_ = false;
    bool reported_ = false;
    int commits_ = 0;
    QString firstInput_;
};
