/*
 * Builds a disposable program environment around each session test and takes it down again. The
 * constructor redirects the process-wide settings (current folder, registry folder, log location,
 * service addresses) into scratch places, then resets the session, shows a main frame and
 * registers the session windows. The helpers prepare companies, users and rights straight in the
 * databases, after which a test logs in through the window or fills in the session directly. The
 * destructor undoes the process-wide changes that would otherwise leak into the next test.
 */
#include "sessionfixture.h"

#include <QDir>
#include <QUrl>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/fileversion/fileversion.h"
#include "platform/forms/combobox.h"
#include "platform/forms/form.h"
#include "platform/net/net.h"
#include "platform/registry/registry.h"
#include "../support/platform/keys.h"
#include "session/GIRIS.h"
#include "session/program.h"
#include "session/reporter.h"
#include "session/windows.h"
#include "shell/rates.h"

SessionTest::SessionTest()
{
    // A failure reported by the message script becomes a non-fatal test failure, so the test runs
    // on to its end.
    ui::MessageScript::setFailureHook([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    messages.byDefault(ui::Answer::Ok);
    // Must be read before the next line changes the current folder, or the destructor would return
    // to the temporary one.
    oldCurrent_ = QDir::currentPath();
    QDir::setCurrent(folder.path());
    registry::setBaseFolder(scratch.filePath(QStringLiteral("registry")));
    // The error log goes to the scratch folder, not the user's own.
    oldStateHome_ = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", scratch.filePath(QStringLiteral("state")).toLocal8Bit());
    // The update server: a folder holding a current updater.
    QDir(scratch.path()).mkdir(QStringLiteral("update"));
    fileversion::writeStampedFile(scratch.filePath(QStringLiteral("update/onlineupdate.Exe")), QStringLiteral("1.0.0.4"));
    net::setUpdateBaseUrl(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("update"))).toString());
    // No test reaches the central bank: a refused loopback port fails at once.
    shell::setRatesBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    core::session() = core::Session{};
    frame = std::make_unique<ui::MainFrame>();
    keys::show(frame.get());
    session::installErrorReporter();
    session::registerSessionWindows();
    // The handler holds a pointer to this fixture, so it must not outlive it; the destructor
    // clears it first.
    session::setProgramEndHandler([this] { ++programEnds; });
}

SessionTest::~SessionTest()
{
    session::setProgramEndHandler({});
    // Windows are unloaded and pending events handled while the main frame still exists; only then
    // is the frame destroyed.
    ui::forms().unloadAll();
    keys::settle();
    frame.reset();
    core::session() = core::Session{};
    QDir::setCurrent(oldCurrent_);
    // The scratch and folder members are destroyed after this body ends, so database files must be
    // closed by now.
    db::Connection::closeAll();
    // qgetenv returns a null array for an unset variable and an empty one for a variable set to
    // nothing, so each case is restored as it was.
    if (oldStateHome_.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", oldStateHome_);
}

void SessionTest::setCompatibilityValues()
{
    folder.writeEarlierStartValues();
}

GIRIS* SessionTest::startLogin()
{
    auto* w = static_cast<GIRIS*>(ui::forms().open(QStringLiteral("GIRIS")));
    keys::settle();
    // The window may have unloaded itself while loading, which would leave w dangling; it is
    // returned only if a login window is still among the open forms.
    return ui::forms().find<GIRIS>() ? w : nullptr;
}

void SessionTest::createCompany(const QString& code, const QString& year)
{
    folder.createCompany(code);
    // Without a WHERE clause this changes every row of SIRKET, so the file is expected to describe
    // one company.
    folder.company(code).execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE = ?, DONEM = ?"), {code, year});
    db::Connection::close(folder.companyPath(code));
}

void SessionTest::grantCompany(const QString& userCode, const QString& company)
{
    folder.config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES (?, ?)"),
                            {userCode, company});
}

void SessionTest::addUser(const QString& code, const QString& name, const QString& password, int adm, int aktive,
                          int lock)
{
    folder.config().execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, ADISOYADI, Password, ADM, AKTIVE, "
                                           "LOCK, CONNECTED) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                            {code, name, name, password, adm, aktive, lock});
}

void SessionTest::setRight(const QString& userCode, const QString& module, const QVariant& read, const QVariant& write)
{
    // Deleting first leaves one row per user and module, so a test can call this repeatedly and
    // the last values count.
    db::Connection& c = folder.config();
    c.execute(QStringLiteral("DELETE FROM SECRET WHERE USERCODE = ? AND FORMADI = ?"), {userCode, module});
    c.execute(QStringLiteral("INSERT INTO SECRET (USERCODE, FORMADI, OKUMA, YAZMA) VALUES (?, ?, ?, ?)"),
              {userCode, module, read, write});
}

void SessionTest::typeLogin(GIRIS* w, const QString& user, const QString& password, const QString& company)
{
    keys::focus(w->Text1);
    keys::type(user);
    keys::press(Qt::Key_Return);
    keys::type(password);
    keys::press(Qt::Key_Return);
    // An empty company name leaves the list's selection as the window set it.
    if (!company.isEmpty())
        w->Combo1->setListIndex(w->Combo1->findText(company));
    keys::click(w->command1);
    keys::settle();
}

void SessionTest::logInDirectly(const QString& userCode)
{
    core::Session& s = core::session();
    s.AppFolder = folder.path();
    s.ConfigConnectionString = folder.configConnectionString();
    s.UserCode = userCode;
    s.WorkingYear = QStringLiteral("2008");
    s.WorkstationId = QStringLiteral("test-ws");
    frame->setEnabled(true);
    // The user's row gets the same workstation id as the session, so both describe one login.
    folder.config().execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1, Csifre = ? WHERE USERCODE = ?"),
                            {s.WorkstationId, userCode});
}

QVariant SessionTest::userField(const QString& userCode, const QString& field)
{
    // A column name cannot be bound as a parameter, so it is placed in the statement text; field
    // must be a plain column name written by the test.
    return folder.config().scalar(QStringLiteral("SELECT %1 FROM USERS WHERE USERCODE = ?").arg(field), {userCode});
}

int SessionTest::count(const QString& sql, const QVariantList& params)
{
    // A null or non-numeric result also becomes 0, so it looks the same as a count of zero.
    return folder.config().scalar(sql, params).toInt();
}
