/*
 * Puts a new file in the place of an old one as part of a save, using renames inside one folder.
 * The constructor does the slow copying before the transaction; addTo then hands placing, undoing
 * and the final clean-up to the SaveUnit as callbacks. Those callbacks hold a pointer to this
 * object, so it must outlive the unit's run. The members scratch_, aside_ and placed_ record how
 * far the swap has come, and the undo and the destructor go by them.
 */
#include "company/replacedfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "company/saveunit.h"
#include "company/store_files.h"
#include "platform/apperror.h"
#include "platform/db/groupshare.h"

namespace company {

namespace {
// Unlike QFile::rename, this replaces an existing target.
bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A used-up quota counts as a full disk, since freeing space helps there too.
bool noSpace(int error) { return error == ENOSPC || error == EDQUOT; }

// Copies `source` to the new file `target` and syncs it, so that the row that
// will name it never stands before its bytes. A full disk is error 61 (the
// user can free space and save again), anything else 75; a part written is removed.
void copyNew(const QString& source, const QString& target, const QString& what)
{
    const QString failed = what + QStringLiteral(" kopyalanamadı: %1 -> %2").arg(source, target);
    const auto fail = [&](int error) {
        if (noSpace(error)) throw AppError(err::DiskFull, QStringLiteral("Disk dolu: ") + failed);
        throw AppError(err::PathFileAccess, failed + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error))));
    };
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail(errno);
    // O_EXCL makes the open fail if the name exists, so no other file is overwritten.
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    if (out < 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        ::close(in);
        fail(error);
    }
    int error = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        // A write may take fewer bytes than asked: if 40000 of 65536 go out, the next round writes
        // the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) error = errno;
            else done += w;
        }
        if (error) break;
    }
    // A network file system may report the want of space only here.
    if (!error && ::fdatasync(out) != 0) error = errno;
    // Closing can report a late write error; an error found earlier is kept.
    if (::close(out) != 0 && !error) error = errno;
    ::close(in);
    if (error) {
        QFile::remove(target);
        fail(error);
    }
}
}  // namespace

ReplacedFile::ReplacedFile(const QString& source, const QString& folder, const QString& label, const QString& what)
    : folder_(folder), label_(label), what_(what)
{
    if (source.isEmpty()) return;
    if (!QFileInfo(source).isFile())
        throw AppError(err::FileNotFound, QStringLiteral("Resim dosyası bulunamadı: ") + source);
    QDir().mkpath(folder);
    const QString scratch = scratchName(QStringLiteral("yeni"));
    copyNew(source, scratch, what_);
    scratch_ = scratch;
    // The group sharing the folder reads and writes it, whatever the umask.
    db::shareWithGroup(scratch_);
}

ReplacedFile::~ReplacedFile()
{
    // Also covers a failed save, because undo() moves the copy back to its scratch name and clears
    // placed_.
    if (!placed_ && !scratch_.isEmpty()) QFile::remove(scratch_);
}

// Call only when chosen() is true: without a copy, place() has nothing to rename and throws.
void ReplacedFile::addTo(SaveUnit& unit, std::function<QString()> target)
{
    unit.fileStep([this, target = std::move(target)] { place(target()); }, [this] { undo(); });
    unit.afterCommit([this] { committed(); });
}

// Leaves the folder as it was when it throws, because SaveUnit undoes completed steps only. The
// old file may differ in case, such as 12.JPG giving way to 12.jpg, so older_ keeps its own
// spelling for the way back.
void ReplacedFile::place(const QString& target)
{
    target_ = target;
    older_ = findFile(folder_, QFileInfo(target).fileName());
    if (!older_.isEmpty()) {
        aside_ = scratchName(QStringLiteral("eski"));
        if (!renameFile(older_, aside_)) {
            aside_.clear();
            throw AppError(err::PathFileAccess, what_ + QStringLiteral(" yerine konamadı: ") + target);
        }
    }
    if (!renameFile(scratch_, target_)) {
        if (!aside_.isEmpty()) renameFile(aside_, older_);
        aside_.clear();
        throw AppError(err::PathFileAccess, what_ + QStringLiteral(" yerine konamadı: ") + target);
    }
    placed_ = true;
}

void ReplacedFile::undo()
{
    if (!placed_) return;
    // The new file has to leave the place first. The other way round, the old file would overwrite
    // it, then be moved to the scratch name and be deleted by the destructor.
    renameFile(target_, scratch_);
    placed_ = false;
    if (!aside_.isEmpty()) renameFile(aside_, older_);
    aside_.clear();
}

// From here the old file cannot be brought back, so this runs after the commit and not in the file
// step.
void ReplacedFile::committed()
{
    if (!aside_.isEmpty()) QFile::remove(aside_);
}

// Staying in the target folder keeps the renames within one file system. The process id and eight
// random hex digits keep saves running side by side apart.
QString ReplacedFile::scratchName(const QString& kind) const
{
    return QDir(folder_).filePath(QStringLiteral(".%1.%2-%3-%4")
                                      .arg(label_, kind)
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
}

}  // namespace company
