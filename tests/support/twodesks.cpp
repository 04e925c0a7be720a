#include "support/twodesks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <cstdio>
#include <memory>

#include "core/context.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "support/main/deskbhook.h"
#include "support/platform/childprocess.h"
#include "support/processstate.h"

namespace {

QMap<QString, DeskBAction>& deskBActions()
{
    static QMap<QString, DeskBAction> actions;
    return actions;
}

const char* const kActionVar = "DRAVONIK_DESK_B_ACTION";
const char* const kCompanyVar = "DRAVONIK_DESK_B_COMPANY";
const char* const kClerkVar = "DRAVONIK_DESK_B_CLERK";
const char* const kArgsVar = "DRAVONIK_DESK_B_ARGS";
const char* const kServeVar = "DRAVONIK_DESK_B_SERVE";
const QChar kArgSeparator(0x1f);

}  // namespace

[[maybe_unused]] const bool deskBHooked = (testDeskBRunner = &runDeskBIfAsked, true);

bool registerDeskBAction(const char* name, DeskBAction action)
{
    deskBActions().insert(QString::fromLatin1(name), action);
    return true;
}

namespace {

// One piece of desk B's work, as a workstation's save: the clerk and the
// company file set, the action on the kept connection in one transaction,
// committed when it returns. The exit code and what it said when it failed.
struct Outcome {
    int code = 0;
    QString said;
};

Outcome runAction(const QString& name, const QString& clerk, const QString& company, const QStringList& args)
{
    const DeskBAction action = deskBActions().value(name);
    if (!action) return {3, QStringLiteral("desk B has no action %1").arg(name)};
    try {
        core::session().UserCode = clerk;
        core::session().CompanyConnectionString = company;
        db::Connection& b = core::companyDb();
        db::Transaction t(b);
        action(b, args);
        t.commit();
        return {};
    } catch (const AppError& e) {
        return {1, QStringLiteral("%1: %2").arg(e.number).arg(e.text)};
    } catch (const std::exception& e) {
        return {1, QString::fromLocal8Bit(e.what())};
    }
}

// The environment of the test that hands the work over, in place of this
// process's own: its day (DRAVONIK_TODAY), its name for the record of clock
// readers, its error log's folder, as a process started at that moment had.
void takeEnvironment(const QStringList& given)
{
    QSet<QString> names;
    for (const QString& entry : given) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0) continue;
        names.insert(entry.left(eq));
        qputenv(qPrintable(entry.left(eq)), entry.mid(eq + 1).toLocal8Bit());
    }
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (!names.contains(name)) qunsetenv(qPrintable(name));
}

// The day of the test that hands the work over, from noon, as the test main
// sets it for a process it starts.
void takeDay()
{
    const QDate day = QDate::fromString(qEnvironmentVariable("DRAVONIK_TODAY").section(u',', 0, 0).trimmed(),
                                        Qt::ISODate);
    if (day.isValid()) sysclock::set(QDateTime(day, QTime(12, 0)));
}

const char kAnswerMark = '\x1e';

// Desk B as a process kept for the test executable's run: each line on its
// input is one piece of work (a JSON object: the test's environment and
// folder, the action, clerk, company file and arguments), done as a desk B
// started for it alone would do it, its outcome one marked line on the output.
// Between two pieces nothing is kept: every connection is closed and the
// process-wide state is a program's at its start again.
int serveDeskB()
{
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) return 4;
    for (;;) {
        const QByteArray line = in.readLine();
        if (line.isEmpty()) return 0;   // the test's run has ended
        const QJsonObject work = QJsonDocument::fromJson(line).object();
        takeEnvironment(work.value(QStringLiteral("env")).toVariant().toStringList());
        QDir::setCurrent(work.value(QStringLiteral("folder")).toString());
        takeDay();
        resetProcessState();
        const quint64 before = sysclock::reads();
        const Outcome outcome = runAction(work.value(QStringLiteral("action")).toString(),
                                          work.value(QStringLiteral("clerk")).toString(),
                                          work.value(QStringLiteral("company")).toString(),
                                          work.value(QStringLiteral("args")).toVariant().toStringList());
        db::Connection::closeAll();
        resetProcessState();
        if (sysclock::reads() != before) noteDeskBClockRead();
        const QJsonObject answer{{QStringLiteral("code"), outcome.code}, {QStringLiteral("said"), outcome.said}};
        out.write(kAnswerMark + QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
        out.flush();
    }
}

