/*
 * Starts the running test executable again as a child and talks with it through pipes. The
 * constructor hands over the role and the caller's variables in the environment, where isChild and
 * callNumber find them. Words printed by say come back through wordRead, which nextWord and
 * wordWithin wrap with waiting; the lines read gather in output_, and finished adds the rest.
 * killAtEveryCall runs one child per call number and a check after each, until a child reports its
 * work done.
 */
#include "killloop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "childprocess.h"

namespace killloop {

namespace {
const char* const RoleVariable = "DRAVONIK_KILLLOOP_ROLE";
const char* const AtVariable = "DRAVONIK_KILLLOOP_AT";
}  // namespace

bool isChild(const char* role) { return qEnvironmentVariable(RoleVariable) == QLatin1String(role); }

// 0 when the variable is unset or no number; killAtEveryCall counts from 1.
int callNumber() { return qEnvironmentVariableIntValue(AtVariable); }

QString argument() { return QCoreApplication::arguments().constLast(); }

void say(const char* word)
{
    // On a line of its own, whatever the test framework wrote before.
    std::printf("\n@%s\n", word);
    // Standard output is a pipe here and so buffered: without the flush a word could wait unseen,
    // or be lost when the child is killed.
    std::fflush(stdout);
}

void sayDone() { say("done"); }

Child::Child(const char* filter, const char* role, const QStringList& arguments,
             const QProcessEnvironment& environment)
    : process_(std::make_unique<QProcess>())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Later inserts win: the caller's variables over the system's, then the role and the platform
    // over both.
    for (const QString& name : environment.keys()) env.insert(name, environment.value(name));
    env.insert(QString::fromLatin1(RoleVariable), QString::fromLatin1(role));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    childprocess::endsWithTest(*process_);
    process_->start(QCoreApplication::applicationFilePath(),
                    QStringList{QStringLiteral("--gtest_filter=%1").arg(QString::fromLatin1(filter)),
                                QStringLiteral("--gtest_brief=1")} +
                        arguments);
}

Child::~Child()
{
    if (running()) kill();
}

bool Child::started(int milliseconds) { return process_->waitForStarted(milliseconds); }

std::optional<QByteArray> Child::wordRead()
{
    // Only whole lines are taken, so a word half arrived stays in the process's buffer for the
    // next call.
    while (process_->canReadLine()) {
        const QByteArray line = process_->readLine();
        output_ += line;
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('@')) return trimmed.mid(1);
    }
    return std::nullopt;
}

QByteArray Child::nextWord(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Asked before waiting, as waitForReadyRead wakes for new data only, not for lines already
        // buffered.
        if (const auto word = wordRead()) return *word;
        // -1 waits until the child writes or ends.
        const int left = milliseconds < 0 ? -1 : std::max(0, milliseconds - int(clock.elapsed()));
        if (left == 0 || !process_->waitForReadyRead(left)) {
            // What it wrote before it ended may still wait unread.
            if (const auto word = wordRead()) return *word;
            return {};
        }
    }
}

std::optional<QByteArray> Child::wordWithin(int milliseconds)
{
    if (const auto word = wordRead()) return word;
    if (!process_->waitForReadyRead(milliseconds)) return std::nullopt;
    return wordRead();
}

void Child::tell(const QByteArray& line) { process_->write(line + '\n'); }

void Child::endInput() { process_->closeWriteChannel(); }

bool Child::running() const { return process_->state() != QProcess::NotRunning; }

bool Child::finished(int milliseconds)
{
    // waitForFinished returns false for a process that has already ended, so the state is asked
    // first.
    const bool ended = !running() || process_->waitForFinished(milliseconds);
    if (ended) output_ += process_->readAllStandardOutput();
    return ended;
}

bool Child::crashed() const { return process_->exitStatus() == QProcess::CrashExit; }

void Child::kill()
{
    process_->kill();
    // The wait makes sure the process is gone before the caller looks at what it left.
    process_->waitForFinished(-1);
}

int killAtEveryCall(const char* filter, const char* role, const QString& argument,
                    const std::function<void(int call)>& check, int maxCalls)
{
    for (int at = 1; at <= maxCalls; ++at) {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(AtVariable), QString::number(at));
        Child child(filter, role, {argument}, env);
        if (!child.started()) {
            ADD_FAILURE() << "the child did not start";
            return at;
        }
        // The child reports by its end: killed at the call, or "@done".
        child.finished();
        const bool killed = child.crashed();
        // The newline say prints first makes this match even when other output came before it.
        const bool done = child.output().contains("\n@done\n");
        if (!killed && !done) {
            ADD_FAILURE() << "the child ended without its work at call " << at << ":\n"
                          << child.output().toStdString();
            return at;
        }
        check(at);
        if (::testing::Test::HasFatalFailure()) return at;
        // The check has run for this child too, but it was not killed: done at call 4 returns 3.
        if (done) return at - 1;
    }
    ADD_FAILURE() << "the work was still running after " << maxCalls << " file calls";
    return maxCalls;
}

}  // namespace killloop
