// Connections, transactions, schema steps and compaction. Qt SQL opens and
// closes the files; every statement runs on the raw handle, prepared once per
// text and connection (rows.cpp), and the schema scripts (several statements
// each) through sqlite3_exec.
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <optional>
#include <thread>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/folderlock.h"
#include "platform/db/groupshare.h"
#include "platform/db/maintenance.h"
#include "platform/db/openaside.h"
#include "platform/db/sqlite_glue.h"
#include "platform/db/writequeue.h"
#include "platform/text/format.h"

namespace db {

// ---- values -----------------------------------------------------------------

QVariant Null() { return QVariant::fromValue(nullptr); }
bool isEmpty(const QVariant& v) { return !v.isValid(); }
bool isNull(const QVariant& v) { return v.isValid() && v.isNull(); }

bool isDateType(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    return t.contains(u"DATE") || t.contains(u"TIME");
}

namespace detail {
// How a value is bound: Empty and Null as NULL, flags as 0/1, dates as ISO text
// (an invalid date as NULL). A date-time at midnight is stored as the date
// alone, so a date taken from a date-time field compares equal to the same day
// typed as a date. Any text is stored as text: the driver would bind a null
// QString (what an empty box often hands over) as NULL, so it goes as "".
QVariant toSql(const QVariant& v) {
    static const QVariant sqlNull(QMetaType::fromType<QString>());
    if (!v.isValid() || v.isNull()) return sqlNull;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QDate: return v.toDate().isValid() ? QVariant(text::isoDate(v.toDate())) : sqlNull;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return sqlNull;
        return dt.time() == QTime(0, 0) ? text::isoDate(dt.date()) : text::isoDateTime(dt);
    }
    case QMetaType::QTime: return v.toTime().toString("HH:mm:ss");
    default: return v;
    }
}

}  // namespace detail

// ---- connection strings ------------------------------------------------------

namespace {
// Kept for the shape of the system's connection strings; SQLite files carry no password.
const QString kDatabasePassword = QStringLiteral("DravonikYD-Veritaban");
}

QString connectionString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=false;"
                          "Jet OLEDB:Database Password='%2'")
        .arg(path, kDatabasePassword);
}

QString dataSource(const QString& cs) {
    static const QRegularExpression re(QStringLiteral("(?:^|;)\\s*Data Source\\s*=\\s*([^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString path = cs;
    if (const auto m = re.match(cs); m.hasMatch()) {
        path = m.captured(1).trimmed();
        if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') && path.back() == path.front())
            path = path.mid(1, path.size() - 2);
    }
    return path.replace('\\', '/');
}

namespace {
QString keyOf(const QString& cs) { return QDir::cleanPath(QFileInfo(dataSource(cs)).absoluteFilePath()); }
}  // namespace

// ---- schema registry -----------------------------------------------------------

namespace {
struct SchemaEntry { QString pattern; QString folder; };
std::vector<SchemaEntry>& schemaRegistry() {
    static std::vector<SchemaEntry> r;
    return r;
}

bool matchesPattern(const QString& path, const QString& pattern) {
    const QStringList pat = pattern.split('/', Qt::SkipEmptyParts);
    const QStringList parts = QDir::cleanPath(path).split('/', Qt::SkipEmptyParts);
    if (pat.isEmpty() || parts.size() < pat.size()) return false;
    const QString tail = parts.mid(parts.size() - pat.size()).join('/');
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pat.join('/')),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(tail).hasMatch();
}
}  // namespace

void registerSchema(const QString& pattern, const QString& folder) {
    for (auto& e : schemaRegistry())
        if (e.pattern.compare(pattern, Qt::CaseInsensitive) == 0) {
            e.folder = folder;
            return;
        }
    schemaRegistry().push_back({pattern, folder});
}

void clearSchemaRegistry() { schemaRegistry().clear(); }

QString schemaFolderFor(const QString& path) {
    for (const auto& e : schemaRegistry())
        if (matchesPattern(path, e.pattern)) return e.folder;
    return {};
}

// ---- connections -------------------------------------------------------------

namespace {
// Kept connections are never destroyed while the program runs: a closed one is
// reopened by the next open(), so a reference held anywhere stays valid. The map
// itself is never destroyed either: at the end of the process Qt SQL may already
// be gone, and a connection closed then would crash. The connections are closed
// instead when the Qt application ends (see closeWithApplication).
std::map<QString, std::unique_ptr<Connection>>& keptConnections() {
    static auto* m = new std::map<QString, std::unique_ptr<Connection>>;
    return *m;
}

// Closes every kept connection from the application's destructor, while Qt SQL
// still stands; a program that returns without closeAll() ends cleanly.
bool closeRoutineAdded = false;
void closeAtApplicationEnd() {
    closeRoutineAdded = false;
    Connection::closeAll();
}
void closeWithApplication() {
    if (closeRoutineAdded) return;
    qAddPostRoutine(closeAtApplicationEnd);
    closeRoutineAdded = true;
}

QString newConnectionName() {
    static int counter = 0;
    return QStringLiteral("dravonik-db-%1").arg(++counter);
}

}  // namespace

sqlite3* detail::handleOf(const QSqlDatabase& db) {
    if (!db.isValid() || !db.driver()) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
    // Every use of a handle starts here: none runs beside a read's first step
    // taken off the thread.
    waitForStepAside(handle);
    return handle;
}

using detail::handleOf;

Connection::Connection(const QString& path, const QString& name)
    : path_(path), name_(name), statements_(std::make_unique<detail::StatementCache>()) {}

Connection::~Connection() { disconnect(); }

void Connection::connect(bool createFile, bool applySchema) {
    const QFileInfo fi(path_);
    if (createFile) {
        if (fi.exists()) throw AppError(err::FileAlreadyExists, "Dosya zaten var: " + path_);
    } else {
        if (!fi.exists()) throw detail::missingFileError(path_);
        if (!fi.isFile()) throw AppError(err::PathFileAccess, "Veritabanı bir dosya değil: " + path_);
        // An empty file would pass as an empty database; it is a broken copy.
        if (fi.size() == 0) throw AppError(err::DatabaseCorrupt, "Veritabanı dosyası boş: " + path_);
    }

    closeWithApplication();
    detail::watchFileCreation();
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (createFile) {
        db_.setDatabaseName(path_);
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        // mode=rw: SQLite itself refuses to create a file that vanished meanwhile.
        db_.setDatabaseName(QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) + "?mode=rw");
        db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    }
    try {
        if (!db_.open()) throw detail::openError(db_.lastError(), path_);
        // SQLite makes the file 0644 less the umask; the group sharing the
        // program folder writes it too. Its journals take the file's mode.
        if (createFile && !shareWithGroup(path_))
            throw AppError(err::PathFileAccess, "Dosyanın izinleri ayarlanamadı: " + path_);
        sqlite3* h = handleOf(db_);
        if (!h) throw AppError(err::ObjectRequired, "SQLite bağlantısı alınamadı: " + path_);
        handle_ = h;
        sqlite3_extended_result_codes(h, 1);
        detail::registerFunctions(h);
        statements_->path = path_;
        sqlite3_update_hook(h, &detail::StatementCache::onUpdate, statements_.get());
        sqlite3_commit_hook(h, &detail::StatementCache::onCommit, statements_.get());
        sqlite3_rollback_hook(h, &detail::StatementCache::onRollback, statements_.get());
        sqlite3_set_authorizer(h, &detail::StatementCache::onAuthorize, statements_.get());
        statements_->generation = detail::nextGeneration();
        // The first read tells a database from any other file (SQLITE_NOTADB).
        // It parses the whole schema, which a StepAside with an OpenAside on
        // this thread (the login's) takes off the thread first.
        detail::readSchemaAside(h);
        execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        execute(QStringLiteral("PRAGMA busy_timeout = 5000"));
        execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        // Statement journals and temporary tables in memory: an update of a table
        // with an expression index would otherwise open a temporary file per statement.
        execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // A 64 MB page cache (SQLite's default is 2 MB): a report over a year of
        // a company file read the same pages from the kernel again and again.
        // Filled only as pages are read, and emptied by SQLite whenever another
        // workstation commits, so it is safe on a shared folder. No memory map:
        // see docs/platform-db.md.
        execute(QStringLiteral("PRAGMA cache_size = -65536"));
        // A folder whose locks do not keep workstations apart is only read.
        if (writesRefused(path_)) execute(QStringLiteral("PRAGMA query_only = ON"));
        // The line of writers, which reads outside a transaction join too when
        // they find the file busy; a folder refused for want of locks has none.
        if (!writesRefused(path_)) queue_ = std::make_unique<detail::WriteQueue>(path_);
        if (!createFile && applySchema)
            if (const QString folder = schemaFolderFor(path_); !folder.isEmpty()) upgrade(folder);
    } catch (...) {
        disconnect();
        throw;
    }
}

