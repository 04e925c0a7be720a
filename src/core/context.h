#pragma once
// The session context: the program-wide values every procedure reads to find
// the program folder, the databases, the open company and the logged-in user.
// Plain data, filled by the login; the window layer keeps its status-bar panels
// in step with it.
#include <QString>

namespace db { class Connection; }

namespace core {

struct Session {
    QString AppFolder;                 // program folder, no trailing separator
    QString ConfigConnectionString;
    QString CompanyConnectionString;   // empty while no company is open
    QString CompanyName;               // code of the open company
    QString UserCode;                  // USERCODE of the logged-in user
    QString UserName;                  // login name (status-bar panel 4)
    QString WorkstationId;
    int DatabaseDialect = 0;           // Crc of the configuration (1: server); SQL fragments ignore it
    QString WorkingYear;               // DONEM of SIRKET (status-bar panel 6)
    QString ProgramVersion;
    QString PhotoBaseFolder;
};

// The one session of the process.
Session& session();

// The load guards of the child windows: a working year and an open company;
// a working year and the configuration database (a logged-in session).
bool companyOpen();
bool loggedIn();

// The kept connection of the open company's database. Throws AppError when no
// company is open or its file cannot be opened.
db::Connection& companyDb();

}  // namespace core
