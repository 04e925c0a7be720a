#pragma once
// The queue of writers of one database file: workstations that want the write
// lock take it in the order they asked for it (see docs/platform-db.md).
// SQLite's busy handler only retries, so one writer could lose the lock to
// later ones again and again. The queue lives in byte-range locks on a file
// beside the database ("<file>-sira"), which die with the process that holds
// them; nothing of it is kept in memory shared between computers. A waiter
// shows it is alive by moving a mark while it waits; one whose mark stands
// still when its turn comes (a program stopped, a laptop suspended) is passed
// over, and queues again at the back when it wakes.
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
        Granted,     // every live writer that asked earlier has finished
        NotQueued,   // no queue here (no lock file yet, or it cannot be used): wait as SQLite waits
        TimedOut,    // the wait ran out first; the place is given up
    };
    // Takes a place behind the writers already waiting and waits until they
    // have left, until `clock` reaches limitMs. A writer that finds it was
    // stopped while it waited queues again at the back, and limitMs grows by
    // the time it stood still (that time is no wait of the line's). `queued` is
    // called once the place is taken and there are writers before it;
    // `longWait` once the wait passes longWaitMs. With `create` false, a
    // missing lock file is not made (NotQueued): the first writer that meets a
    // busy file makes it.
    Turn enter(const QElapsedTimer& clock, qint64& limitMs, bool create, qint64 longWaitMs,
               const std::function<void()>& queued, const std::function<void()>& longWait);
    // While a writer whose turn it is still waits for SQLite's lock (another
    // writer outside the line holds it), it shows life as it did in line, at
    // least every 100 ms. False when it finds it was stopped long enough to be
    // passed over: its place is given up (enter again), limitMs grown as above.
    bool showLife(qint64& limitMs);
    // The lock is had: the writer's mark goes, it is the holder now.
    void holdLock();
    // Gives the place up (after COMMIT or ROLLBACK); nothing when none is held.
    void leave();
    bool holding() const { return ticket_ >= 0; }
    // Closes the lock file (the connection closes).
    void close();

    static QString lockFileOf(const QString& databasePath);

private:
    enum class Wait { Granted, TimedOut, NoQueue, Again };
    bool openFile(bool create);
    Turn takeTicket(const QElapsedTimer& clock, qint64 limitMs);
    Wait waitTurn(const QElapsedTimer& clock, qint64& limitMs, qint64 longWaitMs, bool& toldQueued,
                  bool& toldLong, const std::function<void()>& queued, const std::function<void()>& longWait);
    void raiseFloor(qint64 to);
    QString databasePath_;
    QString lockPath_;
    int fd_ = -1;
    qint64 ticket_ = -1;
    qint64 floor_ = 0;   // places below it that are still locked were passed over
    int mark_ = 0;       // the life byte locked now
    qint64 lifeAt_ = 0;  // when life was last shown (bootMs)
};

}  // namespace db::detail
