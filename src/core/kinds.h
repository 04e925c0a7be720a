#pragma once
// The record kinds the program writes through their door alone, each once,
// with the table its records stand in.
//
// A registered kind's table is written only through core/recordkind.h
// (insertRecord, updateRecord, updateRecords, updateRecordsWhere, deleteRecord), which write what
// the clerk changed and nothing around it, and which refuse a kind whose table
// is not registered here. The ledger's tables are written only through the
// ledger's door (core/ledger.h). Each door holds a DoorScope while it writes;
// the tests watch every row the database writes and fail a test in which a row
// of a registered table is written with no door open (tests/support/writecheck.h).
// A kind is registered once every write of its table goes through the door.
#include <QString>
#include <vector>

namespace core {

struct RegisteredKind {
    QString table;   // the table its records stand in
    QString what;    // the record, as its window calls it
};

// Every registered kind; each table once.
const std::vector<RegisteredKind>& registeredKinds();

// The registered kind of the table (its name compared ignoring letter case,
// as SQL compares names), or of one registered for a while (KindRegistered);
// nullptr when the table is no registered kind's.
const RegisteredKind* registeredKind(const QString& table);

// A kind registered while the scope lives, beside the program's: a table of
// its own that a tool or a test writes through a kind's door. One table once.
class KindRegistered {
public:
    KindRegistered(const QString& table, const QString& what);
    ~KindRegistered();
    KindRegistered(const KindRegistered&) = delete;
    KindRegistered& operator=(const KindRegistered&) = delete;

private:
    const RegisteredKind* kind_;
};

// A door at work on this thread: the rows written while one is open are the
// door's. Doors nest (a save that posts opens the kind's door and the
// ledger's); the innermost names itself.
class DoorScope {
public:
    explicit DoorScope(const char* door);
    ~DoorScope();
    DoorScope(const DoorScope&) = delete;
    DoorScope& operator=(const DoorScope&) = delete;

private:
    const char* outer_;
};

// The innermost door open on this thread, nullptr when none is.
const char* openDoor();

// Throws std::logic_error unless the table is a registered kind's: a door
// asked to write a table whose writes are not all its own is the program's fault.
const RegisteredKind& requireRegistered(const QString& table);

}  // namespace core
