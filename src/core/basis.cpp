#include "core/basis.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <array>
#include <memory>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "core/context.h"
#include "core/formats.h"
#include "core/ledgertables.h"
#include "core/posting.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/turkish.h"

namespace core {

namespace {

const QString ClerkCode = QStringLiteral("User_Code");

// A JSON array of the keys, for json_each: one statement reads every group.
QString keyArray(const QVariantList& keys)
{
    QJsonArray a;
    for (const QVariant& k : keys) a.append(QJsonValue::fromVariant(k));
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The digested values in the order of `plan` (indices into the row), each by
// its stored type and value ("<type>:<value>", the type a QMetaType id): a
// value written with another type or text, a row added or taken away, all
// change the digest. Read as stored, without a QVariant: a check reads every
// row a document stands on, twice a save. A real is written in its shortest
// form that reads back as the same number.
void appendValue(QByteArray& out, const db::Row& r, int i)
{
    // The type, its colon and a number are put together first: one append a value.
    char head[48];
    char* const end = head + sizeof head;
    char* at = head;
    const auto type = [&](int t) {
        at = std::to_chars(at, end, t).ptr;
        *at++ = ':';
    };
    switch (r.stored(i)) {
    case db::Row::Stored::Integer:
        type(QMetaType::LongLong);
        at = std::to_chars(at, end, r.integer(i)).ptr;
        out.append(head, at - head);
        return;
    case db::Row::Stored::Real:
        type(QMetaType::Double);
        at = std::to_chars(at, end, r.number(i)).ptr;
        out.append(head, at - head);
        return;
    case db::Row::Stored::Text:
        type(QMetaType::QString);
        out.append(head, at - head).append(r.bytes(i));
        return;
    case db::Row::Stored::Blob:
        type(QMetaType::QByteArray);
        out.append(head, at - head).append(r.bytes(i));
        return;
    case db::Row::Stored::Null:
        type(QMetaType::Nullptr);
        out.append(head, at - head).append("\x01null");
        return;
    }
}

void appendRow(QByteArray& out, const db::Row& r, const QList<int>& plan)
{
    for (int i : plan) {
        appendValue(out, r, i);
        out += '\x1f';
    }
    out += '\x1d';
}

// The rows of a group's digest text (appendRow's), each value under the name
// of its column. A value holding the separators themselves splits otherwise:
// the names are for the clerk's message, the stamp still decides.
QList<RowValues> rowValuesOf(const QByteArray& text, const QStringList& names)
{
    QList<RowValues> rows;
    QList<QByteArray> each = text.split('\x1d');
    each.removeLast();   // after the last row's separator
    for (const QByteArray& row : std::as_const(each)) {
        const QList<QByteArray> values = row.split('\x1f');
        RowValues r;
        for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) r.insert(names[i], values[i]);
        rows.append(r);
    }
    return rows;
}

// The group's digested expressions by column, in the order of the column names.
QList<std::pair<QString, QString>> sortedDigests(const RowGroup& group)
{
    QList<std::pair<QString, QString>> d;
    for (auto it = group.digestAs.cbegin(); it != group.digestAs.cend(); ++it) d.append({it.key(), it.value()});
    std::sort(d.begin(), d.end());
    return d;
}

// A group's read: its statement and its digested expressions by column,
// built once per group and thread (a check reads the same groups every save);
// handed out as a copy, as a read inside another's callback may add one.
struct GroupRead {
    QString sql;
    QList<std::pair<QString, QString>> digests;
};

GroupRead groupRead(const RowGroup& group, const QString& name)
{
    thread_local QHash<QString, GroupRead> built;
    if (const auto it = built.constFind(name); it != built.cend()) return it.value();
    if (built.size() >= 256) built.clear();   // a filter built from values would pile up
    GroupRead read{{}, sortedDigests(group)};
    QString inner = QStringLiteral("SELECT rowid AS basis_rowid, *");
    for (int i = 0; i < read.digests.size(); ++i)
        inner += QStringLiteral(", (%1) AS basis_digest_%2").arg(read.digests[i].second).arg(i);
    inner += QStringLiteral(" FROM \"%1\"").arg(group.table);
    if (!group.filter.isEmpty()) inner += QStringLiteral(" WHERE (%1)").arg(group.filter);
    // A table of one row with no key of its own is keyed by its rowid.
    const QString keyRef = group.keyColumn.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("basis_rowid")
                               : QLatin1Char('"') + group.keyColumn + QLatin1Char('"');
    read.sql = QStringLiteral("SELECT j.key AS basis_index, T.* FROM json_each(?) AS j JOIN (%1) AS T "
                              "ON T.%2 = j.value ORDER BY j.key, T.basis_rowid")
                   .arg(inner, keyRef);
    return built.insert(name, read).value();
}

// Reads the rows of the group's table whose key column equals one of the keys
// and that meet its filter, handing each with the index of its key (rows of
// one key in rowid order) and the indices of the row's values to digest: its
// columns but User_Code and the ignored ones, a digested expression in place
// of its column. The row's own columns are read in a subquery, so the group's
// expressions name them unqualified.
// `name` is the group's name() when the caller has it.
void eachOfKeys(db::Connection& c, const RowGroup& group, const QVariantList& keys,
                const std::function<void(int, const db::Row&, const QList<int>&, const QStringList&)>& onRow,
                const QString* name = nullptr, const QString* keyText = nullptr)
{
    if (keys.isEmpty()) return;
    const GroupRead read = groupRead(group, name ? *name : group.name());
    const QList<std::pair<QString, QString>>& digests = read.digests;
    QList<int> plan;
    QStringList names;   // the column of each planned value
    bool planned = false;
    c.each(read.sql, {keyText ? *keyText : keyArray(keys)}, [&](const db::Row& r) {
               if (!planned) {
                   planned = true;
                   // 0: the key's index, 1: the rowid, then the table's columns
                   // and last the digested expressions.
                   const int columns = r.fieldCount() - int(digests.size());
                   for (int i = 2; i < columns; ++i) {
                       const QString name = r.fieldName(i);
                       const auto same = [&](const QString& col) { return name.compare(col, Qt::CaseInsensitive) == 0; };
                       if (same(ClerkCode) || std::any_of(group.ignored.cbegin(), group.ignored.cend(), same)) continue;
                       if (!group.columns.isEmpty() && std::none_of(group.columns.cbegin(), group.columns.cend(), same))
                           continue;
                       int take = i;
                       for (int d = 0; d < digests.size(); ++d)
                           if (same(digests[d].first)) take = columns + d;
                       plan.append(take);
                       names.append(name);
                   }
               }
               onRow(int(r.integer(0)), r, plan, names);
           });
}

QVariantList distinctEntries(const QList<qint64>& entries)
{
    QVariantList keys;
    QSet<qint64> seen;
    for (qint64 e : entries)
        if (e > 0 && !seen.contains(e)) {
            seen.insert(e);
            keys.append(e);
        }
    return keys;
}

// A posting's columns as the ledger describes their reading
// (core/ledgertables.h): the stamp digests what the documents read, so a desk
// that writes a posting back as its window shows it changes no stamp.
QHash<QString, QString> postingDigests(const QString& table)
{
    QHash<QString, QString> as;
    for (const ledgertables::Column& c : ledgertables::table(table).columns)
        if (c.reads != ledgertables::Reading::AsStored)
            as.insert(c.name, ledgertables::readingSql(c.reads, QLatin1Char('"') + c.name + QLatin1Char('"')));
    return as;
}

}  // namespace

namespace {
// The ledger's five tables as the stamps read them, built once: the header's
// number is its key; a line's own id is renewed by a rewrite that puts the
// same line back.
struct LedgerTable {
    const char* table;
    StoredRow StoredPosting::*slot;
    RowGroup group;
    QString name = group.name();
};
const std::array<LedgerTable, 5>& ledgerTables()
{
    static const std::array<LedgerTable, 5> tables = [] {
        const auto group = [](const char* table) {
            const QString name = QLatin1String(table);
            return RowGroup{name, QStringLiteral("Kayit_No"),
                            name == QLatin1String("Kayit") ? QStringList{} : QStringList{QStringLiteral("ID")},
                            postingDigests(name)};
        };
        return std::array<LedgerTable, 5>{
            LedgerTable{"Kayit", &StoredPosting::header, group("Kayit")},
            LedgerTable{"Cari_H", &StoredPosting::money, group("Cari_H")},
            LedgerTable{"Stok_H", &StoredPosting::goods, group("Stok_H")},
            LedgerTable{"Cari_Sip", &StoredPosting::orderMoney, group("Cari_Sip")},
            LedgerTable{"Stok_Sip", &StoredPosting::orderGoods, group("Stok_Sip")}};
    }();
    return tables;
}

// The stamps read last inside a write transaction, kept with the versions of
// the ledger's five tables (a posting's stamp reads those alone): a save reads
// its postings' stamps as it begins (the basis check) and again for its next
// basis, and a posting no statement of the save wrote in between is not read
// again. Any write to one of the tables (ours: every statement that writes
// one, a rollback to a savepoint, a schema change), and any other
// connection's commit, moves a version, and the stamps are read again.
struct LastStamps {
    const db::Connection* connection = nullptr;
    quint64 transaction = 0;
    std::array<db::TableVersion, 5> versions = {};
    QHash<qint64, EntryStamp> stamps;
};
thread_local LastStamps lastStamps;

std::array<db::TableVersion, 5> ledgerVersions(db::Connection& c)
{
    std::array<db::TableVersion, 5> v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = c.tableVersion(ledgerTables()[i].group.table);
    return v;
}

// The stamps, and the rows themselves into `stored` when given (a header and
// the first line of each line table per entry, by position, the names of
// their columns shared by the rows of one table).
QHash<qint64, EntryStamp> readEntryStamps(db::Connection& c, const QList<qint64>& entries,
                                          QHash<qint64, StoredPosting>* stored)
{
    QHash<qint64, EntryStamp> stamps;
    const quint64 transaction = db::writeTransactionSerial(c);
    std::array<db::TableVersion, 5> versions = {};
    if (transaction != 0) {
        versions = ledgerVersions(c);
        if (lastStamps.connection != &c || lastStamps.transaction != transaction || lastStamps.versions != versions)
            lastStamps = LastStamps{&c, transaction, versions, {}};
    }
    QList<qint64> unread = entries;
    if (transaction != 0 && !stored) {
        unread.clear();
        for (qint64 e : entries) {
            const auto known = lastStamps.stamps.constFind(e);
            if (known == lastStamps.stamps.cend()) unread.append(e);
            else if (e > 0) stamps.insert(e, known.value());
        }
    }
    const QVariantList keys = distinctEntries(unread);
    if (keys.isEmpty()) return stamps;
    QList<QByteArray> rows(keys.size());
    QList<bool> header(keys.size(), false);
    for (QByteArray& r : rows) r.reserve(1024);   // a posting's five tables
    // The entries as json_each reads them, once for the five tables.
    QString keyText = QStringLiteral("[");
    for (const QVariant& k : keys) keyText.append(QString::number(k.toLongLong())).append(QLatin1Char(','));
    keyText.back() = QLatin1Char(']');
    db::ReadTransaction snapshot(c);
    for (const LedgerTable& table : ledgerTables()) {
        const bool isHeader = table.slot == &StoredPosting::header;
        for (QByteArray& r : rows) r.append(table.table).append('\x1e');
        std::shared_ptr<StoredRow::Names> names;
        // The rows of the table kept as stored, one block for all of them.
        std::shared_ptr<StoredRow::Block> block;
        int columns = 0;   // the row's own columns end before the digested expressions
        eachOfKeys(c, table.group, keys, [&](int i, const db::Row& r, const QList<int>& plan, const QStringList&) {
            if (isHeader) header[i] = true;
            appendRow(rows[i], r, plan);
            if (!stored) return;
            StoredRow& row = (*stored)[keys[i].toLongLong()].*table.slot;
            if (!row.isEmpty()) return;   // a line table's first row by ID (its rowid) stands for the line
            if (!names) {
                block = std::make_shared<StoredRow::Block>();
                block->cells.reserve(std::size_t(keys.size()) * std::size_t(r.fieldCount()));
                block->bytes.reserve(keys.size() * 128);
                names = std::make_shared<StoredRow::Names>();
                // 0: the key's index, 1: the rowid, then the table's columns.
                for (columns = 2; columns < r.fieldCount(); ++columns) {
                    const QString name = r.fieldName(columns);
                    if (name.startsWith(QLatin1String("basis_digest_"))) break;
                    names->insert(name, columns - 2);
                    names->insert(name.toLower(), columns - 2);
                }
            }
            const std::size_t first = block->cells.size();
            block->cells.resize(first + std::size_t(columns - 2));
            for (int f = 2; f < columns; ++f) {
                StoredRow::Cell& cell = block->cells[first + std::size_t(f - 2)];
                switch (r.stored(f)) {
                case db::Row::Stored::Integer:
                    cell.type = StoredRow::Cell::Type::Integer;
                    cell.integer = r.integer(f);
                    break;
                case db::Row::Stored::Real:
                    cell.type = StoredRow::Cell::Type::Real;
                    cell.real = r.number(f);
                    break;
                case db::Row::Stored::Text:
                case db::Row::Stored::Blob: {
                    cell.type = r.stored(f) == db::Row::Stored::Text ? StoredRow::Cell::Type::Text
                                                                      : StoredRow::Cell::Type::Blob;
                    const QByteArrayView v = r.bytes(f);
                    cell.at = block->bytes.size();
                    cell.size = v.size();
                    block->bytes.append(v);
                    break;
                }
                case db::Row::Stored::Null: break;
                }
            }
            row = StoredRow(names, block, first, columns - 2);
        }, &table.name, &keyText);
    }
    for (int i = 0; i < keys.size(); ++i) {
        const EntryStamp stamp = header[i] ? QCryptographicHash::hash(rows[i], QCryptographicHash::Sha1) : EntryStamp();
        stamps.insert(keys[i].toLongLong(), stamp);
        if (transaction != 0) lastStamps.stamps.insert(keys[i].toLongLong(), stamp);
    }
    return stamps;
}
}  // namespace

QHash<qint64, EntryStamp> entryStamps(db::Connection& c, const QList<qint64>& entries)
{
    return readEntryStamps(c, entries, nullptr);
}

namespace {
// The digested rows read last inside a write transaction, by group, each kept
// with the versions of every table its statement reads (its own, and those its
// filter and digested expressions name): the basis check reads the groups as
// a save begins, and the next basis notes them again after its writes; a key
// of a group none of whose tables any statement of the save wrote in between
// is not read again. A write to one of them, a rollback (to a savepoint too)
// or a schema change moves a version, and the group is read again. A group
// whose tables are not known (see Connection::tablesRead) is not kept.
struct LastGroupReads {
    struct Group {
        QList<QByteArray> tables;
        std::vector<db::TableVersion> versions;
        QHash<QString, QByteArray> texts;   // by memoKey
        QStringList names;
    };
    const db::Connection* connection = nullptr;
    quint64 transaction = 0;
    QHash<QString, Group> groups;   // by the group's name
};
thread_local LastGroupReads lastGroupReads;

QString memoKey(const QVariant& key)
{
    return QString::number(key.typeId()) + QLatin1Char('\x1f') + key.toString();
}

// The digested text of each key's rows, and into `names` the digested columns.
QList<QByteArray> groupTexts(db::Connection& c, const RowGroup& group, const QString& name, const QVariantList& keys,
                             QStringList* names)
{
    QList<QByteArray> texts(keys.size());
    const quint64 transaction = db::writeTransactionSerial(c);
    LastGroupReads::Group* kept = nullptr;
    if (transaction != 0) {
        if (lastGroupReads.connection != &c || lastGroupReads.transaction != transaction)
            lastGroupReads = LastGroupReads{&c, transaction, {}};
        const auto it = lastGroupReads.groups.find(name);
        if (it != lastGroupReads.groups.end()) {
            bool still = true;
            for (qsizetype t = 0; still && t < it->tables.size(); ++t)
                still = c.tableVersion(QString::fromUtf8(it->tables[t])) == it->versions[std::size_t(t)];
            if (still) kept = &it.value();
            else lastGroupReads.groups.erase(it);
        }
    }
    QVariantList unread;
    QList<int> at;
    for (int i = 0; i < keys.size(); ++i) {
        if (kept)
            if (const auto k = kept->texts.constFind(memoKey(keys[i])); k != kept->texts.cend()) {
                texts[i] = k.value();
                continue;
            }
        unread.append(keys[i]);
        at.append(i);
    }
    QStringList readNames;
    if (!unread.isEmpty()) {
        QList<QByteArray> fresh(unread.size());
        eachOfKeys(
            c, group, unread,
            [&](int i, const db::Row& r, const QList<int>& plan, const QStringList& n) {
                appendRow(fresh[i], r, plan);
                if (readNames.isEmpty()) readNames = n;
            },
            &name);
        for (int j = 0; j < at.size(); ++j) texts[at[j]] = fresh[j];
        if (transaction != 0 && !kept) {
            // Nothing was written since the read: the versions now are those it read at.
            const std::optional<QList<QByteArray>> tables = c.tablesRead(groupRead(group, name).sql);
            if (tables && !tables->isEmpty()) {
                LastGroupReads::Group g;
                g.tables = *tables;
                for (const QByteArray& t : g.tables) g.versions.push_back(c.tableVersion(QString::fromUtf8(t)));
                kept = &lastGroupReads.groups.insert(name, std::move(g)).value();
            }
        }
        if (kept) {
            for (int j = 0; j < at.size(); ++j) kept->texts.insert(memoKey(unread[j]), fresh[j]);
            if (kept->names.isEmpty()) kept->names = readNames;
        }
    }
    if (names) *names = readNames.isEmpty() && kept ? kept->names : readNames;
    return texts;
}

QList<QByteArray> rowStampsNamed(db::Connection& c, const RowGroup& group, const QVariantList& keys,
                                 const QString* name)
{
    QList<QByteArray> rows = groupTexts(c, group, name ? *name : group.name(), keys, nullptr);
    for (QByteArray& r : rows) r = QCryptographicHash::hash(r, QCryptographicHash::Sha1);
    return rows;
}
}  // namespace

QList<QByteArray> rowStamps(db::Connection& c, const RowGroup& group, const QVariantList& keys)
{
    return rowStampsNamed(c, group, keys, nullptr);
}

QList<RowValues> rowValues(db::Connection& c, const RowGroup& group, const QVariant& key)
{
    QByteArray text;
    QStringList names;
    eachOfKeys(c, group, {key}, [&](int, const db::Row& r, const QList<int>& plan, const QStringList& n) {
        appendRow(text, r, plan);
        names = n;
    });
    return rowValuesOf(text, names);
}

QString RowGroup::name() const
{
    QString n = table + QLatin1Char('.') + keyColumn;
    if (!filter.isEmpty()) n += QStringLiteral("\x1fwhere ") + filter;
    if (!columns.isEmpty()) n += QStringLiteral("\x1fonly ") + columns.join(QLatin1Char(','));
    for (const auto& [column, expression] : sortedDigests(*this))
        n += QLatin1Char('\x1f') + column + QLatin1Char('=') + expression;
    return n;
}

QString Basis::rowKey(const RowGroup& group, const QVariant& key)
{
    return rowKey(group.name(), key);
}

QString Basis::rowKey(const QString& groupName, const QVariant& key)
{
    // The Turkish rules, as the program's collation finds the key's rows.
    return groupName + QLatin1Char('\x1f') + text::upper(key.toString());
}

void appendDigested(QByteArray& text, const db::Row& row, const QList<int>& plan) { appendRow(text, row, plan); }

void Basis::noteDigested(const RowGroup& group, const QString& name, const QVariant& key, const QByteArray& text,
                         const QStringList& names)
{
    m_rows.insert(rowKey(name, key),
                  Rows{group, name, key, QCryptographicHash::hash(text, QCryptographicHash::Sha1), text, names});
}

void Basis::notePostings(db::Connection& c, const QList<qint64>& entries)
{
    const QHash<qint64, EntryStamp> stamps = entryStamps(c, entries);
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) m_postings.insert(it.key(), it.value());
}

