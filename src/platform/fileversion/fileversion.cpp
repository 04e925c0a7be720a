#include "platform/fileversion/fileversion.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace fileversion {

namespace {

// "65535.65535.65535.65535": the longest text a stamp can hold.
constexpr qsizetype MaxVersionLength = 23;
constexpr qint64 ChunkSize = 1 << 20;

// The version that starts at 'from' and ends with a NUL, normalized; empty
// when the bytes there are no version (the marker text used for searching
// also occurs in our programs, followed by a NUL at once).
QString versionAt(const QByteArray& bytes, qsizetype from) {
    const qsizetype end = bytes.indexOf('\0', from);
    if (end < 0 || end - from > MaxVersionLength)
        return {};
    return normalized(QString::fromLatin1(bytes.mid(from, end - from)));
}

} // namespace

QString normalized(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() > 4)
        return {};
    QStringList numbers;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 5)
            return {};
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        const int n = part.toInt();
        if (n > 65535)
            return {};
        numbers << QString::number(n);
    }
    while (numbers.size() < 4)
        numbers << QStringLiteral("0");
    return numbers.join(QLatin1Char('.'));
}

QString read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray marker(Marker);
    // A marker and its version may straddle two chunks: the tail that could
    // hold an unfinished stamp is carried to the front of the buffer before
    // the next chunk is read behind it.
    const qsizetype carry = marker.size() + MaxVersionLength;
    QByteArray buffer(carry + ChunkSize, Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        const qint64 got = file.read(buffer.data() + filled, ChunkSize);
        if (got < 0)
            return {};
        const bool atEnd = got == 0;
        filled += got;
        const QByteArray window = QByteArray::fromRawData(buffer.constData(), filled);
        for (qsizetype at = window.indexOf(marker); at >= 0; at = window.indexOf(marker, at + 1)) {
            const qsizetype versionStart = at + marker.size();
            if (!atEnd && filled - versionStart <= MaxVersionLength)
                break;   // not all of it read yet
            if (const QString v = versionAt(window, versionStart); !v.isEmpty())
                return v;
        }
        if (atEnd)
            return {};
        const qsizetype keep = std::min(carry, filled);
        std::memmove(buffer.data(), buffer.constData() + filled - keep, keep);
        filled = keep;
    }
}

bool writeStampedFile(const QString& path, const QString& version) {
    const QString v = normalized(version);
    if (v.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes =
        QByteArray("DravonikYD\n") + QByteArray(Marker) + v.toLatin1() + QByteArray(1, '\0') + '\n';
    return file.write(bytes) == bytes.size() && file.commit();
}

QString programVersion() {
    constexpr std::size_t offset = sizeof(Marker) - 1;
    const char* version = stamp.text + offset;
    return normalized(QString::fromLatin1(version, qstrnlen(version, sizeof(stamp.text) - offset)));
}

} // namespace fileversion
