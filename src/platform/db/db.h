#pragma once
// In place of Jet and ADO: SQLite files reached through Qt SQL, one kept
// connection per database file, Turkish text rules registered on every
// connection (see docs/platform-db.md).
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QDate>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/apperror.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Row;
class Connection;
enum class CompactStage;
namespace detail {
struct StatementCache;
StatementCache& statementsOf(Connection& c);
class WriteQueue;
}

// ---- values -----------------------------------------------------------------
// Empty (a value never assigned) is an invalid QVariant; Null is a QVariant
// holding std::nullptr_t. Reading a NULL column gives Null, never Empty.
QVariant Null();
bool isEmpty(const QVariant& v);
bool isNull(const QVariant& v);
// Whether a column declared with this type holds dates ("DATE", "DATETIME", ...).
bool isDateType(const QString& declaredType);

// ---- connection strings ------------------------------------------------------
// The system's shape: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;
// Persist Security Info=false;Jet OLEDB:Database Password='<password>'".
QString connectionString(const QString& path);
// The path after "Data Source=" (up to the next ';'); a bare path is returned as is.
// Backslashes become slashes, so a path the system builds as Folder + "\config.mdb"
// names the same file on Linux.
QString dataSource(const QString& connectionStringOrPath);

// ---- schema registry -----------------------------------------------------------
// Which schema folder brings a database file up to date. open() consults it on the
// first open of a file (and after every close) and applies the missing steps, so a
// file made by an older build is upgraded before anyone reads it. The pattern is a
// wildcard matched case-insensitively against the file name ("config.mdb",
// "Cari_Hesap.mdb") or, when it holds a '/', against as many trailing components
// of the path ("MUHASEBE/*.MDB"). The first registered pattern that matches wins;
// registering a pattern again replaces its folder. Files matching nothing are
// opened as they are.
void registerSchema(const QString& fileNamePattern, const QString& schemaFolder);
void clearSchemaRegistry();
// The folder registered for a file, or the empty text.
QString schemaFolderFor(const QString& path);

// ---- connections -------------------------------------------------------------
// Where a table stands as one connection sees it: changed whenever the table
// may have changed. Its parts count apart, each in full: the connection's
// opening (a reopened file is another), the commits of other connections to
// the file (PRAGMA data_version) and this connection's writes to the table.
struct TableVersion {
    quint64 opening = 0;
    qint64 others = 0;
    quint64 writes = 0;
    bool operator==(const TableVersion&) const = default;
};

class Connection {
public:
    // The kept connection of a database (one per file per process), opened on
    // first use. A missing file throws AppError err::DatabaseFileNotFound and
    // creates nothing; a file that is not a database throws err::DatabaseCorrupt.
    static Connection& open(const QString& connectionStringOrPath);
    // A second, separate connection to the same file (another workstation in tests).
    static std::unique_ptr<Connection> openSeparate(const QString& connectionStringOrPath);
    // A separate connection that takes the file as it is: no schema step is
    // applied. For short reads of many files (the company list); close it by
    // letting it go.
    static std::unique_ptr<Connection> openAsIs(const QString& connectionStringOrPath);
    // Closes the kept connection of one file / of every file (repair, rename, tests).
    static void close(const QString& connectionStringOrPath);
    static void closeAll();
    // The kept connections that are open now (for checks over every file the
    // process reads, such as db::tableChanges).
    static std::vector<Connection*> openKept();
    // Creates an empty database file and brings it to the newest step of the
    // schema folder (setup and company creation only).
    static Connection& create(const QString& path, const QString& schemaFolder);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString path() const { return path_; }
    QSqlDatabase& sql() { return db_; }

    // Runs one statement with bound parameters (positional '?'); returns the
    // number of rows changed. Failures throw AppError with the mapped number.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row; Empty when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertRowid();

