// Recordsets: a query's rows read at open. A plain query of one table also
// selects the rowid, so the rows it shows can be written back one by one.
#include <QRegularExpression>
#include <sqlite3.h>
#include <cmath>
#include <optional>

#include "platform/db/db.h"
#include "platform/db/sqlite_glue.h"
#include "platform/text/format.h"

namespace db {
namespace {

// The query with literals, quoted names, comments and whatever stands inside
// parentheses blanked out (same length), so that a keyword found in it stands
// at the top level of the statement.
QString topLevel(const QString& sql) {
    QString m = sql;
    int depth = 0;
    const int n = int(sql.size());
    auto blank = [&](int from, int to) {
        for (int k = from; k < to && k < n; ++k) m[k] = '_';
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            const QChar close = c == '[' ? QChar(']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote stands for one quote inside the literal, so 'a''b' is passed
                    // as one; a bracketed name ends at the first ].
                    if (close != ']' && j + 1 < n && sql[j + 1] == close) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // Only the inside is blanked. The quotes stay, and by them tail in oneTable still
            // knows a quoted name: "MY TABLE" becomes "________".
            blank(i + 1, j);
            i = j;
        } else if (c == '-' && next == '-') {
            int j = int(sql.indexOf('\n', i));
            if (j < 0) j = n;
            blank(i, j);
            i = j;
        } else if (c == '/' && next == '*') {
            int j = int(sql.indexOf("*/", i + 2));
            j = j < 0 ? n : j + 2;
            blank(i, j);
            i = j - 1;
        } else if (c == '(') {
            // The outermost pair of parentheses stays visible because the aggregate pattern needs
            // the opening one; COUNT(max(x)) becomes COUNT(______).
            if (depth++ > 0) m[i] = '_';
        } else if (c == ')') {
            if (--depth > 0) m[i] = '_';
        } else if (depth > 0) {
            m[i] = '_';
        }
    }
    return m;
}

struct OneTable {
    QString table;
    QString selectList;
    QString fromClause;
    int insertAt = 0;
};

// "SELECT <columns> FROM <table> [[AS] alias] [WHERE ...] [ORDER BY ...] [LIMIT ...]"
// without DISTINCT, joins, grouping, compounds or aggregates.
std::optional<OneTable> oneTable(const QString& sql) {
    constexpr auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+"), ci);
    static const QRegularExpression excluded(
        QStringLiteral("\\b(DISTINCT|TOP|UNION|INTERSECT|EXCEPT|JOIN|GROUP|HAVING|WINDOW|VALUES)\\b"), ci);
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), ci);
    // Runs on the blanked text, hence the quoted names made of underscores. After the table and
    // its alias only the end, a semicolon, WHERE, ORDER or LIMIT may follow, so the comma of "FROM
    // A, B" fails the match.
    static const QRegularExpression tail(
        QStringLiteral("\\s+(\\w+|\"_*\"|\\[_*\\]|`_*`)(?:\\s+(?:AS\\s+)?(?!(?:WHERE|ORDER|LIMIT)\\b)(\\w+))?"
                       "\\s*(?=$|;|(?:WHERE|ORDER|LIMIT)\\b)"),
        ci);
    // The ? is refused here too: readRow runs the select list again with the rowid as its one
    // parameter, and a placeholder among the columns would take that value.
    static const QRegularExpression aggregate(
        QStringLiteral("\\b(COUNT|SUM|MAX|MIN|AVG|TOTAL|GROUP_CONCAT)\\s*\\(|\\?"), ci);

    const QString m = topLevel(sql);
    const auto h = head.match(m);
    if (!h.hasMatch() || excluded.match(m).hasMatch()) return {};
    const auto f = from.match(m, h.capturedEnd());
    if (!f.hasMatch()) return {};
    const auto t = tail.match(m, f.capturedEnd(), QRegularExpression::NormalMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption);
    if (!t.hasMatch()) return {};
    OneTable one;
    one.insertAt = int(h.capturedEnd());
    const QString list = m.mid(one.insertAt, f.capturedStart() - one.insertAt);
    if (aggregate.match(list).hasMatch()) return {};
    one.selectList = sql.mid(one.insertAt, f.capturedStart() - one.insertAt).trimmed();
    one.fromClause = sql.mid(f.capturedStart(), t.capturedEnd(1) - f.capturedStart());
    // The alias goes along because the select list may name its columns by it, as in "SELECT I.AD
    // FROM ISLEM I".
    if (t.capturedLength(2) > 0) one.fromClause = sql.mid(f.capturedStart(), t.capturedEnd(2) - f.capturedStart());
    one.table = sql.mid(t.capturedStart(1), t.capturedLength(1));
    if (!one.table.isEmpty() && !one.table.front().isLetterOrNumber() && one.table.front() != '_')
        one.table = one.table.mid(1, one.table.size() - 2);
    return one;
}

