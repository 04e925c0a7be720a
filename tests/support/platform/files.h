#pragma once
// File-system helpers of the tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testfiles {

// Every entry under a folder, sorted, as "relative/path size mtime" (folders
// with size -1): two snapshots differ when anything was added, removed or
// rewritten.
QStringList snapshot(const QString& dir);

// Writes bytes as the whole content of a file; a failure fails the test.
void write(const QString& path, const QByteArray& bytes);
// Writes the file, then sets its modification time `secondsAgo` before the
// time the file system gave it: its age by the folder's clock, which the
// program ages files by, whatever this process's clock says.
void writeAged(const QString& path, const QByteArray& bytes, qint64 secondsAgo);

}  // namespace testfiles
