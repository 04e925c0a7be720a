#include "core/views.h"

#include <QVariant>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/db/folderlock.h"

namespace core {

QString& ViewPrefix()
{
    static QString prefix;
    return prefix;
}

QString userViewName(int digit)
{
    return ViewPrefix() + session().UserCode + QString::number(digit);
}

namespace {
// The views are the connection's own (temporary, in memory): a file that is
// only read (db::refuseWritesIn) still gets them, the file itself untouched.
class TemporaryWrites {
public:
    explicit TemporaryWrites(db::Connection& c) : c_(c), lifted_(db::writesRefused(c.path()))
    {
        if (lifted_) c_.execute(QStringLiteral("PRAGMA query_only = OFF"));
    }
    ~TemporaryWrites()
    {
        if (!lifted_) return;
        try {
            c_.execute(QStringLiteral("PRAGMA query_only = ON"));
        } catch (const AppError&) {
            // A connection that cannot run a pragma cannot write either.
        }
    }
    TemporaryWrites(const TemporaryWrites&) = delete;
    TemporaryWrites& operator=(const TemporaryWrites&) = delete;

private:
    db::Connection& c_;
    bool lifted_;
};
}  // namespace

void createUserView(db::Connection& c, int digit, const QString& query)
{
    const QString name = userViewName(digit);
    {
        TemporaryWrites temporary(c);
        c.execute(QStringLiteral("CREATE TEMP VIEW ") + name + QStringLiteral(" AS ") + query);
    }
    // SQLite resolves a view's tables only when it is read: try it once now, so
    // an invalid query fails where the view is made, not at some later read.
    try {
        c.execute(QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" LIMIT 0"));
    } catch (const AppError&) {
        TemporaryWrites temporary(c);
        c.execute(QStringLiteral("DROP VIEW ") + name);
        throw;
    }
}

void replaceUserView(db::Connection& c, int digit, const QString& query)
{
    const QString name = userViewName(digit);
    const QVariant made =
        c.scalar(QStringLiteral("SELECT sql FROM sqlite_temp_master WHERE type = 'view' AND name = ?"), {name});
    if (made.toString() == QStringLiteral("CREATE VIEW ") + name + QStringLiteral(" AS ") + query) return;
    dropUserView(c, digit);
    createUserView(c, digit, query);
}

void dropUserView(db::Connection& c, int digit)
{
    try {
        TemporaryWrites temporary(c);
        c.execute(QStringLiteral("DROP VIEW ") + userViewName(digit));
    } catch (const AppError&) {
        // A view that is not there is what the caller wants.
    }
}

void CreateUserView1(const QString& query) { createUserView(companyDb(), 1, query); }
void CreateUserView2(const QString& query) { createUserView(companyDb(), 2, query); }
void CreateUserView3(const QString& query) { createUserView(companyDb(), 3, query); }
void CreateUserView4(const QString& query) { createUserView(companyDb(), 4, query); }

namespace {
void dropOnCompany(int digit)
{
    try {
        dropUserView(companyDb(), digit);
    } catch (const AppError&) {
        // No company open: nothing to drop.
    }
}
}  // namespace

void DropUserView1() { dropOnCompany(1); }
void DropUserView2() { dropOnCompany(2); }
void DropUserView3() { dropOnCompany(3); }
void DropUserView4() { dropOnCompany(4); }

}  // namespace core
