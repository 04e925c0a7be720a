// The company window between two logins, with the real login window and the
// main window: from a fresh program folder to the first company and into it,
// and a renamed company opened under its new code.
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "../support/platform/keys.h"
#include "company/SIRKETAC.h"
#include "company/setupsteps.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/net/net.h"
#include "session/GIRIS.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "support/windows/windowtest.h"
#include "core/clock.h"

class CompanyLogin : public WindowTest {
protected:
    CompanyLogin()
    {
        prepareLogin();
        company::addCompanySetupSteps(folder.path());
        net::setUpdateBaseUrl(QString());   // the updater is current
    }

    // As a person: the administrator with the company from the list.
    void logIn(GIRIS* w, const QString& company)
    {
        typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), company);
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
        EXPECT_EQ(frame->panelText(6), year);
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(ui::forms().find<GIRIS>(), nullptr);
        MAIN* dashboard = ui::forms().find<MAIN>();
        ASSERT_NE(dashboard, nullptr);
        EXPECT_EQ(dashboard->Label4->text(), QStringLiteral("AKTİF ŞİRKET  :  ") + code);
        EXPECT_EQ(db::Connection::open(s.CompanyConnectionString)
                      .scalar(QStringLiteral("SELECT SIRKETCODE FROM SIRKET"))
                      .toString(),
                  code);
    }
};

TEST_F(CompanyLogin, FromAFreshFolderTheFirstCompanyIsCreatedAndLoggedInto)
{
    GIRIS* login = startProgram();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(listed(login).isEmpty());
    logIn(login, QString());

    // No company yet: the company window takes over, empty.
    auto* w = ui::forms().find<SIRKETAC>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(frame->isEnabled());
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
    EXPECT_FALSE(frame->isEnabled());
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
    GIRIS* login = startProgram();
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
    GIRIS* login = startProgram();
    ASSERT_NE(login, nullptr);
    logIn(login, QString());
    auto* w = ui::forms().find<SIRKETAC>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DONEMCOMBO->text(), QString::number(core::today().year()));
    ASSERT_EQ(w->DONEMCOMBO->listCount(), 5);
    EXPECT_EQ(w->DONEMCOMBO->list(4), QStringLiteral("2010"));
    EXPECT_EQ(frame->panelText(2), QStringLiteral("001"));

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
    EXPECT_EQ(frame->panelText(2), QString());
    EXPECT_EQ(frame->panelText(4), QString());

    logIn(login, QStringLiteral("ABC"));
    expectLoggedInto(QStringLiteral("ABC"), QStringLiteral("2031"));
    EXPECT_EQ(frame->panelText(2), QStringLiteral("001"));
    EXPECT_EQ(programEnds, 0);
}

// Leaving the first company's window unsaved leaves as leaving the login does:
// the program ends, never a main window with no company and nobody logged in.
TEST_F(CompanyLogin, LeavingTheFirstCompanyWindowUnsavedEndsTheProgram)
{
    for (bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "closed" : "Çıkış");
        GIRIS* login = startProgram();
        ASSERT_NE(login, nullptr);
        logIn(login, QString());
        auto* w = ui::forms().find<SIRKETAC>();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(frame->isShutDown());
        if (byCloseButton)
            w->subWindow()->close();
        else
            keys::click(w->CIK);
        keys::settle();
        EXPECT_EQ(ui::forms().find<SIRKETAC>(), nullptr);
        EXPECT_TRUE(frame->isShutDown());
        EXPECT_TRUE(frame->isHidden());
        ui::forms().unloadAll();
        keys::settle();
        frame = std::make_unique<MDIForm1>();   // the next start's main window
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
