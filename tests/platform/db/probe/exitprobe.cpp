// A small program that opens the databases named on its command line, reads
// them, leaves a transaction open on the first and returns without closing any.
// "--no-application" runs it without a Qt application.
#include <QCoreApplication>
#include <cstring>
#include <memory>

#include "platform/db/db.h"

namespace {
int work(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        db::Connection& c = db::Connection::open(QString::fromLocal8Bit(argv[i]));
        c.scalar("SELECT count(*) FROM T");
        c.each("SELECT * FROM T", {}, [](const db::Row&) {});
        if (i == first) {
            c.begin();
            c.execute("INSERT INTO T VALUES (99)");
        }
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--no-application") == 0) return work(argc, argv, 2);
    QCoreApplication app(argc, argv);
    return work(argc, argv, 1);
}
