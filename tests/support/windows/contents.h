#pragma once
// Every row of every table of a database as text, sorted: two dumps compare
// equal when a window left the database as it found it.
#include <QStringList>

namespace db { class Connection; }

QStringList contentsOf(db::Connection& c);
