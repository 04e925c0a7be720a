// A second workstation that holds the write lock of a database: it opens the
// file named on its command line, begins a write transaction, writes a row,
// says "locked" on its output and keeps the lock until a line arrives on its
// input; then it commits when the line is "commit", else rolls back, and ends.
//
// With "--never-pause" after the file it is a workstation that saves back to
// back without a pause until it is killed: each save rewrites the one row of
// table B with a blob larger than its page cache, so that it holds the file's
// exclusive lock from the first statement to the commit, as a long save does.
// It says "writing" after its first commit.
//
// With "--repair WHO" after the file it is a workstation repairing the file:
// it marks it as being repaired by WHO (db::RepairMark), says "marked" and
// keeps the mark until a line arrives; with "--writing" after WHO it also
// holds the file's exclusive lock, as the repair does while it writes its
// copy into the file, and with "--in-line" it holds it with its place in the
// writers' line kept (the line's file made before), as the repair does then too. With "--exclusive" it holds the file's exclusive lock
// (a save committing) the same way and says "locked". With "--in-commit" it
// is a save stopped in its commit: it takes its place in the writers' line
// (making the line's file first), holds the exclusive lock and says "locked".
//
// With "--reader" it is a program left open on the file: it counts the rows of
// T on its kept connection and says "read N", then again for each line that
// arrives, through the connection it opened first (as a window that keeps it
// does), saying "error NUMBER TEXT" when a read fails; it ends with its input.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "platform/db/db.h"
#include "platform/db/maintenance.h"

namespace {
int neverPause(db::Connection& c) {
    c.execute("PRAGMA cache_size = 16");
    for (bool first = true;; first = false) {
        try {
            db::Transaction t(c);
            c.execute("UPDATE B SET X = zeroblob(1048576)");
            c.execute("UPDATE B SET X = zeroblob(1048576 + 1)");
            t.commit();
        } catch (const AppError& e) {
            std::fprintf(stderr, "%d %s\n", e.number, e.text.toLocal8Bit().constData());
        }
        if (first) {
            std::printf("writing\n");
            std::fflush(stdout);
        }
    }
}
}  // namespace

// Holds the exclusive lock with a place in the writers' line (where the
// line's file is there), as a save in its commit does.
void holdInLine(db::Connection& c) {
    // A row larger than the page cache: its pages go to the file before
    // the commit, under the exclusive lock.
    c.execute("PRAGMA cache_size = 16");
    c.begin();
    c.execute("INSERT INTO T VALUES (zeroblob(1048576))");
}

// Takes a place in the writers' line (making the line's file first) and holds
// the exclusive lock, as a save in its commit does.
void takePlaceInLine(db::Connection& c) {
    // The line's file is made by a writer that finds the lock taken.
    {
        auto other = db::Connection::openSeparate(c.path());
        other->begin();
        db::setWriteLockWait(1);
        if (c.tryBegin(1)) c.rollback();
        other->rollback();
    }
    db::setWriteLockWait(30000);
    holdInLine(c);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    db::Connection& c = db::Connection::open(QString::fromLocal8Bit(argv[1]));
    if (argc > 2 && std::strcmp(argv[2], "--never-pause") == 0) return neverPause(c);
    std::string line;
    if (argc > 3 && std::strcmp(argv[2], "--repair") == 0) {
        std::optional<db::RepairMark> mark;
        try {
            mark.emplace(QStringList{c.path()}, QString::fromUtf8(argv[3]));
        } catch (const AppError& e) {
            std::fprintf(stderr, "%d %s\n", e.number, e.text.toUtf8().constData());
            return 1;
        }
        if (argc > 4 && std::strcmp(argv[4], "--writing") == 0) c.execute("BEGIN EXCLUSIVE");
        if (argc > 4 && std::strcmp(argv[4], "--in-line") == 0) holdInLine(c);
        std::printf("marked\n");
        std::fflush(stdout);
        std::getline(std::cin, line);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "--reader") == 0) {
        do {
            try {
                std::printf("read %d\n", c.scalar("SELECT COUNT(*) FROM T").toInt());
            } catch (const AppError& e) {
                std::printf("error %d %s\n", e.number, e.text.simplified().toUtf8().constData());
            }
            std::fflush(stdout);
        } while (std::getline(std::cin, line));
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "--exclusive") == 0) {
        c.execute("BEGIN EXCLUSIVE");
        std::printf("locked\n");
        std::fflush(stdout);
        std::getline(std::cin, line);
        c.execute("ROLLBACK");
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "--in-commit") == 0) {
        takePlaceInLine(c);
        std::printf("locked\n");
        std::fflush(stdout);
        std::getline(std::cin, line);
        c.rollback();
        return 0;
    }
    c.begin();
    c.execute("INSERT INTO T VALUES (77)");
    std::printf("locked\n");
    std::fflush(stdout);
    std::getline(std::cin, line);
    if (line == "commit")
        c.commit();
    else
        c.rollback();
    return 0;
}
