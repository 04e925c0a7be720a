// The C library's file calls interposed: the test executable's definitions come
// before the library's for every caller in the process, shared libraries
// included. Each is defined under its symbol name (asm labels), whatever the
// headers redirect the C names to.
#include "filecalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The number of the call to die at; zero or less means unarmed. These are atomics because the
// wrappers run on whichever thread makes a file call.
std::atomic<int> killAtCall{0};
std::atomic<int> calls{0};
std::atomic<filecalls::NoSpace> noSpace{filecalls::NoSpace::Nowhere};

// The name must be longer than the suffix itself: "a.db-journal" has 12 characters, so the
// comparison starts at offset 4, while a bare "-journal" does not match.
bool isJournal(const char* path)
{
    const size_t n = std::strlen(path);
    return n > 8 && std::strcmp(path + n - 8, "-journal") == 0;
}

// Sets errno and leaves the -1 to the wrapper, as the two checks below do. It goes by the flags
// alone, so an open with O_CREAT fails even when the journal already exists, while one without
// O_CREAT still reaches the library.
bool creationFails(const char* path, int flags)
{
    if (noSpace != filecalls::NoSpace::JournalCreation || !(flags & O_CREAT) || !isJournal(path)) return false;
    errno = ENOSPC;
    return true;
}

// Descriptors 0 to 2 are let through, so the test can still print its results while the disk is
// "full". It is asked by write, pwrite and pwrite64 only; truncations and in-kernel copies are
// counted but do not fail.
bool writeFails(int fd)
{
    if (noSpace != filecalls::NoSpace::Write || fd <= 2) return false;
    errno = ENOSPC;
    return true;
}

// Covers fsync and fdatasync alike, whatever file the descriptor belongs to.
bool syncFails()
{
    if (noSpace != filecalls::NoSpace::Sync) return false;
    errno = ENOSPC;
    return true;
}

// The flag is read without the lock, so that calls outside a noting period cost no locking; the
// list itself is touched only under the mutex.
std::atomic<bool> noting{false};
std::mutex notedMutex;
std::vector<filecalls::Noted> notedCalls;

// A sync has only a descriptor, so the file's name is read from the link that /proc keeps for it.
// This happens before the call is made or refused, so a sync that then fails with ENOSPC is noted
// as well.
void noteSync(int fd)
{
    if (!noting) return;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink writes no terminating zero, hence the byte kept free here and the zero set by hand
    // below.
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0) return;
    path[n] = 0;
    const std::lock_guard lock(notedMutex);
    notedCalls.push_back({filecalls::Noted::Sync, path, {}});
}

// Must run before the rename is made, because realpath needs the old name to exist still. For the
// same reason a rename that the library then refuses is noted too, unless its source does not
// exist. realpath resolves a relative name against the working directory, so a relative name that
// belongs to another directory descriptor is passed over instead of being resolved to the wrong
// file.
void noteRename(int dir, const char* from, const char* to)
{
    if (!noting || (dir != AT_FDCWD && from[0] != '/')) return;
    char path[PATH_MAX];
    if (!realpath(from, path)) return;
    const std::lock_guard lock(notedMutex);
    notedCalls.push_back({filecalls::Noted::Rename, path, to});
}

// Each wrapper calls this before the real function, so the chosen call never takes effect. With
// killAt(3) the first two calls go through and the third ends the process. fetch_add hands every
// caller its own number, so only one thread can meet the chosen one. Nothing is counted while
// unarmed.
void count()
{
    const int at = killAtCall.load();
    if (at <= 0) return;
    if (calls.fetch_add(1) + 1 == at) raise(SIGKILL);
}

// RTLD_NEXT looks for the symbol in the objects after this one and so finds the library's
// function; an ordinary lookup would find the wrapper again and recurse without end. F must match
// the function's true signature, as nothing checks the cast.
template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace filecalls {
// The count goes back to zero before the new number is set; the other way round, an old count
// could already stand at or past the number. To count calls without dying, arm with a number too
// high to be reached and read counted() afterwards.
void killAt(int n)
{
    calls = 0;
    killAtCall = n;
}
// Leaves the count as it is, so counted() can still be read afterwards. It does not touch
// failWithNoSpace, which is turned off with NoSpace::Nowhere.
void disarm() { killAtCall = 0; }
void failWithNoSpace(NoSpace where) { noSpace = where; }
int counted() { return calls.load(); }
// What an earlier period left is cleared before noting begins, so the list holds this period's
// calls only.
void startNoting()
{
    const std::lock_guard lock(notedMutex);
    notedCalls.clear();
    noting = true;
}
// Noting is switched off before the list is handed over, so calls that start afterwards add
// nothing to it.
std::vector<Noted> stopNoting()
{
    noting = false;
    const std::lock_guard lock(notedMutex);
    return std::move(notedCalls);
}
}  // namespace filecalls

// The mode argument exists only when a file may be created, with O_CREAT or the O_TMPFILE bit, and
// reading it otherwise would be undefined; the library ignores the zero passed on in its place. An
// open for reading alone is not counted, as it changes nothing on disk. Counting comes before the
// simulated failure, so a refused creation has its number too. The library's function is looked up
// once, at the first call, and kept in the static.
#define FILECALLS_OPEN(cname, sym)                                                   \
    extern "C" int cname(const char* path, int flags, ...) __asm__(sym);            \
    extern "C" int cname(const char* path, int flags, ...)                          \
    {                                                                                \
        static const auto f = real<int (*)(const char*, int, ...)>(sym);            \
        mode_t mode = 0;                                                             \
        if (flags & (O_CREAT | __O_TMPFILE)) {                                       \
            va_list ap;                                                              \
            va_start(ap, flags);                                                     \
            mode = mode_t(va_arg(ap, int));                                          \
            va_end(ap);                                                              \
        }                                                                            \
        if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) count();               \
        if (creationFails(path, flags)) return -1;                                   \
        return f(path, flags, mode);                                                 \
    }
