#pragma once
// Per-user views: intermediate result sets of the statement and table windows,
// named ViewPrefix + UserCode + digit. They are TEMP views of the company
// connection: the names stay, several users never meet, and no window writes
// the shared file just to rebuild a view.
#include <QString>

namespace db { class Connection; }

namespace core {

// Set by a window to its own prefix before it creates, drops or reads its views.
QString& ViewPrefix();

// The name of view digit (1..4) for the current prefix and user.
QString userViewName(int digit);

// CREATE TEMP VIEW <name> AS query. A view of that name that still exists or
// an invalid query throws AppError; the old view stays.
void CreateUserView1(const QString& query);
void CreateUserView2(const QString& query);
void CreateUserView3(const QString& query);
void CreateUserView4(const QString& query);
void createUserView(db::Connection& c, int digit, const QString& query);

// The view made for query: one of that name already made with the same text
// is kept (making a view changes the connection's schema, and every statement
// of the connection is then prepared again); any other is dropped and this one
// created, which throws as createUserView does.
void replaceUserView(db::Connection& c, int digit, const QString& query);

// Drops the view; a view that does not exist or any other failure is ignored.
void DropUserView1();
void DropUserView2();
void DropUserView3();
void DropUserView4();
void dropUserView(db::Connection& c, int digit);

}  // namespace core
