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
#include <functional>
#include <memory>

#include "platform/db/db.h"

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
