/*
 * Reads and writes the tables of users, module rights and company access. Whole user rows pass
 * through one mapper, so lists and single lookups treat Null alike. The user card goes in a
 * circle: loadUser reads a user and notes his rows in a basis, saveUser and deactivateUser check
 * that basis inside their own transaction before the first write, and saveUser notes the rows
 * again for the next save. CONNECTED and Csifre stand outside the noted rows, so a login elsewhere
 * does not make an open card stale.
 */
#include "session/store.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/folderlock.h"
#include "platform/db/readtransaction.h"
#include "core/cardbasis.h"

namespace session::store {

namespace {

// A flag column: NoValue where it holds none.
int flag(const db::Row& r, const char* field)
{
    // Null gives -1 and a stored 0 gives 0, so a caller can tell "never set" from "off"; other
    // numbers, such as 2, pass through unchanged.
    return db::isNull(r[QLatin1String(field)]) ? NoValue : int(r.integer(QLatin1String(field)));
}

// For the columns where Null and "" mean different things; userOf reads the other texts plainly.
std::optional<QString> nullable(const db::Row& r, const char* field)
{
    if (db::isNull(r[QLatin1String(field)]))
        return std::nullopt;
    return r.text(QLatin1String(field));
}

User userOf(const db::Row& r)
{
    // The values are matched to User's fields by position. The four flags are all int, so moving
    // one here or in the struct would still compile and swap their meaning.
    return {r.text(QStringLiteral("USERCODE")), r.text(QStringLiteral("USERAD")), r.text(QStringLiteral("ADISOYADI")),
            nullable(r, "Password"),            r.text(QStringLiteral("email")),  r.text(QStringLiteral("Departman")),
            flag(r, "ADM"),                     flag(r, "AKTIVE"),                flag(r, "LOCK"),
            flag(r, "CONNECTED"),               nullable(r, "Csifre")};
}

void eachUserWhere(db::Connection& c, const QString& where, const QVariantList& params,
                   const std::function<void(const User&)>& onUser)
{
    // `where` is appended as it stands: it must start with a space, and values belong in `params`
    // behind a ?, not in the text.
    c.each(QStringLiteral("SELECT * FROM USERS") + where, params, [&](const db::Row& r) { onUser(userOf(r)); });
}

QList<User> readUsers(db::Connection& c, const QString& where, const QVariantList& params = {})
{
    QList<User> users;
    eachUserWhere(c, where, params, [&](const User& u) { users.append(u); });
    return users;
}

}  // namespace

int databaseDialect(db::Connection& c)
{
    db::Recordset rs(c, QStringLiteral("SELECT Crc FROM config"));
    const QVariant crc = rs[QStringLiteral("Crc")];
    // Null and every number but 1 give 0, so only an explicit 1 selects the server dialect.
    return !db::isNull(crc) && crc.toDouble() == 1 ? 1 : 0;
}

// ---- users ---------------------------------------------------------------------------------

std::optional<User> userByCode(db::Connection& c, const QString& code)
{
    const QList<User> found = readUsers(c, QStringLiteral(" WHERE USERCODE = ?"), {code});
    return found.isEmpty() ? std::nullopt : std::optional<User>(found.first());
}

QList<User> usersNamed(db::Connection& c, const QString& name)
{
    return readUsers(c, QStringLiteral(" WHERE USERAD = ?"), {name});
}

void eachUser(db::Connection& c, UserList list, const QString& filter, const std::function<void(const User&)>& onUser)
{
    // Only LiveMatching uses the filter: "AB" becomes "%AB%" for the two names, while the code
    // must equal "AB" itself. An empty filter gives "%%", which every name that is not Null
    // matches.
    const QString like = QLatin1Char('%') + filter + QLatin1Char('%');
    switch (list) {
    case UserList::LiveOrAdmin:
        return eachUserWhere(c, QStringLiteral(" WHERE AKTIVE = 1 OR ADM = 1"), {}, onUser);
    case UserList::Live:
        return eachUserWhere(c, QStringLiteral(" WHERE AKTIVE = 1"), {}, onUser);
    case UserList::LiveMatching:
        // The brackets matter: AND binds tighter than OR, so without them a deleted user would be
        // listed when his code or login name matched.
        return eachUserWhere(c,
                             QStringLiteral(" WHERE (USERCODE = ? OR USERAD LIKE ? OR ADISOYADI LIKE ?) AND AKTIVE = 1"),
                             {filter, like, like}, onUser);
    case UserList::Connected:
        return eachUserWhere(c, QStringLiteral(" WHERE CONNECTED = 1"), {}, onUser);
    }
}

QList<User> users(db::Connection& c, UserList list, const QString& filter)
{
    QList<User> out;
    eachUser(c, list, filter, [&](const User& u) { out.append(u); });
    return out;
}

QStringList connectedUserNames(db::Connection& c, const QString& except)
{
    QStringList names;
    for (const User& u : readUsers(c, QStringLiteral(" WHERE CONNECTED = 1 AND USERCODE <> ?"), {except}))
        names << u.USERAD.trimmed();
    return names;
}

bool loginNameTaken(db::Connection& c, const QString& name, const QString& exceptCode)
{
    // IS NOT compares Null as a value, so a row without a code counts as another user; with <> the
    // comparison would be Null and the row would drop out.
    return !db::isEmpty(
        c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERAD = ? AND USERCODE IS NOT ?"), {name, exceptCode}));
}

QString nextUserCode(db::Connection& c)
{
    // The cast makes the maximum numeric: as text "999" would stand above "1000". Blank codes are
    // left out.
    const QVariant last =
        c.scalar(QStringLiteral("SELECT MAX(CAST(USERCODE AS INTEGER)) FROM USERS WHERE TRIM(USERCODE) <> ''"));
    // An empty table counts as 0 and gives "001". The padding never shortens, so 999 is followed
    // by "1000".
    const int next = (db::isNull(last) || db::isEmpty(last) ? 0 : last.toInt()) + 1;
    return QString::number(next).rightJustified(3, QLatin1Char('0'));
}

// The user's row: not the session marks every login and logout write; texts
// Null and "" alike, the flags Null as the boxes show and write them (0).
const core::RowGroup UserRow = [] {
    // AKTIVE is neither left out nor folded, so a delete or a return elsewhere changes what is
    // compared, as does a new name or password.
    core::RowGroup g = cardbasis::emptyTextsAlike(
        {QStringLiteral("USERS"), QStringLiteral("USERCODE"), {QStringLiteral("CONNECTED"), QStringLiteral("Csifre")}},
        {QStringLiteral("USERAD"), QStringLiteral("ADISOYADI"), QStringLiteral("Password"), QStringLiteral("email"),
         QStringLiteral("Departman")});
    g.digestAs.insert(QStringLiteral("ADM"), QStringLiteral("COALESCE(ADM, 0)"));
    g.digestAs.insert(QStringLiteral("LOCK"), QStringLiteral("COALESCE(LOCK, 0)"));
    return g;
}();
const core::RowGroup UserCompaniesRow{QStringLiteral("SRKTUSERS"), QStringLiteral("USERCODE")};

core::RowGroup userRightRows(const QStringList& modules)
{
    // The grid's modules only (an approval's row of another module is neither
    // shown nor written), and only rows that grant something: a row of no
    // rights shows as no row, as an unchanged save elsewhere adds it.
    QStringList quoted;
    // The names go into the condition as SQL literals, so a quote inside one is doubled: A and B'C
    // give 'A','B''C'.
    for (const QString& m : modules) quoted << QStringLiteral("'%1'").arg(QString(m).replace(u'\'', QStringLiteral("''")));
    // Without modules the condition reads IN (NULL), which is true for no row; an empty bracket
    // would depend on the SQL dialect.
    return {QStringLiteral("SECRET"), QStringLiteral("USERCODE"), {}, {},
            QStringLiteral("FORMADI IN (%1) AND (COALESCE(OKUMA, 0) <> 0 OR COALESCE(YAZMA, 0) <> 0)")
                .arg(quoted.isEmpty() ? QStringLiteral("NULL") : quoted.join(u','))};
}

void noteUser(db::Connection& c, core::Basis& basis, const QString& code, const QStringList& modules)
{
    // One snapshot covers the three groups, so a write between two reads cannot leave a basis that
    // mixes old and new rows.
    db::ReadTransaction snapshot(c);
    basis.noteRows(c, UserRow, code);
    basis.noteRows(c, userRightRows(modules), code);
    basis.noteRows(c, UserCompaniesRow, code);
}

// The rights compared are picked by `modules`, so it must name the same modules that noteUser was
// given; another list picks other rows and the comparison loses its meaning.
void requireUser(db::Connection& c, const core::Basis& basis, const QString& code, const QStringList& modules,
                 core::Undone undone, bool deletedWhenLoaded)
{
    cardbasis::require(c, basis,
                       {{UserRow, code},
                        {userRightRows(modules), code, QStringLiteral("Yetkiler")},
                        {UserCompaniesRow, code, QStringLiteral("Şirketler")}},
                       [&] {
                           // Answers whether the user still exists for this card. A user with
                           // AKTIVE = 0 fails the live query, so a card that showed him deleted
                           // must ask for the bare row, or bringing him back would be refused as a
                           // delete elsewhere.
                           return !db::isEmpty(c.scalar(
                               deletedWhenLoaded ? QStringLiteral("SELECT 1 FROM USERS WHERE USERCODE = ?")
                                                 : QStringLiteral("SELECT 1 FROM USERS WHERE USERCODE = ? AND AKTIVE = 1"),
                               {code}));
                       },
                       {}, undone);
}

LoadedUser loadUser(db::Connection& c, const QString& code, const QStringList& modules)
{
    LoadedUser out;
    // Opened before the first read, so the values shown and the rows noted belong to the same
    // state. For an unknown code the basis stays empty.
    db::ReadTransaction snapshot(c);
    out.user = userByCode(c, code);
    out.rights = moduleRights(c, code);
    out.companies = companiesOf(c, code);
    if (out.user) noteUser(c, out.basis, code, modules);
    return out;
}

const core::RecordKind& userKind()
{
    // Built once at the first call and shared from then on. AKTIVE is listed although userValues
    // leaves it out, because saveUser and deactivateUser write it by name.
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("USERS"), QStringLiteral("USERCODE")};
        for (const char* column : {"USERAD", "ADISOYADI", "Password", "ADM", "AKTIVE", "LOCK", "email", "Departman"})
            k.columns.push_back(core::Column{QLatin1String(column)});
        // The live session's marks: written by every login and logout, no box of the card.
        for (const char* mark : {"CONNECTED", "Csifre"}) {
            core::Column column{QLatin1String(mark)};
            column.noted = false;
            k.columns.push_back(column);
        }
        return k;
    }();
    return kind;
}

