#pragma once
// Set by the two-desk support when a test executable links it: the main asks
// it first whether this process was started as desk B (another workstation),
// and if so runs that and ends with its exit code (-1: not desk B).
extern int (*testDeskBRunner)();

