#pragma once
// The one fixture of the window tests: a program folder made by the setup as
// the current folder, the session empty until a login fills it (registry store, error log and
// update server in a scratch folder, the central bank out of reach), the
// program's main frame shown and enabled, the program's own windows registered,
// every message recorded (answered OK unless a test queues other answers), every
// error report captured, a posting guard, and the program's end counted instead
// of closing anything. `logIn` puts a user with given
// rights on a given company, as a login leaves the program; windows of later
// subsystems are stood in for by `registerStandIn`.
//
//   TEST_F(WindowTest, SavingAUnitStoresIt) {
//       logIn({.company = "ABC"});
//       auto* w = ui::forms().show<BRMTANIM>();
//       keys::focus(w->TxtBirim); keys::type("KG"); keys::click(w->BtnKyt);
//       EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
//       EXPECT_EQ(count(company("ABC"), "SELECT COUNT(*) FROM BRM WHERE Birim = 'KG'"), 1);
//   }
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "shell/MDIForm1.h"
#include "support/postingguard.h"
#include "support/programfolder.h"

class GIRIS;
namespace ui { class DatePicker; }

// A window of a later subsystem as its openers see it: an entry field first in
// tab order, then its buttons under their own names; the new-record button
// (BtnYeni or YENI) counts its presses, and the window counts every Enter that
// reaches one of its controls.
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
    int loads = 0;   // how often a stand-in of this shape was loaded
};
StandInShape& standInShape(int n);
template <int N>
class StandIn : public StandInWindow {
public:
    StandIn() : StandInWindow(standInShape(N).code, standInShape(N).buttons) {}

protected:
    void onLoad() override { ++standInShape(N).loads; }
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;
    // Checks the ledger of every company file the test leaves, and that its
    // documents and postings agree (support/ledger.h: ledgerFaults, agreementFaults).
    void TearDown() override;

    // One module right of the logged-in user (a SECRET row).
    struct Right {
        QString module;
        QVariant read, write;
    };
    // Who is logged in where: the user (added, not an administrator, when the
    // configuration has no such code; "001" is the setup's administrator), the
    // company (created with the working year as DONEM when missing; empty: no
    // company open) and the user's module rights.
    struct Login {
        QString user = QStringLiteral("001");
        QString company = QStringLiteral("TEST");
        QString year = QStringLiteral("2009");
        QList<Right> rights = {};
    };
    // The session as a login leaves it, without the login window: the user
    // marked connected from this workstation, the status-bar panels written,
    // the main frame enabled.
    void logIn(const Login& login);
    void logIn() { logIn(Login{}); }

    // ---- the configuration and company databases ----
    void addUser(const QString& code, const QString& name, const QString& password, int adm = 0, int aktive = 1,
                 int lock = 1);
    // One SECRET row (replacing the one there); a missing row means "needs approval".
    void setRight(const QString& userCode, const QString& module, const QVariant& read, const QVariant& write);
    // The same for the logged-in user.
    void setRight(const QString& module, const QVariant& read, const QVariant& write);
    void grantCompany(const QString& userCode, const QString& company);
    // A company file with its code and working year; its connection is closed again.
    void createCompany(const QString& code, const QString& year);
    db::Connection& config() { return folder.config(); }
    db::Connection& company(const QString& code) { return folder.company(code); }
    QVariant userField(const QString& userCode, const QString& field);
    // A number read by a query (a count, as a rule); on the configuration by default.
    int count(const QString& sql, const QVariantList& params = {});
    int count(db::Connection& c, const QString& sql, const QVariantList& params = {});

    // ---- starting ----
    // Puts the two checked compatibility values in place, so a start goes on to the login.
    void setCompatibilityValues();
    // A folder the real login runs on: the program's own session steps (its
    // program and updater files) and the compatibility values of an earlier start.
    void prepareLogin();
    // The program's start: the main frame hands over to the login window; nullptr
    // when its load ended the program.
    GIRIS* startProgram();
    // Only the login window, loaded and shown as the main frame's start does.
    GIRIS* startLogin();
    // As a person at the login: user name, password, company chosen from the list, "Onayla".
    void typeLogin(GIRIS* w, const QString& user, const QString& password, const QString& company);

    // ---- stand-ins for the windows of later subsystems ----
    // Registers a stand-in window under its code (buttons by name); taken out again at the end.
    template <int N>
    void registerStandIn(const QString& code, const QStringList& buttons = {}) {
        standInShape(N) = {code, buttons, 0};
        ui::forms().registerWindow<StandIn<N>>(code);
        standInCodes_ << code;
    }
    // Stand-ins for a whole table of windows at once (classes from 100 up).
    void registerStandIns(const QList<StandInShape>& shapes);
    StandInWindow* standIn(const QString& code) const;   // the loaded one, or nullptr
    int standInLoads(const QString& code) const;         // loads of the stand-in registered under code

    // ---- workbooks ----
    // From now on the workbooks handed to the user are saved under the scratch
    // folder's "Belgeler" and their paths collected in `opened`, to the test's end.
    void catchWorkbooks();
    // A template as the build makes it from update/templates/<name>.tpl: on the
    // update server as <name>.xlsx (where EnsureTemplate fetches it), or already
    // in the program folder's Sablon/ under the name <name>.xls the windows ask for.
    void serveTemplate(const QString& name);
    void placeTemplate(const QString& name);

    // A test that seeds, on purpose, a state no document leaves (another tool's
    // or an earlier build's rows, a row taken away to show a refusal) names the
    // disagreements of documents and postings it leaves, as agreementFaults
    // words them; the check at the end lets exactly those pass.
    void leavesDisagreement(const QStringList& faults) { seededDisagreements_ += faults; }

    // Error numbers that reached the error reporter, in order.
    QList<int> reportedNumbers() const;
    // From now on, error reports also go on to the program's reporter (a message with the Hata_Kod text).
    void showReports() { showReports_ = true; }

    QTemporaryDir scratch;   // registry store, update server folder
    TestProgramFolder folder;
    std::unique_ptr<MDIForm1> frame;
    ui::MessageScript messages;
    QStringList errors;   // each report as "number text"
    int programEnds = 0;
    PostingGuard postingGuard;   // one user action, at most one posting commit
    QStringList opened;          // the workbooks handed to the user, after catchWorkbooks()

private:
    template <int... I>
    void registerStandIns(const QList<StandInShape>& shapes, std::integer_sequence<int, I...>);

    QString oldCurrent_;
    QByteArray oldStateHome_;
    QStringList standInCodes_;
    bool showReports_ = false;
    QStringList seededDisagreements_;
    bool catchingWorkbooks_ = false;
};

// As a person: opens the picker's calendar with its arrow and takes the day
// the calendar offers (the one the picker shows) with Enter.
void chooseShownDay(ui::DatePicker* picker);
