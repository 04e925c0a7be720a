#pragma once
// The shell's windows join the window registry by code name (the program and
// the test fixtures call this once at start).
namespace shell {
void registerShellWindows();

// What the program does before its main window: every subsystem's windows
// registered by code (session, shell, companies) and ReportError installed as
// the reporter of the error trap. The program and the start-up test call it.
void registerProgramWindows();

// Every subsystem's checks of master records in use (core/references.h), which
// the stores ask without any window: part of registerProgramWindows, and called
// on its own where stores run without windows (test executables, benchmarks).
void registerProgramReferences();

// Part of registerProgramWindows, after ReportError is installed: a failure to
// open or print a workbook (429, 482) shows its stored text and the layer's
// sentence that names the saved file; a job handed to a printer is said.
void tellWhereWorkbooksWent();
}
