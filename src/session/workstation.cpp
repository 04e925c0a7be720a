/*
 * Builds, compares and shortens the text that marks a login's machine. The id is recognised as the
 * last word when it has 32 hexadecimal digits, so a host name alone is never cut.
 */
#include "session/workstation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace session {

namespace {

// A machine id: 32 hexadecimal digits.
bool isMachineId(const QString& s)
{
    static const QRegularExpression id(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return id.match(s).hasMatch();
}

// The machine id a stored workstation ends with, "" when none.
QString machineIdOf(const QString& stored)
{
    const QString s = stored.trimmed();
    const QString last = s.section(QLatin1Char(' '), -1);
    return isMachineId(last) ? last : QString();
}

}  // namespace

QString WorkstationId()
{
    QString id;
    QFile f(QStringLiteral("/etc/machine-id"));
    if (f.open(QIODevice::ReadOnly)) id = QString::fromLatin1(f.readLine()).trimmed();
    const QString host = QSysInfo::machineHostName().trimmed();
    // Text of another form gives way to the host name and is used only when there is none.
    if (!isMachineId(id)) return host.isEmpty() ? id : host;
    return host.isEmpty() ? id : host + QLatin1Char(' ') + id;
}

bool SameWorkstation(const QString& stored, const QString& current)
{
    if (stored.trimmed() == current.trimmed()) return true;
    const QString id = machineIdOf(current);
    // Only a stored bare id matches here: "PC1 <id>" and "PC2 <id>" stay different although the id
    // is the same.
    return !id.isEmpty() && stored.trimmed() == id;
}

QString WorkstationName(const QString& stored)
{
    const QString s = stored.trimmed();
    const QString id = machineIdOf(s);
    if (id.isEmpty()) return s;
    return s.left(s.size() - id.size()).trimmed();
}

}  // namespace session