void Connection::disconnect() {
    handle_ = nullptr;
    if (!db_.isValid()) return;
    if (db_.isOpen()) handleOf(db_);   // a read's first step off the thread ends before its statement goes
    if (db_.isOpen() && depth_ > 0) {
        try { execute(QStringLiteral("ROLLBACK")); } catch (const AppError&) {}
    }
    depth_ = 0;
    doomed_ = false;
    queue_.reset();         // after the rollback: the next writer in line goes on
    statements_->clear();   // finalized while the handle is still open
    if (db_.isOpen()) {
        detail::releaseMemoryAside(handleOf(db_));
        detail::forgetBusyWait(handleOf(db_));
    }
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

namespace {
std::function<void()>& sessionCheck() {
    static std::function<void()> check;
    return check;
}
// The session's check, once per action: the reads and writes it makes itself are not checked again.
void checkSession() {
    static thread_local bool checking = false;
    if (checking || !sessionCheck()) return;
    checking = true;
    struct Done {
        ~Done() { checking = false; }
    } done;
    sessionCheck()();
}
}  // namespace

void setSessionCheck(std::function<void()> check) { sessionCheck() = std::move(check); }

Connection& Connection::open(const QString& cs) {
    checkSession();
    const QString key = keyOf(cs);
    auto& kept = keptConnections();
    auto it = kept.find(key);
    if (it == kept.end())
        it = kept.emplace(key, std::unique_ptr<Connection>(new Connection(key, newConnectionName()))).first;
    Connection& c = *it->second;
    if (!c.isOpen())
        c.connect(false);
    else
        c.reopenIfReplaced(false);
    return c;
}

std::unique_ptr<Connection> Connection::openSeparate(const QString& cs) {
    std::unique_ptr<Connection> c(new Connection(keyOf(cs), newConnectionName()));
    c->connect(false);
    return c;
}

std::unique_ptr<Connection> Connection::openAsIs(const QString& cs) {
    std::unique_ptr<Connection> c(new Connection(keyOf(cs), newConnectionName()));
    c->connect(false, false);
    return c;
}

void Connection::close(const QString& cs) {
    if (auto it = keptConnections().find(keyOf(cs)); it != keptConnections().end()) it->second->disconnect();
}

void Connection::closeAll() {
    for (auto& [key, c] : keptConnections()) c->disconnect();
}

std::vector<Connection*> Connection::openKept() {
    std::vector<Connection*> open;
    for (auto& [key, c] : keptConnections())
        if (c->isOpen()) open.push_back(c.get());
    return open;
}

Connection& Connection::create(const QString& path, const QString& schemaFolder) {
    const QString key = keyOf(path);
    auto& kept = keptConnections();
    auto it = kept.find(key);
    if (it == kept.end())
        it = kept.emplace(key, std::unique_ptr<Connection>(new Connection(key, newConnectionName()))).first;
    Connection& c = *it->second;
    if (c.isOpen()) throw AppError(err::FileAlreadyExists, "Dosya zaten açık: " + key);
    c.connect(true);
    try {
        c.upgrade(schemaFolder);
    } catch (...) {
        c.disconnect();
        QFile::remove(key);
        QFile::remove(key + "-journal");
        throw;
    }
    return c;
}

void Connection::runScript(const QString& sql, const QString& what) {
    sqlite3* h = handleOf(db_);
    char* message = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        sqlite3_free(message);
        throw detail::mapError(h, what);
    }
}

namespace {

AppError stepError(sqlite3* h, const QString& sql) { return detail::mapError(h, sql); }

bool setsBusyWait(const QString& sql) {
    return sql.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive) &&
           sql.contains(QLatin1String("busy_timeout"), Qt::CaseInsensitive) && sql.contains(u'=');
}
void keepBusyWait(sqlite3* h) {
    int ms = 0;
    sqlite3_exec(h, "PRAGMA busy_timeout", [](void* to, int, char** values, char**) {
        if (values[0]) *static_cast<int*>(to) = std::atoi(values[0]);
        return 0;
    }, &ms, nullptr);
    detail::setBusyWait(h, ms);
}
}  // namespace

