// Typed reads, streaming reads on statements prepared once per connection, and
// the keyed write of one row.
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/db/db.h"
#include "platform/db/observers.h"
#include "platform/db/sqlite_glue.h"
#include "platform/text/format.h"

namespace db {
namespace detail {

// ---- typed reads ---------------------------------------------------------------

namespace {
QString fieldLabel(const QString& table, const QString& field) {
    return table.isEmpty() ? field : table + "." + field;
}

// Returns the error instead of throwing it, so that each caller writes the throw itself and its
// path visibly ends there.
AppError notA(const char* what, const QVariant& v, const QString& table, const QString& field) {
    return AppError(err::TypeMismatch, QStringLiteral("%1 alanındaki değer %2 değil: '%3'")
                                           .arg(fieldLabel(table, field), QString::fromUtf8(what), v.toString()));
}

// Bool counts as a number, so true reads as 1. Text is left out, because asNumber has to parse it
// and may refuse it.
bool isNumberType(int type) {
    switch (type) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}
}  // namespace

// NULL becomes an empty string that is not a null QString, so callers need not tell the two apart.
QString asText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("");
    return v.toString();
}

// NULL and blank text read as 0. Text that parseNumber refuses, and a type that is neither number
// nor text, such as a blob, ends in TypeMismatch.
double asNumber(const QVariant& v, const QString& table, const QString& field) {
    if (!v.isValid() || v.isNull()) return 0;
    if (isNumberType(v.typeId())) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.trimmed().isEmpty()) return 0;
        if (const auto n = text::parseNumber(s)) return *n;
    }
    throw notA("sayı", v, table, field);
}

qint64 asInteger(const QVariant& v, const QString& table, const QString& field) {
    // Whole numbers skip the detour through double, which holds integers exactly only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong();
    const double d = asNumber(v, table, field);
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
    // The limit lies just under 2^63 (about 9.223e18), so llround cannot overflow.
    if (!(std::fabs(d) < 9.2e18))
        throw AppError(err::Overflow, QStringLiteral("%1 alanındaki sayı çok büyük.").arg(fieldLabel(table, field)));
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::llround(d);
}

// No value and a wrong value are kept apart: NULL, blank text and an invalid QDate or QDateTime
// give nullopt, while unreadable text or another type, a plain number included, throws.
std::optional<QDate> asDate(const QVariant& v, const QString& table, const QString& field) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().isValid() ? std::optional(v.toDate()) : std::nullopt;
    case QMetaType::QDateTime: return v.toDateTime().isValid() ? std::optional(v.toDateTime().date()) : std::nullopt;
    case QMetaType::QString: {
        const QString s = v.toString();
        if (s.trimmed().isEmpty()) return std::nullopt;
        if (const auto d = text::parseDate(s)) return d;
        break;
    }
    default: break;
    }
    throw notA("tarih", v, table, field);
}

// Refuses only NULL. An empty text or a zero passes through unchanged.
QVariant required(const QVariant& v, const QString& table, const QString& field) {
    if (!v.isValid() || v.isNull())
        throw AppError(err::InvalidUseOfNull, QStringLiteral("%1 alanı boş.").arg(fieldLabel(table, field)));
    return v;
}

// ---- prepared statements ---------------------------------------------------------

Statement::~Statement() { sqlite3_finalize(stmt); }

// SQLite may compile a statement anew inside sqlite3_step when the schema has changed, and a
// "SELECT *" can then have other columns. The re-prepare counter shows this, so the names are
// rebuilt only when it has moved. Ask for them after the step, not before it.
const QStringList& Statement::columnNames() {
    const int count = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (count != prepareCount) {
        names.clear();
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        prepareCount = count;
    }
    return names;
}

StatementUse::~StatementUse() {
    if (!s_) return;
    // The reset ends the read and lets go of its locks. Clearing the bindings frees the copied
    // parameters, and only then is the statement offered to the next use.
    sqlite3_reset(s_->stmt);
    sqlite3_clear_bindings(s_->stmt);
    s_->busy = false;
}

