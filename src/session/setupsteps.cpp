/*
 * Puts two files into the program folder, each only when it is missing, and collects one line of
 * text per file made. The program entry comes first, so a failure on the updater leaves it in
 * place and a second run goes straight on to the updater.
 */
#include "session/setupsteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/apperror.h"
#include "platform/fileversion/fileversion.h"

namespace session {

QStringList addSessionSetupSteps(const QString& programFolder, const QString& programPath)
{
    QStringList done;
    const QDir folder(programFolder);

    const QString program = folder.filePath(QStringLiteral("DravonikYD.Exe"));
    // exists() follows a link, so a link whose target is gone reads as missing; isSymLink() still
    // counts it as present.
    if (!QFileInfo(program).exists() && !QFileInfo(program).isSymLink()) {
        // A link keeps the stamp current when the program is rebuilt; a copy
        // where links cannot be made.
        if (!QFile::link(QFileInfo(programPath).absoluteFilePath(), program) && !QFile::copy(programPath, program))
            throw AppError(err::PathFileAccess, QStringLiteral("Program dosyası bağlanamadı: ") + program);
        done << QStringLiteral("DravonikYD.Exe bağlantısı oluşturuldu.");
    }

    const QString updater = folder.filePath(QStringLiteral("onlineupdate.Exe"));
    if (!QFileInfo::exists(updater)) {
        if (!fileversion::writeStampedFile(updater, UpdaterVersion))
            throw AppError(err::PathFileAccess, QStringLiteral("Güncelleme dosyası yazılamadı: ") + updater);
        done << QStringLiteral("onlineupdate.Exe oluşturuldu.");
    }
    return done;
}

}  // namespace session