    // Transactions. The outermost begin is BEGIN IMMEDIATE (a writer takes the
    // lock at once); inner begins join it. Prefer db::Transaction.
    void begin();
    // The outermost begin when the write lock is had within waitMs (in line,
    // as begin() waits); false, nothing begun, when it is not. Inside a
    // transaction it joins it. For a caller that lets the events through
    // between tries (the repair). Refusals other than the wait throw as begin's.
    bool tryBegin(int waitMs);
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }

    // Applies the missing numbered steps of a schema folder (NNNN-what.sql) in
    // one transaction and records the last one in PRAGMA user_version. A file
    // whose step is above the folder's last was made by a newer program and
    // throws NewerSchema: this one would write rows that program does not expect.
    void upgrade(const QString& schemaFolder);
    int schemaVersion();

    // PRAGMA quick_check: a file with damaged pages throws err::DatabaseCorrupt
    // naming it. With tables named, only the file's header, its schema and
    // those tables with their indexes are checked (the login's check: a few
    // milliseconds however large the file); without, every page (seconds on a
    // large company file, read whole from the disk or the share).
    void quickCheck(const QStringList& tables = {});
    // Whether a journal lies beside the file that no writer holds: a save cut
    // short (a crash, a power cut, a killed program), which the next read
    // rolls back. A journal of a save under way on another workstation is not.
    static bool hotJournal(const QString& connectionStringOrPath);
    // A journal beside the file that no writer holds and whose first bytes
    // SQLite never wrote (its writer was stopped before it synced the journal,
    // and so before it wrote into the file): nothing to roll back, and SQLite
    // leaves it lying. Removed while this process holds the file's RESERVED
    // byte, so no writer begins meanwhile; true when it was there and is gone.
    // Only for a file this process keeps no connection to.
    static bool removeUnwrittenJournal(const QString& connectionStringOrPath);

    // A version that changes whenever the table may have changed: after a write
    // to it through this connection, and after any commit of another connection
    // to the file (PRAGMA data_version). Caches of a table's rows compare it.
    TableVersion tableVersion(const QString& table);
    // The tables a statement this connection ran reads (lower case), as its
    // kept prepared statement records them; empty when not known: the text
    // not kept, or it reads a table whose writes tableVersion does not count.
    std::optional<QList<QByteArray>> tablesRead(const QString& sql);

    // Names of the tables / columns (for readers that check what a file holds).
    QStringList tables();
    QStringList columns(const QString& table);

    // Streaming read for lists and reports: runs a query and hands each row to
    // onRow as it is stepped. Nothing is copied or kept: the Row is valid only
    // during the call, and memory does not grow with the number of rows. The
    // statement is prepared once per text and connection and reused.
    void each(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& onRow);

    bool isOpen() const { return db_.isOpen(); }

    // The compaction's last step, on the connection that holds the file's write
    // lock (an outermost transaction with nothing written): every page of the
    // file is replaced by the pages of the database at sourcePath, in one write
    // transaction with its journal, the file itself kept. Every other connection
    // to the file, in this process or another, stays on the one file and reads
    // the new pages at its next read; a program killed half-way leaves the
    // journal the next read rolls back. The place in the writers' line is kept
    // throughout and let go at the end, the transaction ended either way.
    // `done` is told how far it is (0..1), on the calling thread. Throws
    // err::RecordLocked in Turkish when the readers of the file keep it past
    // the write-lock wait (nothing changed then), others as mapped.
    void takePagesOf(const QString& sourcePath, const std::function<void(double)>& done = {});

private:
    Connection(const QString& path, const QString& name);
    void connect(bool createFile, bool applySchema = true);
    void disconnect();
    void runScript(const QString& sql, const QString& what);
    bool reopenAfterReadOnly(sqlite3* h, int code);
    bool reopenIfWritableAgain();
    // Whether the file the connection reads was replaced under it (renamed
    // over or removed), and the new file opened in its place outside a
    // transaction; `now` false looks at most once a second.
    bool fileReplaced();
    bool reopenIfReplaced(bool now);
    void refuseLoneWrite(sqlite3* h, sqlite3_stmt* stmt, const QString& sql);
    bool beginOutermost(qint64 limitMs);
    // The open handle (none while closed), kept from the open to the close:
    // every statement asks for it.
    sqlite3* liveHandle();
    sqlite3* handle_ = nullptr;
    QElapsedTimer replacedLook_;
    QString path_;
    QString name_;
    QSqlDatabase db_;
    int depth_ = 0;
    bool doomed_ = false;
    std::unique_ptr<detail::StatementCache> statements_;
    std::unique_ptr<detail::WriteQueue> queue_;   // this file's writers in line, while a transaction stands
    void leaveQueue();
    friend class Transaction;
    friend class Recordset;
    friend detail::StatementCache& detail::statementsOf(Connection& c);
};