namespace {
std::unique_ptr<Statement> prepare(sqlite3* h, const QString& sql, bool persistent) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw mapError(h, sql);
    }
    // From here the Statement owns the handle, so the throws below finalize it through the
    // destructor.
    auto s = std::make_unique<Statement>();
    s->stmt = stmt;
    s->text = sql;
    // SQLite compiles the first command and leaves tail at the rest. Spaces and semicolons may
    // follow, so "SELECT 1; ;" passes, while "SELECT 1; SELECT 2" is refused rather than having
    // its second half silently ignored.
    for (; tail && *tail; ++tail)
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';')
            throw AppError(err::SyntaxError, "Bir seferde tek bir SQL komutu çalıştırılabilir: " + sql.simplified());
    // Only an empty text has no statement.
    if (!stmt) throw AppError(err::SyntaxError, "Boş SQL komutu.");
    return s;
}

// Jet spells a delete "DELETE * FROM"; SQLite knows only "DELETE FROM".
QString fromJet(const QString& sql) {
    // Anchored at the start of the text, so the same words inside a string or further on in a
    // command stay untouched.
    static const QRegularExpression jetDelete(QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString statement = sql;
    if (const auto m = jetDelete.match(statement); m.hasMatch())
        statement.replace(0, m.capturedLength(), QStringLiteral("DELETE FROM"));
    return statement;
}
}  // namespace

// Only tables already listed in writes are counted; a write to another table changes nothing here.
// Names are compared without regard to ASCII case, as SQLite does.
void StatementCache::countWrite(const char* table) {
    for (auto& [name, count] : writes)
        if (sqlite3_stricmp(name.constData(), table) == 0) ++count;
}

StatementCache& statementsOf(Connection& c) { return *c.statements_; }

void checkSchema(Connection& c) {
    StatementCache& cache = statementsOf(c);
    if (c.inTransaction() && cache.schemaTransaction == cache.transactions) return;
    cache.schemaIs(c.scalar(QStringLiteral("PRAGMA schema_version")).toInt());
    cache.schemaTransaction = c.inTransaction() ? cache.transactions : 0;
}

// Read once per table and connection, and again after a schema change.
StatementCache::Columns tableColumns(Connection& c, const QString& table) {
    StatementCache& cache = statementsOf(c);
    // Has to come before the lookup, or columns from before a schema change could be returned.
    checkSchema(c);
    const QString key = table.toLower();
    auto known = cache.tableColumns.constFind(key);
    if (known != cache.tableColumns.cend()) return known.value();
    StatementCache::Columns info;
    int pkCount = 0;
    QString pk, pkType;
    c.each(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), {table}, [&](const Row& r) {
        info.names << r.text(0);
        info.types << r.text(1);
        info.indexOf.insert(info.names.back().toLower(), int(info.names.size()) - 1);
        // pk is 0 for a column outside the primary key and otherwise its place in the key, counted
        // from 1.
        if (r.integer(2) > 0) {
            ++pkCount;
            pk = info.names.back();
            pkType = info.types.back();
        }
    });
    // SQLite makes a key column another name for the rowid only if it is the sole key column and
    // is declared exactly INTEGER. "INT", or a key over two INTEGER columns, leaves rowidColumn
    // unset.
    if (pkCount == 1 && pkType.compare("INTEGER", Qt::CaseInsensitive) == 0) info.rowidColumn = pk;
    return cache.tableColumns.insert(key, info).value();
}

// One counter serves all connections, so a number handed to one cache is not handed to another.
quint64 nextGeneration() {
    static quint64 last = 0;
    return ++last;
}

namespace {
// Built on first call, so an observer can register during static initialization whatever the order
// of the source files. The list holds bare pointers: an observer must be removed before it is
// destroyed.
std::vector<WriteObserver*>& writeObservers() {
    static std::vector<WriteObserver*> list;
    return list;
}
}  // namespace

// SQLite calls this for each row from inside the running step, before the transaction's outcome is
// known. Observers therefore hear of a write first and learn from committed or rolledBack whether
// it stands. They must not use the connection to change data from here.
void StatementCache::onUpdate(void* cache, int, const char*, const char* table, long long) {
    auto* self = static_cast<StatementCache*>(cache);
    self->countWrite(table);
    for (WriteObserver* o : writeObservers()) o->rowWritten(self->path, table);
}

