#pragma once
// The file calls of the process counted, for tests that kill a save at each one
// in turn: once armed with n, the n-th call that opens, writes, syncs, truncates,
// renames or removes a file (the program's, Qt's and SQLite's alike) kills the
// process with SIGKILL before it is made. Unarmed, every call goes through.
// (One object interposes every call, so that each test executable has one
// definition of each whatever it links.)
#include <string>
#include <vector>

namespace filecalls {

void killAt(int n);

// A full disk as the C library reports it (errno ENOSPC), for SQLite's own VFS
// to meet: the creation of a file whose name ends in "-journal", or every sync;
// or for a file copy: every write to a file (not to the standard streams).
enum class NoSpace { Nowhere, JournalCreation, Sync, Write };
void failWithNoSpace(NoSpace where);
void disarm();
// The calls counted since the last killAt.
int counted();

// The syncs and renames of files, noted in their order from startNoting to
// stopNoting (whatever eatmydata makes of the syncs afterwards): a test tells
// that a file's bytes were synced before a rename put it in its place. A sync
// (fsync, fdatasync) notes the file it syncs, a rename the file it moves
// (both paths resolved, links and "." taken out) and its new name as given.
struct Noted {
    enum Call { Sync, Rename } call;
    std::string path, to;
};
void startNoting();
std::vector<Noted> stopNoting();

}  // namespace filecalls
