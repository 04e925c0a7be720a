#pragma once
// What the database layer does below Qt SQL: the functions and the collation
// registered on each raw SQLite handle, and the mapping of SQLite failures to the
// runtime's error numbers.
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/apperror.h"

struct sqlite3;
namespace db { class Connection; }
struct sqlite3_stmt;
class QSqlError;
class QSqlDatabase;

namespace db::detail {

// Registers the Turkish collation TURKCE, replaces NOCASE and LIKE with the
// same rules and adds the Jet functions.
void registerFunctions(sqlite3* handle);

// Values on their way into a statement (Empty/Null, flags, dates).
QVariant toSql(const QVariant& v);

// A failure of SQLite (extended result code and message) as an AppError.
// Our own SQL functions report "AppError <n>: ..." and keep their number n.
AppError mapError(int sqliteCode, const QString& message, const QString& statement);
AppError mapError(const QSqlError& error, const QString& statement);
// A database file that did not open: the file (or its journal) this user may
// not open named with whose it is, else the failure in Turkish.
AppError openError(const QSqlError& error, const QString& path);
// A database file that cannot be found: 3024, or where a folder on its way
// refuses this user (the file may well be there), 75 naming that folder with
// whose it is and what to ask the administrator.
AppError missingFileError(const QString& path);
// The handle's last failure; a read-only file is named in the text.
AppError mapError(sqlite3* handle, const QString& statement);
// Puts a watch on the file creations and syncs of SQLite (once per process,
// before the first connection): a journal that cannot be made or a sync that
// fails for want of space is then told from other I/O failures, although what
// SQLite does next (a read-only retry, the rollback) overwrites the system's
// error number before it is read.
void watchFileCreation();

// How long a statement of the handle waits for another workstation's lock
// (SQLite's busy time-out, kept here: the handle's own wait is a handler of
// the layer's). The wait ends at once when another workstation repairs the
// file: the lock is the repair's, writing its copy into the file, and lasts
// minutes. forgetBusyWait when the handle closes.
void setBusyWait(sqlite3* h, int ms);
int busyWait(sqlite3* h);
void forgetBusyWait(sqlite3* h);

class WriteQueue;
// A statement outside a transaction that still finds the file busy after
// SQLite's busy time-out (a read before a save, while other workstations commit
// back to back) takes a place in the writers' line, steps again in its turn and
// leaves the line once the step is done: a read then holds its shared lock, a
// write outside a transaction has committed. The wait is bounded by the
// write-lock wait, counted from `since`, the statement's first step: the
// SQLite busy wait that step already spent is part of it (a read kept waiting
// by a workstation stopped in its commit fails after the write-lock wait, as
// a save does, not that wait and five seconds more). Inside a transaction, or
// without a line, rc is returned.
int stepAgainInLine(sqlite3* h, WriteQueue* queue, int rc, const std::function<int()>& step,
                    const QElapsedTimer& since);
template <class Step>
int stepInLine(sqlite3* h, WriteQueue* queue, Step&& step) {
    constexpr int kBusy = 5;   // SQLITE_BUSY
    QElapsedTimer since;
    since.start();
    const int rc = step();
    return (rc & 0xff) == kBusy ? stepAgainInLine(h, queue, rc, step, since) : rc;
}

// The raw handle under a Qt connection (null when there is none).
sqlite3* handleOf(const QSqlDatabase& db);

// The first step of a read (see StepAside): off the thread while a StepAside
// lives on it and no other read of this thread is stepping, else here.
int firstStep(sqlite3* handle, sqlite3_stmt* stmt);
// A newly opened handle's first read, which parses the file's whole schema:
// off the thread in the same way while a StepAside and an OpenAside live on
// it, else nothing
// (the connection's own first read then parses it here). Its outcome is not
// looked at: that first read fails again as it would have.
void readSchemaAside(sqlite3* handle);
// A handle about to be closed gives its page cache back off the thread while
// a StepAside and a CloseAside live on it, else nothing (the close frees it).
void releaseMemoryAside(sqlite3* handle);
// Marks a read of this thread as stepping for the life of the object: the
// reads inside its rows take their first step here.
class Stepping {
public:
    Stepping();
    ~Stepping();
    Stepping(const Stepping&) = delete;
    Stepping& operator=(const Stepping&) = delete;
};
// Waits for a first step running off this thread on the handle, when there is
// one (any other use of the handle must not run beside it).
void waitForStepAside(sqlite3* handle);
// Whether a first step taken off this thread is running now (a use of its
// handle would wait for it).
bool stepAsideRunning();

// A value written into a column becomes the column's kind (see recordset.cpp).
QVariant toColumn(const QVariant& v, const QString& declType, const QString& column);

// The typed reads shared by Recordset and Row; table and field name the value
// in the errors they throw.
QString asText(const QVariant& v);
double asNumber(const QVariant& v, const QString& table, const QString& field);
qint64 asInteger(const QVariant& v, const QString& table, const QString& field);
std::optional<QDate> asDate(const QVariant& v, const QString& table, const QString& field);
QVariant required(const QVariant& v, const QString& table, const QString& field);

// ---- prepared statements ---------------------------------------------------------
// A connection's statements, prepared once per text on its raw handle and reset
// after each use. They are finalized before the handle closes.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    QString text;
    QStringList names;       // column names, read again when SQLite re-prepared it
    int prepareCount = -1;   // SQLITE_STMTSTATUS_REPREPARE when names were read
    QList<QByteArray> deletes;  // tables it deletes from (counted as writes at each use)
    bool changesSchema = false;  // creates, alters or drops, or rolls back to a savepoint (schemaChanging)
    // The tables it reads (the authorizer's reads at prepare: a view's and a
    // subquery's own tables), lower case, and whether the update hook counts
    // the writes of each (-1: not asked yet; see Connection::tablesRead).
    QList<QByteArray> reads;
    int readsCounted = -1;
    bool busy = false;
    ~Statement();
    const QStringList& columnNames();
};

