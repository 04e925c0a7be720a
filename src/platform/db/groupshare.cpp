/*
 * Derives a path's mode from its owner bits alone and applies it, singly or over a whole tree,
 * where single failures are passed over.
 */
#include "groupshare.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace db {

bool shareWithGroup(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat looks at the link itself; chmod would follow it and change the target, perhaps outside
    // the folder.
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    const mode_t owner = st.st_mode & S_IRWXU;
    mode_t mode = owner | S_IRGRP | S_IWGRP;
    if (S_ISDIR(st.st_mode))
        mode |= S_IXGRP | S_ISGID;
    else if (owner & S_IXUSR)
        mode |= S_IXGRP;
    if ((st.st_mode & 07777) == mode) return true;
    return ::chmod(name.constData(), mode) == 0;
}

void shareTreeWithGroup(const QString& folder) {
    shareWithGroup(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) shareWithGroup(it.next());
}

}  // namespace db
