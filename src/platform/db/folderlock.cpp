#include "platform/db/folderlock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <set>

#include "platform/db/db.h"

namespace db {

namespace {

// The byte SQLite's writers contend for first (its pending byte).
constexpr off_t kLockByte = 0x40000000;

QString unescapeMountField(QString s)
{
    // mountinfo writes blanks, tabs, new lines and backslashes as octal escapes.
    s.replace(QLatin1String("\\040"), QLatin1String(" "));
    s.replace(QLatin1String("\\011"), QLatin1String("\t"));
    s.replace(QLatin1String("\\012"), QLatin1String("\n"));
    s.replace(QLatin1String("\\134"), QLatin1String("\\"));
    return s;
}

bool underMount(const QString& path, const QString& mountPoint)
{
    if (mountPoint == QLatin1String("/")) return true;
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

struct flock writeLock()
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kLockByte;
    l.l_len = 1;
    return l;
}

std::set<QString>& refusedFolders()
{
    static std::set<QString> folders;
    return folders;
}

QString cleanFolder(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

}  // namespace

QString localOnlyLockMount(const QString& mountinfo, const QString& path)
{
    const QString target = QDir::cleanPath(path);
    QString bestPoint, bestType, bestOptions;
    for (const QString& line : mountinfo.split(u'\n', Qt::SkipEmptyParts)) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        const int dash = int(f.indexOf(QStringLiteral("-")));
        if (dash < 6 || dash + 1 >= f.size()) continue;
        const QString point = unescapeMountField(f[4]);
        if (!underMount(target, point) || point.size() < bestPoint.size()) continue;
        bestPoint = point;
        bestType = dash + 1 < f.size() ? f[dash + 1] : QString();
        bestOptions = f[5] + u',' + (dash + 3 < f.size() ? f[dash + 3] : QString());
    }
    if (bestPoint.isEmpty()) return {};
    const QStringList options = bestOptions.split(u',', Qt::SkipEmptyParts);
    const QString type = bestType.toLower();
    if ((type == QLatin1String("cifs") || type == QLatin1String("smb3") || type == QLatin1String("smbfs"))
        && options.contains(QStringLiteral("nobrl")))
        return QStringLiteral("%1 paylaşımı \"nobrl\" ile bağlanmış").arg(bestPoint);
    if (type.startsWith(QLatin1String("nfs"))) {
        for (const char* o : {"nolock", "local_lock=all", "local_lock=posix"})
            if (options.contains(QLatin1String(o)))
                return QStringLiteral("%1 paylaşımı \"%2\" ile bağlanmış").arg(bestPoint, QLatin1String(o));
    }
    return {};
}

FolderLockCheck checkFolderLocks(const QString& folder)
{
    FolderLockCheck out;
    const QString dir = cleanFolder(folder);
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (mounts.open(QIODevice::ReadOnly)) {
        const QString canonical = QFileInfo(dir).canonicalFilePath();
        out.reason = localOnlyLockMount(QString::fromUtf8(mounts.readAll()), canonical.isEmpty() ? dir : canonical);
        if (!out.reason.isEmpty()) {
            out.locks = false;
            return out;
        }
    }

    const QByteArray scratch = QFile::encodeName(
        QDir(dir).filePath(QStringLiteral(".kilit-denetimi-%1-%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'))));
    const int first = ::open(scratch.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (first < 0) return out;
    const int second = ::open(scratch.constData(), O_RDWR | O_CLOEXEC);
    struct flock held = writeLock();
    if (second >= 0 && ::fcntl(first, F_OFD_SETLK, &held) == 0) {
        // Both kinds of request from another open must be refused while it is held.
        struct flock again = writeLock();
        const bool tiedRefused = ::fcntl(second, F_OFD_SETLK, &again) != 0 && (errno == EAGAIN || errno == EACCES);
        struct flock sqlites = writeLock();
        const bool processRefused = ::fcntl(second, F_SETLK, &sqlites) != 0 && (errno == EAGAIN || errno == EACCES);
        if (!tiedRefused || !processRefused) {
            out.locks = false;
            out.reason = QStringLiteral("dosya kilitleri birbirini dışlamıyor");
        }
    } else if (second >= 0 && errno == ENOLCK) {
        out.locks = false;
        out.reason = QStringLiteral("dosya kilidi alınamıyor");
    }
    if (second >= 0) ::close(second);
    ::close(first);
    ::unlink(scratch.constData());
    return out;
}

void refuseWritesIn(const QString& folder)
{
    refusedFolders().insert(cleanFolder(folder));
    Connection::closeAll();
}

void allowWritesIn(const QString& folder)
{
    if (refusedFolders().erase(cleanFolder(folder))) Connection::closeAll();
}

bool writesRefused(const QString& path)
{
    if (refusedFolders().empty()) return false;
    const QString file = cleanFolder(path);
    for (const QString& folder : refusedFolders())
        if (file.startsWith(folder + u'/')) return true;
    return false;
}

}  // namespace db
