#pragma once
// The processes a test starts (another workstation, a killed save's child, the
// spreadsheet program, python's workbook reader, localedef) are waited for
// until they report: until they end, or say the word the test waits for.
// Never for a time: on a loaded machine any time is too short for some run,
// and a hung child is ended by CTest's time-out of the whole test process,
// which the child does not outlive.
#include <QProcess>

namespace childprocess {

// The process gets SIGKILL when the test's process (the thread that started
// it) ends, so a test ended by CTest's time-out or a crash leaves no child
// holding a company file's locks. Call before start().
void endsWithTest(QProcess& process);

// Waits until the process has ended, however long that takes. False when it
// never started (no such program) or was already gone unwaited.
bool waitForEnd(QProcess& process);

}  // namespace childprocess