core::Values userValues(const User& u)
{
    // AKTIVE, CONNECTED and Csifre are missing on purpose of the save: a changed card cannot alter
    // them through these values.
    return {{QStringLiteral("USERCODE"), u.USERCODE},
            {QStringLiteral("USERAD"), u.USERAD},
            {QStringLiteral("ADISOYADI"), u.ADISOYADI},
            {QStringLiteral("Password"), u.Password ? QVariant(*u.Password) : db::Null()},
            {QStringLiteral("ADM"), u.ADM},
            {QStringLiteral("LOCK"), u.LOCK},
            {QStringLiteral("email"), u.email},
            {QStringLiteral("Departman"), u.Departman}};
}

QString saveUser(db::Connection& c, const UserRecord& r, core::Basis* after)
{
    const User& u = r.user;
    db::Transaction t(c);
    QStringList modules;
    // The modules checked come from the rights being saved, so r.rights has to carry a line for
    // each module of the grid, those without rights included.
    for (const UserRights& right : r.rights) modules << right.module;
    if (!r.key.isEmpty()) requireUser(c, r.basis, r.key, modules, core::Undone::Save, r.bringsBack);
    QString code = u.USERCODE;
    // Looked up inside the transaction, so the check and the insert see the same users. If "007"
    // was taken since the window proposed it and "007" is the highest, the user is stored as
    // "008".
    if (r.key.isEmpty() && !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERCODE = ?"), {code})))
        code = nextUserCode(c);
    User written = u;
    written.USERCODE = code;
    // AKTIVE needs its own update because userValues does not hold it; the pair 0 and 1 differs,
    // so the column is written.
    if (!r.key.isEmpty()) {
        // Only what the administrator changed; the rest stays as stored.
        core::updateRecord(c, userKind(), r.key, r.loaded, userValues(written));
        // The card's save is the way back for a deleted user.
        if (r.bringsBack)
            core::updateRecord(c, userKind(), r.key, {{QStringLiteral("AKTIVE"), 0}}, {{QStringLiteral("AKTIVE"), 1}});
        // The company rows are replaced as a whole: removed under the code the user was loaded
        // with, then added below under the code he is saved with.
        c.execute(QStringLiteral("DELETE FROM SRKTUSERS WHERE USERCODE = ?"), {r.key});
    } else {
        core::Values values = userValues(written);
        values.insert(QStringLiteral("AKTIVE"), 1);
        core::insertRecord(c, userKind(), code, values);
    }
    for (const UserRights& right : r.rights) {
        // A module's row is looked up under the old code and rewritten by rowid, so just that one
        // row changes. A new user has nothing to look up and goes to the insert. Rows of modules
        // outside r.rights stay untouched.
        const QVariant rowid = r.key.isEmpty() ? QVariant() : c.scalar(
            QStringLiteral("SELECT rowid FROM SECRET WHERE USERCODE = ? AND FORMADI = ? LIMIT 1"), {r.key, right.module});
        if (db::isEmpty(rowid))
            c.execute(QStringLiteral("INSERT INTO SECRET (USERCODE, FORMADI, OKUMA, YAZMA) VALUES (?, ?, ?, ?)"),
                      {code, right.module, right.OKUMA, right.YAZMA});
        else
            c.execute(QStringLiteral("UPDATE SECRET SET USERCODE = ?, FORMADI = ?, OKUMA = ?, YAZMA = ? WHERE rowid = ?"),
                      {code, right.module, right.OKUMA, right.YAZMA, rowid});
    }
    for (const QString& company : r.companies)
        grantCompanyAccess(c, code, company);
    core::Basis saved;
    // Noted before the commit, while no other write can come between the save and the note. The
    // caller's basis is replaced only after the commit, so a save that throws leaves it as it was.
    noteUser(c, saved, code, modules);
    t.commit();
    if (after) *after = std::move(saved);
    return code;
}

int connectedFlag(db::Connection& c, const QString& code)
{
    const std::optional<User> u = userByCode(c, code);
    if (!u)
        throw AppError(err::NoCurrentRecord, QStringLiteral("Kullanıcı bulunamadı: %1").arg(code));
    // A Null flag comes back as NoValue, so it stays distinct from a missing user, who throws.
    return u->CONNECTED;
}

void markConnected(db::Connection& c, const QString& code, const std::optional<QString>& workstation)
{
    // A folder that only is read keeps no live-session marks: reading stays possible.
    if (db::writesRefused(c.path()))
        return;
    // With no loaded values to compare against, each mark counts as changed and is written
    // whatever the row holds. Without a workstation the stored Csifre stays.
    core::Values marks{{QStringLiteral("CONNECTED"), 1}};
    if (workstation) marks.insert(QStringLiteral("Csifre"), *workstation);
    core::updateRecord(c, userKind(), code, {}, marks);
}

// Csifre is left alone, so the row still tells where the last session ran.
void markDisconnected(db::Connection& c, const QString& code)
{
    if (db::writesRefused(c.path()))
        return;
    core::updateRecord(c, userKind(), code, {}, {{QStringLiteral("CONNECTED"), 0}});
}

void endUserSession(db::Connection& c, const QString& code, core::Basis* basis)
{
    db::Transaction t(c);
    // A deleted user keeps his marks.
    if (!db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERCODE = ? AND AKTIVE = 1"), {code})))
        core::updateRecord(c, userKind(), code, {}, {{QStringLiteral("CONNECTED"), 0}, {QStringLiteral("LOCK"), 0}});
    // LOCK belongs to the noted row, so resetting it would make the open card look changed
    // elsewhere.
    if (basis) basis->noteRows(c, UserRow, code);
    t.commit();
}

// Rights and company rows stay in place, which is what lets a later save bring the user back with
// them. Without `shown` the delete goes ahead with no comparison.
bool deactivateUser(db::Connection& c, const QString& code, const core::Basis* shown, const QStringList& modules)
{
    db::Transaction t(c);
    // Gone (deleted at another workstation) before changed: asked first.
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERCODE = ? AND AKTIVE = 1"), {code})))
        return false;
    if (shown) requireUser(c, *shown, code, modules, core::Undone::Delete);
    // A deleted user stays as a row no longer live.
    core::updateRecord(c, userKind(), code, {{QStringLiteral("AKTIVE"), 1}}, {{QStringLiteral("AKTIVE"), 0}});
    t.commit();
    return true;
}

// ---- module rights ------------------------------------------------------------------------------

std::optional<ModuleAnswer> moduleAnswer(db::Connection& c, const QString& userCode, const QString& module)
{
    std::optional<ModuleAnswer> answer;
    c.each(QStringLiteral("SELECT SECRET.OKUMA, SECRET.YAZMA, USERS.ADM FROM USERS "
                          "INNER JOIN SECRET ON USERS.USERCODE = SECRET.USERCODE "
                          "WHERE SECRET.USERCODE = ? AND SECRET.FORMADI = ?"),
           {userCode, module}, [&](const db::Row& r) {
               // Several rows for one module are possible here; the first one delivered decides
               // and the rest are passed over.
               if (!answer)
                   answer = ModuleAnswer{flag(r, "OKUMA"), flag(r, "YAZMA"), flag(r, "ADM")};
           });
    return answer;
}

QHash<QString, ModuleRight> moduleRights(db::Connection& c, const QString& userCode)
{
    QHash<QString, ModuleRight> rights;
    c.each(QStringLiteral("SELECT FORMADI, OKUMA, YAZMA FROM SECRET WHERE USERCODE = ?"), {userCode},
           [&](const db::Row& r) {
               const QString module = r.text(QStringLiteral("FORMADI"));
               // insert() would overwrite an earlier entry, so the check is what keeps the first
               // row.
               if (!rights.contains(module))
                   rights.insert(module, {flag(r, "OKUMA"), flag(r, "YAZMA")});
           });
    return rights;
}

void grantModule(db::Connection& c, const QString& userCode, const QString& module)
{
    // User and module together are the key: an existing row is raised to full rights, otherwise
    // one is added.
    db::upsert(c, QStringLiteral("SECRET"), {QStringLiteral("USERCODE"), QStringLiteral("FORMADI")},
               {{QStringLiteral("USERCODE"), userCode}, {QStringLiteral("FORMADI"), module},
                {QStringLiteral("OKUMA"), 1}, {QStringLiteral("YAZMA"), 1}});
}

// ---- company access -------------------------------------------------------------------------------

std::optional<int> companyAccessAdm(db::Connection& c, const QString& userName, const QString& company)
{
    // An empty result means no access, while a value of NoValue means access by a user whose ADM
    // is Null; callers must not treat the two alike.
    std::optional<int> adm;
    c.each(QStringLiteral("SELECT USERS.ADM FROM USERS, SRKTUSERS WHERE USERS.USERAD = ? "
                          "AND USERS.USERCODE = SRKTUSERS.USERCODE AND SRKTUSERS.SIRKETCODE = ?"),
           {userName, company}, [&](const db::Row& r) {
               if (!adm)
                   adm = flag(r, "ADM");
           });
    return adm;
}

bool hasCompanyAccess(db::Connection& c, const QString& userName)
{
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT SRKTUSERS.USERCODE FROM SRKTUSERS INNER JOIN USERS "
                                                "ON SRKTUSERS.USERCODE = USERS.USERCODE WHERE USERS.USERAD = ?"),
                                 {userName}));
}

