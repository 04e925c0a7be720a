// The repair's mark: an open file description lock on the first byte of
// "<database>-onarim", the file's text the name of who repairs. A lock of this
// process's own is known from the list kept here (F_OFD_GETLK reports it too).
#include "platform/db/maintenance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include "platform/apperror.h"

namespace db {

namespace {

QString repairMarkOf(const QString& databasePath) {
    return QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()) + QStringLiteral("-onarim");
}

QMutex& repairMarksMutex() {
    static QMutex m;
    return m;
}
QSet<QString>& repairMarksHere() {
    static QSet<QString> marks;
    return marks;
}
bool repairMarkedHere(const QString& mark) {
    QMutexLocker lock(&repairMarksMutex());
    return repairMarksHere().contains(mark);
}

struct flock repairMarkByte(short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return l;
}

QString repairMarkWho(int fd) {
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? QString::fromUtf8(buffer, int(n)).trimmed() : QString();
}

// The mark file made with the database's group and its group's rights, as
// the write queue's file is: the other users of the folder open it too.
int openRepairMark(const QString& mark, const QString& databasePath) {
    const QByteArray name = QFile::encodeName(mark);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fd;
    struct stat db {}, made {};
    if (::stat(QFile::encodeName(databasePath).constData(), &db) == 0 && ::fstat(fd, &made) == 0) {
        if (made.st_gid != db.st_gid && ::fchown(fd, uid_t(-1), db.st_gid) != 0) {}
        if (::fchmod(fd, (db.st_mode & 0666) | S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) != 0) {}
    }
    return fd;
}

// Whether the open file is still the one of that name.
bool stillNamed(int fd, const QString& mark) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(mark).constData(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

// The mark file opened and locked: its descriptor, -1 when it cannot be
// opened, -2 when another process holds it (its text in repairMarkOther). A file
// another repair removed between the open and the lock is opened again.
thread_local QString repairMarkOther;
int lockedRepairMark(const QString& mark, const QString& databasePath) {
    for (int tries = 0; tries < 8; ++tries) {
        const int fd = openRepairMark(mark, databasePath);
        if (fd < 0) return -1;
        struct flock l = repairMarkByte(F_WRLCK);
        const bool locked = ::fcntl(fd, F_OFD_SETLK, &l) == 0;
        // A file taken away meanwhile (another repair's end, or a leftover
        // mark removed, which locks it for that moment) is no one's mark.
        if (stillNamed(fd, mark)) {
            if (locked) return fd;
            repairMarkOther = repairMarkWho(fd);
            ::close(fd);
            return -2;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace

namespace {
// The mark's name and its bytes, kept for the last file asked of this thread
// (every write transaction asks twice): only a name made from an absolute
// path, which the working folder does not change.
struct MarkName {
    QString database, mark;
    QByteArray encoded;
};
const MarkName& markNameOf(const QString& databasePath) {
    thread_local MarkName last;
    if (!last.database.isEmpty() && last.database == databasePath) return last;
    MarkName made{databasePath, repairMarkOf(databasePath), {}};
    made.encoded = QFile::encodeName(made.mark);
    if (!QDir::isAbsolutePath(databasePath)) made.database.clear();
    last = std::move(made);
    return last;
}
}  // namespace

std::optional<QString> repairUnderWay(const QString& databasePath) {
    const MarkName& name = markNameOf(databasePath);
    if (repairMarkedHere(name.mark)) return std::nullopt;
    const int fd = ::open(name.encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct flock l = repairMarkByte(F_WRLCK);
    std::optional<QString> who;
    if (::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK) who = repairMarkWho(fd);
    ::close(fd);
    return who;
}

namespace {
// "X tarafından onarılıyor", or where the repair gave no name, where it runs.
QString repairedBy(const QString& who) {
    return who.isEmpty() ? QStringLiteral("başka bir iş istasyonunda onarılıyor")
                         : QStringLiteral("%1 tarafından onarılıyor").arg(who);
}
// What to do when a repair does not end (its program stopped or left open).
const QString kRepairNeverEnds =
    QStringLiteral("Onarım uzun süre bitmezse onarımı yapan iş istasyonunda programın açık olup olmadığına "
                   "bakınız: o program kapatılınca (ya da o bilgisayar kapatılınca) onarım sona erer, yarıda "
                   "kalan onarım dosyada bir şey değiştirmez.");
}  // namespace

QString repairUnderWayText(const QString& databasePath, const QString& who) {
    return QStringLiteral("Veritabanı şu anda %1: %2\n"
                          "Onarım sürerken bu veritabanına kayıt yapılamaz; değişiklik yazılmadı. "
                          "Onarım bitince tekrar deneyiniz. %3")
        .arg(repairedBy(who), QDir::toNativeSeparators(databasePath), kRepairNeverEnds);
}

QString repairUnderWayReadText(const QString& databasePath, const QString& who) {
    return QStringLiteral("Veritabanı şu anda %1: %2\n"
                          "Onarılan kopya dosyaya yazılırken veritabanı okunamaz; bilgiler okunamadı. "
                          "Onarım bitince tekrar deneyiniz. %3")
        .arg(repairedBy(who), QDir::toNativeSeparators(databasePath), kRepairNeverEnds);
}

QString repairUnderWayLoginText(const QString& who) {
    return QStringLiteral("Veritabanı şu anda %1; onarım sürerken programa giriş yapılamaz.\n"
                          "Onarım bitince tekrar giriş yapınız. %2")
        .arg(repairedBy(who), kRepairNeverEnds);
}

bool removeLeftoverRepairMark(const QString& databasePath) {
    const QString mark = repairMarkOf(databasePath);
    if (repairMarkedHere(mark)) return false;
    const int fd = ::open(QFile::encodeName(mark).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // Held for the moment of the removal: a repair that opened the file
    // meanwhile finds it locked and then gone, and makes its own.
    struct flock l = repairMarkByte(F_WRLCK);
    bool removed = false;
    if (::fcntl(fd, F_OFD_SETLK, &l) == 0 && stillNamed(fd, mark))
        removed = ::unlink(QFile::encodeName(mark).constData()) == 0;
    ::close(fd);
    return removed;
}

void refuseWhileRepaired(const QString& databasePath) {
    if (const auto who = repairUnderWay(databasePath))
        throw AppError(err::RecordLocked, repairUnderWayText(databasePath, *who));
}

RepairMark::RepairMark(const QStringList& databasePaths, const QString& who) {
    try {
        for (const QString& path : databasePaths) {
            const QString mark = repairMarkOf(path);
            if (std::any_of(files_.begin(), files_.end(), [&](const Held& h) { return h.markPath == mark; }))
                continue;
            const int fd = lockedRepairMark(mark, path);
            if (fd == -2) throw AppError(err::RecordLocked, repairUnderWayText(path, repairMarkOther));
            if (fd < 0)
                throw AppError(err::PathFileAccess,
                               QStringLiteral("Onarım işareti dosyası açılamadı: %1").arg(QDir::toNativeSeparators(mark)));
            files_.push_back({path, mark, fd});
            const QByteArray text = who.toUtf8();
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), size_t(text.size()), 0) < 0) {}
            QMutexLocker lock(&repairMarksMutex());
            repairMarksHere().insert(mark);
        }
    } catch (...) {
        release();
        throw;
    }
}

RepairMark::~RepairMark() { release(); }

void RepairMark::release() {
    for (const Held& h : files_) {
        {
            QMutexLocker lock(&repairMarksMutex());
            repairMarksHere().remove(h.markPath);
        }
        // Gone before the lock goes: a look meanwhile finds no file, or a lock.
        ::unlink(QFile::encodeName(h.markPath).constData());
        ::close(h.fd);
    }
    files_.clear();
}

}  // namespace db
