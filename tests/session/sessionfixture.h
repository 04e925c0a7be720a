#pragma once
// A fresh program folder as the current folder, the registry in a scratch
// folder, a main frame, the session's windows registered and every message
// recorded (answered OK unless a test queues other answers). The program's end
// is counted instead of closing anything.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "../support/postingguard.h"
#include "../support/programfolder.h"

class GIRIS;

class SessionTest : public ::testing::Test {
protected:
    SessionTest();
    ~SessionTest() override;

    // Puts the two checked compatibility values in place, so a start goes on.
    void setCompatibilityValues();
    // Loads and shows the login window as the main window's load does; nullptr
    // when its load ended the program.
    GIRIS* startLogin();
    // A company file with a working year, and the user's access to it.
    void createCompany(const QString& code, const QString& year = QStringLiteral("2008"));
    void grantCompany(const QString& userCode, const QString& company);
    void addUser(const QString& code, const QString& name, const QString& password, int adm = 0, int aktive = 1,
                 int lock = 1);
    void setRight(const QString& userCode, const QString& module, const QVariant& read, const QVariant& write);
    // As a person: user name, password, company chosen from the list, "Onayla".
    void typeLogin(GIRIS* w, const QString& user, const QString& password, const QString& company);
    // A logged-in session on a company without going through the window.
    void logInDirectly(const QString& userCode);

    QVariant userField(const QString& userCode, const QString& field);
    int count(const QString& sql, const QVariantList& params = {});

    QTemporaryDir scratch;
    TestProgramFolder folder;
    std::unique_ptr<ui::MainFrame> frame;
    ui::MessageScript messages;
    int programEnds = 0;
    PostingGuard postingGuard;   // one user action, at most one posting commit

private:
    QString oldCurrent_;
    QByteArray oldStateHome_;
};
