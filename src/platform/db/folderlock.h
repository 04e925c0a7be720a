#pragma once
// Whether the workstations sharing a program folder shut each other out while
// one writes. SQLite keeps two writers apart only with byte-range locks; a
// share mounted so that they stay on each computer (CIFS "nobrl", NFS "nolock"
// or "local_lock=all"/"posix") or a file system whose locks do nothing lets two
// workstations write at once, and the company file is corrupted without a word.
#include <QString>

namespace db {

struct FolderLockCheck {
    bool locks = true;
    QString reason;   // why not, for the message (empty when it locks)
};

// Checked before a session writes: the folder's mount must not keep its locks
// on this computer, and a lock taken on a scratch file in the folder through
// one open of it must refuse a second open its write lock (SQLite's kind and
// the kind tied to the open file, which another process would meet). The
// scratch file is removed after. A folder where no file can be made is reported
// as locking: writes there fail on their own.
FolderLockCheck checkFolderLocks(const QString& folder);

// The reason the mount that holds `path` keeps its locks on this computer, read
// from the text of /proc/self/mountinfo; empty when it does not (or when the
// mount is not found).
QString localOnlyLockMount(const QString& mountinfo, const QString& path);

// Files in a refused folder are opened for reading only: every connection opened
// on them afterwards refuses writes (SQLite's query_only) and a kept connection
// already open is closed so that it reopens so. Writes then fail as on a
// read-only file, naming it.
void refuseWritesIn(const QString& folder);
void allowWritesIn(const QString& folder);
bool writesRefused(const QString& path);

}  // namespace db
