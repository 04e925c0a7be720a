#pragma once
// Set by the two-desk support when a test executable links it: the main asks
// it first whether this process was started as desk B (another workstation),
// and if so runs that and ends with its exit code (-1: not desk B).
extern int (*testDeskBRunner)();

// The environment variable a test's child process (desk B) finds the full name
// of the test that started it in ("Suite.Name"): the child records that test
// as a reader of the clock when it read the clock itself.
inline constexpr const char* kStartingTestVariable = "DRAVONIK_STARTING_TEST";
