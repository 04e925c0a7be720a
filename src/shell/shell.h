#pragma once
// The shell's windows join the window registry by code name (the program and
// the test fixtures call this once at start).
namespace shell {
void registerShellWindows();
}
