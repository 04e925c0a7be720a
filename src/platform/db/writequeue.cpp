// A ticket queue in byte-range locks. The lock file holds two numbers: the
// next ticket in its first 8 bytes, the floor in the next 8. A writer takes a
// ticket under a write lock on the first 8 bytes (the dispenser), takes a write
// lock on the byte of its ticket (its place, kSlots + ticket) and on the first
// of the ticket's three life bytes (kLife + 3 ticket), and writes the next number.
// It is first in line when no place between the floor and its own is locked: a
// read lock over them is granted.
//
// While it waits, a writer moves its mark every 100 ms: it locks the next life
// byte (of three, in turn) and lets the last go; it goes on doing so in its turn while it still
// waits for SQLite's lock (showLife). The writer that has SQLite's lock holds
// no life byte: a place locked without one is the holder, or a writer of an
// older build, and is always waited for. A waiter watches the
// places before it (F_OFD_GETLK finds them) and their marks; a mark that has
// stood still for a second, on looks close enough that it cannot have gone
// round its three bytes between two, is a frozen waiter, passed over. The
// writer that passes waiters over writes its own ticket as the floor, so later
// writers do not watch them again. A waiter that finds it showed no life for
// half a second (it was stopped, its computer slept) may have been passed
// over: it gives its place up and takes a new ticket at the back.
//
// Open file description locks are used, not the process's: two connections of
// one process queue too, and closing another descriptor of the file does not
// drop them. A writer killed anywhere drops its locks with its descriptors, so
// a dead holder or a dead waiter never stops the line, and one that gives up
// unlocks its place and is passed over.
#include "platform/db/writequeue.h"
#include "platform/db/db.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include <QFile>
#include <QFileInfo>

namespace db::detail {

namespace {

constexpr off_t kDispenser = 0;
constexpr off_t kDispenserLength = 8;
constexpr off_t kFloor = 8;
constexpr off_t kSlots = off_t(1) << 20;
constexpr off_t kLife = off_t(1) << 51;
// Far below what an off_t holds; a number past it (a damaged file) starts again.
constexpr qint64 kLastTicket = qint64(1) << 50;

constexpr qint64 kMarkEveryMs = 100;   // a waiter moves its mark this often
constexpr qint64 kFrozenMs = 1000;     // a mark standing still this long is a frozen waiter's
constexpr qint64 kWokenMs = 500;       // a waiter that showed no life this long queues again
constexpr qint64 kWatchEveryMs = 10;   // how often a waiter looks at the marks before it
// Looks further apart than this start a watch again: a mark goes round its
// three bytes in no less than 200 ms, and between two such looks it cannot
// have come back to where it was.
constexpr qint64 kDenseMs = 150;
constexpr int kMarks = 3;
// The lock file is not made on a file system with fewer free inodes: the
// journal of the next save needs one.
constexpr unsigned long kInodesKept = 64;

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

// Milliseconds that go on while the process is stopped and while the computer
// sleeps.
qint64 bootMs() {
    struct timespec ts {};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 readNumber(int fd, off_t at) {
    unsigned char bytes[8] = {};
    qint64 n = 0;
    if (::pread(fd, bytes, sizeof bytes, at) == qint64(sizeof bytes))
        for (int i = 7; i >= 0; --i) n = (n << 8) | bytes[i];
    return n;
}

bool writeNumber(int fd, off_t at, qint64 n) {
    unsigned char bytes[8];
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(n & 0xff);
        n >>= 8;
    }
    return ::pwrite(fd, bytes, sizeof bytes, at) == qint64(sizeof bytes);
}

// The places others hold in [from, to), lowest first (a place is one byte).
void lockedPlaces(int fd, qint64 from, qint64 to, std::vector<qint64>& out) {
    if (from >= to || out.size() >= 1024) return;
    struct flock l = rangeLock(F_RDLCK, kSlots + from, to - from);
    if (::fcntl(fd, F_OFD_GETLK, &l) != 0 || l.l_type == F_UNLCK) return;
    const qint64 start = std::max<qint64>(from, l.l_start - kSlots);
    const qint64 end = l.l_len == 0 ? to : std::min<qint64>(to, l.l_start - kSlots + l.l_len);
    lockedPlaces(fd, from, start, out);
    for (qint64 t = start; t < end && out.size() < 1024; ++t) out.push_back(t);
    lockedPlaces(fd, end, to, out);
}

off_t lifeByte(qint64 ticket, int mark) { return kLife + kMarks * ticket + mark; }

// Which life byte of a ticket is locked (one of them, while the mark moves):
// 0 to 2, -1 for none (the holder), -2 when the look failed.
int markOf(int fd, qint64 ticket) {
    struct flock l = rangeLock(F_RDLCK, lifeByte(ticket, 0), kMarks);
    if (::fcntl(fd, F_OFD_GETLK, &l) != 0) return -2;
    if (l.l_type == F_UNLCK) return -1;
    return int(std::clamp<qint64>(l.l_start - lifeByte(ticket, 0), 0, kMarks - 1));
}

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

WriteQueue::WriteQueue(const QString& databasePath)
    : databasePath_(databasePath), lockPath_(lockFileOf(databasePath)) {}

WriteQueue::~WriteQueue() { close(); }

QString WriteQueue::lockFileOf(const QString& databasePath) { return databasePath + QStringLiteral("-sira"); }

// The lock file is made as the company files are: the database's group, read
// and write for it, whatever the folder's set-group bit and the maker's own
// group. It is made under a mode only its maker may open and opened to the
// group once its group is right, so nobody opens a file that is then taken
// away. Where the group cannot be given, or the file system has almost no
// inodes left, no file is made: writers wait as without a queue.
bool WriteQueue::openFile(bool create) {
    const QByteArray path = QFile::encodeName(lockPath_);
    fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT && create) {
        const QByteArray database = QFile::encodeName(databasePath_);
        const QByteArray folder = QFile::encodeName(QFileInfo(databasePath_).absolutePath());
        struct stat db {};
        struct statvfs fs {};
        if (::stat(database.constData(), &db) != 0) return false;
        if (::statvfs(folder.constData(), &fs) == 0 && fs.f_files > 0 && fs.f_favail < kInodesKept) return false;
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            const mode_t mode = (db.st_mode & 0666) | S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
            struct stat made {};
            const bool shared = ::fstat(fd_, &made) == 0 &&
                                (made.st_gid == db.st_gid || ::fchown(fd_, uid_t(-1), db.st_gid) == 0) &&
                                ::fchmod(fd_, mode) == 0;
            if (!shared) {
                ::unlink(path.constData());
                close();
                return false;
            }
        } else if (errno == EEXIST) {
            fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        }
    }
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close();
    return fd_ >= 0;
}

