#include "documents/cmr/store_standing.h"

#include "core/elsewhere.h"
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

Standing requireRecord(db::Connection& c, const RecordKind& kind, std::optional<qint64> id, const RecordBasis& on,
                       Act act, bool goneMayBeNew)
{
    if (!id) return Standing::New;
    const core::Undone undone = act == Act::Save ? core::Undone::Save : core::Undone::Delete;
    if (on.holds(*id)) {
        // The save's transaction holds the write lock: what is read here stays
        // so until its commit.
        const core::Found found = core::findRecord(c, on.basis, {core::RecordPart{kind.group(), *id, {}, &kind}},
                                                   [&] { return core::recordExists(c, kind, *id); });
        switch (found.standing) {
        case core::RecordStanding::Unchanged: return Standing::Unchanged;
        case core::RecordStanding::Gone:
            if (goneMayBeNew && act == Act::Save) return Standing::DeletedElsewhere;
            throw RecordRefused(core::refusalText(kind, found, undone), QString(), true);
        case core::RecordStanding::Changed: throw RecordRefused(core::refusalText(kind, found, undone), found.box, false);
        }
    }
    // A key the window did not load (typed, or kept after its own delete):
    // never a way to write over another record unseen.
    if (!core::recordExists(c, kind, *id)) return Standing::NoRow;
    const QString notDone = act == Act::Save ? QStringLiteral("Kayıt yapılmadı") : QStringLiteral("Silme yapılmadı");
    throw RecordRefused(QStringLiteral("Bu numara ekrandaki kayda değil, başka bir kayda ait. %1; o kaydı açmak için "
                                       "numarada Enter'a basınız.")
                            .arg(notDone),
                        QString(), false);
}

}  // namespace documents
