#pragma once
// Repair of the session's two databases: the open company's and config.mdb.
// Each is compacted into the scratch file Temp.mdb beside them, checked, and
// only then written over the original's pages, the file itself kept; a failure
// leaves the original as it was.
#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

// The scratch file of the repair, in the program folder.
QString scratchDatabasePath();

// What a repair stopped half-way left (Temp.mdb and its journal) is removed
// without a look inside: a repair writes a file only from a copy that is whole
// and checked, under the file's own journal, so the scratch is never the only
// copy of anything. With `breathe`, the removal runs off the thread and
// breathe lets the events through meanwhile. The returned Turkish text names
// the file when it cannot be removed (empty: nothing is left over, go on).
QString clearLeftoverScratch(const std::function<void()>& breathe = {});

// At program start, before the login, in the program folder given (the
// session has none yet): what a repair that was stopped (killed, its computer
// shut down) left while no repair holds it now. Its scratch file is removed: a
// repair writes its copy into the original only once it is whole, under the
// original's journal, so it is never the only copy of a file. Beside each
// file it marked: a file whose repair was killed while it wrote the checked
// copy into it is rolled back under a progress window; a journal SQLite never
// synced (the repair killed before it wrote anything into the file) is
// removed; the kept sums the repair had mended before it was killed are
// named; then the mark goes (one a repair holds stays). The returned Turkish
// text says what was left and what was done about it, one paragraph a file
// (empty: nothing to say).
QString removeScratchOfStoppedRepair(const QString& programFolder);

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
