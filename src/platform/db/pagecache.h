#pragma once
// A read that streams a large part of a file once (a year's list or summary)
// gains nothing from keeping its pages: held in the connection's page cache
// they only grow the process by the size of what was read, and a process's
// first such read pays for every new page of memory (on a virtual machine
// that costs more than the read itself). Within the scope the connection
// keeps at most `kib` of pages (the pages it reads again and again, such as
// an index's upper pages and the small tables a row looks up, stay; the
// streamed ones make room for each other), and the cache's size is restored
// after it. Pages beyond the cap that other reads left are let go at the start.
#include <QVariant>

#include "platform/db/db.h"

namespace db {

class PageCacheCap {
public:
    explicit PageCacheCap(Connection& c, int kib = 4096) : c_(c) {
        before_ = c_.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        // A negative size is in KiB, a positive one in pages.
        const bool smaller = before_ < 0 ? -before_ > kib : before_ * 4 > kib;
        if (!smaller) return;
        c_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-kib));
        capped_ = true;
    }
    ~PageCacheCap() {
        if (!capped_) return;
        try {
            c_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(before_));
        } catch (...) {
            // A connection that cannot take a pragma is one no read will use.
        }
    }
    PageCacheCap(const PageCacheCap&) = delete;
    PageCacheCap& operator=(const PageCacheCap&) = delete;

private:
    Connection& c_;
    qint64 before_ = 0;
    bool capped_ = false;
};

}  // namespace db
