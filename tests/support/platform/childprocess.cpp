/*
 * Has the kernel kill a child when the test thread that started it ends, and waits for children
 * without a time limit.
 */
#include "childprocess.h"

#include <csignal>

#include <sys/prctl.h>

namespace childprocess {

void endsWithTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

bool waitForEnd(QProcess& process)
{
    if (process.state() == QProcess::Starting && !process.waitForStarted(-1)) return false;
    return process.waitForFinished(-1);
}

}  // namespace childprocess
