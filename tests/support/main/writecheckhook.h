#pragma once
// Set by the write check (tests/support/writecheck.h) where a test executable
// links it: the main installs the check before the tests run, in every
// process that runs tests (not in a process started as desk B, whose work is
// handed over by a test and judged by its own doors).
extern void (*testWriteCheckInstaller)();
