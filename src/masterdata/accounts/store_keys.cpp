/*
 * Finds the stored spelling of a key from what was typed. storedKeyByIndex hands numbers to
 * core::storedKey; text is tried exactly as typed, then trimmed and looked for through the
 * statement keyNearSelect builds, where the lowest rowid wins.
 */
#include "masterdata/accounts/store_keys.h"

#include "core/recordkind.h"
#include "platform/db/db.h"

namespace masterdata {

namespace {

// The same four characters as char(32, 9, 10, 13) in keyNearSelect; if the sets differ, a key
// trimmed here may not equal the one trimmed in SQL.
bool isBlank(QChar ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r'; }

// Inner quotes are doubled so the name stays one identifier: a"b becomes "a""b".
QString quotedColumn(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

}  // namespace

QString trimmedKey(const QString& typed)
{
    // The kept part is [from, to): for " A1 " from stops at 1 and to at 3, giving "A1". With
    // blanks alone the two meet and the result is empty.
    qsizetype from = 0, to = typed.size();
    while (from < to && isBlank(typed.at(from))) ++from;
    while (to > from && isBlank(typed.at(to - 1))) --to;
    return typed.mid(from, to - from);
}

QString keyNearSelect(const QString& columns, const QString& table, const QString& key, const QString& also, int param)
{
    const QString same = QStringLiteral("UCASE(trim(%1, char(32, 9, 10, 13))) = UCASE(?%2)").arg(key).arg(param);
    // The brackets keep an OR inside the extra condition from widening the key match.
    const QString rest = also.isEmpty() ? same : QStringLiteral("%1 AND (%2)").arg(same, also);
    // The condition is filled in last, so a % mark inside it is not taken for a placeholder. With
    // param 1 each mark reads ?1, so one bound value serves both branches.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ?%4 AND %3 < ?%4 || '!' AND %5 "
                          "UNION ALL SELECT %1 FROM %2 WHERE %3 < '!' AND %5")
        .arg(columns, table, key)
        .arg(param)
        .arg(rest);
}

std::optional<QVariant> storedKeyByIndex(db::Connection& c, const core::RecordKind& kind, const QVariant& typed)
{
    if (typed.isNull() || !typed.isValid()) return std::nullopt;
    const int type = typed.typeId();
    const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                        type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float ||
                        type == QMetaType::Bool;
    if (number) return core::storedKey(c, kind, typed);   // a number is found as it is, by the index
    const QString key = trimmedKey(typed.toString());
    if (key.isEmpty()) return std::nullopt;
    const QString k = quotedColumn(kind.key);
    const QString table = quotedColumn(kind.table);
    const QString filter = kind.filter.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(kind.filter);
    // The exact key first (the index answers it, in either letter case).
    QVariant found =
        c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?%3 LIMIT 1").arg(k, table, filter), {typed.toString()});
    if (!found.isNull()) return found;
    // Past it, the few rows of the two ranges; the first by rowid stands for the key.
    std::optional<QVariant> first;
    qint64 firstRow = 0;
    // The rows come in no order, so rowid is read beside the key: after row 12, row 7 replaces it.
    // The test on first keeps the initial firstRow of 0 from being compared.
    c.each(keyNearSelect(QStringLiteral("%1, rowid").arg(k), table, k, kind.filter, 1), {key}, [&](const db::Row& r) {
        const qint64 row = r.integer(1);
        if (!first || row < firstRow) {
            first = r[0];
            firstRow = row;
        }
    });
    if (!first) return std::nullopt;
    found = *first;
    return found;
}

}  // namespace masterdata
