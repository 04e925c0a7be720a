#include "core/recordkind.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "core/kinds.h"
#include "core/ledger.h"
#include "platform/db/db.h"

namespace core {

namespace {

QString quotedName(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// The digested values of one row by column name, case ignored.
QHash<QString, QByteArray> byLowerName(const RowValues& row)
{
    QHash<QString, QByteArray> out;
    for (auto it = row.cbegin(); it != row.cend(); ++it) out.insert(it.key().toLower(), it.value());
    return out;
}

// The first of the kind's labelled columns whose value reads otherwise now
// than noted; nullptr when none can be named (a row added or taken away, or
// only columns the kind does not label).
const Column* firstChanged(db::Connection& c, const Basis& basis, const RecordPart& part)
{
    if (!part.kind || part.kind->columns.empty()) return nullptr;
    const QList<RowValues> noted = basis.notedRows(part.group, part.key);
    const QList<RowValues> now = rowValues(c, part.group, part.key);
    if (noted.size() != 1 || now.size() != 1) return nullptr;
    return changedColumnOf(*part.kind, noted.first(), now.first()).column;
}

}  // namespace

QString readExpression(const Column& column)
{
    if (!column.expression.isEmpty()) return column.expression;
    const QString q = quotedName(column.name);
    switch (column.reads) {
    case Reads::AsStored: return q;
    case Reads::Text: return QStringLiteral("coalesce(%1, '')").arg(q);
    case Reads::Trimmed: return QStringLiteral("trim(coalesce(%1, ''), char(32, 9, 10, 13))").arg(q);
    case Reads::Number: return QStringLiteral("(coalesce(%1, 0) + 0.0)").arg(q);
    case Reads::Flag: return QStringLiteral("(coalesce(%1, 0) <> 0)").arg(q);
    case Reads::Day: return QStringLiteral("date(%1)").arg(q);
    }
    return q;
}

namespace {

RowGroup groupOf(const RecordKind& kind)
{
    RowGroup g{kind.table, kind.key, kind.ignored, {}, kind.filter};
    for (const Column& col : kind.columns) {
        if (!col.noted) continue;
        g.columns.append(col.name);
        if (col.reads != Reads::AsStored || !col.expression.isEmpty()) g.digestAs.insert(col.name, readExpression(col));
    }
    return g;
}

// Texts alike; the memo's copy of a kind shares its texts, told alike at once.
bool sameText(const QString& a, const QString& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

bool sameColumn(const Column& a, const Column& b)
{
    return sameText(a.name, b.name) && a.reads == b.reads && sameText(a.expression, b.expression) &&
           a.written == b.written && a.noted == b.noted;
}

bool sameKind(const RecordKind& a, const RecordKind& b)
{
    return sameText(a.table, b.table) && sameText(a.key, b.key) && sameText(a.filter, b.filter) &&
           a.ignored == b.ignored &&
           std::equal(a.columns.cbegin(), a.columns.cend(), b.columns.cbegin(), b.columns.cend(), sameColumn);
}

// What a kind's door derives from its description, built once a thread and
// kind: the description it was built from is kept beside it and compared on
// each use, so a kind changed (or another at the same address) builds anew.
// Nothing of it comes from a file but `plan`, which is kept with the column
// names of the note's statement it was made from and made again when they differ.
struct KindMemo {
    RecordKind kind;
    RowGroup group;
    QString groupName;              // group.name()
    QHash<QString, bool> writes;    // lower-case column name: the save writes it (the key too)
    QHash<QString, int> rank;       // lower-case column name: its place in an update (the key first)
    QHash<QString, int> rankAsNamed;     // the same by the names as the kind spells them
    QHash<QString, bool> writesAsNamed;  // the same by the names as the kind spells them
    QStringList insertColumns;      // the columns of the last insert, in its order
    QString insertSql;              // and its statement
    QStringList updateColumns;      // the same of the last update
    QString updateSql;
    QString noteSql;                // the rows of one key, laid out as the group's read lays them out
    int digests = 0;
    QStringList fields;             // the statement's column names `plan` was made for
    QList<int> plan;
    QStringList names;
};

KindMemo& memoOf(const RecordKind& kind)
{
    thread_local std::unordered_map<const RecordKind*, std::unique_ptr<KindMemo>> memos;
    std::unique_ptr<KindMemo>& m = memos[&kind];
    if (m && sameKind(m->kind, kind)) return *m;
    if (memos.size() > 256) {   // kinds made on the fly (tests) would pile up
        memos.clear();
        return memoOf(kind);
    }
    m = std::make_unique<KindMemo>();
    m->kind = kind;
    m->group = groupOf(kind);
    m->groupName = m->group.name();
    m->writes.insert(kind.key.toLower(), true);
    m->writesAsNamed.insert(kind.key, true);
    m->rank.insert(kind.key.toLower(), 0);
    m->rankAsNamed.insert(kind.key, 0);
    for (const Column& col : kind.columns) {
        const QString name = col.name.toLower();
        if (!m->writes.contains(name)) m->writes.insert(name, col.written);
        if (!m->writesAsNamed.contains(col.name)) m->writesAsNamed.insert(col.name, m->writes.value(name));
        if (!m->rank.contains(name)) m->rank.insert(name, int(m->rank.size()));
        if (!m->rankAsNamed.contains(col.name)) m->rankAsNamed.insert(col.name, m->rank.value(name));
    }
    // The group's read (core/basis.cpp) for one key: the key's index, the
    // rowid, the table's columns, then the digested expressions; rows of the
    // key that meet the filter, in rowid order.
    QList<std::pair<QString, QString>> digests;
    for (auto it = m->group.digestAs.cbegin(); it != m->group.digestAs.cend(); ++it)
        digests.append({it.key(), it.value()});
    std::sort(digests.begin(), digests.end());
    m->digests = int(digests.size());
    QString sql = QStringLiteral("SELECT 0 AS basis_index, rowid AS basis_rowid, *");
    for (int i = 0; i < digests.size(); ++i)
        sql += QStringLiteral(", (%1) AS basis_digest_%2").arg(digests[i].second).arg(i);
    const QString keyRef = kind.key.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ? QStringLiteral("rowid")
                                                                                               : quotedName(kind.key);
    sql += QStringLiteral(" FROM %1 WHERE %2 = ?").arg(quotedName(kind.table), keyRef);
    if (!kind.filter.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(kind.filter);
    m->noteSql = sql + QStringLiteral(" ORDER BY rowid");
    return *m;
}

// The digested values of a row of the note's statement, as the group's read
// (core/basis.cpp eachOfKeys) plans them: every column but User_Code, the
// ignored ones and those the group does not show, a digested expression in
// place of its column.
void planNote(KindMemo& m, const db::Row& r)
{
    bool same = r.fieldCount() == m.fields.size();
    for (int i = 0; same && i < m.fields.size(); ++i) same = r.fieldName(i) == m.fields[i];
    if (same) return;
    m.fields.clear();
    m.plan.clear();
    m.names.clear();
    for (int i = 0; i < r.fieldCount(); ++i) m.fields << r.fieldName(i);
    QList<QString> digested;
    for (auto it = m.group.digestAs.cbegin(); it != m.group.digestAs.cend(); ++it) digested.append(it.key());
    std::sort(digested.begin(), digested.end());
    const int columns = r.fieldCount() - m.digests;
    for (int i = 2; i < columns; ++i) {
        const QString name = r.fieldName(i);
        const auto sameName = [&](const QString& col) { return name.compare(col, Qt::CaseInsensitive) == 0; };
        if (sameName(QStringLiteral("User_Code")) ||
            std::any_of(m.group.ignored.cbegin(), m.group.ignored.cend(), sameName))
            continue;
        if (!m.group.columns.isEmpty() && std::none_of(m.group.columns.cbegin(), m.group.columns.cend(), sameName))
            continue;
        int take = i;
        for (int d = 0; d < digested.size(); ++d)
            if (sameName(digested[d])) take = columns + d;
        m.plan.append(take);
        m.names.append(name);
    }
}

// A key the note's statement compares as the group's read does (a whole
// number or a text); others are noted through the group's read itself.
bool boundAsRead(const QVariant& key)
{
    switch (key.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

}  // namespace

RowGroup RecordKind::group() const { return memoOf(*this).group; }

const Column* RecordKind::column(const QString& name) const
{
    for (const Column& col : columns)
        if (col.name.compare(name, Qt::CaseInsensitive) == 0) return &col;
    return nullptr;
}

Column trimmedColumn(const QString& name, const QString& label, const QString& box)
{
    return Column{name, Reads::Trimmed, label, box};
}

Column textColumn(const QString& name, const QString& label, const QString& box)
{
    return Column{name, Reads::Text, label, box};
}

Column dayColumn(const QString& name, const QString& label, const QString& box)
{
    return Column{name, Reads::Day, label, box};
}

void noteRecord(db::Connection& c, Basis& basis, const RecordKind& kind, const QVariant& key)
{
    KindMemo& m = memoOf(kind);
    if (!boundAsRead(key)) {
        basis.noteRows(c, m.group, key);
        return;
    }
    // One row by its key, read as the basis check reads it: the same values,
    // digested the same way (a save notes the row it has just written).
    QByteArray text;
    c.each(m.noteSql, {key}, [&](const db::Row& r) {
        planNote(m, r);
        appendDigested(text, r, m.plan);
    });
    basis.noteDigested(m.group, m.groupName, key, text, text.isEmpty() ? QStringList{} : m.names);
}

Found findRecord(db::Connection& c, const Basis& basis, const QList<RecordPart>& parts,
                 const std::function<bool()>& stands)
{
    QList<HeldRows> rows;
    for (const RecordPart& p : parts) rows.append({p.group, p.key});
    Found found;
    found.standing = recordStanding(c, basis, rows, stands);
    if (found.standing != RecordStanding::Changed) return found;
    // Inside the caller's transaction: what is read here is what the check saw.
    for (const RecordPart& p : parts) {
        if (!basis.holdsRows(p.group, p.key)) continue;
        if (rowStamps(c, p.group, {p.key}).value(0) == basis.rowsStamp(p.group, p.key)) continue;
        found.what = p.what;
        if (const Column* col = firstChanged(c, basis, p)) {
            found.label = col->label;
            found.box = col->box;
        }
        break;
    }
    return found;
}

const Column* changedColumn(db::Connection& c, const Basis& basis, const RecordKind& kind, const QVariant& key)
{
    const RecordPart part{kind.group(), key, {}, &kind};
    if (!basis.holdsRows(part.group, key)) return nullptr;
    return firstChanged(c, basis, part);
}

ColumnChange changedColumnOf(const RecordKind& kind, const RowValues& was, const RowValues& now,
                             const QStringList& skipped)
{
    const QHash<QString, QByteArray> before = byLowerName(was);
    const QHash<QString, QByteArray> after = byLowerName(now);
    QSet<QString> left;
    for (const QString& name : skipped) left.insert(name.toLower());
    ColumnChange found;
    for (const Column& col : kind.columns) {
        const QString name = col.name.toLower();
        if (col.label.isEmpty() || left.contains(name)) continue;
        left.insert(name);
        if (before.value(name) != after.value(name)) return ColumnChange{true, &col};
    }
    // The rest, labelled by none of the kind's columns: a change all the same.
    for (const QHash<QString, QByteArray>* reading : {&before, &after})
        for (auto it = reading->cbegin(); it != reading->cend(); ++it)
            if (!left.contains(it.key()) && before.value(it.key()) != after.value(it.key())) found.changed = true;
    return found;
}

RowChange changedRowOf(const RecordKind& kind, const QList<RowValues>& was, const QList<RowValues>& now,
                       const QString& rowKey, const QStringList& skipped)
{
    const auto keyOf = [&](const RowValues& row) { return byLowerName(row).value(rowKey.toLower()); };
    QHash<QByteArray, int> nowByKey, wasByKey;
    for (int i = 0; i < now.size(); ++i) nowByKey.insert(keyOf(now[i]), i);
    for (int i = 0; i < was.size(); ++i) {
        wasByKey.insert(keyOf(was[i]), i);
        const auto it = nowByKey.constFind(keyOf(was[i]));
        if (it == nowByKey.cend()) return RowChange{RowChange::Gone, i, {}};
        if (const ColumnChange column = changedColumnOf(kind, was[i], now[it.value()], skipped))
            return RowChange{RowChange::Changed, i, column};
    }
    for (int i = 0; i < now.size(); ++i)
        if (!wasByKey.contains(keyOf(now[i]))) return RowChange{RowChange::Added, i, {}};
    return {};
}

RowValues readingOf(const RecordKind& kind, const QStringList& values)
{
    RowValues row;
    for (std::size_t i = 0; i < kind.columns.size(); ++i)
        row.insert(kind.columns[i].name, values.value(qsizetype(i)).toUtf8());
    return row;
}

QString refusalText(const RecordKind& kind, const Found& found, Undone undone)
{
    if (found.standing == RecordStanding::Gone)
        return deletedElsewhere(kind.part, undone, undone == Undone::Save ? enterAnew() : QString());
    const QString named = !found.what.isEmpty() ? found.what : found.label;
    return changedElsewhere(kind.part, named, undone, reopen(kind.reopenWhat));
}

bool recordExists(db::Connection& c, const RecordKind& kind, const QVariant& key)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(quotedName(kind.table), quotedName(kind.key));
    if (!kind.filter.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(kind.filter);
    return !db::isEmpty(c.scalar(sql + QStringLiteral(" LIMIT 1"), {key}));
}

void requireRecord(db::Connection& c, const Basis& basis, const RecordKind& kind, const QVariant& key, Undone undone,
                   const std::function<bool()>& stands)
{
    const std::function<bool()> there = stands ? stands : [&] { return recordExists(c, kind, key); };
    const Found found = findRecord(c, basis, {RecordPart{kind.group(), key, {}, &kind}}, there);
    if (found.standing == RecordStanding::Unchanged) return;
    throw PostingRefused(Refusal{refusalText(kind, found, undone), found.box});
}

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A whole number held exactly: an integer value, or (beside one) the text of
// one. A double cannot tell integers apart past 2^53, so two of them are never
// compared through one.
std::optional<qlonglong> wholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok && n >= 0) return n;
        return std::nullopt;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qlonglong n = v.toString().toLongLong(&ok);
        if (ok) return n;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool writesColumn(const KindMemo& m, const QString& name)
{
    if (const auto it = m.writesAsNamed.constFind(name); it != m.writesAsNamed.cend()) return it.value();
    return m.writes.value(name.toLower(), false);
}

// A written column's place in an update (the key first), by its name as the
// kind spells it without a lower-case copy.
int rankOf(const KindMemo& m, const QString& name)
{
    if (const auto it = m.rankAsNamed.constFind(name); it != m.rankAsNamed.cend()) return it.value();
    return m.rank.value(name.toLower());
}

}  // namespace

QString trimmedKey(const QString& typed)
{
    const auto blank = [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r'; };
    qsizetype from = 0, to = typed.size();
    while (from < to && blank(typed.at(from))) ++from;
    while (to > from && blank(typed.at(to - 1))) --to;
    return typed.mid(from, to - from);
}

QString keyNearSelect(const QString& columns, const QString& table, const QString& key, const QString& also, int param)
{
    const QString same = QStringLiteral("UCASE(trim(%1, char(32, 9, 10, 13))) = UCASE(?%2)").arg(key).arg(param);
    const QString rest = also.isEmpty() ? same : QStringLiteral("%1 AND (%2)").arg(same, also);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ?%4 AND %3 < ?%4 || '!' AND %5 "
                          "UNION ALL SELECT %1 FROM %2 WHERE %3 < '!' AND %5")
        .arg(columns, table, key)
        .arg(param)
        .arg(rest);
}

KeyTakenTest::KeyTakenTest(const QString& table, const QString& keyColumn, const QString& idColumn)
{
    const QString others = QStringLiteral("Sil = 0 AND %1 <> ?2").arg(idColumn);
    exact_ = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?3 AND %3").arg(table, keyColumn, others);
    exactOrNear_ = exact_ + QStringLiteral(" UNION ALL ") +
                   keyNearSelect(QStringLiteral("1"), table, keyColumn, others, 1) + QStringLiteral(" LIMIT 1");
    exact_ += QStringLiteral(" LIMIT 1");
}

bool KeyTakenTest::takenByAnother(db::Connection& c, const QString& code, const QVariant& id) const
{
    const QString key = trimmedKey(code);
    if (key.isEmpty()) return !db::isEmpty(c.scalar(exact_, {QVariant(), id, code}));
    return !db::isEmpty(c.scalar(exactOrNear_, {key, id, code}));
}

std::optional<QVariant> storedKey(db::Connection& c, const RecordKind& kind, const QVariant& typed)
{
    if (typed.isNull() || !typed.isValid()) return std::nullopt;
    const QString k = quotedName(kind.key);
    const QString table = quotedName(kind.table);
    const QString filter = kind.filter.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(kind.filter);
    const QString exact = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?%3 LIMIT 1").arg(k, table, filter);
    if (isNumber(typed)) {
        const QVariant found = c.scalar(exact, {typed});
        if (found.isNull()) return std::nullopt;
        return found;
    }
    // Nothing typed names no record, whatever an earlier tool stored under an empty key.
    const QString key = trimmedKey(typed.toString());
    if (key.isEmpty()) return std::nullopt;
    // The exact key first (the index answers it, in either letter case).
    const QVariant found = c.scalar(exact, {typed.toString()});
    if (!found.isNull()) return found;
    // Past it, the few rows of the two ranges; the first by rowid stands for the key.
    std::optional<QVariant> first;
    qint64 firstRow = 0;
    c.each(keyNearSelect(QStringLiteral("%1, rowid").arg(k), table, k, kind.filter, 1), {key}, [&](const db::Row& r) {
        const qint64 row = r.integer(1);
        if (!first || row < firstRow) {
            first = r[0];
            firstRow = row;
        }
    });
    return first;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull) return aNull == bNull;
    if (isNumber(a) || isNumber(b)) {
        const std::optional<qlonglong> m = wholeNumber(a), n = wholeNumber(b);
        if (m && n) return *m == *n;
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB) return x == y;
    }
    return a.toString() == b.toString();
}

Values changedValues(const Values& loaded, const Values& now)
{
    Values changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        auto was = loaded.constFind(it.key());
        if (was == loaded.cend()) {
            for (auto l = loaded.cbegin(); l != loaded.cend(); ++l)
                if (l.key().compare(it.key(), Qt::CaseInsensitive) == 0) was = l;
        }
        if (was == loaded.cend() || !sameValue(was.value(), it.value())) changed.insert(it.key(), it.value());
    }
    return changed;
}

namespace {
const char* const KindsDoor = "the record kind's door";
}  // namespace

int updateRecord(db::Connection& c, const RecordKind& kind, const QVariant& storedKey, const Values& loaded,
                 const Values& now)
{
    requireRegistered(kind.table);
    const DoorScope door(KindsDoor);
    KindMemo& m = memoOf(kind);
    // The changed columns as changedValues finds them, each with its place in
    // the statement, gathered without a hash of their own: a save writes a few.
    struct Changed {
        int rank;
        Values::const_iterator it;
    };
    QVarLengthArray<Changed, 16> changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!writesColumn(m, it.key()))
            throw std::logic_error("a write of a column its record kind does not write: " + it.key().toStdString());
        auto was = loaded.constFind(it.key());
        if (was == loaded.cend()) {
            for (auto l = loaded.cbegin(); l != loaded.cend(); ++l)
                if (l.key().compare(it.key(), Qt::CaseInsensitive) == 0) was = l;
        }
        if (was != loaded.cend() && sameValue(was.value(), it.value())) continue;
        changed.append({rankOf(m, it.key()), it});
    }
    if (changed.isEmpty()) return 0;
    // The key first, then in the kind's order, so the statement reads the same for the same columns.
    // The key is named once, also where it is one of the kind's columns.
    std::stable_sort(changed.begin(), changed.end(), [](const Changed& a, const Changed& b) { return a.rank < b.rank; });
    QVariantList params;
    params.reserve(changed.size() + 1);
    for (const Changed& ch : changed) params << ch.it.value();
    params << storedKey;
    // The statement of the same columns in the same order is the one made last time.
    const bool same = !m.updateSql.isEmpty() && m.updateColumns.size() == changed.size() &&
                      std::equal(changed.cbegin(), changed.cend(), m.updateColumns.cbegin(),
                                 [](const Changed& ch, const QString& name) { return ch.it.key() == name; });
    if (!same) {
        QStringList columns, sets;
        for (const Changed& ch : changed) {
            columns << ch.it.key();
            sets << quotedName(ch.it.key()) + QStringLiteral(" = ?");
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                          .arg(quotedName(kind.table), sets.join(QStringLiteral(", ")), quotedName(kind.key));
        if (!kind.filter.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(kind.filter);
        m.updateSql = sql;
        m.updateColumns = columns;
    }
    if (c.execute(m.updateSql, params) == 0) return 0;
    return int(changed.size());
}

namespace {
// The SET list of a write of many rows: the kind's written columns of `now`,
// their values appended to `params`.
QString setsOf(const RecordKind& kind, const Values& now, QVariantList& params)
{
    QStringList sets;
    for (const Column& column : kind.columns) {
        const auto it = now.constFind(column.name);
        if (it == now.cend()) continue;
        if (!column.written)
            throw std::logic_error("a write of a column its record kind does not write: " + column.name.toStdString());
        sets << quotedName(column.name) + QStringLiteral(" = ?");
        params << it.value();
    }
    if (sets.size() != now.size()) throw std::logic_error("a write of a column its record kind does not have");
    return sets.join(QStringLiteral(", "));
}
}  // namespace

int updateRecordsWhere(db::Connection& c, const RecordKind& kind, const QString& condition,
                       const QVariantList& conditionParams, const Values& now)
{
    requireRegistered(kind.table);
    const DoorScope door(KindsDoor);
    QVariantList params;
    const QString sets = setsOf(kind, now, params);
    if (sets.isEmpty()) return 0;
    params << conditionParams;
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE (%3)").arg(quotedName(kind.table), sets, condition);
    if (!kind.filter.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(kind.filter);
    return c.execute(sql, params);
}

QSet<qint64> updateRecords(db::Connection& c, const RecordKind& kind, const QList<qint64>& storedKeys,
                           const Values& now)
{
    requireRegistered(kind.table);
    const DoorScope door(KindsDoor);
    QVariantList params;
    const QString sets = setsOf(kind, now, params);
    QSet<qint64> written;
    if (sets.isEmpty() || storedKeys.isEmpty()) return written;
    QStringList keys;
    keys.reserve(storedKeys.size());
    for (const qint64 k : storedKeys) keys << QString::number(k);
    params << QLatin1Char('[') + keys.join(QLatin1Char(',')) + QLatin1Char(']');
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN (SELECT value FROM json_each(?))")
                      .arg(quotedName(kind.table), sets, quotedName(kind.key));
    if (!kind.filter.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(kind.filter);
    sql += QStringLiteral(" RETURNING %1").arg(quotedName(kind.key));
    c.each(sql, params, [&](const db::Row& r) { written.insert(r.integer(0)); });
    return written;
}

void insertRecord(db::Connection& c, const RecordKind& kind, const QVariant& key, const Values& values)
{
    requireRegistered(kind.table);
    const DoorScope door(KindsDoor);
    KindMemo& m = memoOf(kind);
    QStringList columns;
    QVariantList params{key};
    columns.reserve(values.size());
    params.reserve(values.size() + 1);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(kind.key, Qt::CaseInsensitive) == 0) continue;
        if (!writesColumn(m, it.key()))
            throw std::logic_error("an insert of a column its record kind does not write: " + it.key().toStdString());
        columns << it.key();
        params << it.value();
    }
    // The statement of the same columns in the same order is the one made last time.
    if (m.insertColumns != columns || m.insertSql.isEmpty()) {
        QStringList names{quotedName(kind.key)};
        QStringList marks{QStringLiteral("?")};
        for (const QString& name : std::as_const(columns)) {
            names << quotedName(name);
            marks << QStringLiteral("?");
        }
        m.insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quotedName(kind.table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        m.insertColumns = columns;
    }
    c.execute(m.insertSql, params);
}

int deleteRecord(db::Connection& c, const RecordKind& kind, const QVariant& storedKey)
{
    requireRegistered(kind.table);
    const DoorScope door(KindsDoor);
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedName(kind.table), quotedName(kind.key));
    if (!kind.filter.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(kind.filter);
    return c.execute(sql, {storedKey});
}

}  // namespace core