// SQLite opens a file it may not write read-only without a word, and the
// handle stays so after the permission is back. A write refused that way,
// outside a transaction (the BEGIN of one included), reopens the connection
// once when the file is writable again; true when it did.
bool Connection::reopenAfterReadOnly(sqlite3*, int code) {
    if (depth_ > 0 || (code & 0xff) != SQLITE_READONLY) return false;
    // The file was replaced under the connection (a repair at another
    // workstation put its compacted copy in place): the new file is opened.
    if (code == SQLITE_READONLY_DBMOVED) return reopenIfReplaced(true);
    return reopenIfWritableAgain();
}

bool Connection::fileReplaced() {
    sqlite3* h = handleOf(db_);
    int moved = 0;
    return h && sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool Connection::reopenIfReplaced(bool now) {
    // Looked at once a second at most by the reads: a look is a stat of the
    // file, a round trip on a share.
    if (!now && replacedLook_.isValid() && replacedLook_.elapsed() < 1000) return false;
    replacedLook_.start();
    if (depth_ > 0 || detail::readSnapshotOpen(*this) || !fileReplaced()) return false;
    sqlite3* h = handleOf(db_);
    if (h && !sqlite3_get_autocommit(h)) return false;
    // Not under a read whose rows are still being handed out.
    for (sqlite3_stmt* st = h ? sqlite3_next_stmt(h, nullptr) : nullptr; st; st = sqlite3_next_stmt(h, st))
        if (sqlite3_stmt_busy(st)) return false;
    disconnect();
    connect(false);
    return true;
}

// A statement that writes, run outside a write transaction: refused inside a
// load's read snapshot (it would take the write lock outside the writers'
// line and hold it until the snapshot ends), and while another workstation
// repairs the file. Settings (PRAGMA) are not writes of the file's rows.
void Connection::refuseLoneWrite(sqlite3* h, sqlite3_stmt* stmt, const QString& sql) {
    if (depth_ > 0 || sqlite3_stmt_readonly(stmt)) return;
    if (sql.trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive)) return;
    if (detail::readSnapshotOpen(*this))
        throw AppError(err::InvalidProcedureCall,
                       "Okuma işlemi sürerken yazma işlemi başlatılamaz: " + path_);
    if (sqlite3_get_autocommit(h)) refuseWhileRepaired(path_);
}

bool Connection::reopenIfWritableAgain() {
    sqlite3* h = handleOf(db_);
    if (depth_ > 0 || !h || sqlite3_db_readonly(h, "main") != 1 || !QFileInfo(path_).isWritable()) return false;
    disconnect();
    connect(false, false);
    return true;
}

sqlite3* Connection::liveHandle() {
    if (!handle_ || !db_.isValid()) throw AppError(err::ObjectRequired, "Veritabanı bağlantısı kapalı: " + path_);
    // As handleOf: no use of the handle beside a read's first step taken off the thread.
    detail::waitForStepAside(handle_);
    return handle_;
}

// execute() and scalar() run on the kept prepared statements (see rows.cpp).
int Connection::execute(const QString& sql, const QVariantList& params) {
    for (bool reopened = false;; reopened = true) {
        sqlite3* h = liveHandle();
        std::optional<AppError> failure;
        int code = SQLITE_OK;
        {
            detail::StatementUse s = statements_->use(h, sql, params);
            refuseLoneWrite(h, s->stmt, sql);
            const int rc = detail::stepInLine(h, queue_.get(), [&] {
                // A long statement runs aside while a StepAside lives (its
                // first step is all of it, unless it returns rows).
                int r = detail::firstStep(h, s->stmt);
                while (r == SQLITE_ROW) r = sqlite3_step(s->stmt);
                return r;
            });
            if (rc == SQLITE_DONE) {
                // SQLite's busy_timeout set by hand puts its own handler in
                // place of the layer's: the layer's is put back with that wait.
                if (setsBusyWait(sql)) keepBusyWait(h);
                return sqlite3_changes(h);
            }
            code = sqlite3_extended_errcode(h);
            failure = stepError(h, sql);
        }
        // The statement is let go before a reopen finalizes every statement.
        if (reopened || !reopenAfterReadOnly(h, code)) throw *failure;
    }
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    sqlite3* h = liveHandle();
    detail::StatementUse s = statements_->use(h, sql, params);
    refuseLoneWrite(h, s->stmt, sql);
    const int rc = detail::stepInLine(h, queue_.get(), [&] { return detail::firstStep(h, s->stmt); });
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) throw stepError(h, sql);
    if (sqlite3_column_count(s->stmt) == 0) return {};
    return detail::columnValue(s->stmt, 0);
}

TableVersion Connection::tableVersion(const QString& table) {
    const QByteArray name = table.toUtf8().toLower();
    auto& writes = statements_->writes;
    auto it = std::find_if(writes.begin(), writes.end(), [&](const auto& w) { return w.first == name; });
    if (it == writes.end()) {
        writes.emplace_back(name, 0);
        it = writes.end() - 1;
    }
    detail::StatementCache& cache = *statements_;
    if (depth_ == 0 || cache.dataVersionTransaction != cache.transactions) {
        cache.dataVersion = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
        cache.dataVersionTransaction = depth_ > 0 ? cache.transactions : 0;
    }
    return TableVersion{statements_->generation, cache.dataVersion, quint64(it->second)};
}

