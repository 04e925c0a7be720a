#include "core/cardbasis.h"

#include "core/ledger.h"
#include "core/recordkind.h"
#include "platform/db/db.h"

namespace cardbasis {

namespace {

// The card's record as core describes it: the whole row, named "Bu Kayıt".
const core::RecordKind& cardRecord()
{
    static const core::RecordKind kind{};
    return kind;
}

}  // namespace

core::RowGroup emptyTextsAlike(core::RowGroup group, const QStringList& textColumns)
{
    for (const QString& column : textColumns)
        group.digestAs.insert(column, core::readExpression(core::Column{column, core::Reads::Text}));
    return group;
}

QString changedMessage(const QString& part)
{
    return core::refusalText(cardRecord(), core::Found{core::RecordStanding::Changed, part, {}, {}}, core::Undone::Save);
}

void require(db::Connection& c, const core::Basis& basis, const QList<Part>& parts,
             const std::function<bool()>& stands, const QString& field, core::Undone undone)
{
    QList<core::RecordPart> held;
    for (const Part& p : parts) held.append({p.group, p.key, p.what});
    // Inside the save's transaction: what it reads stays so until the commit.
    const core::Found found = core::findRecord(c, basis, held, stands);
    if (found.standing == core::RecordStanding::Unchanged) return;
    throw core::PostingRefused(core::Refusal{core::refusalText(cardRecord(), found, undone), field});
}

}  // namespace cardbasis
