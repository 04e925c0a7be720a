#pragma once
// The write check every test runs under: a row of a registered record kind's
// table (core/kinds.h) is written only through a door (core::DoorScope open on
// the writing thread), whoever writes it. The database layer tells the check of
// every row written (db::WriteObserver); a row written with no door open fails
// the running test, naming the table, the file and the functions of the program
// that wrote it, unless the writer is one of those named below.
//
// Who wrote a row is read from the stack of the write: the first function
// above the database layer (and SQLite) is the writer, and the link map the
// build keeps beside each test executable (<executable>.textmap) says whether
// it is the program's (built from src/) or the test's own (built from tests/).
//
// Writers that may write a registered table with no door open, and why:
//  - the test's own statements (a function built from tests/ calls the
//    database layer): rows another tool, another workstation or an earlier
//    build leaves, which the tests lay down to see what the program makes of
//    them. The program's own writes in the same test are judged all the same.
//  - the schema steps (db::Connection::upgrade): the rows a database ships with.
//  - the ledger's posting procedures (core::PostLedgerHeader ... EditStored,
//    stampClerk): the ledger's door itself, the ledger's entry points
//    (core/ledger.h) holding the scope around them.
#include <QString>

namespace writecheck {

// Where a function of this executable was built from.
enum class Origin {
    Program,   // src/, the database layer aside
    DbLayer,   // src/platform/db
    Tests,     // tests/
    Outside,   // a library of the system, or no function the link map knows
};

// The origin and the name of the function at a code address of this process.
Origin originOf(const void* address);
QString functionAt(const void* address);

// Whether the link map was read: without it the check judges nothing and says
// so once on the standard error.
bool mapRead();

// While one lives on this thread, the test's own statements are judged as the
// program's: for the check's own tests, which plant writes around the door.
class AsProgram {
public:
    AsProgram();
    ~AsProgram();
    AsProgram(const AsProgram&) = delete;
    AsProgram& operator=(const AsProgram&) = delete;
};

}  // namespace writecheck
