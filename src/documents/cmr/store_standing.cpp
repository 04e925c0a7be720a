/*
 * Joins a window's record basis to core's record functions and decides whether a save or delete
 * may go ahead. A load calls noteRecord and then withLoaded; a save or delete calls requireRecord
 * first inside its transaction, and updateRecord then hands core the new values beside those noted
 * at the load. Values travel as lists ordered like the kind's written columns, and byColumn turns
 * them into named ones.
 */
#include "documents/cmr/store_standing.h"

#include <stdexcept>

#include "core/elsewhere.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

namespace documents {

const QString StoredAnewMessage = core::storedAnew(QStringLiteral("Bu Kayıt"));

QString tooLongMessage(const QString& caption, int size)
{
    return QStringLiteral("%1 En Fazla %2 Karakter Olabilir.").arg(caption).arg(size);
}

RecordBasis noteRecord(db::Connection& c, const RecordKind& kind, qint64 id)
{
    RecordBasis b;
    b.key = id;
    core::noteRecord(c, b.basis, kind, id);
    return b;
}

RecordBasis withLoaded(RecordBasis b, const RecordKind& kind, const std::function<QVariantList()>& values)
{
    // A stored text over its column's size must not stop the load, so the noted values are dropped
    // instead. The std::logic_error from byColumn is not caught here.
    try {
        core::Values loaded = byColumn(kind, values());
        // A stored " Ankara " is noted as "Ankara", which is what the window hands back, so an
        // untouched box does not count as changed. Null is skipped, as toString would make it
        // empty text.
        for (const core::Column& col : kind.columns)
            if (col.reads == core::Reads::Trimmed && loaded.contains(col.name) && !db::isNull(loaded.value(col.name)))
                loaded[col.name] = loaded.value(col.name).toString().trimmed();
        b.loaded = std::move(loaded);
    } catch (const AppError&) {
        b.loaded.clear();
    }
    return b;
}

core::Values byColumn(const RecordKind& kind, const QVariantList& values)
{
    core::Values out;
    qsizetype i = 0;
    for (const core::Column& col : kind.columns) {
        // Columns that are not written take no value. With three written columns, two values throw
        // in the loop and four throw after it.
        if (!col.written) continue;
        if (i >= values.size()) throw std::logic_error("fewer values than the kind's columns: " + kind.table.toStdString());
        out.insert(col.name, values[i++]);
    }
    if (i != values.size()) throw std::logic_error("more values than the kind's columns: " + kind.table.toStdString());
    return out;
}

int updateRecord(db::Connection& c, const RecordKind& kind, qint64 id, const RecordBasis& on, const QVariantList& values)
{
    return core::updateRecord(c, kind, id, on.loaded, byColumn(kind, values));
}

qint64 insertRecord(db::Connection& c, const RecordKind& kind, const QVariantList& values)
{
    core::insertRecord(c, kind, db::Null(), byColumn(kind, values));
    // Read straight after the insert on the same connection, before another insert can replace it.
    return c.lastInsertRowid();
}

QString columnList(const RecordKind& kind)
{
    QStringList names;
    for (const core::Column& col : kind.columns)
        if (col.written) names << QLatin1Char('"') + col.name + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

Standing requireRecord(db::Connection& c, const RecordKind& kind, std::optional<qint64> id, const RecordBasis& on,
                       Act act, bool goneMayBeNew)
{
    if (!id) return Standing::New;
    const core::Undone undone = act == Act::Save ? core::Undone::Save : core::Undone::Delete;
    // With 12 loaded, ID 12 is checked against its basis; ID 15 gives NoRow when no row has it and
    // is refused otherwise.
    if (on.holds(*id)) {
        // The save's transaction holds the write lock: what is read here stays
        // so until its commit.
        const core::Found found = core::findRecord(c, on.basis, {core::RecordPart{kind.group(), *id, {}, &kind}},
                                                   [&] { return core::recordExists(c, kind, *id); });
        switch (found.standing) {
        case core::RecordStanding::Unchanged: return Standing::Unchanged;
        case core::RecordStanding::Gone:
            // A delete goes on to the refusal below even when goneMayBeNew is set.
            if (goneMayBeNew && act == Act::Save) return Standing::DeletedElsewhere;
            throw RecordRefused(core::refusalText(kind, found, undone), QString(), true);
        case core::RecordStanding::Changed: throw RecordRefused(core::refusalText(kind, found, undone), found.box, false);
        }
    }
    // A key the window did not load (typed, or kept after its own delete):
    // never a way to write over another record unseen.
    if (!core::recordExists(c, kind, *id)) return Standing::NoRow;
    // What happened, what was not done, what to do: as the program's other refusals.
    throw RecordRefused(QStringLiteral("Bu Numara Ekrandaki Kayda Değil, Başka Bir Kayda Ait. %1 Lütfen O Kaydı "
                                       "Açmak İçin Numarada Enter'a Basınız.")
                            .arg(core::undoneText(undone)),
                        QString(), false);
}

}  // namespace documents