QString quoted(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

}  // namespace

// A value written into a column becomes the column's kind, so the windows may
// assign what their boxes hold: Turkish number text into number columns, date
// text into date columns, numbers into text columns as they are printed.
QVariant detail::toColumn(const QVariant& v, const QString& declType, const QString& column) {
    if (!v.isValid() || v.isNull()) return v;
    const QString t = declType.toUpper();
    const int type = v.typeId();
    const bool isText = type == QMetaType::QString;
    const bool isNumber = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
                          type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
    auto mismatch = [&] {
        return AppError(err::TypeMismatch,
                        QStringLiteral("%1 alanına uygun olmayan değer: '%2'").arg(column, v.toString()));
    };

    if (isDateType(declType)) {
        if (isText) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return Null();
            const auto dt = text::parseDateTime(s);
            if (!dt) throw mismatch();
            return *dt;
        }
        if (isNumber) {
            // The whole part counts days from 30 December 1899 and the fraction is the time of
            // day: 45000.25 is 45000 days on, 15 March 2023, and 0.25 * 86400 = 21600 seconds,
            // 06:00.
            const double serial = v.toDouble();
            const qint64 days = qint64(std::floor(serial));
            return QDateTime(QDate(1899, 12, 30).addDays(days),
                             QTime(0, 0).addSecs(int(std::llround((serial - days) * 86400.0))));
        }
        return v;
    }
    const bool textAffinity = t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT");
    const bool noAffinity = t.isEmpty() || t.contains("BLOB");
    if (textAffinity) {
        if (type == QMetaType::Double || type == QMetaType::Float) {
            const double d = v.toDouble();
            // Whole numbers are stored without a decimal part, 12.0 as "12", and others with a
            // decimal comma, 12.5 as "12,5". Below 1e15 a double holds whole numbers exactly and
            // the cast to qlonglong cannot overflow.
            if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qlonglong(d));
            return QString::number(d, 'g', 15).replace('.', ',');
        }
        if (isNumber) return v.toString();
        if (type == QMetaType::Bool) return QString(v.toBool() ? "1" : "0");
        return v;
    }
    if (!noAffinity && isText) {
        const auto n = text::parseNumber(v.toString().trimmed());
        if (!n) throw mismatch();
        // An INT column gets a real integer when the number is whole and under 9e15, just below
        // 2^53, past which a double skips integers. A fraction stays a double even in an INT
        // column.
        if (t.contains("INT") && *n == std::floor(*n) && std::fabs(*n) < 9e15) return qlonglong(*n);
        return *n;
    }
    return v;
}

using detail::toColumn;

Recordset::Recordset(Connection& c, const QString& sql, const QVariantList& params) : c_(c) { load(sql, params); }

Recordset::Recordset(const QString& cs, const QString& sql, const QVariantList& params)
    : c_(Connection::open(cs)) {
    load(sql, params);
}

