#pragma once
// What a master-data card or code window tells the clerk when the record it
// holds was changed or deleted at another workstation, from the record's one
// description (core::RecordKind, core/recordkind.h): the label of its first
// column that reads otherwise ("Bu Kart Başka Bir İş İstasyonunda Değiştirilmiş
// (Ünvanı). Kayıt Yapılmadı. Lütfen Kartı Yeniden Açınız."), and for a record
// that is gone the one thing left to do, entering it again with "Yeni"
// (reopening finds nothing).
//
// A kind whose record is its row alone stands on it through core::noteRecord
// and core::requireRecord. These serve the cards whose save stands on more
// than the row (the account card's openings, the item card's opening), checked
// through a core::BasisWrite, and the windows that find their record gone.
#include <QString>
#include <QVariant>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"

namespace db { class Connection; }

namespace masterdata {

// The label of the kind's first column (in the kind's order) whose value in
// the row of the key reads now otherwise than the basis noted; "" when none
// can be named (no labelled column changed, a row added or gone, or the basis
// does not hold the row).
QString changedLabel(db::Connection& c, const core::Basis& basis, const core::RecordKind& kind, const QVariant& key);

// The refusals, in the kind's words: the record changed (naming the label, ""
// for none) or gone.
QString changedText(const core::RecordKind& kind, const QString& label, core::Undone undone);
QString deletedText(const core::RecordKind& kind, core::Undone undone);

}  // namespace masterdata