bool companyHasAccess(db::Connection& c, const QString& company)
{
    // Asks SRKTUSERS alone, so the rows a deleted user keeps count as well.
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM SRKTUSERS WHERE SIRKETCODE = ? LIMIT 1"), {company}));
}

QStringList companiesOf(db::Connection& c, const QString& userCode)
{
    QStringList companies;
    c.each(QStringLiteral("SELECT SIRKETCODE FROM SRKTUSERS WHERE USERCODE = ?"), {userCode},
           [&](const db::Row& r) { companies << r.text(0); });
    return companies;
}

// A plain insert that does not look for an existing row; saveUser clears the user's rows before
// calling it.
void grantCompanyAccess(db::Connection& c, const QString& userCode, const QString& company)
{
    c.execute(QStringLiteral("INSERT INTO SRKTUSERS (USERCODE, SIRKETCODE) VALUES (?, ?)"), {userCode, company});
}

// Moves the rows of all users at once. A card loaded before it then differs from its basis and is
// refused at the save.
void renameCompanyAccess(db::Connection& c, const QString& from, const QString& to)
{
    c.execute(QStringLiteral("UPDATE SRKTUSERS SET SIRKETCODE = ? WHERE SIRKETCODE = ?"), {to, from});
}

void removeCompanyAccess(db::Connection& c, const QString& company)
{
    c.execute(QStringLiteral("DELETE FROM SRKTUSERS WHERE SIRKETCODE = ?"), {company});
}

}  // namespace session::store