// Called while the commit is still under way. A non-zero return would turn it into a rollback.
int StatementCache::onCommit(void* cache) {
    auto* self = static_cast<StatementCache*>(cache);
    for (WriteObserver* o : writeObservers()) o->committed(self->path);
    return 0;   // the commit goes on
}

void StatementCache::onRollback(void* cache) {
    auto* self = static_cast<StatementCache*>(cache);
    // The write counts are not wound back. The new generation marks the break instead, so a state
    // noted before the rollback can be told from one noted after it.
    self->generation = nextGeneration();
    for (WriteObserver* o : writeObservers()) o->rolledBack(self->path);
}

namespace {
// An action after which the tables' columns may read otherwise: a schema
// statement of any kind, or a rollback to a savepoint (it may undo one, and
// it undoes writes the tables' versions counted).
bool changesSchema(int action, const char* a1) {
    switch (action) {
    case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TABLE: case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE: case SQLITE_CREATE_TEMP_TRIGGER: case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER: case SQLITE_CREATE_VIEW: case SQLITE_DROP_INDEX: case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX: case SQLITE_DROP_TEMP_TABLE: case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW: case SQLITE_DROP_TRIGGER: case SQLITE_DROP_VIEW: case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VTABLE: case SQLITE_DROP_VTABLE:
        return true;
    // For a savepoint the first argument is the operation: BEGIN, RELEASE or ROLLBACK. Only the
    // last can undo a schema change.
    case SQLITE_SAVEPOINT: return a1 && sqlite3_stricmp(a1, "ROLLBACK") == 0;
    default: return false;
    }
}
}  // namespace

// SQLite calls this while it compiles a command, not while it runs. During use() the findings go
// to the lists set there and are applied at each use; otherwise they take effect at once. It only
// watches: the answer is SQLITE_OK in every case.
int StatementCache::onAuthorize(void* cache, int action, const char* a1, const char*, const char*, const char*) {
    auto* self = static_cast<StatementCache*>(cache);
    if (action == SQLITE_READ && self->reading) {
        // A missing name is kept as an empty entry, which countedTables answers with false.
        const QByteArray table = a1 ? QByteArray(a1).toLower() : QByteArray();
        if (!self->reading->contains(table)) self->reading->append(table);
    }
    if (changesSchema(action, a1)) {
        if (self->changingSchema) *self->changingSchema = true;
        else self->schemaChanging();   // prepared and run at once (Qt's)
    }
    // Deletes are counted here per command because SQLite may empty a whole table for a DELETE
    // without WHERE and then does not call the update hook. Its own sqlite_ tables are skipped,
    // since dropping a table also deletes from them.
    if (action == SQLITE_DELETE && a1 && !QByteArray(a1).startsWith("sqlite_")) {
        if (self->collecting) self->collecting->append(QByteArray(a1));
        else self->countWrite(a1);   // a statement prepared and run at once (Qt's)
    }
    return SQLITE_OK;
}

// Statements are kept under the text as the caller wrote it; the Jet spelling is translated only
// on compiling. The result holds the statement until it is destroyed, which resets it and frees it
// for the next use.
StatementUse StatementCache::use(sqlite3* h, const QString& sql, const QVariantList& params) {
    Statement* s = nullptr;
    std::unique_ptr<Statement> own;
    auto it = byText.find(sql);
    if (it == byText.end()) {
        // When the cache is full, every idle statement goes. Busy ones stay, because a running
        // StatementUse still points at them, so the size can pass MaxKept for a while.
        if (byText.size() >= MaxKept)
            for (auto k = byText.begin(); k != byText.end();)
                k = k.value()->busy ? std::next(k) : byText.erase(k);
        QList<QByteArray> deletes, reads;
        bool schema = false;
        // These point at local variables and must be cleared on both ways out, by throw or
        // normally. Left set, the next command compiled elsewhere would write into dead memory.
        collecting = &deletes;
        changingSchema = &schema;
        reading = &reads;
        std::shared_ptr<Statement> fresh;
        try {
            fresh = prepare(h, fromJet(sql), true);
        } catch (...) {
            collecting = nullptr;
            changingSchema = nullptr;
            reading = nullptr;
            throw;
        }
        collecting = nullptr;
        changingSchema = nullptr;
        reading = nullptr;
        fresh->deletes = deletes;
        fresh->changesSchema = schema;
        fresh->reads = reads;
        it = byText.insert(sql, fresh);
    }
    // The authorizer runs on compiling only, so its findings are replayed at each use: a kept
    // "DELETE FROM Log" used three times is compiled once but counted three times.
    for (const QByteArray& table : it.value()->deletes) countWrite(table.constData());
    if (it.value()->changesSchema) schemaChanging();
    // The same SQL is already being read, for instance when a row callback runs the query it was
    // called from. Resetting that statement would restart the outer read, so this use gets one of
    // its own.
    if (it.value()->busy) {
        own = prepare(h, fromJet(sql), false);
        s = own.get();
    } else {
        s = it.value().get();
    }
    s->busy = true;
    // Made before bind, so that a throw there still resets the statement and clears its busy mark.
    StatementUse use(s, std::move(own));
    bind(s->stmt, params, sql);
    return use;
}

