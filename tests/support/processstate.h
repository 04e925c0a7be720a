#pragma once
// The process-wide state of the shared procedures (session, posting record,
// number patterns, SQL fragments, view prefix) back to a program's start, so
// that no test inherits what an earlier one left.
void resetProcessState();
