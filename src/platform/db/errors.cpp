// SQLite failures as the runtime's error numbers, so that the error reporter
// finds their texts in Hata_Kod. The list is in docs/platform.md.
#include <sqlite3.h>
#include <string_view>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

#include "platform/db/folderlock.h"
#include "platform/db/maintenance.h"
#include "platform/db/sqlite_glue.h"

namespace db::detail {
namespace {

// The no-space error of the last file creation of this thread that failed for
// want of space; cleared by a creation that succeeds and when it is reported.
thread_local int lastCreationNoSpace = 0;
using OpenCall = int (*)(const char*, int, int);
OpenCall unwatchedOpen = nullptr;

int watchedOpen(const char* path, int flags, int mode)
{
    const int fd = unwatchedOpen(path, flags, mode);
    if (flags & O_CREAT) {
        const int error = errno;
        if (fd >= 0)
            lastCreationNoSpace = 0;
        else if (error == ENOSPC || error == EDQUOT)
            lastCreationNoSpace = error;
        errno = error;
    }
    return fd;
}

bool noSpaceMet(sqlite3* handle)
{
    const int system = sqlite3_system_errno(handle);
    const bool met = system == ENOSPC || system == EDQUOT || lastCreationNoSpace != 0;
    lastCreationNoSpace = 0;
    return met;
}

int numberFor(int code, const QString& message) {
    // Our own SQL functions name their number in the message.
    static const QRegularExpression own(QStringLiteral("AppError (-?\\d+):"));
    if (const auto m = own.match(message); m.hasMatch()) return m.captured(1).toInt();

    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return err::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL: return err::FieldCannotBeNull;
    case SQLITE_CONSTRAINT_FOREIGNKEY: return err::IntegrityViolation;
    case SQLITE_CONSTRAINT_CHECK: return err::ValidationRule;
    default: break;
    }
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        // Without extended codes only the message tells the kinds apart.
        if (message.contains("UNIQUE constraint") || message.contains("PRIMARY KEY"))
            return err::DuplicateKey;
        if (message.contains("NOT NULL constraint")) return err::FieldCannotBeNull;
        if (message.contains("CHECK constraint")) return err::ValidationRule;
        return err::IntegrityViolation;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return err::RecordLocked;
    case SQLITE_MISMATCH: return err::TypeMismatch;
    case SQLITE_RANGE: return err::InvalidProcedureCall;
    case SQLITE_TOOBIG: return err::Overflow;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return err::DatabaseCorrupt;
    case SQLITE_FULL: return err::DiskFull;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_NOMEM: return err::PathFileAccess;
    default: break;
    }
    if (message.contains("no such table")) return err::TableNotFound;
    if (message.contains("Parameter count mismatch")) return err::InvalidProcedureCall;
    return err::SyntaxError;
}

