#include "support/twodesks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

#include "core/context.h"
#include "platform/apperror.h"
#include "support/main/deskbhook.h"
#include "support/platform/childprocess.h"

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
const QChar kArgSeparator(0x1f);

}  // namespace

[[maybe_unused]] const bool deskBHooked = (testDeskBRunner = &runDeskBIfAsked, true);

bool registerDeskBAction(const char* name, DeskBAction action)
{
    deskBActions().insert(QString::fromLatin1(name), action);
    return true;
}

int runDeskBIfAsked()
{
    const QString name = qEnvironmentVariable(kActionVar);
    if (name.isEmpty()) return -1;
    const DeskBAction action = deskBActions().value(name);
    if (!action) {
        std::fprintf(stdout, "desk B has no action %s\n", qPrintable(name));
        return 3;
    }
    try {
        core::session().UserCode = qEnvironmentVariable(kClerkVar);
        core::session().CompanyConnectionString = qEnvironmentVariable(kCompanyVar);
        db::Connection& b = core::companyDb();
        const QString joined = qEnvironmentVariable(kArgsVar);
        const QStringList args = joined.isEmpty() ? QStringList{} : joined.split(kArgSeparator);
        db::Transaction t(b);
        action(b, args);
        t.commit();
        return 0;
    } catch (const AppError& e) {
        std::fprintf(stdout, "%d: %s\n", e.number, qPrintable(e.text));
    } catch (const std::exception& e) {
        std::fprintf(stdout, "%s\n", e.what());
    }
    std::fflush(stdout);
    return 1;
}

QString DeskBProcess::tryRun(const QString& action, const QString& clerkCode, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kActionVar), action);
    env.insert(QString::fromLatin1(kCompanyVar), m_cs);
    env.insert(QString::fromLatin1(kClerkVar), clerkCode);
    env.insert(QString::fromLatin1(kArgsVar), args.join(kArgSeparator));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Desk B reports by ending (its exit code and what it said), however long
    // a loaded machine makes it take.
    childprocess::endsWithTest(p);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    if (!childprocess::waitForEnd(p)) return QStringLiteral("desk B did not start: ") + p.errorString();
    const QString said = QString::fromUtf8(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit) return QStringLiteral("desk B was killed: ") + said;
    if (p.exitCode() != 0) return said.isEmpty() ? QStringLiteral("desk B failed") : said;
    return {};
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
