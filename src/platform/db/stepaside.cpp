// The first step of a long read off the caller's thread (see StepAside in db.h).
//
// SQLite runs a statement that sorts or groups its rows before it returns the
// first one: that first sqlite3_step can take seconds on a year of a company,
// and on the GUI thread the window would not answer. Here it runs on a worker
// thread while the caller's thread waits for it, calling the scope's breathe
// (the grid's fill lets the events through, shows the hourglass, takes Esc).
//
// No two threads may use one connection at once (we do not count on SQLite's
// own mutex, which a driver may open the handle without): while the step runs,
// every other use of its handle on the caller's thread (an event handled in
// breathe reaching the database) goes through handleOf(), which waits here for
// the step first. The worker touches
// nothing but the statement; our SQL functions keep no state between calls.
#include <sqlite3.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/db/db.h"
#include "platform/db/openaside.h"
#include "platform/db/sqlite_glue.h"

namespace db {

struct StepAsideAccess {
    static StepAside*& current() {
        thread_local StepAside* scope = nullptr;
        return scope;
    }
    static void breathe(StepAside& s) { s.breathe_(); }
    static bool abandoned(const StepAside& s) { return s.abandoned_ && s.abandoned_(); }
};

StepAside::StepAside(std::function<void()> breathe, std::function<bool()> abandoned)
    : breathe_(std::move(breathe)), abandoned_(std::move(abandoned)), outer_(StepAsideAccess::current()) {
    StepAsideAccess::current() = this;
}

StepAside::~StepAside() { StepAsideAccess::current() = outer_; }

namespace {
thread_local int tOpensAside = 0;
thread_local int tClosesAside = 0;
}

OpenAside::OpenAside() { ++tOpensAside; }
OpenAside::~OpenAside() { --tOpensAside; }
CloseAside::CloseAside() { ++tClosesAside; }
CloseAside::~CloseAside() { --tClosesAside; }

namespace detail {
namespace {

// The one step being taken off this thread.
struct PendingStep {
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
    StepAside* scope = nullptr;
    bool interrupted = false;   // by another use, for a newer read
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    int rc = SQLITE_OK;
};

thread_local PendingStep* tPending = nullptr;
thread_local int tStepping = 0;   // reads of this thread between their first and last row

// One worker thread for the process, started at the first long read; the jobs
// of the threads that post them run one at a time.
class StepWorker {
public:
    StepWorker() : thread_([this] { run(); }) {}
    ~StepWorker() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void post(std::function<void()> job) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return !job_; });
        job_ = std::move(job);
        cv_.notify_all();
    }

private:
    void run() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || job_; });
            if (!job_) return;
            // The slot is free at once: the next job may be posted while this one ends.
            auto job = std::exchange(job_, nullptr);
            cv_.notify_all();
            lock.unlock();
            job();
            lock.lock();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::function<void()> job_;
    bool stop_ = false;
    std::thread thread_;
};

StepWorker& worker() {
    static StepWorker w;
    return w;
}

// Waits for the pending step without breathing (another use of the handle).
void waitDone(PendingStep& p) {
    std::unique_lock lock(p.m);
    p.cv.wait(lock, [&] { return p.done; });
}

}  // namespace

Stepping::Stepping() { ++tStepping; }
Stepping::~Stepping() { --tStepping; }

void waitForStepAside(sqlite3* handle) {
    PendingStep* p = tPending;
    if (!p || p->handle != handle) return;
    {
        std::lock_guard lock(p->m);
        if (p->done) return;
    }
    // A read nobody wants any more is not waited for: a newer search begins at
    // once. Its statement is reset, so that an interrupt that came after the
    // step was done anyway cannot reach the next statement of the handle.
    if (StepAsideAccess::abandoned(*p->scope)) {
        sqlite3_interrupt(handle);
        waitDone(*p);
        if (p->stmt) sqlite3_reset(p->stmt);
        p->interrupted = true;
        return;
    }
    waitDone(*p);
}

bool stepAsideRunning() {
    PendingStep* p = tPending;
    if (!p) return false;
    std::lock_guard lock(p->m);
    return !p->done;
}

namespace {

// Runs work (a use of handle and of stmt, when there is one) on the worker
// while this thread breathes; see firstStep.
int runAside(StepAside* scope, sqlite3* handle, sqlite3_stmt* stmt, const std::function<int()>& work) {
    PendingStep pending;
    pending.handle = handle;
    pending.stmt = stmt;
    pending.scope = scope;
    worker().post([&pending, &work] {
        const int rc = work();
        std::lock_guard lock(pending.m);
        pending.rc = rc;
        pending.done = true;
        pending.cv.notify_all();
    });
    tPending = &pending;
    // What breathe runs (events, a newer read) is no part of this read: it
    // steps as usual, and waits for this step when it reaches the handle.
    StepAsideAccess::current() = nullptr;
    struct Restore {
        StepAside* scope;
        ~Restore() {
            tPending = nullptr;
            StepAsideAccess::current() = scope;
        }
    } restore{scope};
    try {
        for (;;) {
            {
                std::unique_lock lock(pending.m);
                if (pending.cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return pending.done; })) break;
            }
            StepAsideAccess::breathe(*scope);
        }
    } catch (...) {
        sqlite3_interrupt(handle);
        waitDone(pending);
        throw;
    }
    // Interrupted for a newer read: the scope ends this one its own way, or
    // the read fails as interrupted (its statement was reset).
    if (pending.interrupted) {
        StepAsideAccess::breathe(*scope);
        return SQLITE_INTERRUPT;
    }
    return pending.rc;
}

}  // namespace

int firstStep(sqlite3* handle, sqlite3_stmt* stmt) {
    StepAside* scope = StepAsideAccess::current();
    if (!scope || tStepping > 0 || tPending) return sqlite3_step(stmt);
    return runAside(scope, handle, stmt, [stmt] { return sqlite3_step(stmt); });
}

void readSchemaAside(sqlite3* handle) {
    StepAside* scope = StepAsideAccess::current();
    if (!scope || tOpensAside == 0 || tStepping > 0 || tPending) return;
    // SQLite parses the schema when the first statement is prepared. Our
    // authorizer looks only at deletes, so nothing of the connection's own
    // state is touched over there.
    runAside(scope, handle, nullptr, [handle] {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(handle, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        sqlite3_finalize(s);
        return rc;
    });
}

void releaseMemoryAside(sqlite3* handle) {
    StepAside* scope = StepAsideAccess::current();
    if (!scope || tClosesAside == 0 || tStepping > 0 || tPending || !handle) return;
    try {
        // The handle's statements are finalized and its transaction ended:
        // every page of its cache is free to go.
        runAside(scope, handle, nullptr, [handle] { return sqlite3_db_release_memory(handle); });
    } catch (...) {
        // runAside waited for the release before it passed this on; the
        // close frees what is left.
    }
}

}  // namespace detail
}  // namespace db
