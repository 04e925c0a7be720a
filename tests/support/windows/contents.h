#pragma once
// Every row of every table of a database as text, sorted: two dumps compared
// show whether a window wrote anything.
#include <QStringList>

namespace db { class Connection; }

QStringList contentsOf(db::Connection& c);