std::optional<QList<QByteArray>> Connection::tablesRead(const QString& sql) {
    const auto it = statements_->byText.constFind(sql);
    if (it == statements_->byText.cend()) return std::nullopt;
    detail::Statement& s = *it.value();
    // SQLite prepared it again after a schema change: what it reads now was not reported.
    if (sqlite3_stmt_status(s.stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != 0) return std::nullopt;
    // Asked of the few statements whose reads are kept, not at every prepare.
    if (s.readsCounted < 0) s.readsCounted = detail::countedTables(liveHandle(), s.reads) ? 1 : 0;
    if (!s.readsCounted) return std::nullopt;
    return s.reads;
}

qint64 Connection::lastInsertRowid() {
    sqlite3* h = handleOf(db_);
    return h ? sqlite3_last_insert_rowid(h) : 0;
}

// ---- waits for another workstation's lock ---------------------------------------

namespace {
std::mutex& busyWaitsMutex() {
    static std::mutex m;
    return m;
}
std::map<sqlite3*, int>& busyWaits() {
    static auto* waits = new std::map<sqlite3*, int>;
    return *waits;
}

// Whether another workstation repairs the handle's file (looked at only once
// a statement has met the lock: a look opens the mark file, when there is one).
bool repairedElsewhere(sqlite3* h) {
    const char* file = sqlite3_db_filename(h, "main");
    return file && *file && repairUnderWay(QString::fromUtf8(file));
}

// SQLite's own busy handler, its steps and its bound, except that a file
// another workstation repairs is not waited for: the lock is the repair's,
// held while its copy is written into the file (a minute on a large company),
// and the statement is told so at once, as a save is (mapError names the repair).
int waitWhileBusy(void* handle, int count) {
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int kTotals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int kSteps = int(std::size(kDelays));
    auto* h = static_cast<sqlite3*>(handle);
    const int timeout = detail::busyWait(h);
    if (timeout <= 0) return 0;
    if (count == 0 && repairedElsewhere(h)) return 0;
    int delay = count < kSteps ? kDelays[count] : kDelays[kSteps - 1];
    const int prior =
        count < kSteps ? kTotals[count] : kTotals[kSteps - 1] + kDelays[kSteps - 1] * (count - (kSteps - 1));
    if (prior + delay > timeout) {
        delay = timeout - prior;
        if (delay <= 0) return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}
}  // namespace

void detail::setBusyWait(sqlite3* h, int ms) {
    {
        std::lock_guard lock(busyWaitsMutex());
        busyWaits()[h] = std::max(0, ms);
    }
    sqlite3_busy_handler(h, &waitWhileBusy, h);
}

int detail::busyWait(sqlite3* h) {
    std::lock_guard lock(busyWaitsMutex());
    const auto it = busyWaits().find(h);
    return it == busyWaits().end() ? 0 : it->second;
}

void detail::forgetBusyWait(sqlite3* h) {
    std::lock_guard lock(busyWaitsMutex());
    busyWaits().erase(h);
}

// ---- transactions ------------------------------------------------------------

namespace {
constexpr int kBusyTimeoutMs = 5000;   // as set at open
// A writer whose turn it is but that waits for SQLite's lock tries this long
// at a time, showing life in line between two tries.
constexpr int kShowLifeMs = 50;
int gWriteLockWaitMs = 30000;
std::function<void(bool)> gWaitingHook;
std::function<void()> gQueuedHook;
std::function<void()> gTurnHook;
WriteLockTurn gLastTurn;

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

AppError recordLocked(const QString& path) {
    return AppError(err::RecordLocked,
                    QStringLiteral("Veritabanı başka bir kullanıcının kaydı sürdüğü için kilitli, kayıt "
                                   "yapılamadı: %1\nLütfen biraz sonra tekrar deneyiniz.")
                        .arg(QDir::toNativeSeparators(path)));
}

// Nothing is written before BEGIN IMMEDIATE holds the write lock. The writer
// first waits its turn in the file's queue (writers that asked earlier go
// first), then takes the lock; another writer that does not queue (a write
// outside a transaction) is waited for by trying again, up to the write-lock
// wait. The statements inside keep the ordinary busy time-out. Where there is
// no queue yet, a free lock is taken at once; the first writer that finds it
// taken makes the queue's file.
// BEGIN IMMEDIATE once, on the statement kept beside the others (prepared
// once a connection, not at every begin): SQLITE_OK when the lock is had,
// the busy code when another holds it; any other failure throws.
int tryBeginImmediate(sqlite3* h, detail::StatementCache& statements) {
    const QString sql = QStringLiteral("BEGIN IMMEDIATE");
    detail::StatementUse s = statements.use(h, sql, {});
    const int rc = sqlite3_step(s->stmt);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if ((rc & 0xff) != SQLITE_BUSY) throw detail::mapError(h, sql);
    return rc;
}

bool beginImmediate(sqlite3* h, detail::StatementCache& statements, detail::WriteQueue* queue, qint64 limitMs,
                    const QString& path) {
    QElapsedTimer clock;
    clock.start();
    const qint64 asked = monotonicNs();
    // Grows by the time this writer stood stopped in line (see WriteQueue::enter).
    qint64 limit = limitMs;
    bool waiting = false;
    const auto startWaiting = [&waiting] {
        if (waiting) return;
        waiting = true;
        if (gWaitingHook) gWaitingHook(true);
    };
    struct Restore {
        sqlite3* h;
        bool& waiting;
        detail::WriteQueue* queue;
        bool keepPlace = false;
        ~Restore() {
            detail::setBusyWait(h, kBusyTimeoutMs);
            if (queue && !keepPlace) queue->leave();
            if (waiting && gWaitingHook) gWaitingHook(false);
        }
    } restore{h, waiting, queue};
    const auto granted = [&] {
        restore.keepPlace = true;
        gLastTurn = {asked, monotonicNs()};
        return true;
    };
    // A writer that has to wait in line first asks whether a repair is what
    // it waits for (a repair keeps its place in line while it writes the
    // file): refused at once then, not at the end of the wait.
    bool toldQueued = false;
    const auto queued = [&toldQueued, &path] {
        if (toldQueued) return;
        toldQueued = true;
        refuseWhileRepaired(path);
        if (gQueuedHook) gQueuedHook();
    };
    const qint64 longWait = std::min<qint64>(kBusyTimeoutMs, limitMs);
    for (;;) {   // once more when this writer was stopped in line and queues again
        if (queue) {
            using Turn = detail::WriteQueue::Turn;
            Turn turn = queue->enter(clock, limit, false, longWait, queued, startWaiting);
            if (turn == Turn::NotQueued) {
                detail::setBusyWait(h, 0);
                if (tryBeginImmediate(h, statements) == SQLITE_OK) return granted();
                turn = queue->enter(clock, limit, true, longWait, queued, startWaiting);
            }
            if (turn == Turn::TimedOut) {
                startWaiting();
                return false;
            }
            if (turn == Turn::Granted && gTurnHook) gTurnHook();
        }
        // The first try does not wait: a writer first in line that finds the
        // lock taken (by one that does not queue) is waiting in line too, and
        // tries in short waits between which it shows it is alive.
        for (bool first = true;; first = false) {
            const bool inLine = queue && queue->holding();
            const qint64 left = std::max<qint64>(0, limit - clock.elapsed());
            const qint64 wait = first ? 0 : std::min<qint64>(left, inLine ? kShowLifeMs : kBusyTimeoutMs);
            detail::setBusyWait(h, int(wait));
            if (tryBeginImmediate(h, statements) == SQLITE_OK) {
                // Held up between its last sign of life and the lock (a loaded
                // computer, a stopped program), it may have been passed over by
                // a writer behind it that has saved meanwhile: it gives the
                // lock back untouched and takes a new place at the back, as a
                // waiter that wakes in line does.
                if (inLine && !queue->showLife(limit)) {
                    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                    break;
                }
                if (inLine) queue->holdLock();
                return granted();
            }
            // A repair that began meanwhile holds the lock for minutes: the
            // caller refuses the save naming it.
            if (!first && repairedElsewhere(h)) return false;
            if (first) {
                if (inLine) queued();
                continue;
            }
            if (!inLine || clock.elapsed() >= longWait) startWaiting();
            if (clock.elapsed() >= limit) {
                startWaiting();
                return false;
            }
            if (inLine && !queue->showLife(limit)) break;
        }
    }
}
}  // namespace

int detail::stepAgainInLine(sqlite3* h, WriteQueue* queue, int rc, const std::function<int()>& step,
                            const QElapsedTimer& since) {
    // Inside a transaction the lock is the transaction's; a COMMIT waits for readers, not in line.
    if (!queue || queue->holding() || !sqlite3_get_autocommit(h)) return rc;
    // The first step's own wait counts: the whole is the write-lock wait.
    const QElapsedTimer clock = since;
    qint64 limit = gWriteLockWaitMs;
    if (clock.elapsed() >= limit) return rc;
    // Nothing is run on the handle before the statement steps again: its
    // error is the step's, which the caller reports when the wait ends here
    // (a PRAGMA run now left "not an error" under the number of a syntax error).
    // A file another workstation repairs is not waited for (see waitWhileBusy).
    if (repairedElsewhere(h)) return rc;
    // SQLite's wait as the connection has it, given back at the end; in its
    // turn the statement tries in short waits and shows life in line between them.
    const int busyMs = detail::busyWait(h);
    struct Restore {
        sqlite3* h;
        WriteQueue* queue;
        int busyMs;
        ~Restore() {
            queue->leave();
            detail::setBusyWait(h, busyMs);
        }
    } restore{h, queue, busyMs};
    for (;;) {   // once more when it was stopped in line
        const WriteQueue::Turn turn = queue->enter(clock, limit, true, limit, {}, {});
        if (turn == WriteQueue::Turn::TimedOut) return rc;
        if (turn == WriteQueue::Turn::Granted) detail::setBusyWait(h, kShowLifeMs);
        for (;;) {
            rc = step();
            if ((rc & 0xff) != SQLITE_BUSY || clock.elapsed() >= limit) return rc;
            if (turn == WriteQueue::Turn::NotQueued)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));   // with no time-out, not a spin
            else if (!queue->showLife(limit))
                break;
        }
    }
}

