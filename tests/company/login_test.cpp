// The company window between two logins, with the real login window and the
// main window: from a fresh program folder to the first company and into it,
// and a renamed company opened under its new code.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "../support/platform/keys.h"
#include "../support/programfolder.h"
#include "company/SIRKETAC.h"
#include "company/setupsteps.h"
#include "company/windows.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"
#include "platform/registry/registry.h"
#include "session/GIRIS.h"
#include "session/program.h"
#include "session/setupsteps.h"
#include "session/windows.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"
#include "shell/shell.h"

class CompanyLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::MessageScript::setFailureHook([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        session::addSessionSetupSteps(folder.path(), QCoreApplication::applicationFilePath());
        company::addCompanySetupSteps(folder.path());
        registry::setBaseFolder(scratch.filePath(QStringLiteral("registry")));
        folder.writeEarlierStartValues();
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(folder.path());
        core::session() = core::Session{};
        net::setUpdateBaseUrl(QString());                            // the updater is current
        shell::setRatesBaseUrl(QStringLiteral("http://127.0.0.1:1/"));   // the bank is out of reach
        session::registerSessionWindows();
        shell::registerShellWindows();
        company::registerCompanyWindows();
        session::setProgramEndHandler([this] { ++programEnds; });
        oldReporter = ui::setErrorReporter([this](int n, const QString& text) {
            errors << QStringLiteral("%1 %2").arg(n).arg(text);
        });
        messages.byDefault(ui::Answer::Ok);
    }

    void TearDown() override
    {
        if (main) {
            main->close();
            keys::settle();
            main.reset();
        }
        ui::forms().unloadAll();
        keys::settle();
        ui::setErrorReporter(oldReporter);
        session::setProgramEndHandler({});
        core::session() = core::Session{};
        QDir::setCurrent(oldCurrent);
        db::Connection::closeAll();
    }

    // The program's start: the main window hands over to the login.
    GIRIS* start()
    {
        main = std::make_unique<MDIForm1>();
        main->start();
        keys::settle();
        return ui::forms().find<GIRIS>();
    }

    // As a person: user name, password, the company from the list, "Onayla".
    void logIn(GIRIS* w, const QString& company)
    {
        keys::focus(w->Text1);
        keys::type(QStringLiteral("ADMIN"));
        keys::press(Qt::Key_Return);
        keys::type(QStringLiteral("admin"));
        keys::press(Qt::Key_Return);
        if (!company.isEmpty())
            w->Combo1->setListIndex(w->Combo1->findText(company));
        keys::click(w->command1);
        keys::settle();
    }

    static void retype(QWidget* box, const QString& text)
    {
        keys::focus(box);
        keys::press(Qt::Key_A, Qt::ControlModifier);
        keys::type(text);
    }

    static QStringList listed(GIRIS* w)
    {
        QStringList names;
        for (int i = 0; i < w->Combo1->listCount(); ++i)
            names << w->Combo1->list(i);
        return names;
    }

    // The session and the main window as a login to code leaves them.
    void expectLoggedInto(const QString& code, const QString& year)
    {
        const core::Session& s = core::session();
        EXPECT_EQ(s.CompanyName, code);
        EXPECT_EQ(s.CompanyConnectionString, db::connectionString(folder.companyPath(code)));
        EXPECT_EQ(s.WorkingYear, year);
        EXPECT_EQ(main->panelText(6), year);
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
        MAIN* dashboard = ui::forms().find<MAIN>();
        ASSERT_NE(dashboard, nullptr);
        EXPECT_EQ(dashboard->Label4->text(), QStringLiteral("AKTİF ŞİRKET  :  ") + code);
        EXPECT_EQ(db::Connection::open(s.CompanyConnectionString)
                      .scalar(QStringLiteral("SELECT SIRKETCODE FROM SIRKET"))
                      .toString(),
                  code);
    }

    QTemporaryDir scratch;
    TestProgramFolder folder;
    std::unique_ptr<MDIForm1> main;
    ui::MessageScript messages;
    QStringList errors;
    int programEnds = 0;
    QString oldCurrent;
    ui::ErrorReporter oldReporter;
};

