#pragma once
// Runs a child at each file call in turn: the test executable is started again
// with a gtest filter and the role in DRAVONIK_KILLLOOP_ROLE, the call number
// in DRAVONIK_KILLLOOP_AT and the given argument last; the child arms
// filecalls::killAt with that number around the work to be killed and says
// "@done" when the work ended before the call came. After each child the check
// runs (the state as the next start finds it). Returns the number of calls
// killed at; fails the test when a child ends otherwise.
#include <QString>
#include <functional>

namespace killloop {

int killAtEveryCall(const char* filter, const char* role, const QString& argument,
                    const std::function<void(int call)>& check, int maxCalls = 2000);

// In the child: whether this process is the child of `role`, and its call number.
bool isChild(const char* role);
int callNumber();
// Said by the child when its work ended before the call came.
void sayDone();

}  // namespace killloop
