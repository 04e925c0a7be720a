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
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "session/rights.h"
#include "../support/postingguard.h"
#include "../support/programfolder.h"

class MDIForm1;

// A module window as the openers see it: an entry field first in tab order,
// then its buttons under their own names; the new-record button counts its
// presses, and the window counts every Enter that reaches one of its controls.
class StandInWindow : public ui::Form {
public:
    StandInWindow(const QString& code, const QStringList& buttons);
    ui::Button* button(const QString& name) const;
    ui::TextBox* entry = nullptr;
    int newRecordPresses = 0;
    int enterPresses = 0;

protected:
    void onKeyDown(int& code, int shift) override;
};

// The registry keeps one window per class, so each stand-in code gets a class of its own.
struct StandInShape {
    QString code;
    QStringList buttons;
};
StandInShape& standInShape(int n);
template <int N>
class StandIn : public StandInWindow {
public:
    StandIn() : StandInWindow(standInShape(N).code, standInShape(N).buttons) {}
};

// One row of an opener table (a menu item or a dashboard button) as the
// design gives it. An empty module code: the window opens without a rights check.
struct OpeningRow {
    const char* what;
    std::function<void()> act;     // what the user does: a click, a menu choice
    QString window;                // the code of the window that opens
    QString module;                // the module the rights check is asked for
    rights::Treatment treatment = rights::Treatment::Show;
    QStringList switched;          // the buttons switched by the rights
    rights::Afterwards afterwards = rights::Afterwards::Stays;
    bool rateGate = false;         // both rate boxes must hold a rate first
    bool closesOnRefusal = false;  // the window is closed before a refusal
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // Registers a stand-in window under its code (buttons by name; BtnYeni or
    // YENI counts its presses).
    template <int N>
    void registerStandIn(const QString& code, const QStringList& buttons = {}) {
        standInShape(N) = {code, buttons};
        ui::forms().registerWindow<StandIn<N>>(code);
        standInCodes_ << code;
    }
    // Stand-ins for a whole table of windows at once (classes from 100 up).
    void registerStandIns(const QList<StandInShape>& shapes);
    StandInWindow* standIn(const QString& code) const;   // loaded instance or nullptr
    // Adds a user (not an administrator) and logs it in: CONNECTED = 1.
    void logInAs(const QString& userCode);
    // One SECRET row; a missing row means "needs approval".
    void setRight(const QString& module, int read, int write);
    // Writes both rate boxes of the dashboard.
    void setRateBoxes(const QString& usd, const QString& euro);

    // Registers a stand-in for every window of the rows (with the row's switched
    // buttons, or the usual editing buttons when none are switched) and one
    // background window, then plays each row through the rate gate, the
    // approval question (No, Yes), read-only and full rights and a refusal,
    // checking which window opened, the module asked for, the buttons' state,
    // the Enter key presses and where the dashboard ends up.
    void expectOpenings(const QList<OpeningRow>& rows);

    QTemporaryDir scratch;
    TestProgramFolder folder;
    std::unique_ptr<MDIForm1> frame;
    ui::MessageScript messages;
    QList<int> reported;   // error numbers that reached the reporter
    int programEnds = 0;
    QString userCode = QStringLiteral("002");
    PostingGuard postingGuard;   // one user action, at most one posting commit

private:
    template <int... I>
    void registerStandIns(const QList<StandInShape>& shapes, std::integer_sequence<int, I...>);

    QString oldCurrent_;
    QStringList standInCodes_;   // taken out of the registry again at the end
};