// A file whose schema step is above the last this program knows.
struct NewerSchema : AppError {
    NewerSchema(const QString& text, int fileStep, int programStep)
        : AppError(err::DatabaseCorrupt, text), fileStep(fileStep), programStep(programStep) {}
    int fileStep;
    int programStep;
};

// How long the outermost begin waits for the write lock another connection
// (workstation) holds before it fails with err::RecordLocked (30 s; tests set
// it short). The hook is told when a begin starts waiting beyond the ordinary
// busy time-out (true) and when it stops (false): the program shows the hourglass.
// Writers wait in line, in the order their begins asked (a queue in locks on
// the file "<database>-sira" beside the database; see docs/platform-db.md).
void setWriteLockWait(int ms);
int writeLockWait();
void setWriteLockWaitingHook(std::function<void(bool waiting)> hook);
// Told when an outermost begin has taken its place in the line of writers and
// has writers before it to wait for (tests and diagnostics).
void setWriteQueuedHook(std::function<void()> hook);
// Called before every outermost begin and every open of a kept connection
// (a window's first read goes through one), on the calling thread; what it
// throws refuses the action, nothing begun. For the session: a program whose
// login the administrator ended ("Kullanıcıyı Sistemden Çıkar") says so in
// Turkish at its next action. Not called again from inside itself (its own
// reads of config.mdb). An empty function removes it.
void setSessionCheck(std::function<void()> check);

// Told when a writer found it had stood still in line long enough to be
// passed over (its program stopped, or a loaded computer held it up) and
// took a new place at the back (tests and diagnostics).
void setWriteRequeuedHook(std::function<void()> hook);
// Called when a writer's turn in line has come, just before it takes the lock
// (tests stop a writer there, as a loaded computer can hold it up).
void setWriteTurnHook(std::function<void()> hook);
// The last outermost begin of this process that got the write lock: when it
// asked and when it had the lock, in nanoseconds of the system's monotonic
// clock (comparable between processes of one computer). For benchmarks.
struct WriteLockTurn {
    qint64 askedNs = 0;
    qint64 grantedNs = 0;
};
WriteLockTurn lastWriteLockTurn();

// Held on the thread for the span of a user's save, its reads before its
// write transaction included: a read there that another workstation's repair
// keeps out is refused as the save it belongs to (nothing written), not as a
// read (nothing shown).
class SaveUnderWay {
public:
    SaveUnderWay();
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;
    static bool now();
};

// Begins (or joins) a transaction; commit() commits the outermost one. Leaving
// the scope without commit() rolls back: an inner scope that fails dooms the
// outer transaction, whose commit then throws.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& c_;
    bool done_ = false;
};

// ---- typed reads ---------------------------------------------------------------
// The same reads on a Recordset's current row and on a Row of each():
//   text(name)      Null and Empty give ""; numbers as text.
//   number(name)    Null, Empty and blank text give 0; Turkish number text
//                   ("1.234,50") is read as parseNumber reads it; any other
//                   value throws err::TypeMismatch naming table and field.
//   integer(name)   number() rounded half away from zero.
//   date(name)      Null, Empty and blank text give nullopt; date text in any
//                   form parseDate reads; anything else is err::TypeMismatch.
//   required(name)  the value; Null or Empty throws err::InvalidUseOfNull
//                   naming table and field.
// An unknown field is err::ItemNotFound, as for operator[].

// One row of a streaming read; valid only inside the callback it is handed to.
class Row {
public:
    int fieldCount() const;
    QString fieldName(int i) const;
    QVariant operator[](const QString& field) const { return (*this)[indexOf(field)]; }
    QVariant operator[](int index) const;
    QVariant value(const QString& field) const { return (*this)[field]; }

