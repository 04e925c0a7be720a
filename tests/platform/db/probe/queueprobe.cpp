// A workstation that saves one row in its turn: it opens the database named
// first on its command line, waits for the write lock at most the milliseconds
// named third, says "queued" once it waits in line behind other writers, then
// writes the number named second into T and commits. Says "saved" and ends with
// 0, or says "error <number>" and ends with 1. Says "requeued" when it found it
// had stood still in line long enough to be passed over and went to the back
// (a loaded computer can hold a live process up that long). With "stop" named
// fourth, it says "turn" when its turn in line first comes and stops itself
// there, before it takes the lock, until it is continued.
#include <signal.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "platform/db/db.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    db::setWriteLockWait(QByteArray(argv[3]).toInt());
    db::setWriteQueuedHook([] {
        std::printf("queued\n");
        std::fflush(stdout);
    });
    db::setWriteRequeuedHook([] {
        std::printf("requeued\n");
        std::fflush(stdout);
    });
    if (argc > 4 && std::strcmp(argv[4], "stop") == 0)
        db::setWriteTurnHook([stopped = false]() mutable {
            if (stopped) return;
            stopped = true;
            std::printf("turn\n");
            std::fflush(stdout);
            ::raise(SIGSTOP);
        });
    try {
        db::Connection& c = db::Connection::open(QString::fromLocal8Bit(argv[1]));
        db::Transaction t(c);
        c.execute("INSERT INTO T VALUES (?)", {QByteArray(argv[2]).toInt()});
        t.commit();
    } catch (const AppError& e) {
        std::printf("error %d\n", e.number);
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
