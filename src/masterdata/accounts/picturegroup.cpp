#include "masterdata/accounts/picturegroup.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/groupshare.h"

namespace masterdata {

bool takeFolderGroup(const QString& file, const QString& folder)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat dir {}, made {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || ::lstat(path.constData(), &made) != 0 ||
        S_ISLNK(made.st_mode))
        return false;
    // Only a group the user belongs to can be given; otherwise the file keeps its own.
    const bool given = made.st_gid == dir.st_gid || ::chown(path.constData(), uid_t(-1), dir.st_gid) == 0;
    db::shareWithGroup(file);
    return given;
}

}  // namespace masterdata
