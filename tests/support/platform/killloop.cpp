#include "killloop.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

#include <gtest/gtest.h>

namespace killloop {

namespace {
const char* const RoleVariable = "DRAVONIK_KILLLOOP_ROLE";
const char* const AtVariable = "DRAVONIK_KILLLOOP_AT";
}  // namespace

bool isChild(const char* role) { return qEnvironmentVariable(RoleVariable) == QLatin1String(role); }

int callNumber() { return qEnvironmentVariableIntValue(AtVariable); }

void sayDone()
{
    std::printf("\n@done\n");
    std::fflush(stdout);
}

int killAtEveryCall(const char* filter, const char* role, const QString& argument,
                    const std::function<void(int call)>& check, int maxCalls)
{
    for (int at = 1; at <= maxCalls; ++at) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(RoleVariable), QString::fromLatin1(role));
        env.insert(QString::fromLatin1(AtVariable), QString::number(at));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1").arg(QString::fromLatin1(filter)),
                     QStringLiteral("--gtest_brief=1"), argument});
        if (!child.waitForStarted(60000)) {
            ADD_FAILURE() << "the child did not start";
            return at;
        }
        child.waitForFinished(120000);
        const QByteArray out = child.readAllStandardOutput();
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        const bool done = out.contains("\n@done\n");
        if (!killed && !done) {
            ADD_FAILURE() << "the child ended without its work at call " << at << ":\n" << out.toStdString();
            return at;
        }
        check(at);
        if (::testing::Test::HasFatalFailure()) return at;
        if (done) return at - 1;
    }
    ADD_FAILURE() << "the work was still running after " << maxCalls << " file calls";
    return maxCalls;
}

}  // namespace killloop
