#pragma once
// Every row of every table of a database as sorted text lines: a test compares
// the dump before and after a window to show that it wrote nothing.
#include <QStringList>

namespace db { class Connection; }

QStringList contentsOf(db::Connection& c);
