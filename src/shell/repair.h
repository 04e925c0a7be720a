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

// "Veri Tabanını Onar": both files, each on its own; "İşlem Tamamlandı." only
// when both were repaired, otherwise one message per file that failed.
void RepairDatabases();

}  // namespace shell
