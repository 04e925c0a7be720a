// Another workstation that saves: it opens the database named first on its
// command line, runs each statement that follows in one write transaction,
// commits and ends. Exit status 0 when all of it was committed.
#include <QCoreApplication>
#include <cstdio>

#include "platform/db/db.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    try {
        db::Connection& c = db::Connection::open(QString::fromLocal8Bit(argv[1]));
        db::Transaction t(c);
        for (int i = 2; i < argc; ++i) c.execute(QString::fromLocal8Bit(argv[i]));
        t.commit();
    } catch (const AppError& e) {
        std::fprintf(stderr, "%d %s\n", e.number, e.text.toUtf8().constData());
        return 1;
    }
    return 0;
}
