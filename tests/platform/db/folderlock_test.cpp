// The lock check of a program folder: the mounts known to keep their locks on
// one computer, a folder whose locks work, one whose locks do nothing, and
// connections of a refused folder that read but do not write.
#include <QDir>

#include "dbfixture.h"
#include "platform/db/folderlock.h"
#include "support/platform/nolocks.h"

namespace {

// Lifts the refusal after each test, even one that stopped halfway, before the base class closes
// the connections. The refusal is set per folder through db functions, not on a connection, so
// closing alone is not relied on to clear it.
class FolderLockTest : public DbTest {
protected:
    void TearDown() override {
        db::allowWritesIn(dir());
        DbTest::TearDown();
    }
    // The file "x" need not exist; only the folder part of its path is used.
    QString dir() const { return QFileInfo(path("x")).absolutePath(); }
    // Hidden files are listed too, so a leftover scratch file whose name starts with a dot would
    // also show up.
    QStringList filesHere() const { return QDir(dir()).entryList(QDir::Files | QDir::Hidden); }
};

}  // namespace

TEST(MountLocks, SharesThatKeepTheirLocksOnOneComputerAreNamed) {
    // Mount table text as Linux gives it. The optional "shared:" field is missing on some lines,
    // so the file system type has to be found after the lone "-". A space in a mount point is
    // written \040, so the last line stands for "/srv/bo sluk".
    const QString mounts = QStringLiteral(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:40 / /srv/brl rw,relatime shared:20 - cifs //nas/brl rw,vers=3.0,cache=strict\n"
        "41 22 0:41 / /srv/nobrl rw,relatime shared:21 - cifs //nas/ofis rw,vers=3.0,nobrl,cache=strict\n"
        "42 22 0:42 / /srv/nfs rw,relatime shared:22 - nfs4 nas:/ofis rw,vers=4.2,local_lock=none\n"
        "43 22 0:43 / /srv/nolock rw,relatime - nfs nas:/eski rw,vers=3,nolock\n"
        "44 22 0:44 / /srv/all rw,relatime - nfs4 nas:/hep rw,vers=4.1,local_lock=all\n"
        "45 41 0:45 / /srv/nobrl/ic rw,relatime - ext4 /dev/sdb1 rw\n"
        "46 22 0:46 / /srv/bo\\040sluk rw,relatime - cifs //nas/x rw,nobrl\n");
    const struct {
        const char* path;
        bool named;
    } cases[] = {
        {"/home/ofis/DravonikYD", false},
        {"/srv/brl/DravonikYD", false},
        {"/srv/nobrl", true},
        {"/srv/nobrl/DravonikYD", true},
        {"/srv/nobrlx/DravonikYD", false},       // another folder that only begins alike
        {"/srv/nobrl/ic/DravonikYD", false},     // a local disk mounted inside the share
        {"/srv/nfs/DravonikYD", false},
        {"/srv/nolock/DravonikYD", true},
        {"/srv/all/DravonikYD", true},
        {"/srv/bo sluk/DravonikYD", true},
    };
    // The innermost mount decides: "/srv/nobrl/ic/DravonikYD" lies under both the nobrl share and
    // the ext4 disk, and the disk's longer mount point wins, giving an empty reason.
    for (const auto& k : cases) {
        const QString reason = db::localOnlyLockMount(mounts, QString::fromUtf8(k.path));
        EXPECT_EQ(!reason.isEmpty(), k.named) << k.path << ": " << reason.toStdString();
    }
}

TEST_F(FolderLockTest, AFolderWhoseLocksWorkPassesAndKeepsNoScratchFile) {
    const QStringList before = filesHere();
    const db::FolderLockCheck check = db::checkFolderLocks(dir());
    EXPECT_TRUE(check.locks) << check.reason.toStdString();
    EXPECT_EQ(filesHere(), before);
}

TEST_F(FolderLockTest, AFolderWhoseLocksDoNothingFailsAndKeepsNoScratchFile) {
    const QStringList before = filesHere();
    // Declared outside the block so that the result outlives NoLocks, and the folder is listed
    // with locks working again.
    db::FolderLockCheck check;
    {
        nolocks::NoLocks none;
        check = db::checkFolderLocks(dir());
    }
    EXPECT_FALSE(check.locks);
    EXPECT_FALSE(check.reason.isEmpty());
    EXPECT_EQ(filesHere(), before);
}

TEST_F(FolderLockTest, ARefusedFolderIsReadButNotWritten) {
    makeDb("a.mdb", "CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x');");
    // Comes after makeDb, which has to write the tables first.
    db::refuseWritesIn(dir());
    db::Connection& c = db::Connection::open(path("a.mdb"));
    EXPECT_TRUE(db::writesRefused(path("a.mdb")));
    EXPECT_EQ(c.scalar("SELECT a FROM t").toString(), "x");
    // errorOf gives 0 when nothing is thrown, so a write that went through would fail the
    // comparison below.
    const int number = errorOf([&] {
        db::Transaction t(c);
        c.execute("INSERT INTO t VALUES ('y')");
        t.commit();
    });
    EXPECT_EQ(number, err::PermissionDenied);
    EXPECT_EQ(errorOf([&] { c.execute("UPDATE t SET a = 'z'"); }), err::PermissionDenied);
    EXPECT_FALSE(c.inTransaction());

    db::allowWritesIn(dir());
    EXPECT_FALSE(db::writesRefused(path("a.mdb")));
    db::Connection::open(path("a.mdb")).execute("INSERT INTO t VALUES ('y')");
    // Two rows are 'x' and the 'y' just added; a 'y' kept from the refused transaction would make
    // three.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
}