namespace {
sqlite3* liveHandle(Connection& c) {
    sqlite3* h = c.isOpen() ? detail::handleOf(c.sql()) : nullptr;
    if (!h) throw AppError(err::ObjectRequired, "Veritabanı bağlantısı kapalı: " + c.path());
    return h;
}

// Steps a statement that returns no rows to its end; the rows it changed.
int runToEnd(sqlite3* h, detail::WriteQueue* queue, detail::Statement& s) {
    const int rc = detail::stepInLine(h, queue, [&] {
        int r;
        while ((r = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        }
        return r;
    });
    if (rc != SQLITE_DONE) throw detail::mapError(h, s.text);
    return sqlite3_changes(h);
}
}  // namespace

// When the query reads one real table, a hidden rowid column is put first and table_ is set. From
// there on an empty table_ is the mark of a read-only recordset, which requireWritable tests.
void Recordset::load(const QString& sql, const QVariantList& params) {
    sqlite3* h = liveHandle(c_);
    detail::StatementCache& cache = *c_.statements_;
    QString statement = sql;
    if (const auto one = oneTable(sql)) {
        // The name is matched as SQLite resolves it, folding ASCII letters only
        // (the built-in lower()); the Turkish NOCASE would part ISLEM from islem.
        // Asked once per name and connection, and again after a schema change.
        detail::checkSchema(c_);
        auto known = cache.oneTable.constFind(one->table);
        if (known == cache.oneTable.cend()) {
            const QVariant isTable = c_.scalar(
                QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?) "
                               "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type = 'table' "
                               "AND lower(name) = lower(?)"),
                {one->table, one->table});
            known = cache.oneTable.insert(one->table, !isEmpty(isTable));
        }
        if (known.value()) {
            statement = sql.left(one->insertAt) + "rowid AS __rowid__, " + sql.mid(one->insertAt);
            table_ = one->table;
            selectList_ = one->selectList;
            fromClause_ = one->fromClause;
        }
    }
    // The statement is the connection's kept one for this text, reset after the read.
    std::optional<detail::StatementUse> use;
    try {
        use.emplace(cache.use(h, statement, params));
    } catch (const AppError&) {
        // A table without a rowid: the query is read as it stands.
        if (table_.isEmpty()) throw;
        // Clearing table_ also makes the recordset read-only and stops the first column from being
        // skipped. An error of the query itself lands here too and is thrown by the second
        // attempt.
        table_.clear();
        use.emplace(cache.use(h, sql, params));
    }
    detail::Statement& s = **use;
    // Asked before the first step, since that step would already carry out a write.
    c_.refuseLoneWrite(h, s.stmt, statement);
    const int count = sqlite3_column_count(s.stmt);
    if (count == 0) {   // an UPDATE or DELETE opened as a recordset
        runToEnd(h, c_.queue_.get(), s);
        return;
    }
    // Skips the hidden rowid, so that names_, fieldTypes_, fieldTables_ and each row's values
    // share one index that starts at 0 with the caller's first column.
    const int first = table_.isEmpty() ? 0 : 1;
    int rc = detail::stepInLine(h, c_.queue_.get(), [&] { return sqlite3_step(s.stmt); });
    // Names and declared types are read after the first step: SQLite may have
    // prepared the statement again for a changed schema.
    const QStringList& names = s.columnNames();
    for (int i = first; i < count; ++i) {
        names_ << names[i];
        const char* declared = sqlite3_column_decltype(s.stmt, i);
        fieldTypes_ << (declared ? QString::fromUtf8(declared) : QString());
        const char* table = sqlite3_column_table_name(s.stmt, i);
        fieldTables_ << (table ? QString::fromUtf8(table) : table_);
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(s.stmt)) {
        Row r;
        if (first) r.rowid = sqlite3_column_int64(s.stmt, 0);
        r.values.reserve(count - first);
        for (int i = first; i < count; ++i) r.values << detail::columnValue(s.stmt, i);
        rows_.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) throw detail::mapError(h, statement);
}

// ---- navigation ----------------------------------------------------------------

bool Recordset::Eof() const { return rows_.empty() || pos_ >= int(rows_.size()); }
// An empty recordset is at both ends at once. Otherwise the moves keep pos_ between -1, before the
// first row, and the row count, past the last.
bool Recordset::Bof() const { return rows_.empty() || pos_ < 0; }
int Recordset::RecordCount() const { return int(rows_.size()); }

// Moving off a changed row saves it first: an edit is never lost by a move.
void Recordset::saveBeforeMove() {
    // If Update throws, the move does not happen. When it was the write that failed, the edit is
    // already dropped and the same move then goes through.
    if (mode_ != Mode::None) Update();
}

// With rows A, B, C and B deleted at pos_ 1, C now stands at 1 and clearing the flag is the whole
// move. After AddNew the save puts pos_ on the appended row, so the step ends at Eof.
void Recordset::MoveNext() {
    saveBeforeMove();
    if (currentDeleted_) {   // the next row already took the deleted row's place
        currentDeleted_ = false;
        return;
    }
    if (Eof()) throw AppError(err::NoCurrentRecord, "Kayıt sonundan ileri gidilemez.");
    ++pos_;
}

void Recordset::MovePrevious() {
    saveBeforeMove();
    // The flag is tested first because deleting the only row leaves rows_ empty and Bof true, yet
    // one step back from the deleted row is still allowed.
    if (!currentDeleted_ && Bof()) throw AppError(err::NoCurrentRecord, "Kayıt başından geri gidilemez.");
    currentDeleted_ = false;
    --pos_;
}

