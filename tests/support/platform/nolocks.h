#pragma once
// A file system whose byte-range locks do nothing, for the process that links
// this: while a NoLocks stands, every fcntl lock request of the process (SQLite's
// and the lock check's) is granted without taking anything and every lock test
// finds the range free. Outside it the calls go through unchanged.
namespace nolocks {

struct NoLocks {
    NoLocks();
    ~NoLocks();
    NoLocks(const NoLocks&) = delete;
    NoLocks& operator=(const NoLocks&) = delete;
};

}  // namespace nolocks