void setWriteLockWait(int ms) { gWriteLockWaitMs = std::max(0, ms); }
int writeLockWait() { return gWriteLockWaitMs; }
void setWriteLockWaitingHook(std::function<void(bool)> hook) { gWaitingHook = std::move(hook); }
void setWriteQueuedHook(std::function<void()> hook) { gQueuedHook = std::move(hook); }
void setWriteTurnHook(std::function<void()> hook) { gTurnHook = std::move(hook); }
WriteLockTurn lastWriteLockTurn() { return gLastTurn; }

void Connection::leaveQueue() {
    if (queue_) queue_->leave();
}

void Connection::begin() {
    // A write begun inside a load's read snapshot (ReadTransaction) would end
    // the snapshot without a word and stand on rows the load never read.
    if (depth_ == 0 && detail::readSnapshotOpen(*this))
        throw AppError(err::InvalidProcedureCall,
                       "Okuma işlemi sürerken yazma işlemi başlatılamaz: " + path_);
    // BEGIN IMMEDIATE succeeds on a handle SQLite opened read-only; its first
    // write would then fail although the file is writable again.
    if (depth_ == 0) reopenIfWritableAgain();
    if (depth_ == 0) {
        if (!beginOutermost(gWriteLockWaitMs)) throw recordLocked(path_);
        return;
    }
    ++depth_;
}

bool Connection::tryBegin(int waitMs) {
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    if (detail::readSnapshotOpen(*this))
        throw AppError(err::InvalidProcedureCall,
                       "Okuma işlemi sürerken yazma işlemi başlatılamaz: " + path_);
    reopenIfWritableAgain();
    return beginOutermost(std::max(0, waitMs));
}

// The outermost begin: no write while another workstation repairs the file,
// and none on a file that was replaced under the connection (the new one is
// opened and the lock taken on it). Both are looked at once the lock is had,
// which is where they decide: a repair marks its files before it waits for
// the lock, so a writer that had it first commits before the repair copies
// the file, and one that has it after sees the mark; a file replaced before
// the lock was had is found replaced after it. A look before the lock would
// ask the same again, and only the answer under the lock counts; the mark is
// looked at before it only where the writer has to wait, in line or for the
// lock, so that a repair is not waited for (beginImmediate).
bool Connection::beginOutermost(qint64 limitMs) {
    checkSession();
    for (int attempt = 0;; ++attempt) {
        // A read snapshot begun by other means open on the connection ends first:
        // a write stands on the newest state, and SQLite begins no transaction
        // inside another.
        if (sqlite3* h = handleOf(db_); h && !sqlite3_get_autocommit(h)) execute(QStringLiteral("COMMIT"));
        // A folder refused for want of working locks has no queue either.
        if (!queue_ && !writesRefused(path_)) queue_ = std::make_unique<detail::WriteQueue>(path_);
        if (!beginImmediate(liveHandle(), *statements_, writesRefused(path_) ? nullptr : queue_.get(), limitMs,
                            path_)) {
            refuseWhileRepaired(path_);
            return false;
        }
        ++statements_->transactions;
        doomed_ = false;
        depth_ = 1;
        try {
            refuseWhileRepaired(path_);
        } catch (const AppError&) {
            rollback();
            throw;
        }
        if (attempt > 0 || !fileReplaced()) return true;
        rollback();
        reopenIfReplaced(true);
    }
}

void Connection::commit() {
    if (depth_ == 0) throw AppError(err::InvalidProcedureCall, "Açık bir işlem (transaction) yok.");
    if (depth_ > 1) {
        --depth_;
        return;
    }
    if (doomed_) {
        rollback();
        throw AppError(err::InvalidProcedureCall, "İç işlem başarısız oldu; tüm işlem geri alındı.");
    }
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (const AppError&) {
        rollback();
        throw;
    }
    depth_ = 0;
    leaveQueue();   // the lock is let go: the next in line takes it
}