TEST_F(CompanyLogin, FromAFreshFolderTheFirstCompanyIsCreatedAndLoggedInto)
{
    GIRIS* login = start();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(listed(login).isEmpty());
    logIn(login, QString());

    // No company yet: the company window takes over, empty.
    auto* w = ui::forms().find<SIRKETAC>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(w->CODETEXT->text().isEmpty());
    EXPECT_FALSE(w->LOGO->picture().isNull());   // the setup's default picture
    keys::focus(w->CODETEXT);
    keys::type(QStringLiteral("ABC"));
    keys::focus(w->ADTEXT);
    keys::type(QStringLiteral("Örnek Nakliyat"));
    keys::focus(w->VDTEXT);
    keys::type(QStringLiteral("Kadıköy"));
    keys::focus(w->VNTEXT);
    keys::type(QStringLiteral("1234567890"));
    keys::focus(w->DONEMCOMBO);
    keys::type(QStringLiteral("2009"));
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(ui::forms().find<SIRKETAC>(), nullptr);

    // The login again, offering the new company.
    login = ui::forms().find<GIRIS>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(listed(login), QStringList{QStringLiteral("ABC")});
    logIn(login, QStringLiteral("ABC"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    expectLoggedInto(QStringLiteral("ABC"), QStringLiteral("2009"));
    EXPECT_EQ(core::session().UserCode, QStringLiteral("001"));
    EXPECT_EQ(programEnds, 0);
}

TEST_F(CompanyLogin, ARenamedCompanyIsOpenedUnderItsNewCode)
{
    folder.createCompany(QStringLiteral("ABC"));
    folder.company(QStringLiteral("ABC"))
        .execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Eski', VD='V', VN='1', DONEM='2008', "
                                "il='ANKARA'"));
    folder.config().execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES ('001', 'ABC')"));
    db::Connection::closeAll();
    GIRIS* login = start();
    ASSERT_NE(login, nullptr);
    logIn(login, QStringLiteral("ABC"));
    expectLoggedInto(QStringLiteral("ABC"), QStringLiteral("2008"));

    auto* w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    ASSERT_NE(w, nullptr);
    keys::settle();   // the activation shows the open company
    ASSERT_EQ(w->Text1->text(), QStringLiteral("ABC"));
    retype(w->CODETEXT, QStringLiteral("XYZ"));
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();

    login = ui::forms().find<GIRIS>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(listed(login), QStringList{QStringLiteral("XYZ")});
    logIn(login, QStringLiteral("XYZ"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    expectLoggedInto(QStringLiteral("XYZ"), QStringLiteral("2008"));

    w = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("XYZ"));
    EXPECT_EQ(w->ADTEXT->text(), QStringLiteral("Eski"));
}

// The first company's window, opened by the login: this year in "Hesap Yılı" (the
// list as it is, any year typed taken), no user in the status bar once the
// company is saved, until the login.
TEST_F(CompanyLogin, TheFirstCompanyStartsWithThisYearAndLeavesNoUserUntilTheLogin)
{
    GIRIS* login = start();
    ASSERT_NE(login, nullptr);
    logIn(login, QString());
    auto* w = ui::forms().find<SIRKETAC>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DONEMCOMBO->text(), QString::number(QDate::currentDate().year()));
    ASSERT_EQ(w->DONEMCOMBO->listCount(), 5);
    EXPECT_EQ(w->DONEMCOMBO->list(4), QStringLiteral("2010"));
    EXPECT_EQ(main->panelText(2), QStringLiteral("001"));

    retype(w->CODETEXT, QStringLiteral("ABC"));
    retype(w->ADTEXT, QStringLiteral("Örnek Nakliyat"));
    retype(w->VDTEXT, QStringLiteral("Kadıköy"));
    retype(w->VNTEXT, QStringLiteral("1234567890"));
    retype(w->DONEMCOMBO, QStringLiteral("2031"));
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(folder.company(QStringLiteral("ABC")).scalar(QStringLiteral("SELECT DONEM FROM SIRKET")).toString(),
              QStringLiteral("2031"));
    login = ui::forms().find<GIRIS>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(main->panelText(2), QString());
    EXPECT_EQ(main->panelText(4), QString());

    logIn(login, QStringLiteral("ABC"));
    expectLoggedInto(QStringLiteral("ABC"), QStringLiteral("2031"));
    EXPECT_EQ(main->panelText(2), QStringLiteral("001"));
    EXPECT_EQ(programEnds, 0);
}

// Leaving the first company's window unsaved leaves as leaving the login does:
// the program ends, never a main window with no company and nobody logged in.
TEST_F(CompanyLogin, LeavingTheFirstCompanyWindowUnsavedEndsTheProgram)
{
    for (bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "closed" : "Çıkış");
        GIRIS* login = start();
        ASSERT_NE(login, nullptr);
        logIn(login, QString());
        auto* w = ui::forms().find<SIRKETAC>();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(main->isShutDown());
        if (byCloseButton)
            w->subWindow()->close();
        else
            keys::click(w->CIK);
        keys::settle();
        EXPECT_EQ(ui::forms().find<SIRKETAC>(), nullptr);
        EXPECT_TRUE(main->isShutDown());
        EXPECT_TRUE(main->isHidden());
        main.reset();
        ui::forms().unloadAll();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
