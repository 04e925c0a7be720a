#include "session/workstation.h"

#include <QFile>
#include <QSysInfo>

namespace session {

QString WorkstationId()
{
    QFile f(QStringLiteral("/etc/machine-id"));
    if (f.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromLatin1(f.readLine()).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return QSysInfo::machineHostName();
}

}  // namespace session
