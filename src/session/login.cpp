#include "session/login.h"

#include <QFileInfo>
#include <QTimer>

#include "core/context.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/maintenance.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/program.h"
#include "session/store.h"
#include "session/workstation.h"

namespace {

// The session's check before every action that reads or writes: a login the
// administrator ended ("Kullanıcıyı Sistemden Çıkar") while this program ran
// is said at the next action, and nothing of it is begun.
// Asked once an action: the many reads of one click ask config.mdb once, and
// the answer is forgotten when the thread's event loop takes the next event.
void watchSession(const QString& config, const QString& user)
{
    db::setSessionCheck([config, user] {
        // Only the session this login began: another login (or none) is not watched.
        const core::Session& now = core::session();
        if (now.ConfigConnectionString != config || now.UserCode != user) return;
        static thread_local bool standsThisAction = false;
        if (standsThisAction) return;
        if (!QFileInfo::exists(db::dataSource(config))) return;
        db::Connection& c = db::Connection::open(config);
        const std::optional<session::store::User> u = session::store::userByCode(c, user);
        if (!u || u->CONNECTED != 1) throw AppError(err::PermissionDenied, session::SessionEndedText);
        standsThisAction = true;
        QTimer::singleShot(0, [] { standsThisAction = false; });
    });
}

}  // namespace

QString CheckCompanyAccess(const QString& userName, const QString& companyName)
{
    QString result;
    ui::trap([&] {
        db::Connection& config = db::Connection::open(core::session().ConfigConnectionString);
        const std::optional<int> adm = session::store::companyAccessAdm(config, userName.trimmed(), companyName);
        if (!adm) {
            result = Refused;
            return;
        }
        if (*adm == 1) {
            result = Granted;
            return;
        }
        // As the system asks it: any company row of the name as typed.
        result = session::store::hasCompanyAccess(config, userName) ? Granted : Refused;
    });
    return result;
}

QString CheckLogin(const QString& userName, const QString& password)
{
    QString result;
    ui::trap([&] {
        // A new login: the session watched so far is over (ended or not).
        db::setSessionCheck({});
        core::Session& s = core::session();
        db::Connection& config = db::Connection::open(s.ConfigConnectionString);
        // No login while another workstation repairs the files (its copies
        // are about to take their place): told who repairs.
        if (const auto who = db::repairUnderWay(config.path())) {
            ui::msgBox(db::repairUnderWayLoginText(*who), ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        const QList<session::store::User> named = session::store::usersNamed(config, userName);
        // Refused unless every step below succeeds; a failure leaves the
        // result empty (it was reported; no refusal is shown on top of it).
        result = Refused;
        if (named.isEmpty())
            return;
        const session::store::User& u = named.first();
        if (u.CONNECTED == 1 && u.Csifre && !session::SameWorkstation(*u.Csifre, s.WorkstationId)) {
            ui::msgBox(QStringLiteral("Bu Kullanıcı Adı Zaten Aktif"));
            return;
        }
        const bool admin = u.ADM == 1;
        const bool live = u.AKTIVE == 1 && u.LOCK == 1;
        // The password counts letter by letter, whatever the column's collation.
        if (!u.Password || *u.Password != password || !(admin || live))
            return;
        result.clear();
        s.UserCode = u.USERCODE;
        s.UserName = u.USERAD;
        session::setPanel(session::UserCodePanel, s.UserCode);
        session::setPanel(session::UserNamePanel, s.UserName);
        session::store::markConnected(config, s.UserCode, s.WorkstationId);
        // Only a session this login marked is watched (a folder that is only read keeps no marks).
        if (!db::writesRefused(config.path())) watchSession(s.ConfigConnectionString, s.UserCode);
        result = Granted;
    });
    return result;
}
