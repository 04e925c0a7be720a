#pragma once
// An office may share one program folder among the users of a group: a file
// the program makes there must be readable and writable by the group whatever
// the umask and whatever mode the call that made it chose (SQLite makes its
// files 0644, a copy takes its source's mode), and closed to everyone else.
#include <QString>

namespace db {

// A file: the owner's bits kept, the group given read and write (and execute
// where the owner has it), others nothing. A folder: the owner's bits kept, the
// group given everything and the set-group bit, so that what anyone makes in it
// keeps the folder's group; others nothing. False when the mode could not be
// set (the path is missing or another user's); a symbolic link is left alone.
bool shareWithGroup(const QString& path);

// shareWithGroup on a folder and everything under it.
void shareTreeWithGroup(const QString& folder);

}  // namespace db
