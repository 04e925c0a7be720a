#pragma once
// Two workstations on one company file: desk A is the program under test (its
// kept connection, core::companyDb()), desk B a connection of its own to the
// same file, as another workstation has. A test loads a document at desk A,
// lets desk B delete, cancel or change it, then saves at desk A:
//
//   DeskB deskB(folder.companyConnectionString("TEST"));   // or CompanyFixture::connectionString()
//   ... desk A loads the voucher ...
//   deskB.run([&](db::Connection& b) { core::CancelPosting(b, entry); });
//   ... desk A saves: refused, nothing written ...
//
// Desk B's work runs in a transaction of its own and is committed before run
// returns, as another workstation's save is; desk A reads it at its next read.
// Stores take the connection they write on, so desk B saves through the same
// store functions the windows call. (The tests of this are named TwoDesks.*,
// so the helper is named for the desk it opens.)
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/db/db.h"

// Desk B as another workstation really is: a process of its own. The test
// executable is started again; its main runs the action registered under the
// name (DESK_B_ACTION below) on the kept connection of the company file, as
// the clerk of the code (session().UserCode, session().CompanyConnectionString
// set, so core::companyDb() is that file), in one transaction, commits and
// exits. The action's arguments travel as texts. run() returns when desk B's
// commit is done; a failure of the action fails the test with what it said.
//
//   DESK_B_ACTION(RepriceLine) { store::saveLinePrice(b, args[0], args[1].toDouble()); }
//   DeskBProcess deskB(company.connectionString());
//   deskB.run("RepriceLine", "002", {number, "30"});
//
// An action that throws is reported with its text; one that returns saves.
using DeskBAction = void (*)(db::Connection& b, const QStringList& args);
bool registerDeskBAction(const char* name, DeskBAction action);
#define DESK_B_ACTION(name)                                                                  \
    static void deskBAction_##name(db::Connection& b, const QStringList& args);             \
    [[maybe_unused]] static const bool deskBRegistered_##name = registerDeskBAction(#name, deskBAction_##name); \
    static void deskBAction_##name([[maybe_unused]] db::Connection& b, [[maybe_unused]] const QStringList& args)

class DeskBProcess {
public:
    explicit DeskBProcess(QString companyConnectionString) : m_cs(std::move(companyConnectionString)) {}
    // Runs the action at desk B in a process of its own; what it printed when it failed, "" when it saved.
    QString tryRun(const QString& action, const QString& clerkCode, const QStringList& args = {});
    // The same, failing the test (ADD_FAILURE) when desk B's save failed.
    void run(const QString& action, const QString& clerkCode, const QStringList& args = {});

private:
    QString m_cs;
};

// Called by the test main first: in a process started by DeskBProcess, runs
// the action and returns its exit code; otherwise returns -1 and does nothing.
int runDeskBIfAsked();

class DeskB {
public:
    explicit DeskB(const QString& companyConnectionString);
    ~DeskB();
    DeskB(const DeskB&) = delete;
    DeskB& operator=(const DeskB&) = delete;

    // Desk B's own connection.
    db::Connection& db() { return *m_b; }
    // Runs fn at desk B in one transaction and commits it.
    void run(const std::function<void(db::Connection&)>& fn);

private:
    std::unique_ptr<db::Connection> m_b;
};