// The update hook counts the writes of an ordinary table with a rowid; it is
// not called for a WITHOUT ROWID table's rows, nor for a virtual table's. A
// table-valued function over values (json_each) holds nothing of the file.
bool countedTables(sqlite3* h, const QList<QByteArray>& tables) {
    // True only if every table passes; a single one whose writes go unseen spoils the answer. An
    // empty list gives true.
    for (const QByteArray& t : tables) {
        if (t == "json_each" || t == "json_tree") continue;
        if (t.isEmpty() || t.startsWith("sqlite_")) return false;
        sqlite3_stmt* probe = nullptr;
        const char* sql = "SELECT 1 FROM pragma_table_list WHERE name = ?1 COLLATE NOCASE AND type = 'table' AND wr = 0";
        bool ordinary = false;
        // A probe that cannot be compiled leaves ordinary false, the cautious answer.
        if (sqlite3_prepare_v2(h, sql, -1, &probe, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(probe, 1, t.constData(), int(t.size()), SQLITE_STATIC);
            ordinary = sqlite3_step(probe) == SQLITE_ROW;
        }
        sqlite3_finalize(probe);
        if (!ordinary) return false;
    }
    return true;
}

void bind(sqlite3_stmt* stmt, const QVariantList& params, const QString& sql) {
    // SQLite would quietly treat a missing parameter as NULL, so the numbers must agree exactly.
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        throw AppError(err::InvalidProcedureCall,
                       QStringLiteral("Parametre sayısı uymuyor (%1 yerine %2): %3")
                           .arg(sqlite3_bind_parameter_count(stmt))
                           .arg(params.size())
                           .arg(sql.simplified()));
    for (int i = 0; i < params.size(); ++i) {
        // A whole number, the most common parameter (a key), bound as it is:
        // toSql leaves it so.
        if (const QVariant& p = params[i]; !p.isNull() && (p.typeId() == QMetaType::LongLong ||
                                                            p.typeId() == QMetaType::Int)) {
            if (const int rc = sqlite3_bind_int64(stmt, i + 1, p.toLongLong()); rc != SQLITE_OK)
                throw mapError(rc, QString::fromUtf8(sqlite3_errstr(rc)), sql);
            continue;
        }
        const QVariant v = toSql(params[i]);
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
            case QMetaType::UShort: case QMetaType::ULongLong: case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double: case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b is gone before
                // the statement runs.
                rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Bound as UTF-8, the files' encoding: a UTF-16 text is translated
                // again by SQLite for every comparison and for the store.
                const QString s = v.toString();
                // Three bytes per UTF-16 unit always suffice: a single unit needs at most 3, and a
                // surrogate pair needs 4 for its two units. Texts of up to 85 units (255 bytes)
                // stay on the stack.
                QVarLengthArray<char, 256> bytes(3 * s.size());
                QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
                const char* end = utf8.appendToBuffer(bytes.data(), s);
                rc = sqlite3_bind_text(stmt, i + 1, bytes.data(), int(end - bytes.data()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) throw mapError(rc, QString::fromUtf8(sqlite3_errstr(rc)), sql);
    }
}

// Text and blobs are copied out of SQLite's memory, so the result outlives the next step, unlike
// the view from Row::bytes.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    default: return Null();
    }
}

}  // namespace detail