void Connection::rollback() {
    if (depth_ == 0) return;
    if (depth_ > 1) {
        doomed_ = true;
        --depth_;
        return;
    }
    depth_ = 0;
    doomed_ = false;
    struct Leave {
        Connection& c;
        ~Leave() { c.leaveQueue(); }
    } leave{*this};
    // SQLite may already have rolled back on its own (a full disk, an interrupt).
    if (sqlite3* h = handleOf(db_); h && sqlite3_get_autocommit(h)) return;
    execute(QStringLiteral("ROLLBACK"));
}

void Connection::takePagesOf(const QString& sourcePath, const std::function<void(double)>& done) {
    if (depth_ != 1 || doomed_)
        throw AppError(err::InvalidProcedureCall, "Dosyanın yazma kilidi tutulmuyor: " + path_);
    sqlite3* h = liveHandle();
    // Whatever happens, the transaction has ended and the line moves on.
    struct Ended {
        Connection& c;
        ~Ended() {
            c.depth_ = 0;
            c.doomed_ = false;
            c.leaveQueue();
        }
    } ended{*this};
    // SQLite's backup begins a write transaction of its own: the held one ends
    // here, its place in the line kept, so no writer that waits in line comes
    // between; a write that does not wait in line is refused by the repair's mark.
    if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3* source = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    struct Closed {
        sqlite3* s;
        ~Closed() { sqlite3_close(s); }
    } closed{source};
    if (opened != SQLITE_OK)
        throw source ? detail::mapError(source, sourcePath)
                     : AppError(err::PathFileAccess, "Dosya açılamadı: " + sourcePath);
    sqlite3_backup* backup = sqlite3_backup_init(h, "main", source, "main");
    if (!backup) throw detail::mapError(h, path_);
    // In steps of 1024 pages: how far it is can be told. Readers of the file
    // hold it off only while the pages spill and at the commit; a reader that
    // keeps it past the write-lock wait fails the whole, rolled back.
    QElapsedTimer held;
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(backup, 1024);
        if (done) {
            const int all = sqlite3_backup_pagecount(backup);
            done(all > 0 ? 1.0 - double(sqlite3_backup_remaining(backup)) / all : 0.0);
        }
        if (rc == SQLITE_OK) {
            held.invalidate();
            continue;
        }
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        if (!held.isValid()) held.start();
        if (held.elapsed() >= gWriteLockWaitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int finished = sqlite3_backup_finish(backup);   // what a failure left is rolled back
    if (rc == SQLITE_DONE && finished == SQLITE_OK) return;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw AppError(err::RecordLocked,
                       QStringLiteral("Başka bir iş istasyonunda süren bir okuma dosyayı %1 saniyedir kilitli "
                                      "tutuyor; dosya sıkıştırılmadı: %2\nO iş istasyonundaki okuma bitince (ya da "
                                      "program kapatılınca) onarımı yeniden başlatınız.")
                           .arg(gWriteLockWaitMs / 1000)
                           .arg(QDir::toNativeSeparators(path_)));
    throw detail::mapError(h, path_);
}

namespace {
thread_local int savesUnderWay = 0;
}  // namespace

SaveUnderWay::SaveUnderWay() { ++savesUnderWay; }
SaveUnderWay::~SaveUnderWay() { --savesUnderWay; }
bool SaveUnderWay::now() { return savesUnderWay > 0; }

Transaction::Transaction(Connection& c) : c_(c) { c_.begin(); }

Transaction::~Transaction() {
    if (done_) return;
    try {
        c_.rollback();
    } catch (const AppError&) {
    }
}

void Transaction::commit() {
    done_ = true;
    c_.commit();
}

// ---- schema steps ---------------------------------------------------------------

int Connection::schemaVersion() { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

void Connection::upgrade(const QString& schemaFolder) {
    const QDir dir(schemaFolder);
    if (!dir.exists()) throw AppError(err::PathNotFound, "Şema klasörü bulunamadı: " + schemaFolder);
    static const QRegularExpression stepName(QStringLiteral("^(\\d{4})-.+\\.sql$"),
                                             QRegularExpression::CaseInsensitiveOption);
    std::map<int, QString> steps;
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        const auto m = stepName.match(f);
        if (!m.hasMatch()) continue;
        const int n = m.captured(1).toInt();
        if (steps.count(n))
            throw AppError(err::FileAlreadyExists, QStringLiteral("İki şema adımı aynı numaralı: %1, %2")
                                                       .arg(steps[n], f));
        steps[n] = dir.filePath(f);
    }
    if (steps.empty()) return;
    if (const int fileStep = schemaVersion(); fileStep > steps.rbegin()->first)
        throw NewerSchema(QStringLiteral("Veritabanı dosyası bu programdan daha yeni bir sürüme ait "
                                         "(şema adımı %1, programın son adımı %2): %3")
                              .arg(fileStep)
                              .arg(steps.rbegin()->first)
                              .arg(QDir::toNativeSeparators(path_)),
                          fileStep, steps.rbegin()->first);
    if (steps.rbegin()->first <= schemaVersion()) return;
    if (depth_ > 0) throw AppError(err::InvalidProcedureCall, "Şema güncellemesi bir işlemin içinde yapılamaz.");

    Transaction t(*this);
    // Read again under the write lock: another workstation may have just upgraded.
    const int current = schemaVersion();
    int last = current;
    for (const auto& [n, file] : steps) {
        if (n <= current) continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) throw AppError(err::PathFileAccess, "Şema adımı okunamadı: " + file);
        runScript(QString::fromUtf8(f.readAll()), QFileInfo(file).fileName());
        last = n;
    }
    runScript(QStringLiteral("PRAGMA user_version = %1").arg(last), QStringLiteral("user_version"));
    t.commit();
}

QStringList Connection::tables() {
    QStringList names;
    each(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                        "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name"),
         {}, [&](const Row& r) { names << r.text(0); });
    return names;
}

QStringList Connection::columns(const QString& table) {
    QStringList names;
    each(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}, [&](const Row& r) { names << r.text(0); });
    return names;
}

// ---- maintenance -------------------------------------------------------------

