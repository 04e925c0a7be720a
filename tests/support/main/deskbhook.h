#pragma once
// Set by the two-desk support when a test executable links it: the main asks
// it first whether this process was started as desk B (another workstation),
// and if so runs that and ends with its exit code (-1: not desk B).
extern int (*testDeskBRunner)();

// Called by desk B after a piece of work that read the clock: in a run that
// records the tests reading the clock, the work counts for the test that
// handed it over (named in the environment), as the main counts it for a
// process started for that test alone.
void noteDeskBClockRead();