// Adding an observer twice leaves one entry, so it is told of each write once. Do not add or
// remove one from inside a notification, as the hooks are walking this same list.
void addWriteObserver(WriteObserver* observer) {
    auto& list = detail::writeObservers();
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void removeWriteObserver(WriteObserver* observer) {
    auto& list = detail::writeObservers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

// ---- rows of a streaming read -------------------------------------------------------

int Row::fieldCount() const { return int(names_.size()); }

QString Row::fieldName(int i) const {
    check(i);
    return names_[i];
}

void Row::check(int index) const {
    if (index < 0 || index >= names_.size())
        throw AppError(err::ItemNotFound, QStringLiteral("Alan yok: %1").arg(index));
}

// If a join returns two columns of the same name, the first one wins; the other is reachable by
// index only.
int Row::indexOf(const QString& field) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    throw AppError(err::ItemNotFound, "Alan yok: " + field);
}

// Gives the real table, not its alias in the query. A computed column such as count(*) has none,
// and error messages then name the field alone.
QString Row::tableOf(int index) const {
    const char* t = sqlite3_column_table_name(stmt_, index);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant Row::operator[](int index) const {
    check(index);
    return detail::columnValue(stmt_, index);
}

Row::Stored Row::stored(int index) const {
    check(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER: return Stored::Integer;
    case SQLITE_FLOAT: return Stored::Real;
    case SQLITE_TEXT: return Stored::Text;
    case SQLITE_BLOB: return Stored::Blob;
    default: return Stored::Null;
    }
}

// The view points into SQLite's own memory and ends with the next step or reset, so copy what must
// outlast the callback. Numbers and NULL give an empty view; stored() tells them from an empty
// text.
QByteArrayView Row::bytes(int index) const {
    check(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_TEXT:
        return {reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index)), sqlite3_column_bytes(stmt_, index)};
    case SQLITE_BLOB:
        return {static_cast<const char*>(sqlite3_column_blob(stmt_, index)), sqlite3_column_bytes(stmt_, index)};
    default: return {};
    }
}

QString Row::text(int index) const {
    check(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index)),
                                 sqlite3_column_bytes(stmt_, index));
    case SQLITE_NULL: return QStringLiteral("");
    default: return detail::asText(detail::columnValue(stmt_, index));
    }
}

double Row::number(int index) const {
    check(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, index);
    case SQLITE_NULL: return 0;
    default: return detail::asNumber(detail::columnValue(stmt_, index), tableOf(index), names_[index]);
    }
}

qint64 Row::integer(int index) const {
    check(index);
    // Other types go through asInteger, so a stored 2.5 becomes 3, where sqlite3_column_int64
    // would cut it to 2.
    if (sqlite3_column_type(stmt_, index) == SQLITE_INTEGER) return sqlite3_column_int64(stmt_, index);
    return detail::asInteger(detail::columnValue(stmt_, index), tableOf(index), names_[index]);
}

std::optional<QDate> Row::date(int index) const {
    check(index);
    // columnValue never yields a date type, so only text can give a date; a stored number ends in
    // TypeMismatch.
    return detail::asDate(detail::columnValue(stmt_, index), tableOf(index), names_[index]);
}

QVariant Row::required(int index) const {
    check(index);
    return detail::required(detail::columnValue(stmt_, index), tableOf(index), names_[index]);
}

// The statement stays busy until this returns or throws, so onRow may run further queries on the
// connection, even the same one. With no rows, onRow is not called.
void Connection::each(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& onRow) {
    sqlite3* h = detail::handleOf(db_);
    if (!db_.isOpen() || !h) throw AppError(err::ObjectRequired, "Veritabanı bağlantısı kapalı: " + path_);
    detail::StatementUse s = statements_->use(h, sql, params);
    refuseLoneWrite(h, s->stmt, sql);
    int rc = detail::stepInLine(h, queue_.get(), [&] { return detail::firstStep(h, s->stmt); });
    const detail::Stepping stepping;
    for (;; rc = sqlite3_step(s->stmt)) {
        if (rc == SQLITE_DONE) return;
        if (rc != SQLITE_ROW) throw detail::mapError(h, sql);
        // The names are asked for after the step, which may have compiled the statement anew. A
        // Row reads the statement's current row and must not be kept beyond the callback.
        const Row row(s->stmt, s->columnNames());
        onRow(row);
    }
}