// Whose a file is, as a message names it: the user, the group (their names,
// or their numbers where this machine knows no name) and the permissions.
QString ownership(const struct stat& st)
{
    const passwd* user = ::getpwuid(st.st_uid);
    const group* grp = ::getgrgid(st.st_gid);
    return QStringLiteral("sahibi: %1, grubu: %2, izinleri: %3")
        .arg(user ? QString::fromLocal8Bit(user->pw_name) : QString::number(st.st_uid),
             grp ? QString::fromLocal8Bit(grp->gr_name) : QString::number(st.st_gid),
             QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'));
}

// The text of a database SQLite could not open: the file this user may not
// read and write (the database, or the journal a save left when its program
// was killed, which every workstation must roll back before it reads), whose
// it is and what to do. Empty when every file of it may be opened (the
// failure was another one).
QString unopenedFileText(const QString& database, const QString& message)
{
    const auto refused = [](const QString& path, struct stat& st) {
        const QByteArray name = QFile::encodeName(path);
        return ::stat(name.constData(), &st) == 0 && ::access(name.constData(), R_OK | W_OK) != 0;
    };
    struct stat st {}, dbSt {};
    const bool dbKnown = ::stat(QFile::encodeName(database).constData(), &dbSt) == 0;
    if (refused(database, st))
        return QStringLiteral("Veritabanı dosyası açılamadı: %1 (%2)\n"
                              "Bu kullanıcı dosyayı okuyup yazamıyor. Yöneticiniz dosyanın ve klasörünün grubunu ve "
                              "izinlerini programı kullananların grubuna göre ayarlamalıdır. (SQLite: %3)")
            .arg(database, ownership(st), message);
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString journal = database + QLatin1String(suffix);
        if (!refused(journal, st)) continue;
        // An empty one is removed by the save that meets it, where the
        // folder lets this user remove it.
        if (st.st_size == 0)
            return QStringLiteral("Veritabanı açılamadı: %1\n"
                                  "Yarıda kalmış bir kaydın boş günlük dosyası bu kullanıcıya açılamıyor ve "
                                  "silinemiyor: %2 (%3). Dosyada hiçbir kayıt yok; yöneticiniz bu dosyayı silmeli ya da "
                                  "klasörün izinlerini programı kullananların grubuna göre ayarlamalıdır. (SQLite: %4)")
                .arg(database, journal, ownership(st), message);
        // A journal of a save cut short is rolled back (and goes) at its
        // owner's next login; one whose header the save had already cleared
        // is left until the owner's next save. Both are gone once the owner
        // has logged in and saved once.
        return QStringLiteral("Veritabanı açılamadı: %1\n"
                              "Yarıda kalmış bir kaydın günlük dosyası bu kullanıcıya açılamıyor: %2 (%3). "
                              "Dosyanın sahibi programa girip bir kayıt yaptığında bu dosya kalkar; ya da yöneticiniz "
                              "bu dosyanın grubunu ve izinlerini veritabanınınkiyle (%4) aynı yapmalıdır. (SQLite: %5)")
            .arg(database, journal, ownership(st),
                 dbKnown ? ownership(dbSt) : QStringLiteral("bilinmiyor"), message);
    }
    return {};
}

// A database this user may not write: the file and its folder named with
// whose they are (the owner, the group and the permissions, as the texts of
// 75 and 3218 name them), and what to check.
QString readOnlyText(const QString& file, const QString& message)
{
    const auto whose = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? ownership(st) : QStringLiteral("bulunamadı");
    };
    const QString folder = QFileInfo(file).absolutePath();
    return QStringLiteral("Veritabanı dosyası salt okunur, değişiklik yazılamadı: %1 (%2)\n"
                          "Klasörü: %3 (%4)\n"
                          "Bu kullanıcının dosyayı ve klasörünü yazabildiğini (programı kullananların grubunda "
                          "olduğunu ve grubun yazma izni bulunduğunu) ve paylaşımın yazılabilir bağlandığını kontrol "
                          "ediniz ya da yöneticinize başvurunuz. (SQLite: %5)")
        .arg(file, whose(file), folder, whose(folder), message);
}

// A statement that waited for another workstation's lock and gave up: a
// read, or a write (a commit waits for the readers).
// A statement that reads (a PRAGMA that sets nothing reads too: a recordset asks the schema's version first).
bool isRead(const QString& statement) {
    const QString s = statement.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive) ||
           (s.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive) && !s.contains(u'='));
}
QString busyText(const QString& file, const QString& message, const QString& statement) {
    const bool read = isRead(statement);
    return QStringLiteral("Başka bir iş istasyonunda süren bir kayıt ya da okuma veritabanını kilitli tutuyor; "
                          "beklendi, %1: %2\nLütfen biraz sonra tekrar deneyiniz; kilit sürerse o iş istasyonundaki "
                          "programın kapatılması gerekir. (SQLite: %3)")
        .arg(read ? QStringLiteral("bilgiler okunamadı") : QStringLiteral("değişiklik yazılamadı"),
             file.isEmpty() ? QStringLiteral("(veritabanı)") : file, message);
}

}  // namespace

