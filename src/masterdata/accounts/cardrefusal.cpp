/*
 * Words the refusals for a changed or deleted record by handing core::refusalText a Found built
 * here, with standing Changed or Gone.
 */
#include "masterdata/accounts/cardrefusal.h"

namespace masterdata {

QString changedLabel(db::Connection& c, const core::Basis& basis, const core::RecordKind& kind, const QVariant& key)
{
    const core::Column* column = core::changedColumn(c, basis, kind, key);
    // itemChangedField takes the empty label as its cue to look at the opening stock.
    return column ? column->label : QString();
}

QString changedText(const core::RecordKind& kind, const QString& label, core::Undone undone)
{
    return core::refusalText(kind, core::Found{core::RecordStanding::Changed, {}, label, {}}, undone);
}

QString deletedText(const core::RecordKind& kind, core::Undone undone)
{
    return core::refusalText(kind, core::Found{core::RecordStanding::Gone, {}, {}, {}}, undone);
}

}  // namespace masterdata
