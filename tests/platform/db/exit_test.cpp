// A program that ends without closing its kept connections ends cleanly, and
// the transaction it left open is rolled back.
#include <QProcess>

#include "dbfixture.h"

namespace {

class ExitTest : public DbTest {};

TEST_F(ExitTest, ProgramReturningWithOpenConnectionsEndsCleanly) {
    for (const QStringList& mode : {QStringList{}, QStringList{"--no-application"}}) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        QStringList files;
        for (const char* name : {"a.mdb", "b.mdb"}) {
            QFile::remove(path(name));
            makeDb(name, "CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1);");
            files << path(name);
        }
        db::Connection::closeAll();

        QProcess probe;
        probe.start(DRAVONIK_EXIT_PROBE, mode + files);
        ASSERT_TRUE(probe.waitForFinished(-1));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_EQ(db::Connection::open(files[0]).scalar("SELECT count(*) FROM T").toInt(), 1);
        db::Connection::closeAll();
    }
}

}  // namespace
