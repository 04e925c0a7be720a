#pragma once
// The queue of writers of one database file: workstations that want the write
// lock take it in the order they asked for it (see docs/platform-db.md).
// SQLite's busy handler only retries, so one writer could lose the lock to
// later ones again and again. The queue lives in byte-range locks on a file
// beside the database ("<file>-sira"), which die with the process that holds
// them; nothing of it is kept in memory shared between computers.
#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace db::detail {

class WriteQueue {
public:
    explicit WriteQueue(const QString& databasePath);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    enum class Turn {
        Granted,     // every writer that asked earlier has finished
        NotQueued,   // no queue here (no lock file yet, or it cannot be used): wait as SQLite waits
        TimedOut,    // the wait ran out first; the place is given up
    };
    // Takes a place behind the writers already waiting and waits until they
    // have left, until `clock` reaches limitMs. `queued` is called once the
    // place is taken and there are writers before it; `longWait` once the wait
    // passes longWaitMs. With `create` false, a missing lock file is not made
    // (NotQueued): the first writer that meets a busy file makes it.
    Turn enter(const QElapsedTimer& clock, qint64 limitMs, bool create, qint64 longWaitMs,
               const std::function<void()>& queued, const std::function<void()>& longWait);
    // Gives the place up (after COMMIT or ROLLBACK); nothing when none is held.
    void leave();
    bool holding() const { return ticket_ >= 0; }
    // Closes the lock file (the connection closes).
    void close();

    static QString lockFileOf(const QString& databasePath);

private:
    bool openFile(bool create);
    QString lockPath_;
    int fd_ = -1;
    qint64 ticket_ = -1;
};

}  // namespace db::detail