AppError missingFileError(const QString& path) {
    // A file behind a folder this user may not pass is there all the same:
    // the folder is named, with whose it is and what to ask for.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const auto passable = [](const QString& folder) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), X_OK, AT_EACCESS) == 0;
    };
    struct stat st {};
    if (::stat(QFile::encodeName(absolute).constData(), &st) != 0 && errno == EACCES) {
        QString folder = QStringLiteral("/");
        for (const QString& part : QFileInfo(absolute).absolutePath().split(u'/', Qt::SkipEmptyParts)) {
            if (!passable(folder)) break;
            folder = QDir::cleanPath(folder + u'/' + part);
        }
        if (!passable(folder) && ::stat(QFile::encodeName(folder).constData(), &st) == 0)
            return AppError(err::PathFileAccess,
                            QStringLiteral("Veritabanı dosyası bu kullanıcıya açılamıyor: %1\n"
                                           "Bu kullanıcı dosyanın yolundaki klasöre giremiyor: %2 (%3). Yöneticinizden bu "
                                           "klasöre programı kullananların grubu için giriş (x) izni vermesini ya da bu "
                                           "kullanıcıyı klasörün grubuna eklemesini isteyiniz.")
                                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder), ownership(st)));
    }
    return AppError(err::DatabaseFileNotFound, "Veritabanı dosyası bulunamadı: " + path);
}

AppError mapError(int code, const QString& message, const QString& statement) {
    QString text = message;
    if ((code & 0xff) == SQLITE_READONLY && !message.contains(QStringLiteral("AppError ")))
        text = QStringLiteral("Veritabanı salt okunur, değişiklik yazılamadı. (SQLite: %1)").arg(message);
    if ((code & 0xff) == SQLITE_BUSY) text = busyText(QString(), message, statement);
    if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
    return AppError(numberFor(code, message), text);
}

AppError mapError(sqlite3* handle, const QString& statement) {
    const int code = sqlite3_extended_errcode(handle);
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
    const char* mainFile = sqlite3_db_filename(handle, "main");
    const QString mainName = mainFile && *mainFile ? QString::fromUtf8(mainFile) : QString();
    // The file was replaced under this workstation's connection (a repair at
    // another workstation put its compacted copy in place) inside a save: the
    // save is refused; the next one opens the new file.
    if (code == SQLITE_READONLY_DBMOVED) {
        QString text = QStringLiteral("Veritabanı dosyası bu iş istasyonu açtıktan sonra yenisiyle değiştirildi "
                                      "(başka bir iş istasyonunda veritabanı onarıldı): %1\n"
                                      "Değişiklik yazılmadı. Pencereyi kapatıp yeniden açınız ve işlemi tekrarlayınız; "
                                      "program yeni dosyayı açar. (SQLite: %2)")
                           .arg(mainName, message);
        if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
        return AppError(err::RecordLocked, text);
    }
    if ((code & 0xff) == SQLITE_BUSY) {
        // Held by another workstation's repair writing its copy into the
        // file: said so, not as a lock of a save.
        QString text = busyText(mainName, message, statement);
        if (!mainName.isEmpty())
            if (const auto who = repairUnderWay(mainName))
                text = (isRead(statement) && !SaveUnderWay::now() ? repairUnderWayReadText(mainName, *who)
                                          : repairUnderWayText(mainName, *who)) +
                       QStringLiteral(" (SQLite: %1)").arg(message);
        if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
        return AppError(err::RecordLocked, text);
    }
    // A read-only file is the installation's matter, not the user's: the text
    // names the file and where to look.
    if ((code & 0xff) == SQLITE_READONLY) {
        const char* file = sqlite3_db_filename(handle, "main");
        const QString name = file && *file ? QString::fromUtf8(file) : QStringLiteral("(geçici veritabanı)");
        // A folder refused for its locks is read only by this session's
        // choice: its permissions are not the matter.
        QString text = file && *file && writesRefused(name)
                           ? QStringLiteral("Program klasöründe dosya kilitleri çalışmadığı için bu oturumda kayıt "
                                            "yapılamaz, değişiklik yazılmadı: %1\n"
                                            "Paylaşımı dosya kilitleriyle (nobrl, nolock ya da local_lock seçenekleri "
                                            "olmadan) bağlayıp programı yeniden başlatınız. (SQLite: %2)")
                                 .arg(name, message)
                           : readOnlyText(name, message);
        if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
        // Its own number: the reporter shows this text, which names the file,
        // with the stored one (a plain 75 told the user nothing of which file).
        return AppError(err::PermissionDenied, text);
    }
    // A full disk met while creating the journal or syncing comes as an I/O or
    // open failure; the system's error number tells it from other ones.
    const int primary = code & 0xff;
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && noSpaceMet(handle)) {
        QString text = QStringLiteral("Disk dolu: %1 (SQLite: %2)")
                           .arg(QString::fromUtf8(sqlite3_db_filename(handle, "main")), message);
        if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
        return AppError(err::DiskFull, text);
    }
    // A file of the database this user may not open: named, with whose it is.
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) {
        const char* file = sqlite3_db_filename(handle, "main");
        if (file && *file) {
            QString text = unopenedFileText(QString::fromUtf8(file), message);
            if (!text.isEmpty()) {
                if (!statement.isEmpty()) text += QStringLiteral(" [%1]").arg(statement.simplified());
                return AppError(err::PathFileAccess, text);
            }
        }
    }
    return mapError(code, message, statement);
}