void Basis::noteRows(db::Connection& c, const RowGroup& group, const QVariantList& keys)
{
    // One read gives the stamps and the rows: what a refusal names is what
    // was digested. The digested text is kept as it is (one block a group,
    // the column names once) and split only when a refusal asks.
    QStringList names;
    const QString name = group.name();
    const QList<QByteArray> digests = groupTexts(c, group, name, keys, &names);
    for (int i = 0; i < keys.size(); ++i)
        m_rows.insert(rowKey(name, keys[i]),
                      Rows{group, name, keys[i], QCryptographicHash::hash(digests[i], QCryptographicHash::Sha1),
                           digests[i], names});
}

bool Basis::holdsRows(const RowGroup& group, const QVariant& key) const
{
    return m_rows.contains(rowKey(group, key));
}

QByteArray Basis::rowsStamp(const RowGroup& group, const QVariant& key) const
{
    return m_rows.value(rowKey(group, key)).stamp;
}

QList<RowValues> Basis::notedRows(const RowGroup& group, const QVariant& key) const
{
    const auto it = m_rows.constFind(rowKey(group, key));
    return it == m_rows.cend() ? QList<RowValues>{} : rowValuesOf(it->text, it->names);
}

void Basis::clear()
{
    m_postings.clear();
    m_rows.clear();
}

