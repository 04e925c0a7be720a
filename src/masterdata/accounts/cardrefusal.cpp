#include "masterdata/accounts/cardrefusal.h"

#include "core/ledger.h"
#include "platform/db/db.h"

namespace masterdata {

QString changedField(db::Connection& c, const core::Basis& basis, const core::RowGroup& group, const QVariant& key,
                     const ShownFields& fields)
{
    if (!basis.holdsRows(group, key)) return {};
    const QList<core::RowValues> noted = basis.notedRows(group, key);
    const QList<core::RowValues> now = core::rowValues(c, group, key);
    // One row as noted and as it reads now: the first box whose value differs.
    if (noted.size() != 1 || now.size() != 1) return {};
    for (const auto& [column, label] : fields)
        if (noted[0].value(column) != now[0].value(column)) return label;
    return {};
}

QString changedText(const RecordWords& words, const QString& field, core::Undone undone)
{
    return core::changedElsewhere(words.part, field, undone, core::reopen(words.reopen));
}

QString deletedText(const RecordWords& words, core::Undone undone)
{
    return core::deletedElsewhere(words.part, undone, undone == core::Undone::Save ? core::enterAnew() : QString());
}

void requireAsShown(db::Connection& c, const core::Basis& basis, const core::RowGroup& group, const QVariant& key,
                    const ShownFields& fields, const std::function<bool()>& stands, const RecordWords& words,
                    core::Undone undone, const QString& focus)
{
    switch (core::recordStanding(c, basis, {{group, key}}, stands, focus)) {
    case core::RecordStanding::Unchanged: return;
    case core::RecordStanding::Gone:
        throw core::PostingRefused(core::Refusal{deletedText(words, undone), focus});
    case core::RecordStanding::Changed: break;
    }
    throw core::PostingRefused(
        core::Refusal{changedText(words, changedField(c, basis, group, key, fields), undone), focus});
}

core::RowGroup nullsAsShown(core::RowGroup group, const QStringList& textColumns,
                            const QList<std::pair<QString, double>>& numberColumns)
{
    for (const QString& column : textColumns)
        group.digestAs.insert(column, QStringLiteral("NULLIF(\"%1\", '')").arg(column));
    for (const auto& [column, nullAs] : numberColumns)
        group.digestAs.insert(column, QStringLiteral("CAST(COALESCE(\"%1\", %2) AS REAL)").arg(column).arg(nullAs));
    return group;
}

}  // namespace masterdata