AppError openError(const QSqlError& error, const QString& path) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString message = error.databaseText();
    if (message.isEmpty()) message = error.driverText();
    const int primary = ok ? code & 0xff : SQLITE_CANTOPEN;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) {
        if (const QString text = unopenedFileText(path, message); !text.isEmpty())
            return AppError(err::PathFileAccess, text);
        return AppError(err::PathFileAccess,
                        QStringLiteral("Veritabanı dosyası açılamadı: %1\nDosyanın ve klasörünün yerinde ve bu "
                                       "kullanıcıya açık olduğunu kontrol ediniz ya da yöneticinize başvurunuz. "
                                       "(SQLite: %2)")
                            .arg(path, message));
    }
    return mapError(ok ? code : SQLITE_ERROR, message, path);
}

AppError mapError(const QSqlError& error, const QString& statement) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString message = error.databaseText();
    if (message.isEmpty()) message = error.driverText();
    return mapError(ok ? code : SQLITE_ERROR, message, statement);
}

namespace {

// A thin VFS over the default one that notes a sync failing for want of space
// (the error number the failed sync left is overwritten by the rollback that
// follows before SQLite reads it) and gives the journals it makes the
// database's group and permissions (shareAsDatabase).
sqlite3_vfs* watchedVfs = nullptr;
sqlite3_vfs watchingVfs;
sqlite3_io_methods watchingMethods;

struct WatchingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realFile(sqlite3_file* f) { return reinterpret_cast<WatchingFile*>(f)->real; }
const sqlite3_io_methods* realMethods(sqlite3_file* f) { return realFile(f)->pMethods; }

int watchingClose(sqlite3_file* f)
{
    sqlite3_file* real = realFile(f);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return rc;
}
int watchingRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realMethods(f)->xRead(realFile(f), b, n, o); }
int watchingWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return realMethods(f)->xWrite(realFile(f), b, n, o);
}
int watchingTruncate(sqlite3_file* f, sqlite3_int64 size) { return realMethods(f)->xTruncate(realFile(f), size); }
int watchingSync(sqlite3_file* f, int flags)
{
    const int rc = realMethods(f)->xSync(realFile(f), flags);
    if (rc != SQLITE_OK) {
        int error = errno;
        realMethods(f)->xFileControl(realFile(f), SQLITE_FCNTL_LAST_ERRNO, &error);
        if (error == ENOSPC || error == EDQUOT) lastCreationNoSpace = error;
    }
    return rc;
}
int watchingFileSize(sqlite3_file* f, sqlite3_int64* size) { return realMethods(f)->xFileSize(realFile(f), size); }
int watchingLock(sqlite3_file* f, int level) { return realMethods(f)->xLock(realFile(f), level); }
int watchingUnlock(sqlite3_file* f, int level) { return realMethods(f)->xUnlock(realFile(f), level); }
int watchingCheckReserved(sqlite3_file* f, int* out) { return realMethods(f)->xCheckReservedLock(realFile(f), out); }
int watchingControl(sqlite3_file* f, int op, void* arg) { return realMethods(f)->xFileControl(realFile(f), op, arg); }
int watchingSectorSize(sqlite3_file* f) { return realMethods(f)->xSectorSize(realFile(f)); }
int watchingCharacteristics(sqlite3_file* f) { return realMethods(f)->xDeviceCharacteristics(realFile(f)); }
int watchingShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return realMethods(f)->iVersion >= 2 ? realMethods(f)->xShmMap(realFile(f), region, size, extend, out)
                                         : SQLITE_IOERR_SHMMAP;
}
int watchingShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realMethods(f)->iVersion >= 2 ? realMethods(f)->xShmLock(realFile(f), offset, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void watchingShmBarrier(sqlite3_file* f)
{
    if (realMethods(f)->iVersion >= 2) realMethods(f)->xShmBarrier(realFile(f));
}
int watchingShmUnmap(sqlite3_file* f, int remove)
{
    return realMethods(f)->iVersion >= 2 ? realMethods(f)->xShmUnmap(realFile(f), remove) : SQLITE_OK;
}
int watchingFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    if (realMethods(f)->iVersion >= 3) return realMethods(f)->xFetch(realFile(f), offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}
int watchingUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return realMethods(f)->iVersion >= 3 ? realMethods(f)->xUnfetch(realFile(f), offset, page) : SQLITE_OK;
}