void Recordset::MoveFirst() {
    saveBeforeMove();
    if (rows_.empty()) throw AppError(err::NoCurrentRecord, "Kayıt yok.");
    currentDeleted_ = false;
    pos_ = 0;
}

void Recordset::MoveLast() {
    saveBeforeMove();
    if (rows_.empty()) throw AppError(err::NoCurrentRecord, "Kayıt yok.");
    currentDeleted_ = false;
    pos_ = int(rows_.size()) - 1;
}

// ---- fields ----------------------------------------------------------------------

int Recordset::fieldCount() const { return int(names_.size()); }

QString Recordset::fieldName(int i) const {
    if (i < 0 || i >= names_.size()) throw AppError(err::ItemNotFound, QStringLiteral("Alan yok: %1").arg(i));
    return names_[i];
}

QString Recordset::fieldType(int i) const {
    if (i < 0 || i >= fieldTypes_.size()) throw AppError(err::ItemNotFound, QStringLiteral("Alan yok: %1").arg(i));
    return fieldTypes_[i];
}

int Recordset::indexOf(const QString& field) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    throw AppError(err::ItemNotFound, "Alan yok: " + field);
}

void Recordset::requireCurrent() const {
    // After Delete pos_ already points at the following row, which the caller has not moved to;
    // without the flag it would be read or changed by mistake.
    if (currentDeleted_ || Eof() || Bof()) throw AppError(err::NoCurrentRecord, "Geçerli kayıt yok.");
}

void Recordset::requireWritable() const {
    if (table_.isEmpty())
        throw AppError(err::InvalidProcedureCall, "Bu sorgunun kayıtları değiştirilemez (tek tablo değil).");
}

QVariant Recordset::operator[](const QString& field) const { return (*this)[indexOf(field)]; }

QVariant Recordset::operator[](int index) const {
    if (index < 0 || index >= names_.size())
        throw AppError(err::ItemNotFound, QStringLiteral("Alan yok: %1").arg(index));
    // An assigned value comes first, as it was given and not yet converted by toColumn. Untouched
    // fields of a new row are null, and this is settled before requireCurrent, so adding works in
    // an empty recordset.
    if (mode_ != Mode::None && touched_[index]) return pending_[index];
    if (mode_ == Mode::Adding) return {};
    requireCurrent();
    return rows_[pos_].values[index];
}

// ---- typed reads ---------------------------------------------------------------

QString Recordset::text(const QString& field) const { return detail::asText((*this)[field]); }

double Recordset::number(const QString& field) const {
    const int i = indexOf(field);
    return detail::asNumber((*this)[i], fieldTables_.value(i), names_[i]);
}

qint64 Recordset::integer(const QString& field) const {
    const int i = indexOf(field);
    return detail::asInteger((*this)[i], fieldTables_.value(i), names_[i]);
}

std::optional<QDate> Recordset::date(const QString& field) const {
    const int i = indexOf(field);
    return detail::asDate((*this)[i], fieldTables_.value(i), names_[i]);
}

QVariant Recordset::required(const QString& field) const {
    const int i = indexOf(field);
    return detail::required((*this)[i], fieldTables_.value(i), names_[i]);
}

// ---- writing -----------------------------------------------------------------

void Recordset::AddNew() {
    requireWritable();
    // Saves an edit still open, which the lines below would wipe. pos_ stays where it is until
    // Update, so CancelUpdate returns to the row that was current.
    saveBeforeMove();
    mode_ = Mode::Adding;
    pending_ = QVariantList(names_.size());
    touched_.assign(names_.size(), false);
}

void Recordset::Edit() {
    requireWritable();
    // While a row is being added this changes nothing, and no current row is needed. A second Edit
    // returns too, keeping what was already assigned.
    if (mode_ == Mode::Adding) return;
    requireCurrent();
    if (mode_ == Mode::Editing) return;
    mode_ = Mode::Editing;
    pending_ = QVariantList(names_.size());
    touched_.assign(names_.size(), false);
}

void Recordset::set(const QString& field, const QVariant& v) {
    const int i = indexOf(field);
    if (mode_ == Mode::None) Edit();   // assigning a field starts editing the current row
    pending_[i] = v;
    // touched_ tells a field assigned null from one not assigned; Update writes the first and
    // leaves out the second.
    touched_[i] = true;
}

void Recordset::CancelUpdate() {
    mode_ = Mode::None;
    pending_.clear();
    touched_.clear();
}

