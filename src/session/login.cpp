#include "session/login.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/db/maintenance.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/program.h"
#include "session/store.h"

namespace {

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
        if (u.CONNECTED == 1 && u.Csifre && *u.Csifre != s.WorkstationId) {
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
        result = Granted;
    });
    return result;
}
