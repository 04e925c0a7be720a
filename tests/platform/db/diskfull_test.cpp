// A full disk met where SQLite reports an I/O or open failure (creating the
// journal, syncing) is error 61 like any other full disk, not 75. The disk is
// filled by a VFS over the default one that fails the chosen call with ENOSPC.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "dbfixture.h"

namespace {

// Picks the call that fullOpen or fullSync fails with ENOSPC, while other file operations go on to
// the VFS that was the default before. A test sets fullAt around one write and puts it back to
// Nothing before it reads again. FullDisk has to stand before the connection is opened, because
// SQLite ties a connection to its VFS at that moment. The wrapper's state is global, so a
// connection still open when FullDisk ends can use it until TearDown closes it.
enum class FullAt { Nothing, JournalOpen, Sync };
FullAt fullAt = FullAt::Nothing;
// The database file's write permission is missing: SQLite opens it read-only.
bool writeDenied = false;

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs fullVfs;

// SQLite allocates szOsFile bytes for each file and passes them round as sqlite3_file*, so base
// must stay the first member for the cast in realOf to hold. The real file is a separate block
// that fullOpen allocates and fullClose frees.
struct FullFile {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_io_methods fullMethods;

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<FullFile*>(f)->real; }

int fullClose(sqlite3_file* f) {
    sqlite3_file* real = realOf(f);
    // A null pMethods means the real VFS has nothing to close. The block is freed in either case,
    // and the result of the close is kept for the caller.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return rc;
}
int fullRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int fullWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int fullTruncate(sqlite3_file* f, sqlite3_int64 s) { return realOf(f)->pMethods->xTruncate(realOf(f), s); }
int fullSync(sqlite3_file* f, int flags) {
    if (fullAt == FullAt::Sync) {
        // The result code tells only that a sync failed. The reason travels in errno, which
        // fullLastError hands to SQLite.
        errno = ENOSPC;
        return SQLITE_IOERR_FSYNC;
    }
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fullFileSize(sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int fullLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int fullUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int fullCheck(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int fullControl(sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int fullSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fullCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

int fullOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    if (fullAt == FullAt::JournalOpen && (flags & SQLITE_OPEN_MAIN_JOURNAL)) {
        errno = ENOSPC;
        // With pMethods null SQLite does not call fullClose, which would otherwise follow a real
        // pointer that was never set.
        f->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    // Only the main database is downgraded; journals keep their flags. CREATE is dropped together
    // with READWRITE because SQLite allows it only with a writable open.
    if (writeDenied && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    // The real VFS keeps its own structure behind sqlite3_file, so the block has the size that VFS
    // asks for.
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(realVfs->szOsFile));
    std::memset(real, 0, size_t(realVfs->szOsFile));
    const int rc = realVfs->xOpen(realVfs, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(real);
        f->pMethods = nullptr;
        return rc;
    }
    reinterpret_cast<FullFile*>(f)->real = real;
    f->pMethods = &fullMethods;
    return SQLITE_OK;
}
// The real functions get realVfs, not the VFS they were called through, since they expect their
// own structure.
int fullDelete(sqlite3_vfs*, const char* n, int d) { return realVfs->xDelete(realVfs, n, d); }
int fullAccess(sqlite3_vfs*, const char* n, int fl, int* r) { return realVfs->xAccess(realVfs, n, fl, r); }
int fullPathname(sqlite3_vfs*, const char* n, int size, char* out) { return realVfs->xFullPathname(realVfs, n, size, out); }
int fullRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int fullSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int fullTime(sqlite3_vfs*, double* t) { return realVfs->xCurrentTime(realVfs, t); }
int fullLastError(sqlite3_vfs*, int, char*) { return errno; }

// Puts the filling VFS in place as the default for connections opened while it stands.
struct FullDisk {
    // The old default is looked up before fullVfs is registered; afterwards the lookup would
    // return fullVfs and the forwarded calls would recurse.
    FullDisk() {
        realVfs = sqlite3_vfs_find(nullptr);
        // Version 1 of this table ends at xDeviceCharacteristics, so SQLite expects no
        // shared-memory or mapped-page methods after it.
        fullMethods = sqlite3_io_methods{1, fullClose, fullRead, fullWrite, fullTruncate, fullSync, fullFileSize,
                                         fullLock, fullUnlock, fullCheck, fullControl, fullSector,
                                         fullCharacteristics};
        fullVfs = sqlite3_vfs{1, int(sizeof(FullFile)), realVfs->mxPathname, nullptr, "fulldisk", nullptr,
                              fullOpen, fullDelete, fullAccess, fullPathname, nullptr, nullptr, nullptr, nullptr,
                              fullRandomness, fullSleep, fullTime, fullLastError};
        sqlite3_vfs_register(&fullVfs, 1);
    }
    // Ends with the test body, before TearDown closes the kept connections. Both switches are
    // cleared so that those connections meet no staged failure while closing.
    ~FullDisk() {
        fullAt = FullAt::Nothing;
        writeDenied = false;
        sqlite3_vfs_unregister(&fullVfs);
        sqlite3_vfs_register(realVfs, 1);
    }
};

class DiskFullTest : public DbTest {};

}  // namespace

TEST_F(DiskFullTest, AFullDiskAtTheJournalOrASyncIsErrorSixtyOne) {
    makeDb("a.mdb", "CREATE TABLE t (a TEXT);");
    // Drops the connection made through the ordinary VFS. The open below would otherwise return
    // that kept one, and fullOpen would never be reached.
    db::Connection::closeAll();
    FullDisk disk;
    db::Connection& c = db::Connection::open(path("a.mdb"));
    for (const FullAt where : {FullAt::JournalOpen, FullAt::Sync}) {
        SCOPED_TRACE(where == FullAt::JournalOpen ? "journal" : "sync");
        fullAt = where;
        try {
            // Declared inside the try, so a failure destroys the transaction while the disk is
            // still full, before the handler runs.
            db::Transaction t(c);
            c.execute("INSERT INTO t VALUES ('x')");
            t.commit();
            ADD_FAILURE() << "the write went through";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::DiskFull) << e.text.toStdString();
            EXPECT_TRUE(e.text.startsWith("Disk dolu")) << e.text.toStdString();
        }
        fullAt = FullAt::Nothing;
        // The same connection must still read after the failure, and 0 shows that the failed
        // insert left no row.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    }
    c.execute("INSERT INTO t VALUES ('y')");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 1);
}

TEST_F(DiskFullTest, AFileOpenedReadOnlyIsWrittenAgainOnceThePermissionIsBack) {
    makeDb("a.mdb", "CREATE TABLE t (a TEXT);");
    db::Connection::closeAll();
    FullDisk disk;
    // Set before the open, because fullOpen looks at it only when a file is opened.
    writeDenied = true;
    db::Connection& c = db::Connection::open(path("a.mdb"));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    // Still denied: refused, the text naming the file; inside a transaction too.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "transaction" : "single statement");
        try {
            if (inTransaction) {
                db::Transaction t(c);
                c.execute("INSERT INTO t VALUES ('x')");
                t.commit();
            } else {
                c.execute("INSERT INTO t VALUES ('x')");
            }
            ADD_FAILURE() << "written while read-only";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::PermissionDenied) << e.text.toStdString();
            EXPECT_TRUE(e.text.contains(path("a.mdb"))) << e.text.toStdString();
        }
    }
    // The permission is back: the kept connection is reopened once and writes,
    // in a transaction and alone.
    writeDenied = false;
    {
        db::Transaction t(c);
        c.execute("INSERT INTO t VALUES ('y')");
        t.commit();
    }
    c.execute("INSERT INTO t VALUES ('z')");
    // "yz" shows that neither refused 'x' was kept for later and that each new row was written
    // once, not repeated by the reopening.
    EXPECT_EQ(c.scalar("SELECT group_concat(a, '') FROM t").toString(), "yz");
    // The address is unchanged, so references that callers hold stay valid across the reopening.
    EXPECT_EQ(&db::Connection::open(path("a.mdb")), &c);
}
