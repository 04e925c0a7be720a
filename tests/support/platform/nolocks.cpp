// fcntl interposed: the test executable's definition comes before the C
// library's for every caller in the process, shared libraries included.
#include "nolocks.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cstdarg>

namespace {

std::atomic<int> armed{0};

using Fcntl = int (*)(int, int, ...);

Fcntl realFcntl(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) f = dlsym(RTLD_NEXT, "fcntl");
    return reinterpret_cast<Fcntl>(f);
}

bool isLockRequest(int cmd)
{
    return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
}

bool isLockTest(int cmd) { return cmd == F_GETLK || cmd == F_OFD_GETLK; }

int forward(Fcntl real, int fd, int cmd, void* arg)
{
    if (armed.load() > 0) {
        if (isLockRequest(cmd)) return 0;
        if (isLockTest(cmd)) {
            static_cast<struct flock*>(arg)->l_type = F_UNLCK;
            return 0;
        }
    }
    return real(fd, cmd, arg);
}

}  // namespace

// Under their symbol names, whatever <fcntl.h> redirects fcntl to.
extern "C" int nolocksFcntl(int fd, int cmd, ...) __asm__("fcntl");
extern "C" int nolocksFcntl64(int fd, int cmd, ...) __asm__("fcntl64");

extern "C" int nolocksFcntl(int fd, int cmd, ...)
{
    static const Fcntl real = realFcntl("fcntl");
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    return forward(real, fd, cmd, arg);
}

extern "C" int nolocksFcntl64(int fd, int cmd, ...)
{
    static const Fcntl real = realFcntl("fcntl64");
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    return forward(real, fd, cmd, arg);
}

namespace nolocks {

NoLocks::NoLocks() { ++armed; }
NoLocks::~NoLocks() { --armed; }

}  // namespace nolocks
