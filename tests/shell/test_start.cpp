// A start as the program makes it: a program folder made by the setup, the main
// window's load, the login typed in, then the dashboard behind the modules and
// About. With DRAVONIK_SCREENSHOT set, the main window is saved there as a picture.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"
#include "platform/registry/registry.h"
#include "../support/platform/keys.h"
#include "support/windows/windowtest.h"
#include "session/GIRIS.h"
#include "session/program.h"
#include "session/reporter.h"
#include "session/setupsteps.h"
#include "shell/About.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"
#include "shell/setupsteps.h"
#include "shell/shell.h"

using ProgramStart = WindowTest;

TEST_F(ProgramStart, LoginThenMainWindowWithDashboardAndAbout) {
    showReports();
    session::addSessionSetupSteps(folder.path(), QCoreApplication::applicationFilePath());
    shell::addShellSetupSteps(folder.path(), QStringLiteral(DRAVONIK_UPDATE_DIR));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("update/islem.txt")));

    // A company the administrator may open, and the compatibility values of an earlier start.
    createCompany("KUVEL", "2009");
    grantCompany("001", "KUVEL");
    db::Connection::closeAll();
    setCompatibilityValues();
    net::setUpdateBaseUrl(shell::updateBaseUrlFor(folder.path()));
    {
        MDIForm1& w = *frame;
        GIRIS* login = startProgram();
        EXPECT_FALSE(w.isEnabled());
        ASSERT_NE(login, nullptr);
        EXPECT_NE(ui::forms().find<MAIN>(), nullptr);

        keys::focus(login->Text1);
        keys::type("ADMIN");
        keys::press(Qt::Key_Return);
        keys::type("admin");
        login->Combo1->setListIndex(login->Combo1->findText("KUVEL"));
        keys::click(login->command1);
        keys::settle();

        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.panelText(2), "001");
        EXPECT_EQ(w.panelText(6), "2009");
        EXPECT_EQ(w.menuBar()->actions().size(), 9);
        MAIN* dashboard = ui::forms().find<MAIN>();
        ASSERT_NE(dashboard, nullptr);
        EXPECT_TRUE(dashboard->isVisible());
        EXPECT_EQ(dashboard->Label4->text(), "AKTİF ŞİRKET  :  KUVEL");
        EXPECT_EQ(dashboard->TxtDvz1Kur->text(), "0,0000");
        EXPECT_EQ(dashboard->Frame1->findChildren<ui::Button*>().size(), 9);

        if (const QString shot = qEnvironmentVariable("DRAVONIK_SCREENSHOT"); !shot.isEmpty())
            w.grab().save(shot);

        // The company windows are wired in: the administrator opens the company settings.
        w.FIRMABILG->trigger();
        keys::settle();
        EXPECT_NE(ui::forms().findLoaded("SIRKETBILGILERI"), nullptr);
        // A failure under the trap reaches the user through the error reporter.
        ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
        ui::trap([] { throw AppError(err::FileNotFound, "deneme"); });
        EXPECT_EQ(messages.texts(), QStringList({session::errorMessageText("53")}));
        messages.clear();

        w.abt->trigger();
        keys::settle();
        About* about = ui::forms().find<About>();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(dashboard->subWindow(), w.mdiArea()->subWindowList(QMdiArea::StackingOrder).first());

        w.close();
        keys::settle();
        EXPECT_TRUE(w.isShutDown());
        EXPECT_EQ(folder.config().scalar("SELECT CONNECTED FROM USERS WHERE USERCODE = '001'").toInt(), 0);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// A repair stopped during its compaction (its program killed, its computer
// shut down) left its scratch file: the next start removes it, since a
// repair writes into the originals only from a copy that is whole and checked.
TEST_F(ProgramStart, TheScratchFileOfAStoppedRepairGoesAtTheNextStart) {
    for (const QString& name : {QStringLiteral("Temp.mdb"), QStringLiteral("Temp.mdb-journal")}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a copy");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther));
    }
    prepareLogin();
    ASSERT_NE(startProgram(), nullptr) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Temp.mdb")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Temp.mdb-journal")));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}
