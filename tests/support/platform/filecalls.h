#pragma once
// The file calls of the process counted, for tests that kill a save at each one
// in turn: once armed with n, the n-th call that opens, writes, syncs, truncates,
// renames or removes a file (the program's, Qt's and SQLite's alike) kills the
// process with SIGKILL before it is made. Unarmed, every call goes through.
// (One object interposes every call, so that each test executable has one
// definition of each whatever it links.)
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

}  // namespace filecalls
