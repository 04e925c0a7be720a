// The modes of what the database layer makes: an office shares a program
// folder through a group, so the group reads and writes every database, its
// journal and a repaired copy, whatever the umask; others get nothing.
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "dbfixture.h"
#include "platform/db/groupshare.h"

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Sets the umask for one scope.
struct Umask {
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};

using FileModes = DbTest;

}  // namespace

TEST_F(FileModes, ANewDatabaseAndItsJournalAreTheGroupsAndNobodyElses) {
    // A desktop's umask, one that shuts out the group, and the program's own.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(007)}) {
        SCOPED_TRACE(mask);
        Umask umask(mask);
        const QString name = QStringLiteral("a%1.mdb").arg(mask, 3, 8, QLatin1Char('0'));
        db::Connection& c = makeDb(name, "CREATE TABLE t (a INTEGER)");
        EXPECT_EQ(modeOf(path(name)), mode_t(0660));
        // SQLite gives a journal the mode of its database (not 0644 less the umask).
        c.begin();
        c.execute("INSERT INTO t VALUES (1)");
        ASSERT_TRUE(QFileInfo::exists(path(name) + "-journal"));
        EXPECT_EQ(modeOf(path(name) + "-journal"), mode_t(0660));
        c.commit();
    }
}

TEST_F(FileModes, ARepairedFileKeepsItsModeAndGivesTheGroupWriting) {
    Umask umask(077);
    makeDb("old.mdb", "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1);");
    db::Connection::closeAll();
    // A file of an older build, which the group could only read.
    ASSERT_EQ(::chmod(QFile::encodeName(path("old.mdb")).constData(), 0640), 0);
    db::compact(path("old.mdb"), path("Temp.mdb"));
    EXPECT_EQ(modeOf(path("old.mdb")), mode_t(0660));
    EXPECT_EQ(db::Connection::open(path("old.mdb")).scalar("SELECT a FROM t").toInt(), 1);
}

TEST_F(FileModes, SharingAFileOrFolderWithTheGroupKeepsTheOwnersBits) {
    Umask umask(077);
    struct Case {
        const char* what;
        bool folder;
        mode_t before, after;
    } cases[] = {
        {"a copied picture, readable by all", false, 0644, 0660},
        {"a private file", false, 0600, 0660},
        {"a program", false, 0755, 0770},
        {"a read-only file", false, 0400, 0460},
        {"a folder", true, 0700, 02770},
        {"a folder open to all", true, 0777, 02770},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString p = path(QStringLiteral("e%1").arg(n++));
        if (k.folder) {
            ASSERT_TRUE(QDir().mkdir(p));
        } else {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), k.before), 0);
        EXPECT_TRUE(db::shareWithGroup(p));
        EXPECT_EQ(modeOf(p), k.after);
    }
    EXPECT_FALSE(db::shareWithGroup(path("yok")));
    // A tree: the folder, a folder in it and a file in that.
    ASSERT_TRUE(QDir().mkpath(path("agac/alt")));
    QFile f(path("agac/alt/resim.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    db::shareTreeWithGroup(path("agac"));
    EXPECT_EQ(modeOf(path("agac")), mode_t(02770));
    EXPECT_EQ(modeOf(path("agac/alt")), mode_t(02770));
    EXPECT_EQ(modeOf(path("agac/alt/resim.jpg")), mode_t(0660));
}