// Hands out a statement for the duration of one use: the cached one, or a fresh
// one when the cached one is already stepping (a read inside another's callback).
class StatementUse {
public:
    StatementUse(Statement* cached, std::unique_ptr<Statement> own) : s_(cached), own_(std::move(own)) {}
    StatementUse(StatementUse&& o) noexcept : s_(o.s_), own_(std::move(o.own_)) { o.s_ = nullptr; }
    ~StatementUse();
    Statement& operator*() const { return *s_; }
    Statement* operator->() const { return s_; }

private:
    Statement* s_;
    std::unique_ptr<Statement> own_;
};

// A new number for StatementCache::generation, never given out before in this process.
quint64 nextGeneration();

struct StatementCache {
    // Statements built from texts with values written into them would pile up;
    // past this many the idle ones are finalized.
    static constexpr int MaxKept = 400;
    QHash<QString, std::shared_ptr<Statement>> byText;
    // Prepares (or takes the kept) statement for sql and binds params to it.
    // The text is rewritten from Jet's dialect once, when it is first seen.
    StatementUse use(sqlite3* handle, const QString& sql, const QVariantList& params);
    void clear() {
        byText.clear();
        oneTable.clear();
        tableColumns.clear();
        schemaVersion = -1;
        schemaTransaction = 0;
    }

    // Whether a name is a table, by name, and the columns of the tables that
    // recordsets wrote to, as of schemaVersion. A schema step (of any
    // connection) changes PRAGMA schema_version and empties both.
    QHash<QString, bool> oneTable;
    struct Columns {
        QStringList names, types;
        QHash<QString, int> indexOf;   // by the name in lower case
        QString rowidColumn;   // the INTEGER PRIMARY KEY column, whose value is the rowid
    };
    QHash<QString, Columns> tableColumns;
    int schemaVersion = -1;
    // The write transaction in which schemaVersion was read (transactions'
    // count): while we hold the write lock no other connection changes the
    // schema, and our own statements that may change it clear this.
    quint64 schemaTransaction = 0;
    // A statement that may change the schema, or undo writes (a rollback to a
    // savepoint), runs: the columns are read again, and every table's version
    // moves on, as after a rollback.
    void schemaChanging() {
        schemaTransaction = 0;
        generation = nextGeneration();
    }
    void schemaIs(int version) {
        if (version == schemaVersion) return;
        oneTable.clear();
        tableColumns.clear();
        schemaVersion = version;
    }

    // Writes through this connection to the tables someone asked the version
    // of (update hook), by lower-case name.
    std::vector<std::pair<QByteArray, quint64>> writes;
    // Which opening of the handle this is (process-wide), so that a version
    // read before a close never matches one read after it.
    quint64 generation = 0;
    // PRAGMA data_version as last read, and in which write transaction: while
    // we hold the write lock no other connection can commit, so it stands.
    qint64 dataVersion = 0;
    quint64 dataVersionTransaction = 0;
    quint64 transactions = 0;   // outermost begins so far
    // The file, for the write observers.
    QString path;
    static void onUpdate(void* cache, int op, const char* database, const char* table, long long rowid);
    static int onCommit(void* cache);
    // Any rollback, ours or SQLite's own (a full disk, an interrupt): what the
    // transaction wrote is gone, so every version read during it is stale.
    static void onRollback(void* cache);
    // A DELETE without WHERE empties a table without calling the update hook;
    // the authorizer sees it when the statement is prepared.
    static int onAuthorize(void* cache, int action, const char* a1, const char* a2, const char* a3, const char* a4);
    void countWrite(const char* table);
    QList<QByteArray>* collecting = nullptr;   // the deletes of the statement being prepared
    bool* changingSchema = nullptr;            // whether the statement being prepared changes the schema
    QList<QByteArray>* reading = nullptr;      // the tables the statement being prepared reads
};

// Brings the connection's table and column knowledge up to the schema as it
// stands: PRAGMA schema_version is read once a write transaction, and at every
// call outside one.
void checkSchema(Connection& c);

// The columns of a table (names, declared types, rowid column) as the
// connection keeps them; an unknown table has none.
StatementCache::Columns tableColumns(Connection& c, const QString& table);

// Binds values (after toSql) to a statement's positional parameters.
void bind(sqlite3_stmt* stmt, const QVariantList& params, const QString& sql);
// Whether the update hook counts every write to each of the tables.
bool countedTables(sqlite3* handle, const QList<QByteArray>& tables);
// A column of the current row as the Qt driver gives it (Null for NULL).
QVariant columnValue(sqlite3_stmt* stmt, int i);

}  // namespace db::detail
