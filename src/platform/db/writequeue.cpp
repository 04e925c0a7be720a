// A ticket queue in byte-range locks. The lock file holds one number, the next
// ticket, in its first 8 bytes; a writer takes it under a write lock on those
// bytes (the dispenser), takes a write lock on the byte of its ticket
// (kSlots + ticket) and writes the next number. It is first in line when no
// byte below its own is locked: a read lock over them all is granted. Open
// file description locks are used, not the process's: two connections of one
// process queue too, and closing another descriptor of the file does not drop
// them. A writer killed anywhere drops its locks with its descriptors, so a
// dead holder or a dead waiter never stops the line, and one that gives up
// unlocks its byte and is passed over.
#include "platform/db/writequeue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <QFile>

#include "platform/db/groupshare.h"

namespace db::detail {

namespace {

constexpr off_t kDispenser = 0;
constexpr off_t kDispenserLength = 8;
constexpr off_t kSlots = off_t(1) << 20;
// Far below what an off_t holds; a number past it (a damaged file) starts again.
constexpr qint64 kLastTicket = qint64(1) << 50;

struct flock rangeLock(short type, off_t start, off_t length) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = length;
    return l;
}

bool tryLock(int fd, short type, off_t start, off_t length) {
    struct flock l = rangeLock(type, start, length);
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

void unlock(int fd, off_t start, off_t length) {
    struct flock l = rangeLock(F_UNLCK, start, length);
    ::fcntl(fd, F_OFD_SETLK, &l);
}

bool heldByAnother() { return errno == EAGAIN || errno == EACCES || errno == EINTR; }

// Between two looks at the locks. A look is one fcntl (on a share, one round
// trip to the server). The writer next in line looks every quarter of a
// millisecond, so that the lock passes on at once; those further back, whose
// turn is at least a save away, look less often.
class Pause {
public:
    void operator()(const QElapsedTimer& clock, qint64 limitMs, bool next = true) {
        const qint64 leftUs = std::max<qint64>(0, (limitMs - clock.elapsed()) * 1000);
        us_ = next ? std::min<qint64>(us_, kNextUs) : std::min<qint64>(us_ * 3 / 2, kFurtherUs);
        std::this_thread::sleep_for(std::chrono::microseconds(std::min<qint64>(us_, leftUs)));
    }

private:
    static constexpr qint64 kNextUs = 250, kFurtherUs = 4000;
    qint64 us_ = 100;
};

}  // namespace

WriteQueue::WriteQueue(const QString& databasePath) : lockPath_(lockFileOf(databasePath)) {}

WriteQueue::~WriteQueue() { close(); }

QString WriteQueue::lockFileOf(const QString& databasePath) { return databasePath + QStringLiteral("-sira"); }

bool WriteQueue::openFile(bool create) {
    const QByteArray path = QFile::encodeName(lockPath_);
    fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT && create) {
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
        if (fd_ >= 0)
            shareWithGroup(lockPath_);
        else if (errno == EEXIST)
            fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    }
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close();
    return fd_ >= 0;
}

WriteQueue::Turn WriteQueue::enter(const QElapsedTimer& clock, qint64 limitMs, bool create, qint64 longWaitMs,
                                   const std::function<void()>& queued, const std::function<void()>& longWait) {
    if (ticket_ >= 0) return Turn::Granted;
    if (fd_ < 0 && !openFile(create)) return Turn::NotQueued;

    // The dispenser is held for a read, a lock and a write.
    Pause pause;
    while (!tryLock(fd_, F_WRLCK, kDispenser, kDispenserLength)) {
        if (!heldByAnother()) {
            close();   // locks that do not work here (ENOLCK, EINVAL): as without a queue
            return Turn::NotQueued;
        }
        if (clock.elapsed() >= limitMs) return Turn::TimedOut;
        pause(clock, limitMs);
    }
    unsigned char bytes[8] = {};
    qint64 ticket = 0;
    if (::pread(fd_, bytes, sizeof bytes, kDispenser) == qint64(sizeof bytes))
        for (int i = 7; i >= 0; --i) ticket = (ticket << 8) | bytes[i];
    if (ticket < 0 || ticket >= kLastTicket) ticket = 0;
    // A byte still locked (a number read before another's write reached this
    // computer, a file that was damaged) is skipped.
    for (int tries = 0; !tryLock(fd_, F_WRLCK, kSlots + ticket, 1); ++tries) {
        if (!heldByAnother() || tries >= 4096) {
            unlock(fd_, kDispenser, kDispenserLength);
            close();
            return Turn::NotQueued;
        }
        ticket = ticket + 1 < kLastTicket ? ticket + 1 : 0;
    }
    qint64 next = ticket + 1;
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(next & 0xff);
        next >>= 8;
    }
    // A write that fails leaves the number as it was: the next writer skips the locked byte.
    if (::pwrite(fd_, bytes, sizeof bytes, kDispenser) != qint64(sizeof bytes)) {
    }
    unlock(fd_, kDispenser, kDispenserLength);
    ticket_ = ticket;
    if (ticket == 0) return Turn::Granted;

    bool toldQueued = false, toldLong = false;
    for (;;) {
        if (tryLock(fd_, F_RDLCK, kSlots, ticket)) {
            unlock(fd_, kSlots, ticket);
            return Turn::Granted;
        }
        if (!heldByAnother()) {
            leave();
            return Turn::NotQueued;
        }
        if (!toldQueued) {
            toldQueued = true;
            if (queued) queued();
        }
        if (!toldLong && clock.elapsed() >= longWaitMs) {
            toldLong = true;
            if (longWait) longWait();
        }
        if (clock.elapsed() >= limitMs) {
            leave();
            return Turn::TimedOut;
        }
        // Next in line when nobody is left before the writer just ahead.
        const bool next = ticket == 1 || tryLock(fd_, F_RDLCK, kSlots, ticket - 1);
        if (next && ticket > 1) unlock(fd_, kSlots, ticket - 1);
        pause(clock, limitMs, next);
    }
}

void WriteQueue::leave() {
    if (ticket_ < 0) return;
    if (fd_ >= 0) unlock(fd_, kSlots + ticket_, 1);
    ticket_ = -1;
}

void WriteQueue::close() {
    if (fd_ >= 0) ::close(fd_);   // drops every lock of this descriptor
    fd_ = -1;
    ticket_ = -1;
}

}  // namespace db::detail
