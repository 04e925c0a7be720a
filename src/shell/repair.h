#pragma once
// Repair of the session's two databases: the open company's and config.mdb.
// Each is compacted into the scratch file Temp.mdb beside them, checked, and
// only then put in the original's place; a failure leaves the original as it was.
#include <QString>
#include <QStringList>

namespace shell {

// The scratch file of the repair, in the program folder.
QString scratchDatabasePath();

// What a repair killed half-way left (Temp.mdb and its journal) is removed when
// every one of originals passes SQLite's integrity check; otherwise it is kept
// and the returned Turkish text names the file that failed (empty: nothing is
// left over, go on).
QString clearLeftoverScratch(const QStringList& originals);

// Compacts one database file (a path, or a name relative to the program folder).
// Throws AppError naming the cause; the file is then unchanged.
void CompactDatabase(const QString& file);

// "Veri Tabanını Onar": first the company file's kept sums written again from
// their lines and checked against them (summaries::store::rebuildKeptSums; what differed
// is said in a message of its own), then both files compacted, each on its
// own; "İşlem Tamamlandı." only when all was repaired, otherwise one message
// per failure.
void RepairDatabases();

}  // namespace shell
