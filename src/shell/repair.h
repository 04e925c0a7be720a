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

// At program start: the scratch file of a repair that was stopped (killed,
// its computer shut down) while no repair runs now. A repair puts its copy
// in the original's place only by a rename once it is whole, so what a
// stopped one left is never the only copy of a file: it is removed. The
// returned Turkish text names it when it cannot be (empty: nothing left).
QString removeScratchOfStoppedRepair();

// "Veri Tabanını Onar": both files marked as being repaired for the whole
// span (db::RepairMark: another workstation's login and saves are refused,
// naming who repairs) and refused while another user is logged in; then the
// company file's kept sums written again from their lines and checked against
// them (summaries::store::rebuildKeptSums; what differed is said in a message
// of its own), then both files compacted, each on its own, each held against
// writers from its copy to its replacement. A rebuild that fails stops the
// repair before anything is compacted; "İşlem Tamamlandı." only when all was
// repaired, otherwise one Turkish message per failure naming the step.
void RepairDatabases();

}  // namespace shell