// The 64-bit names are symbols of their own in the library, and a caller may be bound to either,
// so both need a wrapper. The same holds for the at-variants and for the pairs further down. The
// wrappers below keep one order: count, then note, then fail if asked, then make the real call. A
// new wrapper has to count first, or a kill would come after its effect.
FILECALLS_OPEN(filecallsOpen, "open")
FILECALLS_OPEN(filecallsOpen64, "open64")

#define FILECALLS_OPENAT(cname, sym)                                                 \
    extern "C" int cname(int dir, const char* path, int flags, ...) __asm__(sym);   \
    extern "C" int cname(int dir, const char* path, int flags, ...)                 \
    {                                                                                \
        static const auto f = real<int (*)(int, const char*, int, ...)>(sym);       \
        mode_t mode = 0;                                                             \
        if (flags & (O_CREAT | __O_TMPFILE)) {                                       \
            va_list ap;                                                              \
            va_start(ap, flags);                                                     \
            mode = mode_t(va_arg(ap, int));                                          \
            va_end(ap);                                                              \
        }                                                                            \
        if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) count();               \
        if (creationFails(path, flags)) return -1;                                   \
        return f(dir, path, flags, mode);                                            \
    }
FILECALLS_OPENAT(filecallsOpenat, "openat")
FILECALLS_OPENAT(filecallsOpenat64, "openat64")

#define FILECALLS_PLAIN(cname, sym, ret, params, args)                               \
    extern "C" ret cname params __asm__(sym);                                        \
    extern "C" ret cname params                                                      \
    {                                                                                \
        static const auto f = real<ret(*) params>(sym);                              \
        count();                                                                     \
        return f args;                                                               \
    }
#define FILECALLS_WRITE(cname, sym, params, args)                                    \
    extern "C" ssize_t cname params __asm__(sym);                                    \
    extern "C" ssize_t cname params                                                  \
    {                                                                                \
        static const auto f = real<ssize_t(*) params>(sym);                          \
        count();                                                                     \
        if (writeFails(fd)) return -1;                                               \
        return f args;                                                               \
    }
FILECALLS_WRITE(filecallsWrite, "write", (int fd, const void* b, size_t n), (fd, b, n))
FILECALLS_WRITE(filecallsPwrite, "pwrite", (int fd, const void* b, size_t n, off_t o), (fd, b, n, o))
FILECALLS_WRITE(filecallsPwrite64, "pwrite64", (int fd, const void* b, size_t n, off_t o), (fd, b, n, o))
#define FILECALLS_SYNC(cname, sym)                                                   \
    extern "C" int cname(int fd) __asm__(sym);                                       \
    extern "C" int cname(int fd)                                                     \
    {                                                                                \
        static const auto f = real<int (*)(int)>(sym);                               \
        count();                                                                     \
        noteSync(fd);                                                                \
        if (syncFails()) return -1;                                                  \
        return f(fd);                                                                \
    }
FILECALLS_SYNC(filecallsFsync, "fsync")
FILECALLS_SYNC(filecallsFdatasync, "fdatasync")
FILECALLS_PLAIN(filecallsFtruncate, "ftruncate", int, (int fd, off_t n), (fd, n))
FILECALLS_PLAIN(filecallsFtruncate64, "ftruncate64", int, (int fd, off_t n), (fd, n))
#define FILECALLS_RENAME(cname, sym, params, dir, from, to, args)                   \
    extern "C" int cname params __asm__(sym);                                        \
    extern "C" int cname params                                                      \
    {                                                                                \
        static const auto f = real<int(*) params>(sym);                              \
        count();                                                                     \
        noteRename(dir, from, to);                                                   \
        return f args;                                                               \
    }
FILECALLS_RENAME(filecallsRename, "rename", (const char* a, const char* b), AT_FDCWD, a, b, (a, b))
FILECALLS_RENAME(filecallsRenameat, "renameat", (int d1, const char* a, int d2, const char* b), d1, a, b,
                 (d1, a, d2, b))
FILECALLS_RENAME(filecallsRenameat2, "renameat2", (int d1, const char* a, int d2, const char* b, unsigned fl), d1,
                 a, b, (d1, a, d2, b, fl))
FILECALLS_PLAIN(filecallsUnlink, "unlink", int, (const char* p), (p))
FILECALLS_PLAIN(filecallsUnlinkat, "unlinkat", int, (int d, const char* p, int fl), (d, p, fl))
FILECALLS_PLAIN(filecallsLink, "link", int, (const char* a, const char* b), (a, b))
FILECALLS_PLAIN(filecallsCopyFileRange, "copy_file_range", ssize_t,
                (int i, off_t* oi, int o, off_t* oo, size_t n, unsigned fl), (i, oi, o, oo, n, fl))
FILECALLS_PLAIN(filecallsSendfile, "sendfile", ssize_t, (int o, int i, off_t* off, size_t n), (o, i, off, n))
FILECALLS_PLAIN(filecallsSendfile64, "sendfile64", ssize_t, (int o, int i, off_t* off, size_t n), (o, i, off, n))