namespace {
std::function<void(CompactStep, const QString&)>& compactHook() {
    static std::function<void(CompactStep, const QString&)> hook;
    return hook;
}

QString compactQuotedName(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

// The keys that unique indexes hold twice under the Turkish letter rules (a file
// written by another SQLite tool, whose NOCASE let "İZMİR" and "izmir" both in),
// as "table (columns): values" lines. The copy's check finds them in SQLite's
// own words; the user needs to know which rows to mend.
QStringList turkishEqualDuplicates(Connection& c) {
    struct Unique { QString table, index, partial; QStringList columns, collations; };
    std::vector<Unique> uniques;
    for (const QString& table : c.tables()) {
        c.each(QStringLiteral("SELECT name, \"unique\", partial FROM pragma_index_list(?)"), {table},
               [&](const Row& r) {
                   if (r.integer(1) == 0) return;
                   uniques.push_back({table, r.text(0), r.integer(2) ? QStringLiteral("?") : QString(), {}, {}});
               });
    }
    QStringList lines;
    for (Unique& u : uniques) {
        bool expression = false, text = false;
        c.each(QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"), {u.index},
               [&](const Row& r) {
                   if (r.text(0).isEmpty()) expression = true;
                   u.columns << r.text(0);
                   u.collations << r.text(1);
                   if (r.text(1).compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0) text = true;
               });
        if (expression || !text) continue;
        if (!u.partial.isEmpty()) {
            static const QRegularExpression where(QStringLiteral("\\bWHERE\\b(.*)$"),
                                                  QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::DotMatchesEverythingOption);
            const auto m = where.match(c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                                {u.index}).toString());
            if (!m.hasMatch()) continue;
            u.partial = m.captured(1);
        }
        QStringList keyParts, groupParts;
        for (int i = 0; i < u.columns.size(); ++i) {
            keyParts << QStringLiteral("IFNULL(%1, '')").arg(compactQuotedName(u.columns[i]));
            groupParts << QStringLiteral("%1 COLLATE %2").arg(compactQuotedName(u.columns[i]), u.collations[i]);
        }
        const QString sql =
            QStringLiteral("SELECT group_concat(%1, ' / ') FROM %2 NOT INDEXED %3 GROUP BY %4 HAVING COUNT(*) > 1")
                .arg(keyParts.join(QStringLiteral(" || ', ' || ")), compactQuotedName(u.table),
                     u.partial.isEmpty() ? QString() : QStringLiteral("WHERE ") + u.partial, groupParts.join(", "));
        c.each(sql, {}, [&](const Row& r) {
            lines << QStringLiteral("%1 (%2): %3").arg(u.table, u.columns.join(", "), r.text(0));
        });
    }
    lines.removeDuplicates();
    return lines;
}

}  // namespace

void setCompactHook(std::function<void(CompactStep, const QString& path)> hook) { compactHook() = std::move(hook); }

namespace {

// Runs work on a thread of its own while `breathe` is called on this one
// every few milliseconds: the copy's pages written over a file of a gigabyte
// take seconds, too long for a window not to answer. What either throws ends it, the work
// waited for first.
void runOffThread(const std::function<void()>& work, const std::function<void()>& breathe) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(m);
        done = true;
        cv.notify_all();
    });
    struct Join {
        std::thread& t;
        ~Join() { t.join(); }
    } join{worker};
    for (;;) {
        {
            std::unique_lock lock(m);
            if (cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return done; })) break;
        }
        breathe();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

namespace {

// The integrity check of a copy takes about this many times the copy's own
// time (it compares every index entry by the Turkish collation; measured on
// companies of 0.5 and 1 GB, 4.1 to 5.8 times: bench/repair_bench.cpp).
constexpr double kCheckPerCopy = 5.0;

// One compaction under way: its files and how far it is, told every few
// milliseconds while a statement runs aside: the copy by its size against
// the pages it will hold, the indexes by their count, the check by its time
// against the copy's.
struct CompactRun {
    const CompactProgress& progress;
    QString original;
    QString scratch;
    CompactStage stage = CompactStage::Waiting;
    double stageStart = 0, stageEnd = 1;   // the part of the stage the running statement stands for
    qint64 copyBytes = 1;
    qint64 copyMs = 1;
    bool waitTold = false;   // the wait for another workstation's save has lasted, and is told
    QElapsedTimer clock;