    QString text(const QString& field) const { return text(indexOf(field)); }
    double number(const QString& field) const { return number(indexOf(field)); }
    qint64 integer(const QString& field) const { return integer(indexOf(field)); }
    std::optional<QDate> date(const QString& field) const { return date(indexOf(field)); }
    QVariant required(const QString& field) const { return required(indexOf(field)); }
    // The same by index, for loops over many rows.
    QString text(int index) const;
    double number(int index) const;
    qint64 integer(int index) const;
    std::optional<QDate> date(int index) const;
    QVariant required(int index) const;

    int indexOf(const QString& field) const;

    // The value as stored, read without a QVariant (for digests over many
    // rows): its storage class, and a text's UTF-8 or a blob's bytes, valid
    // until the callback returns. An integer or a real is read by integer() or
    // number(); bytes() of any other class is empty.
    enum class Stored { Integer, Real, Text, Blob, Null };
    Stored stored(int index) const;
    QByteArrayView bytes(int index) const;

private:
    friend class Connection;
    Row(sqlite3_stmt* stmt, const QStringList& names) : stmt_(stmt), names_(names) {}
    void check(int index) const;
    QString tableOf(int index) const;
    sqlite3_stmt* stmt_;
    const QStringList& names_;
};

// ---- long reads ------------------------------------------------------------------
// While one lives on a thread, a streaming read (Connection::each, and scalar)
// or a statement run by Connection::execute (a long write, a compaction's copy)
// begun there takes its first step -- where SQLite sorts or groups everything
// before the first row -- on a thread of its own, and `breathe` is called every
// few milliseconds until that step is done, so that the window answers
// meanwhile. breathe may throw to end the read: the step is interrupted and the
// exception goes on. The steps after the first run on the caller's thread as
// usual. Reads inside another read's rows and inside breathe step as usual.
// Meanwhile any other use of the connection (from an event breathe handles)
// waits for the step, or interrupts it when `abandoned` says the read is no
// longer wanted (a newer read of the same list began).
class StepAside {
public:
    explicit StepAside(std::function<void()> breathe, std::function<bool()> abandoned = {});
    ~StepAside();
    StepAside(const StepAside&) = delete;
    StepAside& operator=(const StepAside&) = delete;

private:
    std::function<void()> breathe_;
    std::function<bool()> abandoned_;
    StepAside* outer_;
    friend struct StepAsideAccess;
};

// One page of a list read in the order of an integer key (the rowid): the
// rows whose key is above `after`, at most `limit` of them (negative: all).
// Lists that are shown a page at a time read the next page from where the
// last one stopped, so a page costs the same wherever it starts.
struct KeyPage {
    qint64 after = 0;
    int limit = -1;
};

// Streams one page: `sql` ends its conditions with `key > ?` and its order with
// `ORDER BY key LIMIT ?`, and gives the key as its last column; `params` are the
// parameters before those two. Moves page.after to the last row's key. True
// when the page was full, so rows may follow.
bool eachPage(Connection& c, const QString& sql, QVariantList params, KeyPage& page,
              const std::function<void(const Row&)>& onRow);

// Writes one row of a table by its key, for the "exists, then update or insert"
// blocks: the row whose key columns equal the given values is updated with the
// other values, or a row with all of them is inserted when there is none. Values
// become the columns' kinds as Recordset writes them. keyColumns must be among
// the names in values; an unknown column is err::ItemNotFound. Runs in (or
// joins) a transaction. Returns true when a row was inserted.
bool upsert(Connection& c, const QString& table, const QStringList& keyColumns, const QVariantMap& values);

// ---- recordsets --------------------------------------------------------------
// A query's rows read at open (a static cursor). On a query of one table, rows
// can be added, edited and deleted; they are addressed by rowid.
class Recordset {
public:
    Recordset(Connection& c, const QString& sql, const QVariantList& params = {});
    Recordset(const QString& connectionString, const QString& sql, const QVariantList& params = {});

    bool Eof() const;
    bool Bof() const;
    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();
    int RecordCount() const;

