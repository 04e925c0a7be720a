#pragma once
// File-system helpers of the tests.
#include <QString>
#include <QStringList>

namespace testfiles {

// Every entry under a folder, sorted, as "relative/path size mtime" (folders
// with size -1): two snapshots differ when anything was added, removed or
// rewritten.
QStringList snapshot(const QString& dir);

}  // namespace testfiles
