#pragma once
// A program folder made by the setup, as the current folder, with one company
// open and a user logged in (without the login window), the main window built,
// the session's and the shell's windows registered, every message recorded and
// every reported error counted. Module windows of later subsystems are stood in
// for by windows with their editing buttons (SOFORTANIM, SEFERTANIM, SEHIRLER,
// CARIHESAPEKSTRESI, SIRKETAC, MALTANIM, BELGEKONTROL, CMR, HIZMETTANIM,
// GUZERGAHTANIM).
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "../support/programfolder.h"

class MDIForm1;

// A module window as the openers see it: its buttons under their own names; the
// new-record button counts its presses.
class StandInWindow : public ui::Form {
public:
    StandInWindow(const QString& code, const QStringList& buttons);
    ui::Button* button(const QString& name) const;
    int newRecordPresses = 0;
};

// The registry keeps one window per class, so each stand-in code gets a class of its own.
struct StandInSpec {
    QString code;
    QStringList buttons;
};
StandInSpec& standInSpec(int n);
template <int N>
class StandIn : public StandInWindow {
public:
    StandIn() : StandInWindow(standInSpec(N).code, standInSpec(N).buttons) {}
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // Registers a stand-in window under its code (buttons by name; BtnYeni or
    // YENI counts its presses).
    template <int N>
    void registerStandIn(const QString& code, const QStringList& buttons = {}) {
        standInSpec(N) = {code, buttons};
        ui::forms().registerWindow<StandIn<N>>(code);
    }
    StandInWindow* standIn(const QString& code) const;   // loaded instance or nullptr
    // Adds a user (not an administrator) and logs it in: CONNECTED = 1.
    void logInAs(const QString& userCode);
    // One SECRET row; a missing row means "needs approval".
    void setRight(const QString& module, int read, int write);
    // Writes both rate boxes of the dashboard.
    void setRateBoxes(const QString& usd, const QString& euro);

    QTemporaryDir scratch;
    TestProgramFolder folder;
    std::unique_ptr<MDIForm1> frame;
    ui::MessageScript messages;
    QList<int> reported;   // error numbers that reached the reporter
    int programEnds = 0;
    QString userCode = QStringLiteral("002");

private:
    QString oldCurrent_;
};