void Recordset::loadColumns() {
    // Filled once, at the first write. columns_ and declTypes_ run parallel to names_; an empty
    // entry marks a field that matches no column of the table, such as an expression, and Update
    // refuses to write it.
    if (!columns_.isEmpty() || names_.isEmpty()) return;
    const detail::StatementCache::Columns info = detail::tableColumns(c_, table_);
    rowidColumn_ = info.rowidColumn;
    for (const QString& field : names_) {
        qsizetype i = -1;
        for (qsizetype k = 0; k < info.names.size() && i < 0; ++k)
            if (info.names[k].compare(field, Qt::CaseInsensitive) == 0) i = k;
        columns_ << (i >= 0 ? info.names[i] : QString());
        declTypes_ << (i >= 0 ? info.types[i] : QString());
    }
}

// Reads one row again through the query's own columns, so defaults, changes made by triggers and
// SQLite's conversions show in it. The query's WHERE is left out: a row that no longer fits it
// stays in the list.
Recordset::Row Recordset::readRow(qint64 rowid) {
    Row r;
    bool found = false;
    c_.each(QStringLiteral("SELECT rowid AS __rowid__, %1 %2 WHERE rowid = ?").arg(selectList_, fromClause_), {rowid},
            [&](const db::Row& row) {
                if (found) return;
                found = true;
                r.rowid = row.integer(0);
                for (int i = 1; i <= names_.size(); ++i) r.values << row[i];
            });
    if (!found) throw AppError(err::NoCurrentRecord, "Kayıt başka bir kullanıcı tarafından silinmiş.");
    return r;
}

void Recordset::Update() {
    if (mode_ == Mode::None) return;
    requireWritable();
    loadColumns();
    const Mode mode = mode_;
    const QVariantList pending = pending_;
    const std::vector<bool> touched = touched_;
    // A failed write is reported, not kept for the next move to try again.
    CancelUpdate();

    QStringList cols;
    QVariantList values;
    std::optional<qint64> newRowid;
    for (int i = 0; i < names_.size(); ++i) {
        if (!touched[i]) continue;
        if (columns_[i].isEmpty()) throw AppError(err::ItemNotFound, "Alan tabloda yok: " + names_[i]);
        cols << quoted(columns_[i]);
        values << toColumn(pending[i], declTypes_[i], columns_[i]);
        // An INTEGER PRIMARY KEY is the rowid itself, so assigning it renumbers the row: with row
        // 5 set to 9 the UPDATE looks for rowid 5 and readRow for 9.
        if (!rowidColumn_.isEmpty() && columns_[i] == rowidColumn_ && !isNull(values.back()) &&
            !isEmpty(values.back()))
            newRowid = values.back().toLongLong();
    }

    if (mode == Mode::Adding) {
        QString sql = "INSERT INTO " + quoted(table_);
        if (cols.isEmpty()) {
            sql += " DEFAULT VALUES";
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << "?";
            sql += " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        }
        c_.execute(sql, values);
        // The new row goes to the end whatever the query's ORDER BY, and becomes current.
        rows_.push_back(readRow(c_.lastInsertRowid()));
        pos_ = int(rows_.size()) - 1;
        currentDeleted_ = false;
        return;
    }

    if (cols.isEmpty()) return;
    const qint64 rowid = rows_[pos_].rowid;
    QStringList assignments;
    // Only assigned columns are written, so another user's change to the other columns stays and
    // readRow brings it in. The rowid is appended last to fit the last placeholder.
    for (const QString& c : cols) assignments << c + " = ?";
    values << rowid;
    if (c_.execute("UPDATE " + quoted(table_) + " SET " + assignments.join(", ") + " WHERE rowid = ?", values) == 0)
        throw AppError(err::NoCurrentRecord, "Kayıt başka bir kullanıcı tarafından silinmiş.");
    rows_[pos_] = readRow(newRowid.value_or(rowid));
}

void Recordset::Delete() {
    requireWritable();
    // A row not yet inserted is just dropped; the current row is not deleted.
    if (mode_ == Mode::Adding) return CancelUpdate();
    CancelUpdate();
    requireCurrent();
    if (c_.execute("DELETE FROM " + quoted(table_) + " WHERE rowid = ?", {rows_[pos_].rowid}) == 0)
        throw AppError(err::NoCurrentRecord, "Kayıt başka bir kullanıcı tarafından silinmiş.");
    // The row leaves the list only after the database has deleted it. pos_ then means the next
    // row, and the flag blocks a second Delete until a move or an added row clears it.
    rows_.erase(rows_.begin() + pos_);
    currentDeleted_ = true;
}

}  // namespace db