// The SQL must take the last key and the limit as its final two parameters, order by that key and
// return it as the last column. With after 0, limit 100 and keys 1 to 140, the first call returns
// true with after at 100, the second false with after at 140. A total that is an exact multiple
// costs one more, empty page.
bool eachPage(Connection& c, const QString& sql, QVariantList params, KeyPage& page,
              const std::function<void(const Row&)>& onRow) {
    params << page.after << page.limit;
    int got = 0;
    c.each(sql, params, [&](const Row& r) {
        // Moved on before onRow runs, so if the callback throws, the page already stands at the
        // row that failed.
        page.after = r.integer(r.fieldCount() - 1);
        ++got;
        onRow(r);
    });
    // SQLite takes a negative limit as no limit, so nothing can be left over then.
    return page.limit >= 0 && got == page.limit;
}

// ---- keyed writes ----------------------------------------------------------------------

namespace {
// Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
QString quotedName(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }
}  // namespace

// Tries an UPDATE first and inserts only if no row matched. Returns true when a row was inserted.
// If the key columns are not unique in the table, every matching row is updated.
bool upsert(Connection& c, const QString& table, const QStringList& keyColumns, const QVariantMap& values) {
    // The table's columns and their declared types, matched case-insensitively.
    const detail::StatementCache::Columns info = detail::tableColumns(c, table);
    const QStringList& names = info.names;
    const QStringList& types = info.types;
    if (names.isEmpty()) throw AppError(err::TableNotFound, "Tablo yok: " + table);
    auto columnOf = [&](const QString& field) {
        const auto i = info.indexOf.constFind(field.toLower());
        if (i != info.indexOf.cend()) return i.value();
        throw AppError(err::ItemNotFound, QStringLiteral("Alan tabloda yok: %1.%2").arg(table, field));
    };

    if (keyColumns.isEmpty()) throw AppError(err::InvalidProcedureCall, "Anahtar alan verilmedi: " + table);
    QStringList keyTests, setCols, allCols;
    QVariantList keyValues, setValues, allValues;
    for (const QString& key : keyColumns) {
        bool found = false;
        // The map's own lookup is case-sensitive, so the key is sought by comparing each name.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(key, Qt::CaseInsensitive) == 0) found = true;
        if (!found) throw AppError(err::InvalidProcedureCall, "Anahtar alanın değeri verilmedi: " + key);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int i = columnOf(it.key());
        const QVariant v = detail::toColumn(it.value(), types[i], names[i]);
        const bool isKey = keyColumns.contains(it.key(), Qt::CaseInsensitive);
        allCols << quotedName(names[i]);
        allValues << v;
        if (isKey) {
            // IS also matches NULL with NULL. With "=", a NULL key would never be found and each
            // call would insert another row.
            keyTests << quotedName(names[i]) + " IS ?";
            keyValues << v;
        } else {
            setCols << quotedName(names[i]) + " = ?";
            setValues << v;
        }
    }

    // The test for the row and the insert belong to one transaction, so no other writer's change
    // is committed between the UPDATE and the INSERT.
    Transaction t(c);
    bool exists;
    // When every value belongs to the key there is nothing to set, and an UPDATE with an empty SET
    // is not valid SQL, so the row is only looked for.
    if (setCols.isEmpty()) {
        exists = !isEmpty(c.scalar("SELECT 1 FROM " + quotedName(table) + " WHERE " + keyTests.join(" AND ") +
                                       " LIMIT 1",
                                   keyValues));
    } else {
        // SQLite counts matched rows even if their values stay the same, so 0 means the row is
        // absent. The set values come before the key values, in the order of the question marks.
        exists = c.execute("UPDATE " + quotedName(table) + " SET " + setCols.join(", ") + " WHERE " +
                               keyTests.join(" AND "),
                           setValues + keyValues) > 0;
    }
    if (!exists) {
        QStringList marks;
        for (qsizetype i = 0; i < allCols.size(); ++i) marks << "?";
        c.execute("INSERT INTO " + quotedName(table) + " (" + allCols.join(", ") + ") VALUES (" + marks.join(", ") +
                      ")",
                  allValues);
    }
    t.commit();
    return !exists;
}

}  // namespace db
