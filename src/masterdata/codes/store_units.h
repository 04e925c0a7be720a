#pragma once
// The unit window's save (BRM, one row by its ID): the row as the unit kind
// describes it (company::store::unitKind), written through the kind's door.
#include <QString>

#include "company/store.h"
#include "core/basis.h"
#include "core/recordkind.h"

namespace db { class Connection; }

namespace codes::store {

// The unit's columns as a save writes them: the name without control
// characters, the factor (nullopt: Null). A name longer than the column
// (255) is refused, nothing written: AppError 3317, UnitTooLongText.
core::Values unitValues(const company::store::UnitRow& u);
extern const QString UnitTooLongText;

// Stores the unit over the row of its ID, or adds it when ID is 0; returns its
// ID. Over a stored unit only the columns that differ from `loaded` (unitValues
// of the boxes as picked; empty: every column) are written, so a name stored
// with blanks around or a factor the window shows otherwise keeps its stored
// form until the clerk types over it. A unit another workstation deleted or
// changed since the pick noted it in `basis` is refused: core::PostingRefused,
// nothing written. `after` receives the saved row's basis once committed.
qint64 saveUnit(db::Connection& c, const company::store::UnitRow& u, const core::Basis& basis,
                const core::Values& loaded, core::Basis* after = nullptr);

}  // namespace codes::store
