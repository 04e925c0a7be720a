#include "documents/cmr/store_standing.h"

#include <QStringList>

#include "platform/db/db.h"

namespace documents {

const QString StoredAnewMessage = QStringLiteral(
    "Bu kayıt başka bir iş istasyonunda silinmiş; ekrandaki bilgiler yeni kayıt olarak kaydedildi.");

namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString digestOf(const ShownColumn& col) { return col.digest.isEmpty() ? quoted(col.column) : col.digest; }

// The record's row read as its window reads it: a view of the shown columns
// alone, on this connection only (TEMP), made when first asked for. The basis
// groups its rows by the key; the view's rowid is the key, as core orders a
// group's rows by it.
core::RowGroup shownRows(db::Connection& c, const RecordKind& kind)
{
    const QString view = QStringLiteral("Shown_") + kind.table;
    QStringList cols{quoted(kind.key) + QStringLiteral(" AS rowid"), quoted(kind.key)};
    for (const ShownColumn& col : kind.columns) cols << digestOf(col) + QStringLiteral(" AS ") + quoted(col.column);
    c.execute(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT %2 FROM %3")
                  .arg(quoted(view), cols.join(QStringLiteral(", ")), quoted(kind.table)));
    return core::RowGroup{view, kind.key};
}

// The shown columns of the row of `id` as they stand; nullopt without a row.
std::optional<QVariantList> shownNow(db::Connection& c, const RecordKind& kind, qint64 id)
{
    QStringList cols;
    for (const ShownColumn& col : kind.columns) cols << digestOf(col);
    std::optional<QVariantList> found;
    c.each(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cols.join(QStringLiteral(", ")), quoted(kind.table), quoted(kind.key)),
           {id}, [&](const db::Row& r) {
               QVariantList values;
               for (int i = 0; i < r.fieldCount(); ++i) values << r[i];
               found = values;
           });
    return found;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (db::isNull(a) || db::isNull(b)) return db::isNull(a) == db::isNull(b);
    return a.userType() == b.userType() && a == b;
}

QString undone(Act act) { return act == Act::Save ? QStringLiteral("Kayıt yapılmadı") : QStringLiteral("Silme yapılmadı"); }

[[noreturn]] void refuseDeleted(Act act)
{
    throw RecordRefused(act == Act::Save ? QStringLiteral("Bu kayıt başka bir iş istasyonunda silinmiş. Kayıt yapılmadı.")
                                         : QStringLiteral("Bu kayıt başka bir iş istasyonunda silinmiş."),
                        QString(), true);
}

[[noreturn]] void refuseChanged(const RecordKind& kind, const QVariantList& loaded, const QVariantList& now, Act act)
{
    for (size_t i = 0; i < kind.columns.size(); ++i) {
        const int at = int(i);
        if (at < loaded.size() && at < now.size() && sameValue(loaded[at], now[at])) continue;
        const ShownColumn& col = kind.columns[i];
        throw RecordRefused(QStringLiteral("Bu kayıt başka bir iş istasyonunda değiştirilmiş (%1). %2; lütfen kaydı "
                                           "yeniden açınız.")
                                .arg(col.caption, undone(act)),
                            col.box, false);
    }
    throw RecordRefused(
        QStringLiteral("Bu kayıt başka bir iş istasyonunda değiştirilmiş. %1; lütfen kaydı yeniden açınız.").arg(undone(act)),
        QString(), false);
}

}  // namespace

QString trimmedText(const QString& column)
{
    return QStringLiteral("trim(coalesce(%1, ''), char(32, 9, 10, 13))").arg(quoted(column));
}

QString typedText(const QString& column) { return QStringLiteral("coalesce(%1, '')").arg(quoted(column)); }

QString dayOf(const QString& column) { return QStringLiteral("date(%1)").arg(quoted(column)); }

RecordBasis noteRecord(db::Connection& c, const RecordKind& kind, qint64 id)
{
    RecordBasis b;
    b.key = id;
    b.basis.noteRows(c, shownRows(c, kind), id);
    b.shown = shownNow(c, kind, id).value_or(QVariantList{});
    return b;
}

Standing requireRecord(db::Connection& c, const RecordKind& kind, std::optional<qint64> id, const RecordBasis& on,
                       Act act, bool goneMayBeNew)
{
    if (!id) return Standing::New;
    const core::RowGroup group = shownRows(c, kind);
    if (on.holds(*id)) {
        // The save's transaction holds the write lock: what is read here stays
        // so until its commit.
        const std::optional<QVariantList> now = shownNow(c, kind, *id);
        switch (core::recordStanding(c, on.basis, {{group, *id}}, [&] { return now.has_value(); })) {
        case core::RecordStanding::Unchanged: return Standing::Unchanged;
        case core::RecordStanding::Gone:
            if (goneMayBeNew && act == Act::Save) return Standing::DeletedElsewhere;
            refuseDeleted(act);
        case core::RecordStanding::Changed: refuseChanged(kind, on.shown, *now, act);
        }
    }
    // A key the window did not load (typed, or kept after its own delete):
    // never a way to write over another record unseen.
    if (!shownNow(c, kind, *id)) return Standing::NoRow;
    throw RecordRefused(QStringLiteral("Bu numara ekrandaki kayda değil, başka bir kayda ait. %1; o kaydı açmak için "
                                       "numarada Enter'a basınız.")
                            .arg(undone(act)),
                        QString(), false);
}

}  // namespace documents
