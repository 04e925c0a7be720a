// The program's own start: the main window hands over to the login, the
// administrator of a fresh program folder logs in and is handed to the company
// window, and closing the main window ends the session.
#include <gtest/gtest.h>

#include "../support/platform/keys.h"
#include "core/context.h"
#include "platform/forms/form.h"
#include "session/GIRIS.h"
#include "support/windows/windowtest.h"
#include "shell/MDIForm1.h"

using StartTest = WindowTest;

TEST_F(StartTest, FreshFolderStartsAtTheLoginAndTheAdministratorLogsIn)
{
    showReports();
    prepareLogin();
    auto* login = startProgram();
    MDIForm1* main = frame.get();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(main->isEnabled());
    typeLogin(login, QStringLiteral("ADMIN"), QStringLiteral("admin"), QString());

    EXPECT_EQ(messages.count(), 0) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->panelText(4), QStringLiteral("ADMIN"));
    ui::Form* companyWindow = ui::forms().findLoaded(QStringLiteral("SIRKETAC"));
    ASSERT_NE(companyWindow, nullptr);
    for (const char* button : {"YENI", "KAYDET", "SIL"})
        EXPECT_TRUE(companyWindow->findChild<QWidget*>(QString::fromLatin1(button))->isEnabled()) << button;
    EXPECT_EQ(userField(QStringLiteral("001"), QStringLiteral("CONNECTED")).toInt(), 1);

    main->close();
    keys::settle();
    EXPECT_EQ(userField(QStringLiteral("001"), QStringLiteral("CONNECTED")).toInt(), 0);
}