// The desk B process of this run, started at its first piece of work and
// ended with the application (its input closed, it returns).
std::unique_ptr<QProcess>& deskBServer()
{
    static std::unique_ptr<QProcess> server;
    return server;
}

void endDeskBServer()
{
    std::unique_ptr<QProcess>& server = deskBServer();
    if (!server) return;
    server->closeWriteChannel();
    childprocess::waitForEnd(*server);
    server.reset();
}

QProcess* runningDeskBServer(QString* failure)
{
    std::unique_ptr<QProcess>& server = deskBServer();
    if (server && server->state() == QProcess::Running) return server.get();
    server = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kServeVar), QStringLiteral("1"));
    server->setProcessEnvironment(env);
    // Desk B goes with the test's process, however that ends.
    childprocess::endsWithTest(*server);
    server->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    if (!server->waitForStarted(-1)) {
        *failure = QStringLiteral("desk B did not start: ") + server->errorString();
        server.reset();
        return nullptr;
    }
    static const bool cleanup = (qAddPostRoutine(endDeskBServer), true);
    (void)cleanup;
    return server.get();
}

}  // namespace

int runDeskBIfAsked()
{
    if (!qEnvironmentVariableIsEmpty(kServeVar)) return serveDeskB();
    const QString name = qEnvironmentVariable(kActionVar);
    if (name.isEmpty()) return -1;
    const quint64 before = sysclock::reads();
    const Outcome outcome = runAction(name, qEnvironmentVariable(kClerkVar), qEnvironmentVariable(kCompanyVar),
                                      [] {
                                          const QString joined = qEnvironmentVariable(kArgsVar);
                                          return joined.isEmpty() ? QStringList{} : joined.split(kArgSeparator);
                                      }());
    if (sysclock::reads() != before) noteDeskBClockRead();
    if (!outcome.said.isEmpty()) std::fprintf(stdout, "%s\n", qPrintable(outcome.said));
    std::fflush(stdout);
    return outcome.code;
}

QString DeskBProcess::tryRun(const QString& action, const QString& clerkCode, const QStringList& args)
{
    QString failure;
    QProcess* server = runningDeskBServer(&failure);
    if (!server) return failure;
    const QJsonObject work{
        {QStringLiteral("env"), QJsonArray::fromStringList(QProcessEnvironment::systemEnvironment().toStringList())},
        {QStringLiteral("folder"), QDir::currentPath()},
        {QStringLiteral("action"), action},
        {QStringLiteral("clerk"), clerkCode},
        {QStringLiteral("company"), m_cs},
        {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
    server->write(QJsonDocument(work).toJson(QJsonDocument::Compact) + '\n');
    // Desk B reports by its answer, however long a loaded machine makes it
    // take; a desk B that ends instead was killed or crashed, and the next
    // piece of work starts another.
    QByteArray said;
    for (;;) {
        while (!server->canReadLine())
            if (!server->waitForReadyRead(-1)) {
                said += server->readAll();
                childprocess::waitForEnd(*server);
                said += server->readAllStandardError();
                deskBServer().reset();
                return QStringLiteral("desk B was killed: ") + QString::fromUtf8(said).trimmed();
            }
        const QByteArray line = server->readLine();
        if (!line.startsWith(kAnswerMark)) {
            said += line;
            continue;
        }
        const QJsonObject answer = QJsonDocument::fromJson(line.mid(1)).object();
        if (answer.value(QStringLiteral("code")).toInt() == 0) return {};
        const QString text = answer.value(QStringLiteral("said")).toString();
        return text.isEmpty() ? QStringLiteral("desk B failed") : text;
    }
}

void DeskBProcess::run(const QString& action, const QString& clerkCode, const QStringList& args)
{
    const QString failure = tryRun(action, clerkCode, args);
    if (!failure.isEmpty()) ADD_FAILURE() << "desk B's " << action.toStdString() << ": " << failure.toStdString();
}

DeskB::DeskB(const QString& companyConnectionString)
    : m_b(db::Connection::openSeparate(companyConnectionString))
{
}

DeskB::~DeskB() = default;

void DeskB::run(const std::function<void(db::Connection&)>& fn)
{
    db::Transaction t(*m_b);
    fn(*m_b);
    t.commit();
}