// A journal (or write-ahead log) this process has just made: given the
// database's group and permissions, as the write queue's line file is. SQLite
// makes it with the database's permissions but in the group of the user who
// saves: in a folder without the set-group bit, a save killed in the program
// of a user whose primary group is another left a journal that no other
// member could open, and every workstation failed to open the database until
// that user read it again. Only a file of the user's own and a group the user
// belongs to can be given; otherwise it stays as SQLite made it.
void shareAsDatabase(const char* database, const char* journal)
{
    struct stat db {}, made {};
    if (!database || !*database || ::stat(database, &db) != 0 || ::stat(journal, &made) != 0) return;
    if (made.st_gid != db.st_gid && ::chown(journal, uid_t(-1), db.st_gid) != 0) return;
    const mode_t mode = (db.st_mode & 0666) | S_IRUSR | S_IWUSR;
    if ((made.st_mode & 07777) != mode && ::chmod(journal, mode) != 0) {}
}

// An empty journal this user may not open, in the way of a save's new one:
// removed. It holds no save (SQLite writes a journal's first bytes before it
// touches the file, and a read passes an empty one over); its program was
// killed in the moment between SQLite making it and giving it the database's
// group and permissions (shareAsDatabase), and it stood in every other
// user's way until its owner saved again. A save makes its journal holding
// the file's RESERVED lock, so no other workstation is making one meanwhile.
bool removeEmptyJournal(const char* journal)
{
    struct stat st {};
    return ::lstat(journal, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && ::unlink(journal) == 0;
}

int watchingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(watchedVfs->szOsFile));
    if (!real) return SQLITE_NOMEM;
    std::memset(real, 0, size_t(watchedVfs->szOsFile));
    int rc = watchedVfs->xOpen(watchedVfs, name, real, flags, outFlags);
    const bool newJournal = name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) &&
                            (flags & SQLITE_OPEN_READWRITE);
    const bool refused = rc != SQLITE_OK || !real->pMethods || (outFlags && (*outFlags & SQLITE_OPEN_READONLY));
    if (newJournal && refused) {
        if (real->pMethods) real->pMethods->xClose(real);
        std::memset(real, 0, size_t(watchedVfs->szOsFile));
        if (removeEmptyJournal(name)) rc = watchedVfs->xOpen(watchedVfs, name, real, flags, outFlags);
        else if (rc == SQLITE_OK) rc = SQLITE_CANTOPEN;
    }
    if (rc != SQLITE_OK || !real->pMethods) {
        if (real->pMethods) real->pMethods->xClose(real);
        sqlite3_free(real);
        f->pMethods = nullptr;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    reinterpret_cast<WatchingFile*>(f)->real = real;
    f->pMethods = &watchingMethods;
    // Made empty: a program killed before this leaves an empty journal, which
    // is no save's and is passed over.
    if (name && (flags & SQLITE_OPEN_CREATE) && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)))
        shareAsDatabase(sqlite3_filename_database(name), name);
    return SQLITE_OK;
}
// A journal already gone when its save ends it: the save's pages are in the
// file, synced, and all the removal was for is done. Only something outside
// the save can have taken it (a connection of another program still on a file
// renamed away, which takes the journal by its name); a save told failed then
// would be saved again by the clerk, twice.
int watchingDelete(sqlite3_vfs*, const char* n, int dirSync) {
    const int rc = watchedVfs->xDelete(watchedVfs, n, dirSync);
    if (rc == SQLITE_IOERR_DELETE_NOENT && n) {
        const std::string_view name(n);
        if (name.size() > 8 && name.substr(name.size() - 8) == "-journal") return SQLITE_OK;
    }
    return rc;
}
int watchingAccess(sqlite3_vfs*, const char* n, int flags, int* out) { return watchedVfs->xAccess(watchedVfs, n, flags, out); }
int watchingFullPathname(sqlite3_vfs*, const char* n, int size, char* out)
{
    return watchedVfs->xFullPathname(watchedVfs, n, size, out);
}
void* watchingDlOpen(sqlite3_vfs*, const char* n) { return watchedVfs->xDlOpen(watchedVfs, n); }
void watchingDlError(sqlite3_vfs*, int n, char* out) { watchedVfs->xDlError(watchedVfs, n, out); }
void (*watchingDlSym(sqlite3_vfs*, void* h, const char* n))(void) { return watchedVfs->xDlSym(watchedVfs, h, n); }
void watchingDlClose(sqlite3_vfs*, void* h) { watchedVfs->xDlClose(watchedVfs, h); }
int watchingRandomness(sqlite3_vfs*, int n, char* out) { return watchedVfs->xRandomness(watchedVfs, n, out); }
int watchingSleep(sqlite3_vfs*, int us) { return watchedVfs->xSleep(watchedVfs, us); }
int watchingCurrentTime(sqlite3_vfs*, double* t) { return watchedVfs->xCurrentTime(watchedVfs, t); }
int watchingLastError(sqlite3_vfs*, int n, char* out) { return watchedVfs->xGetLastError(watchedVfs, n, out); }
int watchingCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return watchedVfs->xCurrentTimeInt64(watchedVfs, t); }