WriteQueue::Turn WriteQueue::enter(const QElapsedTimer& clock, qint64& limitMs, bool create, qint64 longWaitMs,
                                   const std::function<void()>& queued, const std::function<void()>& longWait) {
    if (ticket_ >= 0) return Turn::Granted;
    if (fd_ < 0 && !openFile(create)) return Turn::NotQueued;
    bool toldQueued = false, toldLong = false;
    for (;;) {
        if (const Turn t = takeTicket(clock, limitMs); t != Turn::Granted) return t;
        switch (waitTurn(clock, limitMs, longWaitMs, toldQueued, toldLong, queued, longWait)) {
        case Wait::Granted: return Turn::Granted;
        case Wait::TimedOut: return Turn::TimedOut;
        case Wait::NoQueue: return Turn::NotQueued;
        case Wait::Again: break;   // woken after a stop: a new ticket at the back
        }
    }
}

// Granted here means a ticket is held (ticket_), not yet the turn.
WriteQueue::Turn WriteQueue::takeTicket(const QElapsedTimer& clock, qint64 limitMs) {
    // The dispenser is held for a read, two locks and a write.
    Pause pause;
    while (!tryLock(fd_, F_WRLCK, kDispenser, kDispenserLength)) {
        if (!heldByAnother()) {
            close();   // locks that do not work here (ENOLCK, EINVAL): as without a queue
            return Turn::NotQueued;
        }
        if (clock.elapsed() >= limitMs) return Turn::TimedOut;
        pause(clock, limitMs);
    }
    qint64 ticket = readNumber(fd_, kDispenser);
    if (ticket < 0 || ticket >= kLastTicket) ticket = 0;
    qint64 floor = readNumber(fd_, kFloor);
    // A floor past the next ticket (the numbers started again, a damaged file) holds nothing.
    if (floor < 0 || floor > ticket) {
        floor = 0;
        writeNumber(fd_, kFloor, 0);
    }
    // A byte still locked (a number read before another's write reached this
    // computer, a file that was damaged) is skipped.
    for (int tries = 0; !tryLock(fd_, F_WRLCK, kSlots + ticket, 1); ++tries) {
        if (!heldByAnother() || tries >= 4096) {
            unlock(fd_, kDispenser, kDispenserLength);
            close();
            return Turn::NotQueued;
        }
        ticket = ticket + 1 < kLastTicket ? ticket + 1 : 0;
        if (ticket == 0) floor = 0;
    }
    // Without a life byte a waiter would look like the holder and be waited
    // for however long it sleeps; without a queue is better then.
    if (!tryLock(fd_, F_WRLCK, lifeByte(ticket, 0), 1)) {
        unlock(fd_, kSlots + ticket, 1);
        unlock(fd_, kDispenser, kDispenserLength);
        close();
        return Turn::NotQueued;
    }
    // A write that fails leaves the number as it was: the next writer skips the locked byte.
    writeNumber(fd_, kDispenser, ticket + 1);
    unlock(fd_, kDispenser, kDispenserLength);
    ticket_ = ticket;
    floor_ = floor;
    mark_ = 0;
    lifeAt_ = bootMs();
    return Turn::Granted;
}

