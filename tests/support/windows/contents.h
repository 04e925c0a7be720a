#pragma once
// Every row of every table of a database as text, sorted: two dumps compare
// equal when a window wrote nothing (or only what it should).
#include <QStringList>

namespace db { class Connection; }

QStringList contentsOf(db::Connection& c);
