#pragma once
// The session's tables in the configuration database: the users (USERS), their
// module rights (SECRET) and the companies each may open (SRKTUSERS). Every
// statement on them stands here; the login, the rights, the approval, the user
// administration, the company window and the repair call these functions. A
// write runs in one transaction (joining the caller's) and throws AppError.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"

namespace db { class Connection; }

namespace session::store {

// A flag column (ADM, AKTIVE, LOCK, CONNECTED, OKUMA, YAZMA) as the system
// compares it: its number, or NoValue when it holds none.
constexpr int NoValue = -1;

// A row of USERS, with the system's column names.
struct User {
    QString USERCODE;
    QString USERAD;
    QString ADISOYADI;
    std::optional<QString> Password;   // nullopt: Null (no password matches it)
    QString email;
    QString Departman;
    int ADM = NoValue;
    int AKTIVE = NoValue;
    int LOCK = NoValue;
    int CONNECTED = NoValue;
    std::optional<QString> Csifre;     // the workstation of the live session
};

// The database dialect of the configuration (its first row's Crc): 1 for a
// server, 0 otherwise; AppError 3021 when the table has no row.
int databaseDialect(db::Connection& c);

// ---- users -----------------------------------------------------------------------
std::optional<User> userByCode(db::Connection& c, const QString& code);
// Every user of a login name (compared by the text rules), in table order.
QList<User> usersNamed(db::Connection& c, const QString& name);
// The lists of users: the live ones and the administrators, the live ones, the
// live ones whose code is the filter or whose name or full name contains it,
// and those marked connected. Streamed to onUser one by one, or collected.
enum class UserList { LiveOrAdmin, Live, LiveMatching, Connected };
void eachUser(db::Connection& c, UserList list, const QString& filter, const std::function<void(const User&)>& onUser);
QList<User> users(db::Connection& c, UserList list, const QString& filter = {});
// The login names of the connected users other than `except`.
QStringList connectedUserNames(db::Connection& c, const QString& except);
// Whether another user than `exceptCode` has the login name (by the text rules).
bool loginNameTaken(db::Connection& c, const QString& name, const QString& exceptCode);
// The highest numeric code + 1, three digits at least ("009" gives "010").
QString nextUserCode(db::Connection& c);

// What the user administration saves: the user row, its module rights and the
// companies it may open.
struct UserRights {
    QString module;
    int OKUMA = 0;
    int YAZMA = 0;
};
struct UserRecord {
    User user;                  // a new user is stored with AKTIVE = 1; CONNECTED and Csifre are kept
    QString key;                // the code the shown user was loaded under; empty: a new user
    // What the save would have written right after the load (userValues of
    // the boxes as loaded): of a loaded user only the columns that differ
    // from it are written, so a stored form the window cannot show (a Null
    // password, a flag of 2) stays until the administrator changes its box.
    // A column missing from it counts as changed.
    core::Values loaded;
    QList<UserRights> rights;
    QStringList companies;
    core::Basis basis;          // what the shown user stands on (loadUser); for a key only
    // The loaded user was deleted (AKTIVE not 1) when loaded: the save brings
    // him back (AKTIVE = 1), his rights and companies as the window shows them.
    bool bringsBack = false;
};
// The user's row as the user window writes it (core::RecordKind): the code,
// the login name, the full name, the password, the two flags, the e-mail and
// the department; AKTIVE only when a user is added.
const core::RecordKind& userKind();
// The user's columns as a save writes them (a password nullopt is Null).
core::Values userValues(const User& u);
// Writes the row (only what changed since `loaded`, or a new one), its rights rows (each module's row
// kept or added) and its company rows (replaced), all or nothing. A new user
// whose code another workstation took meanwhile gets the next free code inside
// the transaction. Returns the code saved under. A user (key set) another
// workstation deleted or changed since loadUser noted it in r.basis, or one
// the basis does not hold, is refused first: core::PostingRefused naming what
// changed ("Yetkiler", "Şirketler"), nothing written; a user loaded deleted
// (bringsBack) is no user deleted elsewhere: he is written live again.
// `after` receives what the saved user stands on, once committed.
QString saveUser(db::Connection& c, const UserRecord& r, core::Basis* after = nullptr);


// CONNECTED of a user; AppError 3021 when there is no such user.
int connectedFlag(db::Connection& c, const QString& code);

// A login: CONNECTED = 1, and the workstation it came from when given.
void markConnected(db::Connection& c, const QString& code, const std::optional<QString>& workstation = {});
// The end of a session at shutdown: CONNECTED = 0.
void markDisconnected(db::Connection& c, const QString& code);
// Another user's session ended by the administrator: CONNECTED = 0 and LOCK = 0 (live users only).
// The user window's basis, when given, notes the row anew: its own change
// does not refuse its later save.
void endUserSession(db::Connection& c, const QString& code, core::Basis* basis = nullptr);
// A deleted user stays as a row with AKTIVE = 0. False, nothing written, when
// no live user has the code (another workstation's delete included). With the
// user window's basis (`shown`, over the grid's `modules`) the delete stands
// on it: a user whose row, rights or companies another workstation changed
// since the load is refused (core::PostingRefused, cardbasis's
// "değiştirilmiş"), nothing written; one saved unchanged there is deleted.
bool deactivateUser(db::Connection& c, const QString& code, const core::Basis* shown = nullptr,
                    const QStringList& modules = {});

// ---- module rights (SECRET) -----------------------------------------------------------
struct ModuleRight {
    int OKUMA = NoValue;
    int YAZMA = NoValue;
};
// The user's row for a module with the user's ADM, as the rights check asks it; nullopt without a row.
struct ModuleAnswer {
    int OKUMA = NoValue;
    int YAZMA = NoValue;
    int ADM = NoValue;
};
// A user as the user window shows it, read in one snapshot with what the
// window stands on: the USERS row's columns it shows or writes (not CONNECTED
// and Csifre, which every login and logout write), the rights rows of the
// modules its grid shows (`modules`; the rows an approval adds for other
// modules are neither shown nor written) and its company rows.
struct LoadedUser {
    std::optional<User> user;
    QHash<QString, ModuleRight> rights;
    QStringList companies;
    core::Basis basis;
};
LoadedUser loadUser(db::Connection& c, const QString& code, const QStringList& modules);
extern const core::RowGroup UserRow, UserCompaniesRow;
// The user's rights rows of the grid's modules that grant something.
core::RowGroup userRightRows(const QStringList& modules);
void noteUser(db::Connection& c, core::Basis& basis, const QString& code, const QStringList& modules);
// `undone` says whether a save or a delete ("Sil") is refused. A user shown
// deleted (`deletedWhenLoaded`) counts as deleted elsewhere only when his row is
// gone; any other user, when he is no longer live.
void requireUser(db::Connection& c, const core::Basis& basis, const QString& code, const QStringList& modules,
                 core::Undone undone = core::Undone::Save, bool deletedWhenLoaded = false);

std::optional<ModuleAnswer> moduleAnswer(db::Connection& c, const QString& userCode, const QString& module);
// The rights rows of a user by module (the first row of a module counts).
QHash<QString, ModuleRight> moduleRights(db::Connection& c, const QString& userCode);
// The administrator's approval: full rights on a module, row written or added.
void grantModule(db::Connection& c, const QString& userCode, const QString& module);

// ---- company access (SRKTUSERS) ---------------------------------------------------------------
// ADM of the user of that login name when a row lets the name open the company;
// nullopt when none does.
std::optional<int> companyAccessAdm(db::Connection& c, const QString& userName, const QString& company);
// Whether any company row belongs to a user of that login name.
bool hasCompanyAccess(db::Connection& c, const QString& userName);
// Whether any user may open the company.
bool companyHasAccess(db::Connection& c, const QString& company);
QStringList companiesOf(db::Connection& c, const QString& userCode);
void grantCompanyAccess(db::Connection& c, const QString& userCode, const QString& company);
void renameCompanyAccess(db::Connection& c, const QString& from, const QString& to);
void removeCompanyAccess(db::Connection& c, const QString& company);

}  // namespace session::store
