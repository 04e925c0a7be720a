#pragma once
// Every row of every table of a database as sorted text lines, so a test can
// check that a window left a database exactly as it found it.
#include <QStringList>

namespace db { class Connection; }

QStringList contentsOf(db::Connection& c);
