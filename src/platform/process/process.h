#pragma once
// Starting other programs: tools the user works with (detached) and helpers
// whose result we wait for (document conversion, printing).
//
// A program is named by a path (it must be an executable file there) or by a
// bare name, looked up in the given folders first and then on PATH. A program
// that cannot be found throws AppError err::ExternalProgramMissing with a
// Turkish text naming it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/apperror.h"

namespace process {

// The memory allocator keeps what the program frees for its next action: a
// save or list allocates and frees some megabytes each time, and memory handed
// back to the system at once comes back as fresh page faults at the next one
// (about a tenth of a one-cell shipment save's CPU). Up to 64 MB freed stays with the
// process; blocks below 16 MB come from its heap. Called once, first thing.
void keepFreedMemory();

// The full path of the program, or empty when there is none. A name with a
// '/' is taken as a path; a bare name is looked for in firstFolders, then on PATH.
QString findProgram(const QString& name, const QStringList& firstFolders = {});

// Starts the program and returns at once; the program runs on after ours.
// workingDir empty: ours. Throws err::ExternalProgramMissing when it is not
// found, err::PathFileAccess when it is found but cannot be started.
void startDetached(const QString& program, const QStringList& args = {}, const QString& workingDir = {},
                   const QStringList& firstFolders = {});

struct Result {
    int exitCode = -1;
    QByteArray output;        // standard output
    QByteArray errorOutput;   // standard error
    bool timedOut = false;    // stopped (killed) after the time limit
    bool crashed = false;
    bool ok() const { return !timedOut && !crashed && exitCode == 0; }
};

// Runs the program and waits up to timeoutMs for it to end (a program still
// running then is killed and reported as timed out; a negative timeoutMs waits
// without limit). The wait blocks: no events are handled meanwhile. Throws as
// startDetached does when it cannot be found or started.
Result run(const QString& program, const QStringList& args, int timeoutMs, const QString& workingDir = {});

} // namespace process
