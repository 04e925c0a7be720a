/*
 * Sets up a temporary program folder with one company, a filled session, a main window and a
 * logged-in user, and supplies plain substitute windows that count presses. The constructor works
 * in dependency order: folder and database first, then the session that points to them, then the
 * main window and the window registrations, and the login last. Tests then write rights rows or
 * rate texts, act on the windows and look up what opened. The destructor clears the global hooks
 * and session, because they outlive a single test.
 */
#include "shellfixture.h"

#include <QDir>
#include <map>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/trap.h"
#include "platform/registry/registry.h"
#include "../support/platform/keys.h"
#include "session/program.h"
#include "session/windows.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"
#include "shell/shell.h"

StandInWindow::StandInWindow(const QString& code, const QStringList& buttons) : Form(code) {
    setCaption(code);
    setFormSize(6000, 3000);
    int left = 120;
    for (const QString& name : buttons) {
        auto* b = new ui::Button(this);
        b->setObjectName(name);
        b->setText(name);
        b->setGeometryTwips(left, 120, 1100, 375);
        left += 1200;
        // Both spellings of the new-record button count into the same field; the other buttons get
        // no click handler here.
        if (name == QLatin1String("BtnYeni") || name == QLatin1String("YENI"))
            b->onClick = [this] { ++newRecordPresses; };
    }
}

ui::Button* StandInWindow::button(const QString& name) const { return findChild<ui::Button*>(name); }

// The entry for a number is created empty on first request. The map is static, so entries last
// from test to test, and a returned reference stays valid when further numbers are added.
StandInSpec& standInSpec(int n) {
    static std::map<int, StandInSpec> specs;
    return specs[n];
}

ShellTest::ShellTest() {
    ui::MessageScript::setFailureHook([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    messages.byDefault(ui::Answer::Ok);
    oldCurrent_ = QDir::currentPath();
    QDir::setCurrent(folder.path());
    registry::setBaseFolder(scratch.filePath(QStringLiteral("registry")));
    // No test reaches the central bank: a refused loopback port fails at once.
    shell::setRatesBaseUrl(QStringLiteral("http://127.0.0.1:1/"));
    RatesValid = false;

    folder.createCompany(QStringLiteral("TEST"));
    folder.company(QStringLiteral("TEST")).execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE = 'TEST', DONEM = '2009'"));
    core::Session& s = core::session();
    // Assigning a fresh Session first drops whatever an earlier test left in the shared object;
    // the fields below are then set through the same reference.
    s = core::Session{};
    s.AppFolder = folder.path();
    s.ConfigConnectionString = folder.configConnectionString();
    s.CompanyConnectionString = folder.companyConnectionString(QStringLiteral("TEST"));
    s.CompanyName = QStringLiteral("TEST");
    s.WorkingYear = QStringLiteral("2009");
    s.ProgramVersion = QStringLiteral("1.0.0.7");

    frame = std::make_unique<MDIForm1>();
    frame->resize(1024, 768);
    frame->show();
    frame->setEnabled(true);
    // The reporter and the program-end handler capture this fixture, so both must be cleared
    // before it is destroyed.
    ui::setErrorReporter([this](int number, const QString&) { reported << number; });
    session::registerSessionWindows();
    shell::registerShellWindows();
    session::setProgramEndHandler([this] { ++programEnds; });
    const QStringList std{"BtnKyt", "BtnSil", "BtnYeni"};
    registerStandIn<1>(QStringLiteral("SOFORTANIM"), std);
    registerStandIn<2>(QStringLiteral("SEFERTANIM"), std);
    registerStandIn<3>(QStringLiteral("SEHIRLER"), {"BtnKyt", "BtnDzn"});
    registerStandIn<4>(QStringLiteral("CARIHESAPEKSTRESI"));
    registerStandIn<5>(QStringLiteral("SIRKETAC"), {"KAYDET", "SIL", "YENI"});
    registerStandIn<6>(QStringLiteral("MALTANIM"), std);
    registerStandIn<7>(QStringLiteral("BELGEKONTROL"));
    registerStandIn<8>(QStringLiteral("CMR"));
    registerStandIn<9>(QStringLiteral("HIZMETTANIM"), {"KAYDET", "SIL", "YENI"});
    registerStandIn<10>(QStringLiteral("GUZERGAHTANIM"), {"BtnKyt", "BtnDzn"});
    logInAs(userCode);
}

ShellTest::~ShellTest() {
    // Cleared before the windows are unloaded, so closing them can't add to programEnds. The error
    // reporter stays until the frame is gone and still records errors raised during the teardown.
    session::setProgramEndHandler({});
    ui::forms().unloadAll();
    keys::settle();
    frame.reset();
    ui::setErrorReporter({});
    core::session() = core::Session{};
    QDir::setCurrent(oldCurrent_);
    db::Connection::closeAll();
}

StandInWindow* ShellTest::standIn(const QString& code) const {
    for (ui::Form* f : ui::forms().loaded())
        if (f->codeName() == code) return dynamic_cast<StandInWindow*>(f);
    return nullptr;
}

void ShellTest::logInAs(const QString& code) {
    db::Connection& c = folder.config();
    // Insert only when the code is missing, so logging the same user in twice adds no second row.
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT USERCODE FROM USERS WHERE USERCODE = ?"), {code})))
        c.execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, Password, ADM, CONNECTED) VALUES (?, ?, 'x', 0, 0)"),
                  {code, QStringLiteral("USER") + code});
    c.execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1 WHERE USERCODE = ?"), {code});
    core::session().UserCode = code;
    core::session().UserName = QStringLiteral("USER") + code;
}

void ShellTest::setRight(const QString& module, int read, int write) {
    // Deleting first leaves one row per user and module however often the right is changed. The
    // row belongs to userCode, even after logInAs was called with another code.
    folder.config().execute(QStringLiteral("DELETE FROM SECRET WHERE USERCODE = ? AND FORMADI = ?"), {userCode, module});
    folder.config().execute(QStringLiteral("INSERT INTO SECRET (USERCODE, FORMADI, OKUMA, YAZMA) VALUES (?, ?, ?, ?)"),
                            {userCode, module, read, write});
}

void ShellTest::setRateBoxes(const QString& usd, const QString& euro) {
    MAIN* m = ui::forms().get<MAIN>();
    m->TxtDvz1Kur->setText(usd);
    m->TxtDvz2Kur->setText(euro);
}