void Basis::requireUnchanged(db::Connection& c, const QString& field, QHash<qint64, StoredPosting>* stored) const
{
    db::ReadTransaction snapshot(c);
    if (!m_postings.isEmpty()) {
        const QHash<qint64, EntryStamp> now = readEntryStamps(c, m_postings.keys(), stored);
        for (auto it = m_postings.cbegin(); it != m_postings.cend(); ++it)
            if (now.value(it.key()) != it.value()) throw PostingChangedElsewhere(field);
    }
    // One read per group of rows: the groups of one table and key column together.
    QHash<QString, QList<const Rows*>> byGroup;
    for (const Rows& r : m_rows) byGroup[r.name].append(&r);
    for (const QList<const Rows*>& rows : std::as_const(byGroup)) {
        QVariantList keys;
        for (const Rows* r : rows) keys.append(r->key);
        const QList<QByteArray> now = rowStampsNamed(c, rows.first()->group, keys, &rows.first()->name);
        for (int i = 0; i < rows.size(); ++i)
            if (now[i] != rows[i]->stamp) throw PostingChangedElsewhere(field);
    }
}

RecordStanding recordStanding(db::Connection& c, const Basis& basis, const QList<HeldRows>& rows,
                              const std::function<bool()>& stands, const QString& field)
{
    if (!stands()) return RecordStanding::Gone;
    try {
        BasisWrite loaded(c, basis, field);
        for (const HeldRows& r : rows) loaded.requireHolds(r.group, r.key, field);
        loaded.commit();
        return RecordStanding::Unchanged;
    } catch (const PostingChangedElsewhere&) {
        return RecordStanding::Changed;
    }
}