WriteQueue::Wait WriteQueue::waitTurn(const QElapsedTimer& clock, qint64& limitMs, qint64 longWaitMs,
                                      bool& toldQueued, bool& toldLong, const std::function<void()>& queued,
                                      const std::function<void()>& longWait) {
    struct Watch {
        int mark = -2;
        qint64 since = 0, lookedAt = 0;
    };
    std::map<qint64, Watch> watched;
    qint64 watchedAt = bootMs() - kWatchEveryMs;
    bool next = true, passedOver = false;
    Pause pause;
    for (;;) {
        if (!showLife(limitMs)) return Wait::Again;
        if (ticket_ <= floor_ || tryLock(fd_, F_RDLCK, kSlots + floor_, ticket_ - floor_)) {
            if (ticket_ > floor_) unlock(fd_, kSlots + floor_, ticket_ - floor_);
            break;
        }
        if (!heldByAnother()) {
            leave();
            return Wait::NoQueue;
        }
        if (const qint64 now = bootMs(); now - watchedAt >= kWatchEveryMs) {
            // A floor moved by another writer that passed frozen waiters over.
            if (const qint64 f = readNumber(fd_, kFloor); f > floor_ && f <= ticket_) floor_ = f;
            std::vector<qint64> places;
            lockedPlaces(fd_, floor_, ticket_, places);
            int live = 0;
            for (const qint64 t : places) {
                const int m = markOf(fd_, t);
                Watch& w = watched[t];
                if (m != w.mark || now - w.lookedAt > kDenseMs || now - watchedAt > kDenseMs) {
                    w.mark = m;
                    w.since = now;
                }
                w.lookedAt = now;
                if (m < 0 || now - w.since < kFrozenMs) ++live;
            }
            watchedAt = now;
            next = live <= 1;
            if (live == 0) {
                passedOver = !places.empty();
                break;
            }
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
            return Wait::TimedOut;
        }
        pause(clock, limitMs, next);
    }
    if (!showLife(limitMs)) return Wait::Again;
    if (passedOver) raiseFloor(ticket_);
    return Wait::Granted;
}

namespace {
std::function<void()>& requeuedHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

// A waiter that was stopped long enough to be passed over queues again; the
// time it stood still does not count against its wait.
bool WriteQueue::showLife(qint64& limitMs) {
    if (ticket_ < 0) return true;
    const qint64 now = bootMs();
    if (const qint64 still = now - lifeAt_; still > kWokenMs) {
        limitMs += still;
        leave();
        if (requeuedHook()) requeuedHook()();
        return false;
    }
    if (now - lifeAt_ >= kMarkEveryMs) {
        const int next = (mark_ + 1) % kMarks;
        if (tryLock(fd_, F_WRLCK, lifeByte(ticket_, next), 1)) {
            unlock(fd_, lifeByte(ticket_, mark_), 1);
            mark_ = next;
        }
        lifeAt_ = bootMs();
    }
    return true;
}

// No mark any more, so that nobody takes the holder for a frozen waiter.
void WriteQueue::holdLock() {
    if (ticket_ >= 0 && fd_ >= 0) unlock(fd_, lifeByte(ticket_, 0), kMarks);
}

// Writes `to` as the floor unless a higher one stands. Only tried a few times:
// the floor saves later writers a second's watch, nothing more.
void WriteQueue::raiseFloor(qint64 to) {
    for (int tries = 0; tries < 40; ++tries) {
        if (tryLock(fd_, F_WRLCK, kDispenser, kDispenserLength)) {
            const qint64 floor = readNumber(fd_, kFloor);
            if (floor < to || floor > readNumber(fd_, kDispenser)) writeNumber(fd_, kFloor, to);
            unlock(fd_, kDispenser, kDispenserLength);
            floor_ = to;
            return;
        }
        if (!heldByAnother()) return;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
}

void WriteQueue::leave() {
    if (ticket_ < 0) return;
    if (fd_ >= 0) {
        unlock(fd_, lifeByte(ticket_, 0), kMarks);
        unlock(fd_, kSlots + ticket_, 1);
    }
    ticket_ = -1;
}

void WriteQueue::close() {
    if (fd_ >= 0) ::close(fd_);   // drops every lock of this descriptor
    fd_ = -1;
    ticket_ = -1;
}

}  // namespace db::detail

namespace db {
void setWriteRequeuedHook(std::function<void()> hook) { detail::requeuedHook() = std::move(hook); }
}  // namespace db
