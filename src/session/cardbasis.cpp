/*
 * Stops a save when the record it was loaded from has since changed or gone: require has the basis
 * checked against the rows as stored and throws PostingRefused with a message for the field.
 */
#include "session/cardbasis.h"

#include "core/ledger.h"
#include "platform/db/db.h"

namespace cardbasis {

core::RowGroup emptyTextsAlike(core::RowGroup group, const QStringList& textColumns)
{
    // For a column KOD the digest takes NULLIF("KOD", ''), so Null and empty text stamp alike and
    // a swap between them is no change.
    for (const QString& column : textColumns)
        group.digestAs.insert(column, QStringLiteral("NULLIF(\"%1\", '')").arg(column));
    return group;
}

QString changedMessage(const QString& part)
{
    const QString where = part.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(part);
    return QStringLiteral("Bu kayıt başka bir iş istasyonunda değiştirilmiş%1. Lütfen kaydı yeniden açınız.").arg(where);
}

void require(db::Connection& c, const core::Basis& basis, const QList<Part>& parts,
             const std::function<bool()>& stands, const QString& field)
{
    QList<core::HeldRows> rows;
    for (const Part& p : parts) rows.append({p.group, p.key});
    // Inside the save's transaction: what it reads stays so until the commit.
    switch (core::recordStanding(c, basis, rows, stands, field)) {
    case core::RecordStanding::Unchanged: return;
    case core::RecordStanding::Gone: throw core::PostingRefused(core::Refusal{DeletedMessage, field});
    case core::RecordStanding::Changed: break;
    }
    // The first part in the caller's order whose stamp differs is named; parts the basis holds no
    // rows for are skipped.
    for (const Part& p : parts)
        if (basis.holdsRows(p.group, p.key) &&
            core::rowStamps(c, p.group, {p.key}).value(0) != basis.rowsStamp(p.group, p.key))
            throw core::PostingRefused(core::Refusal{changedMessage(p.what), field});
    throw core::PostingRefused(core::Refusal{changedMessage(), field});
}

}  // namespace cardbasis
