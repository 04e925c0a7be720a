// A second workstation that holds the write lock of a database: it opens the
// file named on its command line, begins a write transaction, writes a row,
// says "locked" on its output and keeps the lock until a line arrives on its
// input; then it rolls back and ends.
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/db/db.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    db::Connection& c = db::Connection::open(QString::fromLocal8Bit(argv[1]));
    c.begin();
    c.execute("INSERT INTO T VALUES (77)");
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    c.rollback();
    return 0;
}
