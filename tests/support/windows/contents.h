#pragma once
// Every row of every table of a database, one sorted text per row: what a test
// compares before and after an action that must write nothing.
#include <QStringList>

namespace db { class Connection; }

QStringList contentsOf(db::Connection& c);
