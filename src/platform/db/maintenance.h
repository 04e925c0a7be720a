#pragma once
// A database being repaired: the repair marks each file it will replace for
// its whole span, so that no other workstation writes to (or logs in to) a
// file whose compacted copy is about to take its place. The mark is a lock on
// a file beside the database ("<file>-onarim") that holds who is repairing;
// the lock dies with the repairing process, so a repair killed half-way
// leaves no mark that shuts the office out. Writes of the process that holds
// the mark are not refused (the repair writes the kept sums itself).
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {

// Who repairs the database file from another process (the text the repair
// gave, which may be empty), or nullopt when no repair holds it.
std::optional<QString> repairUnderWay(const QString& databasePath);

// The Turkish refusal of a write or a login while the file is repaired.
QString repairUnderWayText(const QString& databasePath, const QString& who);

// The Turkish refusal of a read that met the file's lock while another
// workstation repairs it (the repaired copy being written into the file).
QString repairUnderWayReadText(const QString& databasePath, const QString& who);

// The login's refusal while the program's files are repaired (no file named:
// the clerk only logged in).
QString repairUnderWayLoginText(const QString& who);

// The mark a repair that was killed left beside the file, removed; false when
// there is none or a repair holds it.
bool removeLeftoverRepairMark(const QString& databasePath);

// Throws AppError err::RecordLocked with that text when another process repairs the file.
void refuseWhileRepaired(const QString& databasePath);

// Held by the repair from before its first step until its last file is in
// place. Marks every file named; throws AppError err::RecordLocked naming the
// other repair when one of them is marked already (nothing is marked then).
class RepairMark {
public:
    RepairMark(const QStringList& databasePaths, const QString& who);
    ~RepairMark();
    RepairMark(const RepairMark&) = delete;
    RepairMark& operator=(const RepairMark&) = delete;

private:
    struct Held {
        QString path;
        QString markPath;
        int fd;
    };
    std::vector<Held> files_;
    void release();
};

}  // namespace db
