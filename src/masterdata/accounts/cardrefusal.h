#pragma once
// What a master-data card or code window tells the clerk when the record it
// holds was changed or deleted at another workstation, in the one wording of
// core/elsewhere.h: the label of the first box that reads otherwise ("Bu Kart
// Başka Bir İş İstasyonunda Değiştirilmiş (Ünvanı). Kayıt Yapılmadı. Lütfen
// Kartı Yeniden Açınız."), and for a record that is gone the one thing left to
// do, entering it again with "Yeni" (reopening finds nothing).
//
// A card's store notes its row group at the load (core::Basis::noteRows) and,
// first inside its save's write transaction, calls requireAsShown().
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

#include "core/basis.h"
#include "core/elsewhere.h"

namespace db { class Connection; }

namespace masterdata {

// The boxes of a card in the order the screen shows them: the column each
// shows and its label. A column without a box is named by none.
using ShownFields = QList<std::pair<QString, QString>>;

// How a kind of record names itself: "Bu Kart" / "Kartı", "Bu Kayıt" / "Kaydı".
struct RecordWords {
    QString part;     // the subject: "Bu Kart"
    QString reopen;   // in the accusative, for core::reopen: "Kartı"
};
inline const RecordWords CardWords{QStringLiteral("Bu Kart"), QStringLiteral("Kartı")};
inline const RecordWords CodeWords{QStringLiteral("Bu Kayıt"), QStringLiteral("Kaydı")};

// The label of the first box (in the screen's order) whose column of the group
// of the key reads now otherwise than the basis noted; "" when no box's column
// changed (a column the card does not show, a row added or gone) or the basis
// does not hold the group.
QString changedField(db::Connection& c, const core::Basis& basis, const core::RowGroup& group, const QVariant& key,
                     const ShownFields& fields);

// The refusals: the record changed (naming the field, "" for none) or gone.
QString changedText(const RecordWords& words, const QString& field, core::Undone undone);
QString deletedText(const RecordWords& words, core::Undone undone);

// Inside the save's or the delete's write transaction: throws
// core::PostingRefused, nothing written, unless the record stands as the basis
// noted it. Gone when `stands` says the record is no longer there (asked
// first); changed naming the first box that reads otherwise. `undone` says
// what did not happen; `focus` names the box the window focuses.
void requireAsShown(db::Connection& c, const core::Basis& basis, const core::RowGroup& group, const QVariant& key,
                    const ShownFields& fields, const std::function<bool()>& stands, const RecordWords& words,
                    core::Undone undone = core::Undone::Save, const QString& focus = {});

// A row group whose text columns digest Null and "" alike and whose number
// columns digest Null as `nullAs` (as REAL): the card shows both as the same
// box and writes that back, so a record an earlier build left with Nulls and
// saved unchanged elsewhere reads as it did.
core::RowGroup nullsAsShown(core::RowGroup group, const QStringList& textColumns,
                            const QList<std::pair<QString, double>>& numberColumns = {});

}  // namespace masterdata