    int fieldCount() const;
    QString fieldName(int i) const;
    // The type field i's table column is declared with ("DATE", "TEXT", ...);
    // empty for an expression or a query whose types are unknown.
    QString fieldType(int i) const;
    // The current row's value by field name (case-insensitive) or index.
    // No current row throws err::NoCurrentRecord, an unknown name err::ItemNotFound.
    QVariant operator[](const QString& field) const;
    QVariant operator[](int index) const;
    QVariant value(const QString& field) const { return (*this)[field]; }

    // Typed reads of the current row (see "typed reads" above).
    QString text(const QString& field) const;
    double number(const QString& field) const;
    qint64 integer(const QString& field) const;
    std::optional<QDate> date(const QString& field) const;
    QVariant required(const QString& field) const;

    // Writing (one-table queries only, else err::InvalidProcedureCall).
    void AddNew();                                  // starts a new row
    void Edit();                                    // starts changing the current row
    void set(const QString& field, const QVariant& v);
    void Update();                                  // writes the new or changed row
    void CancelUpdate();
    void Delete();                                  // deletes the current row

    // True when the query is of one table and rows can be written through it.
    bool isWritable() const { return !table_.isEmpty(); }

private:
    struct Row { qint64 rowid = 0; QVariantList values; };
    Connection& c_;
    QString table_;        // the table written to; empty for a read-only query
    QString selectList_;   // the query's columns and FROM clause, to re-read one row
    QString fromClause_;
    QStringList names_;
    QStringList fieldTypes_;  // declared types of the query's columns
    QStringList fieldTables_; // each field's table, where it is a column of one
    QStringList columns_;   // each field's table column (empty: not a column); loaded on the first write
    QStringList declTypes_; // and its declared type
    QString rowidColumn_;   // the INTEGER PRIMARY KEY column, whose value is the rowid
    std::vector<Row> rows_;
    int pos_ = 0;
    bool currentDeleted_ = false;
    enum class Mode { None, Adding, Editing } mode_ = Mode::None;
    QVariantList pending_;
    std::vector<bool> touched_;
    void load(const QString& sql, const QVariantList& params);
    int indexOf(const QString& field) const;
    void requireCurrent() const;
    void requireWritable() const;
    void saveBeforeMove();
    void loadColumns();
    Row readRow(qint64 rowid);
};

// ---- maintenance -------------------------------------------------------------
// Compacts a database file in place: VACUUM INTO a scratch file next to it
// (which builds every index with a collation of ours in our order, whatever
// order the file held), PRAGMA integrity_check on the copy, then the copy's
// pages written over the file's in one journaled transaction
// (Connection::takePagesOf): the file itself is kept, so a
// connection of another program open on it across the compaction reads the
// compacted pages and never a file that is gone. The kept connection is closed
// first and reopened by the next open(). The original is untouched on any
// failure, which throws; a compaction killed while it writes leaves the
// journal the next read rolls back.
//
// With progress given, the copy's statements run off the caller's thread (a
// StepAside) and progress is called on the caller's thread every few
// milliseconds meanwhile, with the stage and how much of it is done (0..1,
// estimated: the copy by its size, the check by
// the copy's time, the writing by its pages; a stage that outlasts its
// estimate stays at kMostBeforeTheEnd until it ends); progress lets the
// events through. The writing runs on a thread of its own.
// What progress throws ends the compaction, as a failure.
// Before the copy, the file is held against other writers for the whole
// compaction (Waiting, told only once a save under way elsewhere keeps it: that
// save ends first; one that does not end within writeLockWait() fails the
// compaction, the file unchanged).
enum class CompactStage { Copying, Checking, Waiting, Writing };
inline constexpr double kMostBeforeTheEnd = 0.95;
using CompactProgress = std::function<void(CompactStage stage, double done)>;
void compact(const QString& path, const QString& scratchPath, const CompactProgress& progress = {});

// For tests: called by compact() with the original's path after each of its
// steps on the copy (made; checked; about to be written over the
// file's pages, on the thread that does it). What it throws fails the
// compaction at that point, the file as it was. An empty function removes it.
enum class CompactStep { Copied, Checked, Syncing };
void setCompactHook(std::function<void(CompactStep, const QString& path)> hook);

}  // namespace db