void watchSyncs()
{
    watchedVfs = sqlite3_vfs_find(nullptr);
    if (!watchedVfs || watchedVfs->iVersion < 2) return;
    watchingMethods = sqlite3_io_methods{3, watchingClose, watchingRead, watchingWrite, watchingTruncate, watchingSync,
                                         watchingFileSize, watchingLock, watchingUnlock, watchingCheckReserved,
                                         watchingControl, watchingSectorSize, watchingCharacteristics, watchingShmMap,
                                         watchingShmLock, watchingShmBarrier, watchingShmUnmap, watchingFetch,
                                         watchingUnfetch};
    watchingVfs = sqlite3_vfs{2, int(sizeof(WatchingFile)), watchedVfs->mxPathname, nullptr, "dravonik-watch",
                              nullptr, watchingOpen, watchingDelete, watchingAccess, watchingFullPathname,
                              watchingDlOpen, watchingDlError, watchingDlSym, watchingDlClose, watchingRandomness,
                              watchingSleep, watchingCurrentTime, watchingLastError, watchingCurrentTimeInt64,
                              nullptr, nullptr, nullptr};
    sqlite3_vfs_register(&watchingVfs, 1);
}

}  // namespace

void watchFileCreation()
{
    static const bool watched = [] {
        watchSyncs();
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall || !vfs->xGetSystemCall) return false;
        unwatchedOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        if (!unwatchedOpen) return false;
        return vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&watchedOpen)) == SQLITE_OK;
    }();
    (void)watched;
}

}  // namespace db::detail