    void tell(double done) const {
        if (progress) progress(stage, std::clamp(done, 0.0, 1.0));
    }
    void enter(CompactStage s) {
        stage = s;
        stageStart = 0, stageEnd = 1;
        clock.start();
        tell(0);
    }
    void breathe() const {
        // Before the copy (the files opened and closed, the write lock asked
        // for) the events go through as the copy's start: a wait is told
        // only once it has lasted (see holdAgainstWriters).
        if (stage == CompactStage::Waiting && !waitTold) {
            if (progress) progress(CompactStage::Copying, 0);
            return;
        }
        double within = 0;
        if (stage == CompactStage::Copying)
            within = double(QFileInfo(scratch).size()) / double(copyBytes);
        else if (stage == CompactStage::Checking)
            within = double(clock.elapsed()) / (double(copyMs) * kCheckPerCopy);
        // Never the end before the statement ends: the estimate may be short.
        tell(stageStart + (stageEnd - stageStart) * std::min(within, kMostBeforeTheEnd));
    }
};

// The file held against every other writer from before it is copied until
// the copy is in its place: a save committed after the copy began would be
// lost with the file it went to. The write lock is taken in line as a save
// takes it (a save under way at another workstation ends first, in the
// copy); readers go on. With progress, the wait lets the events through.
std::unique_ptr<Connection> holdAgainstWriters(CompactRun& run) {
    auto holder = Connection::openAsIs(run.original);
    // Told only once there is something to wait for: a lone workstation's
    // compaction has the lock at its first try.
    run.stage = CompactStage::Waiting;
    bool held = false;
    if (!run.progress) {
        held = holder->tryBegin(writeLockWait());
    } else {
        QElapsedTimer waited;
        waited.start();
        // A try can fail without any other writer when the machine is busy
        // (its own steps outlast the 50 ms): the wait is told once it has
        // lasted half a second (a quarter of a shorter wait), which a lone
        // workstation's lock never does.
        const qint64 kTellWaitAfterMs = std::min<qint64>(500, writeLockWait() / 4);
        // Until then (and after the first try whatever it took) the events go
        // through as the copy's start.
        for (bool first = true; !(held = holder->tryBegin(50)) && waited.elapsed() < writeLockWait(); first = false) {
            run.waitTold = run.waitTold || (!first && waited.elapsed() >= kTellWaitAfterMs);
            if (run.waitTold)
                run.tell(double(waited.elapsed()) / std::max(1, writeLockWait()));
            else
                run.breathe();
        }
    }
    if (!held)
        throw AppError(err::RecordLocked,
                       QStringLiteral("Başka bir iş istasyonunun bu dosyaya kaydı %1 saniyedir sürüyor, bitmesi "
                                      "beklenemedi; dosya sıkıştırılmadı: %2\nO iş istasyonundaki kayıt "
                                      "bitince (ya da program kapatılınca) onarımı yeniden başlatınız.")
                           .arg(writeLockWait() / 1000)
                           .arg(QDir::toNativeSeparators(run.original)));
    return holder;
}

void copyCompacted(CompactRun& run) {
    auto source = Connection::openSeparate(run.original);
    run.copyBytes = std::max<qint64>(1, source->scalar(QStringLiteral("SELECT (page_count - freelist_count) * "
                                                                      "page_size FROM pragma_page_count, "
                                                                      "pragma_freelist_count, pragma_page_size"))
                                            .toLongLong());
    run.enter(CompactStage::Copying);
    // Made empty first with the group's rights (VACUUM INTO fills an empty
    // file as it stands): what a compaction stopped half-way leaves, any user
    // of the folder may remove.
    {
        QFile made(run.scratch);
        if (made.open(QIODevice::WriteOnly)) made.close();
        shareWithGroup(run.scratch);
    }
    source->execute(QStringLiteral("VACUUM INTO ?"), {run.scratch});
    run.copyMs = std::max<qint64>(1, run.clock.elapsed());
}

// A key held twice in a unique index of the copy: the keys the Turkish rules
// make equal, read from the original, named.
AppError turkishDuplicatesError(const QString& original, const AppError& e) {
    const auto source = Connection::openAsIs(original);
    const QStringList twice = turkishEqualDuplicates(*source);
    if (twice.isEmpty()) return e;
    const int shown = std::min<int>(int(twice.size()), 20);
    QString text = QStringLiteral("Türkçe harf kurallarına göre aynı olan anahtarlar var; "
                                  "bu kayıtlar düzeltilmeden dosya onarılamaz:\n%1")
                       .arg(twice.mid(0, shown).join('\n'));
    if (twice.size() > shown) text += QStringLiteral("\n(ve %1 tane daha)").arg(twice.size() - shown);
    return AppError(err::DuplicateKey, text);
}

// The copy checked. It holds every index in our collations' order already:
// VACUUM INTO inserts each entry of an index whose collation is not BINARY
// where the copying connection's collation puts it (SQLite does so because a
// collation may have changed since the file was written), so an index a file
// written by another SQLite tool (its own NOCASE) or under an older rule of
// ours held in another order comes out rebuilt, and no REINDEX is needed. Such
// an index's keys that our rules make equal are copied as they stand, and the
// check finds them in a unique index: the user is then told which rows to mend.
void checkCopy(CompactRun& run, std::unique_ptr<Connection>& copy) {
    run.enter(CompactStage::Checking);
    QStringList problems;
    copy->each(QStringLiteral("PRAGMA integrity_check"), {}, [&](const Row& r) { problems << r.text(0); });
    if (problems != QStringList{QStringLiteral("ok")}) {
        const AppError failed(err::DatabaseCorrupt, "Bütünlük denetimi başarısız: " + problems.value(0));
        if (problems.filter(QLatin1String("non-unique entry")).isEmpty()) throw failed;
        copy.reset();
        throw turkishDuplicatesError(run.original, failed);
    }
    run.tell(1);
}

// The copy's pages written over the file's on the connection that holds it,
// the file itself kept (see Connection::takePagesOf): a connection of another
// program open on the file across the repair reads the new pages, where a copy
// renamed over the file left it reading the old one and taking the new file's
// journal, by its name beside the path, for a hot journal of its own.
// The copy is removed once its pages are in place (freeing a gigabyte's pages
// takes a good part of a second, so it is done off the window's thread too),
// and the holder's cache, full of the pages it wrote, is given back here too:
// the holder is closed on the caller's thread.
void putInPlace(CompactRun& run, Connection& holder, std::atomic<double>& written) {
    if (compactHook()) compactHook()(CompactStep::Syncing, run.original);
    holder.takePagesOf(run.scratch, [&](double done) { written = done; });
    sqlite3_db_release_memory(handleOf(holder.sql()));
    QFile::remove(run.scratch);
    // The group may write the repaired file, as every file the program makes
    // in a shared folder (a file of an older build the group could only read).
    // Only its owner may give that; for another user the file stays as it was.
    const QByteArray name = QFile::encodeName(run.original);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP) &&
        ::chmod(name.constData(), (st.st_mode & 07777 & ~S_ISGID) | S_IRGRP | S_IWGRP) != 0) {
    }
}

}  // namespace

void compact(const QString& path, const QString& scratchPath, const CompactProgress& progress) {
    CompactRun run{progress, keyOf(path), keyOf(scratchPath)};
    if (!QFileInfo::exists(run.original))
        throw detail::missingFileError(run.original);
    if (auto it = keptConnections().find(run.original); it != keptConnections().end() && it->second->inTransaction())
        throw AppError(err::FileAlreadyOpen, "Veritabanında süren bir işlem var: " + run.original);

    auto removeScratch = [&] {
        QFile::remove(run.scratch);
        QFile::remove(run.scratch + "-journal");
    };
    removeScratch();

    // With progress, nothing that reads or frees a file's pages runs on the
    // caller's thread: the statements step aside, the connections read their
    // schema aside as they open and give their caches back aside as they
    // close (this program's own connection to the file first, which a repair
    // has just read through).
    std::optional<StepAside> aside;
    std::optional<OpenAside> opening;
    std::optional<CloseAside> closing;
    if (progress) {
        aside.emplace([&run] { run.breathe(); });
        opening.emplace();
        closing.emplace();
    }
    Connection::close(run.original);
    try {
        const auto holder = holdAgainstWriters(run);
        copyCompacted(run);
        if (compactHook()) compactHook()(CompactStep::Copied, run.original);
        {
            // Opened as it is: the scratch name may match a registered schema
            // pattern. The copy is only read: checked here, then its pages
            // written into the file under the file's own journal.
            std::unique_ptr<Connection> copy = Connection::openAsIs(run.scratch);
            checkCopy(run, copy);
        }
        if (compactHook()) compactHook()(CompactStep::Checked, run.original);
        closing.reset();
        opening.reset();
        aside.reset();
        std::atomic<double> written{0};
        if (progress) {
            run.enter(CompactStage::Writing);
            runOffThread([&] { putInPlace(run, *holder, written); },
                         [&] { run.tell(std::min(written.load(), kMostBeforeTheEnd)); });
            run.tell(1);
        } else {
            putInPlace(run, *holder, written);
        }
    } catch (...) {
        closing.reset();
        opening.reset();
        aside.reset();
        removeScratch();
        throw;
    }
}

}  // namespace db
