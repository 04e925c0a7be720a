#pragma once
// The kept sums of a company file written again from their lines: what the
// repair ("Veri Tabanını Onar") does before it compacts the file. The sums are
// kept by triggers in the file, so every writer keeps them; a tool that
// replaces rows (INSERT OR REPLACE) with recursive triggers off removes the old
// row unseen, and the sums keep counting it until they are rebuilt here.
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }

namespace summaries::store {

struct KeptSumsRepair {
    // Per kept table whose rows differed from their lines, in Turkish: the
    // table and how many of its rows were wrong, missing or left over.
    QStringList mended;
};

// In one write transaction: every kept table compared with what its lines
// give (read once per table), the rows that differ written again from its
// lines, and then every table compared again. A table that still differs
// (which no rebuild leaves) takes the whole rebuild back and throws AppError
// naming it; the file is then as it was. progress, when given, is told before
// each of its `all` parts (one per kept table and the last compare) how many
// are done.
KeptSumsRepair rebuildKeptSums(db::Connection& c, const std::function<void(int done, int all)>& progress = {});

// The Turkish text of what the rebuild found and mended; empty when every
// kept sum agreed with its lines.
QString keptSumsMessage(const KeptSumsRepair& r);

}  // namespace summaries::store
