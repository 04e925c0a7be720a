/*
 * Writes test files, sets their age and lists a folder's state. The two writers use ASSERT macros,
 * which is why they return nothing: a failure leaves the helper at once but not its caller, and
 * the test goes on.
 */
#include "support/platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testfiles {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

void writeAged(const QString& path, const QByteArray& bytes, qint64 secondsAgo)
{
    write(path, bytes);
    // Zero keeps the file system's own time untouched.
    if (secondsAgo == 0) return;
    const QDateTime made = QFileInfo(path).lastModified();
    QFile f(path);
    // Setting a time needs an open file; ReadWrite opens it without truncating what was just
    // written.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.setFileTime(made.addSecs(-secondsAgo), QFileDevice::FileModificationTime)) << path.toStdString();
}

QStringList snapshot(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << QStringLiteral("%1 %2 %3")
                   .arg(QDir(dir).relativeFilePath(fi.filePath()))
                   .arg(fi.isDir() ? -1 : fi.size())
                   .arg(fi.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, so two listings could differ without this.
    out.sort();
    return out;
}

}  // namespace testfiles
