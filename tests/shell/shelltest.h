#pragma once
// The shell's tests run on the window-test fixture with user 002 (no
// administrator) logged in on company TEST; the module windows of later
// subsystems that the menus and the dashboard open are stood in for
// (SOFORTANIM, SEFERTANIM, SEHIRLER, CARIHESAPEKSTRESI, SIRKETAC, MALTANIM,
// BELGEKONTROL, CMR, HIZMETTANIM, GUZERGAHTANIM).
#include <QString>
#include <QStringList>
#include <functional>

#include "session/rights.h"
#include "support/windows/windowtest.h"

class MDIForm1;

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

class ShellTest : public WindowTest {
protected:
    ShellTest();

    // Writes both rate boxes of the dashboard.
    void setRateBoxes(const QString& usd, const QString& euro);

    // Registers a stand-in for every window of the rows (with the row's switched
    // buttons, or the usual editing buttons when none are switched) and one
    // background window, then plays each row through the rate gate, the
    // approval question (No, Yes), read-only and full rights and a refusal,
    // checking which window opened, the module asked for, the buttons' state,
    // the Enter key presses and where the dashboard ends up.
    void expectOpenings(const QList<OpeningRow>& rows);

    const QString userCode = QStringLiteral("002");
};
