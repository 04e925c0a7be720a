#include "session/login.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/program.h"

namespace {

int flag(const QVariant& v)
{
    return db::isEmpty(v) || db::isNull(v) ? -1 : v.toInt();
}

}  // namespace

QString CheckCompanyAccess(const QString& userName, const QString& companyName)
{
    QString result;
    ui::trap([&] {
        const QString& cs = core::session().ConfigConnectionString;
        db::Recordset rs(cs,
                         QStringLiteral("SELECT USERS.ADM FROM USERS, SRKTUSERS WHERE USERS.USERAD = ? "
                                        "AND USERS.USERCODE = SRKTUSERS.USERCODE AND SRKTUSERS.SIRKETCODE = ?"),
                         {userName.trimmed(), companyName});
        if (rs.Eof()) {
            result = Refused;
            return;
        }
        if (flag(rs[QStringLiteral("ADM")]) == 1) {
            result = Granted;
            return;
        }
        // As the system asks it: any company row of the name as typed.
        db::Recordset any(cs,
                          QStringLiteral("SELECT SRKTUSERS.USERCODE FROM SRKTUSERS INNER JOIN USERS "
                                         "ON SRKTUSERS.USERCODE = USERS.USERCODE WHERE USERS.USERAD = ?"),
                          {userName});
        result = any.Eof() ? Refused : Granted;
    });
    return result;
}

QString CheckLogin(const QString& userName, const QString& password)
{
    QString result;
    ui::trap([&] {
        core::Session& s = core::session();
        db::Connection& config = db::Connection::open(s.ConfigConnectionString);
        db::Recordset rs(config,
                         QStringLiteral("SELECT USERAD, USERCODE, Password, ADM, AKTIVE, LOCK, CONNECTED, Csifre "
                                        "FROM USERS WHERE USERAD = ?"),
                         {userName});
        // Refused unless every step below succeeds; a failure leaves the
        // result empty (it was reported; no refusal is shown on top of it).
        result = Refused;
        if (rs.Eof())
            return;
        const QVariant csifre = rs[QStringLiteral("Csifre")];
        if (flag(rs[QStringLiteral("CONNECTED")]) == 1 && !db::isNull(csifre)
            && csifre.toString() != s.WorkstationId) {
            ui::msgBox(QStringLiteral("Bu Kullanıcı Adı Zaten Aktif"));
            return;
        }
        const bool admin = flag(rs[QStringLiteral("ADM")]) == 1;
        const bool live = flag(rs[QStringLiteral("AKTIVE")]) == 1 && flag(rs[QStringLiteral("LOCK")]) == 1;
        // The password counts letter by letter, whatever the column's collation.
        const QVariant stored = rs[QStringLiteral("Password")];
        if (db::isNull(stored) || stored.toString() != password || !(admin || live))
            return;
        result.clear();
        s.UserCode = rs[QStringLiteral("USERCODE")].toString();
        s.UserName = rs[QStringLiteral("USERAD")].toString();
        session::setPanel(session::UserCodePanel, s.UserCode);
        session::setPanel(session::UserNamePanel, s.UserName);
        config.execute(QStringLiteral("UPDATE USERS SET CONNECTED = 1, Csifre = ? WHERE USERCODE = ?"),
                       {s.WorkstationId, s.UserCode});
        result = Granted;
    });
    return result;
}
