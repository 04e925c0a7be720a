/*
 * Keeps the process's one session in a function-local static; the guards and the company
 * connection read its strings at each call, so a change to them takes effect at once.
 */
#include "core/context.h"

#include "platform/db/db.h"

namespace core {

Session& session()
{
    static Session s;
    return s;
}

bool companyOpen()
{
    const Session& s = session();
    return !s.WorkingYear.isEmpty() && !s.CompanyConnectionString.isEmpty();
}

bool loggedIn()
{
    const Session& s = session();
    return !s.WorkingYear.isEmpty() && !s.ConfigConnectionString.isEmpty();
}

db::Connection& companyDb()
{
    const QString& cs = session().CompanyConnectionString;
    if (cs.isEmpty())
        throw AppError(err::DatabaseFileNotFound, QStringLiteral("Açık şirket yok."));
    return db::Connection::open(cs);
}

}  // namespace core
