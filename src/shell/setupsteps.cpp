/*
 * Copies the build's update tree into the program folder, adding only what is not there yet, and
 * gives that folder's address as a file URL.
 */
#include "shell/setupsteps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/apperror.h"

namespace shell {

QStringList addShellSetupSteps(const QString& programFolder, const QString& updateSource) {
    if (!QFileInfo(updateSource).isDir())
        throw AppError(err::PathNotFound, QStringLiteral("Güncelleme klasörü bulunamadı: ") + updateSource);
    const QDir source(updateSource);
    const QDir target(QDir(programFolder).filePath(QStringLiteral("update")));
    QStringList done;
    QDirIterator it(updateSource, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = source.relativeFilePath(from);
        const QString to = target.filePath(rel);
        // A file already there is kept even when the source differs; QFile::copy does not
        // overwrite, so without this check a second run would end in the throw below.
        if (QFileInfo::exists(to)) continue;
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            throw AppError(err::PathFileAccess, QStringLiteral("Kopyalanamadı: ") + to);
        done << QStringLiteral("update/%1 kopyalandı.").arg(rel);
    }
    return done;
}

QString updateBaseUrlFor(const QString& programFolder) {
    // The closing slash makes a relative name resolve inside update/ rather than in place of it.
    return QUrl::fromLocalFile(QDir(programFolder).absoluteFilePath(QStringLiteral("update")) + u'/').toString();
}

}  // namespace shell