namespace {
std::function<void()>& afterLoadHook()
{
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void setAfterLoadHook(std::function<void()> hook) { afterLoadHook() = std::move(hook); }

void afterLoad()
{
    if (afterLoadHook()) afterLoadHook()();
}

using detail::WrittenPosting;

namespace detail {
// The ledger's rewrite by number (ledger.cpp): reached only through BasisWrite.
qint64 rewritePosting(db::Connection& c, qint64 entry, const Posting& p, Kind kind, const StoredPosting* stored,
                      RewriteMemo* memo);
// What refuses that rewrite before anything is written: a cancelled header,
// the door's rules.
void requireRewritable(db::Connection& c, qint64 entry, const Posting& p, Kind kind, const StoredPosting* stored,
                       RewriteMemo* memo);
}  // namespace detail

namespace {
// The patterns a rewrite rounds with: the company's amount patterns as the
// settings read now, and those of login time.
QStringList rewritePatterns(db::Connection& c)
{
    const NumberFormats& f = formats();
    return {SelectAmountFormat(c), SelectCurrency1AmountFormat(c), SelectCurrency2AmountFormat(c),
            f.LocalAmountFormat,   f.Currency1AmountFormat,        f.Currency2AmountFormat,
            f.LocalPriceFormat,    f.Currency1PriceFormat,         f.Currency2PriceFormat};
}

// The postings the saves on a connection rewrote in place, each with what it
// was written with and its stamp right after (read inside the save's
// transaction). A posting whose stamp reads so again, when the clerk's code
// on it is the saving clerk's, is as that rewrite left it, whatever was
// written elsewhere in the file since: the same posting written over it again
// would write nothing, and is not compared column by column. Each posting
// stands on its own stamp; a posting a desk changed reads otherwise and is
// compared and written as ever.
struct WrittenBefore {
    WrittenPosting written;
    EntryStamp stamp;
};
struct LastWritten {
    const db::Connection* connection = nullptr;
    QStringList patterns;
    QHash<qint64, WrittenBefore> postings;
};
thread_local LastWritten lastWritten;

// Whether the rows the check read are the ones a rewrite of the kind would
// update in place, under the clerk code it would write.
bool rewritesInPlace(const StoredPosting& s, Kind kind)
{
    if (s.header.isEmpty()) return false;
    switch (kind) {
    case Kind::Header: break;
    case Kind::MoneyLine:
        if (s.money.isEmpty()) return false;
        break;
    case Kind::GoodsLine:
        if (s.money.isEmpty() || s.goods.isEmpty()) return false;
        break;
    case Kind::OrderMoneyLine:
        if (s.orderMoney.isEmpty()) return false;
        break;
    case Kind::OrderGoodsLine:
        if (s.orderMoney.isEmpty() || s.orderGoods.isEmpty()) return false;
        break;
    }
    const QVariant* clerk = s.header.find(QStringLiteral("User_Code"));
    return clerk && clerk->userType() == QMetaType::QString && clerk->toString() == session().UserCode;
}

// Whether a number column the rewrite of the kind writes holds a Null: the
// stamp reads it as the 0 the ledger writes, which the rewrite writes over it
// (an amount column holds a number).
bool holdsNullNumber(const StoredPosting& s, Kind kind)
{
    const auto nullIn = [](const StoredRow& row, const ledgertables::Table& table) {
        for (const ledgertables::Column& c : table.columns)
            if ((c.reads == ledgertables::Reading::Money || c.reads == ledgertables::Reading::Integer) &&
                row.isNull(c.name))
                return true;
        return false;
    };
    const auto& t = ledgertables::all();
    if (nullIn(s.header, t[0])) return true;
    switch (kind) {
    case Kind::Header: return false;
    case Kind::MoneyLine: return nullIn(s.money, t[1]);
    case Kind::GoodsLine: return nullIn(s.money, t[1]) || nullIn(s.goods, t[2]);
    case Kind::OrderMoneyLine: return nullIn(s.orderMoney, t[3]);
    case Kind::OrderGoodsLine: return nullIn(s.orderMoney, t[3]) || nullIn(s.orderGoods, t[4]);
    }
    return false;
}

// A goods line with both main accounts takes the next batch (posting.cpp's rule).
bool takesBatch(const Posting& p, Kind kind)
{
    return kind == Kind::GoodsLine && p.debit.cls != 0 && p.credit.cls != 0;
}

// The document type of a purchase, whose live goods lines give the batches.
constexpr int PurchaseDocument = 2;

bool readAsPurchase(const StoredPosting* s)
{
    if (!s || s->header.isEmpty()) return true;   // not known: counted as one
    const QVariant type = s->header.value(QStringLiteral("evrak_kodu"));
    return db::isNull(type) || type.toLongLong() == PurchaseDocument;
}

// Whether the stamps this write transaction read last still stand: nothing
// moved the ledger's five tables since.
bool stampsStand(db::Connection& c)
{
    const quint64 transaction = db::writeTransactionSerial(c);
    return transaction != 0 && lastStamps.connection == &c && lastStamps.transaction == transaction &&
           lastStamps.versions == ledgerVersions(c);
}

// A write of named postings through the ledger's door. The door writes the
// rows of the postings it is given (and of the number one is put back under)
// and no other's, and the file's triggers write none of the five tables: so
// what this transaction read before it of the other postings stands after it.
// Their stamps are kept past it; so is the next batch, when the write leaves
// every live purchase as it was. A write that throws keeps nothing: the
// versions it moved no longer match.
class OwnWrite {
public:
    OwnWrite(db::Connection& c, bool leavesPurchases)
        : m_c(c), m_stamps(stampsStand(c)), m_batch(leavesPurchases && detail::batchStands(c))
    {
    }
    void done(const QList<qint64>& entries)
    {
        if (m_stamps) {
            const std::array<db::TableVersion, 5> now = ledgerVersions(m_c);
            if (now != lastStamps.versions) {
                for (qint64 e : entries) lastStamps.stamps.remove(e);
                lastStamps.versions = now;
            }
        }
        if (m_batch) detail::batchStandsPast(m_c);
    }

private:
    db::Connection& m_c;
    bool m_stamps;
    bool m_batch;
};
}  // namespace

BasisWrite::BasisWrite(db::Connection& c, const Basis& loaded, const QString& field)
    : BasisWrite(c, loaded, CheckLater{}, field)
{
    requireUnchanged();
}

BasisWrite::BasisWrite(db::Connection& c, const Basis& loaded, CheckLater, const QString& field)
    : m_t(c), m_c(c), m_loaded(loaded), m_next(loaded), m_field(field)
{
}

void BasisWrite::requireUnchanged()
{
    if (m_checked) return;
    // The rows the check reads are the held postings' rows until this scope
    // writes them: their rewrite reads none of them again.
    m_loaded.requireUnchanged(m_c, m_field, &m_stored);
    m_checked = true;
}

void BasisWrite::requireChecked() const
{
    if (!m_checked) throw std::logic_error("a write through a basis that was not checked");
}

void BasisWrite::requireHolds(const RowGroup& group, const QVariant& key, const QString& field) const
{
    if (!m_loaded.holdsRows(group, key)) throw PostingChangedElsewhere(field);
}

void BasisWrite::requireHoldsPosting(qint64 entry, const QString& field) const
{
    if (!m_loaded.holdsPosting(entry)) throw PostingChangedElsewhere(field);
}

EntryState BasisWrite::entryState(qint64 entry) const
{
    const auto stored = m_stored.constFind(entry);
    if (stored == m_stored.cend()) return core::entryState(m_c, entry);
    EntryState s;
    // As the ledger reads it: a header whose Sil is Null counts as none.
    const QVariant cancelled = stored->header.value(QStringLiteral("sil"));
    s.exists = !stored->header.isEmpty() && !db::isEmpty(cancelled) && !db::isNull(cancelled);
    s.live = s.exists && cancelled.toLongLong() == 0;
    const QVariant number = stored->header.value(QStringLiteral("evrak_no"));
    s.documentNumber = db::isNull(number) ? QString() : number.toString();
    s.moneyLine = !stored->money.isEmpty();
    return s;
}

const StoredRow* BasisWrite::checkedMoneyLine(qint64 entry) const
{
    const auto stored = m_stored.constFind(entry);
    return stored == m_stored.cend() ? nullptr : &stored->money;
}

qint64 BasisWrite::rewrite(qint64 entry, const Posting& p, Kind kind, const QString& field)
{
    // Unchanged since the load: checked when the scope began, in this transaction.
    requireChecked();
    requireHoldsPosting(entry, field);
    const auto stored = m_stored.constFind(entry);
    const StoredPosting* held = stored != m_stored.cend() ? &*stored : nullptr;
    // The batch a goods line with both main accounts is written with.
    const qint64 batch = takesBatch(p, kind) ? nextBatchNumber(m_c) : 0;
    const WrittenPosting now{p, kind, batch};
    // Written the same by an earlier save and read now (the check) with the
    // stamp that save left: it would write nothing. Refused as the rewrite
    // refuses all the same.
    if (held && lastWritten.connection == &m_c && rewritesInPlace(*held, kind) && !holdsNullNumber(*held, kind))
        if (const auto before = lastWritten.postings.constFind(entry);
            before != lastWritten.postings.cend() && before->stamp == m_loaded.postingStamp(entry) &&
            before->written == now && lastWritten.patterns == patterns()) {
            detail::requireRewritable(m_c, entry, p, kind, held, &m_memo);
            m_stored.remove(entry);
            m_written.insert(entry, now);
            return entry;
        }
    OwnWrite write(m_c, p.documentType != PurchaseDocument && !readAsPurchase(held));
    const qint64 number = detail::rewritePosting(m_c, entry, p, kind, held, &m_memo);
    write.done({entry, number});
    m_stored.remove(entry);
    m_written.remove(entry);
    // A posting put back under a new number is compared afresh next time.
    if (number == entry && held) m_written.insert(entry, now);
    return number;
}

bool BasisWrite::leavesPurchases(const QList<qint64>& entries) const
{
    for (qint64 e : entries) {
        const auto stored = m_stored.constFind(e);
        if (readAsPurchase(stored == m_stored.cend() ? nullptr : &*stored)) return false;
    }
    return true;
}

const QStringList& BasisWrite::patterns()
{
    const db::TableVersion settings = m_c.tableVersion(QStringLiteral("PARATANIM"));
    if (!m_patterns || m_patternsVersion != settings) {
        m_patterns = rewritePatterns(m_c);
        m_patternsVersion = settings;
    }
    return *m_patterns;
}

void BasisWrite::forget(qint64 entry)
{
    m_written.remove(entry);
    m_next.forgetPosting(entry);
    m_stored.remove(entry);
}

bool BasisWrite::cancel(qint64 entry, std::optional<QString> userCode)
{
    requireChecked();
    OwnWrite write(m_c, leavesPurchases({entry}));
    forget(entry);
    const bool found = CancelPosting(m_c, entry, std::move(userCode));
    write.done({entry});
    return found;
}

void BasisWrite::cancel(const QList<qint64>& entries, std::optional<QString> userCode)
{
    requireChecked();
    OwnWrite write(m_c, leavesPurchases(entries));
    for (qint64 e : entries) forget(e);
    CancelPostings(m_c, entries, std::move(userCode));
    write.done(entries);
}

void BasisWrite::remove(qint64 entry)
{
    requireChecked();
    OwnWrite write(m_c, leavesPurchases({entry}));
    forget(entry);
    RemovePosting(m_c, entry);
    write.done({entry});
}

void BasisWrite::removeWithMoneyLine(qint64 entry)
{
    requireChecked();
    OwnWrite write(m_c, leavesPurchases({entry}));
    forget(entry);
    RemovePostingWithMoneyLine(m_c, entry);
    write.done({entry});
}

Basis BasisWrite::commit()
{
    requireChecked();
    // The stamps of the postings as this save leaves them, the clerk's code
    // aside (those the next basis noted come from what that read kept).
    const QHash<qint64, EntryStamp> after = m_written.isEmpty() ? QHash<qint64, EntryStamp>{}
                                                                : entryStamps(m_c, m_written.keys());
    const QStringList written = m_written.isEmpty() ? QStringList{} : patterns();
    // The clerk's code on the rewritten headers nothing else of changed: one statement.
    stampClerk(m_c, m_memo.clerkOnly);
    m_memo.clerkOnly.clear();
    m_t.commit();
    if (m_written.isEmpty()) return std::move(m_next);
    if (lastWritten.connection != &m_c || lastWritten.patterns != written) lastWritten = LastWritten{&m_c, written, {}};
    // A desk's documents post a few hundred postings a save; the oldest are
    // dropped past so many.
    constexpr qsizetype kept = 20000;
    if (lastWritten.postings.size() + m_written.size() > kept) lastWritten.postings.clear();
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it)
        if (const EntryStamp stamp = after.value(it.key()); !stamp.isEmpty())
            lastWritten.postings.insert(it.key(), WrittenBefore{it.value(), stamp});
    return std::move(m_next);
}

}  // namespace core
